// A picture described once and rendered many ways: antialiased pixels, PDF and SVG text. The
// description holds only what every renderer can draw the same: polylines, circles, filled
// polygons and rectangles, and lines of text in one sans-serif face, grouped so that an SVG
// can name each part of the picture.
#pragma once

#include <cstdint>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace gfx::draw {

// Pixels, y downwards.
struct Point {
    double x, y;
};

// Open polylines with round ends and joins.
struct Lines {
    std::vector<std::vector<Point>> paths;
    uint32_t colour;  // 0xRRGGBB
    double width;
};
struct Circle {
    Point centre;
    double radius;
    uint32_t colour;
    double width;
};
struct Polygon {
    std::vector<Point> outline;
    uint32_t fill;
};
struct Rect {
    double x, y, w, h;
    uint32_t fill;
};
enum class Anchor : uint8_t { start, middle, end };
// One line of UTF-8 text; at is on its baseline, at its start, middle or end.
struct Text {
    Point at;
    std::string text;
    double size;  // pixels to the em
    uint32_t colour;
    Anchor anchor = Anchor::start;
    bool bold = false;
};
using Item = std::variant<Lines, Circle, Polygon, Rect, Text>;

// Part of the picture, drawn in order; an SVG writes it as a group with this id, class and
// data- attributes (those left empty are left out).
struct Group {
    std::string id, cls;
    std::vector<std::pair<std::string, std::string>> data;
    std::vector<Item> items;
};

struct Drawing {
    int width = 0, height = 0;
    uint32_t background = 0xFFFFFF;
    bool antialias = true;  // false: every pixel one of the colours used, edges stepped
    std::vector<Group> groups;
};

// Radians in a degree, for the angles the wheel is laid out in.
inline constexpr double kDegree = std::numbers::pi / 180.0;

// The face every renderer writes text in.
inline constexpr const char* kFontFamily = "DejaVu Sans";
// The advance of a line of text in that face, as the renderers set it.
double text_width(std::string_view utf8, double size, bool bold = false);
// The height of the face's capital letters, in ems: centring text on a point puts its
// baseline this much below it, halved.
inline constexpr double kCapHeight = 0.73;

// Pixels as 0xRRGGBB, row by row.
std::vector<uint32_t> render_pixels(const Drawing& d);
// An 8-bit RGB PNG (zlib level 0 to 9 and strategy, and the row filters libpng may choose among: a
// PNG_FILTER_ mask) or, when the drawing is not antialiased and uses at most sixteen colours,
// a 4-bit palette PNG. Empty if the encoder failed. The same drawing always gives the same
// bytes. The default is what bench_wheel measured fastest for a wheel, at a size within a few
// per cent of the smallest.
struct PngSettings {
    int level;
    int filters;
    int strategy;  // zlib's: Z_DEFAULT_STRATEGY, Z_FILTERED, Z_RLE ...
};
extern const PngSettings kPngDefault;
std::vector<uint8_t> render_png(const Drawing& d);
std::vector<uint8_t> render_png(const Drawing& d, PngSettings how);
std::vector<uint8_t> rgb_png(int width, int height, const std::vector<uint32_t>& pixels,
                             PngSettings how);
// A one-page PDF, a pixel to a point; the same drawing always gives the same bytes.
std::vector<uint8_t> render_pdf(const Drawing& d);
// A standalone SVG 1.1 document with a viewBox of the drawing's pixels.
std::string render_svg(const Drawing& d);

}  // namespace gfx::draw
