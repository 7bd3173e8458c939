#include "gfx/wheel.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>

#include "astro/planets.h"
#include "astro/zodiac.h"
#include "gfx/internal.h"
#include "gfx_font_bitmap.h"
#include "gfx_font_symbols.h"
#include "pc/pc.h"

namespace gfx {

namespace {

using fontdata::Symbol;

constexpr double kDegree = std::numbers::pi / 180.0;

// The symbol and colour of each body on its ring, in the order of the chart points.
struct BodyLook {
    Symbol symbol;
    int16_t colour;
};
constexpr BodyLook kBodyLooks[kWheelBodies] = {
    {Symbol::sun, yellow},       {Symbol::moon, white},     {Symbol::mercury, lightcyan},
    {Symbol::venus, lightgreen}, {Symbol::mars, lightred},  {Symbol::jupiter, lightmagenta},
    {Symbol::saturn, brown},     {Symbol::uranus, cyan},    {Symbol::neptune, lightblue},
    {Symbol::pluto, magenta},    {Symbol::node, lightgray},
};

// Signs in the colours of their elements: fire, earth, air, water.
constexpr int16_t kElementColours[4] = {lightred, green, yellow, lightblue};

// The four angles of chart A, marked on the zodiac ring.
struct AngleMark {
    int point;  // index into the chart points
    const char* label;
    int16_t colour;
};
constexpr AngleMark kAngleMarks[] = {
    {11, "AC", white}, {12, "MC", white}, {13, "VX", lightgray}, {14, "EP", lightgray}};

constexpr int16_t kRingColour = lightgray;
constexpr int16_t kFineTickColour = darkgray;
constexpr int16_t kTitleColour = lightcyan;
constexpr int16_t kRetroColour = lightred;  // as the table's "R"
constexpr int16_t kDegreeColour = lightgray;

// Radii as fractions of the wheel's outer radius, for a single wheel and a bi-wheel. Chart
// A's symbols stand inside the zodiac ring with their text further in; chart B's outside it
// with their text further out.
struct Radii {
    double label, zodiac_out, zodiac_in, inner_symbol, outer_symbol;
};
constexpr Radii kSingle = {0.965, 0.92, 0.78, 0.70, 0};
constexpr Radii kDouble = {0.65, 0.62, 0.51, 0.435, 0.75};
// The aspect circle never shrinks below this.
constexpr double kSmallestAspectCircle = 0.15;

class Canvas {
  public:
    explicit Canvas(int size) : size_(size), px_(std::size_t(size) * std::size_t(size), black) {}

    int size() const { return size_; }
    std::vector<uint8_t> take() { return std::move(px_); }

    void dot(int x, int y, int16_t c, int pen) {
        const int lo = -(pen - 1) / 2;
        for (int dy = lo; dy < lo + pen; ++dy)
            for (int dx = lo; dx < lo + pen; ++dx) plot(x + dx, y + dy, c);
    }

    void line(double x0, double y0, double x1, double y1, int16_t c, int pen) {
        int ax = int(std::lround(x0)), ay = int(std::lround(y0));
        const int bx = int(std::lround(x1)), by = int(std::lround(y1));
        const int dx = std::abs(bx - ax), dy = -std::abs(by - ay);
        const int sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
        int err = dx + dy;
        for (;;) {
            dot(ax, ay, c, pen);
            if (ax == bx && ay == by) break;
            const int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                ax += sx;
            }
            if (e2 <= dx) {
                err += dx;
                ay += sy;
            }
        }
    }

    void circle(double cx, double cy, double r, int16_t c, int pen) {
        const int steps = std::max(64, int(2 * std::numbers::pi * r));
        for (int i = 0; i < steps; ++i) {
            const double a = 2 * std::numbers::pi * i / steps;
            dot(int(std::lround(cx + r * std::cos(a))), int(std::lround(cy + r * std::sin(a))), c,
                pen);
        }
    }

    // A symbol of the astrology face, its inked box centred on (cx, cy), height pixels high.
    void symbol(Symbol s, double cx, double cy, double height, int16_t c, int pen) {
        const fontdata::SymbolGlyph& g = fontdata::symbol_glyphs[int(s)];
        const double k = height / 22.0;  // the face's symbols are about 22 units high
        const double mx = (g.xmin + g.xmax) / 2.0, my = (g.ymin + g.ymax) / 2.0;
        bool pen_down = false;
        double px = 0, py = 0;
        for (int i = 0; i < g.count; ++i) {
            const fontdata::SymbolPoint& p = fontdata::symbol_points[g.first + i];
            if (p.x == fontdata::symbol_pen_up) {
                pen_down = false;
                continue;
            }
            const double x = cx + (p.x - mx) * k, y = cy + (p.y - my) * k;
            if (pen_down) line(px, py, x, y, c, pen);
            pen_down = true;
            px = x;
            py = y;
        }
    }

    // Code page 437 text in the 8 x 8 face, each pixel scale x scale, from its top left.
    void text(const std::string& s, int left, int top, int scale, int16_t c) {
        for (std::size_t i = 0; i < s.size(); ++i) {
            const auto& rows = fontdata::bitmap8x8[static_cast<unsigned char>(s[i])];
            const int x0 = left + int(i) * 8 * scale;
            for (int r = 0; r < 8; ++r)
                for (int col = 0; col < 8; ++col)
                    if (rows[r] >> (7 - col) & 1)
                        for (int dy = 0; dy < scale; ++dy)
                            for (int dx = 0; dx < scale; ++dx)
                                plot(x0 + col * scale + dx, top + r * scale + dy, c);
        }
    }
    void centred_text(const std::string& s, double cx, double cy, int scale, int16_t c) {
        text(s, int(std::lround(cx - 4.0 * scale * double(s.size()))),
             int(std::lround(cy - 4.0 * scale)), scale, c);
    }

  private:
    void plot(int x, int y, int16_t c) {
        if (x < 0 || y < 0 || x >= size_ || y >= size_) return;
        px_[std::size_t(y) * std::size_t(size_) + std::size_t(x)] = uint8_t(c & 15);
    }

    int size_;
    std::vector<uint8_t> px_;
};

// The wheel's frame: centre, outer radius, and the wheel angle (degrees counter-clockwise
// from the Ascendant) turned into a screen point.
struct Frame {
    double cx, cy, radius;
    double x(double angle, double r) const {
        return cx + r * radius * std::cos((180.0 + angle) * kDegree);
    }
    double y(double angle, double r) const {
        return cy - r * radius * std::sin((180.0 + angle) * kDegree);
    }
};

// Degrees and minutes within the sign, floored as the table floors them.
std::string degree_text(double longitude) {
    astro::convpl(longitude);
    return std::to_string(astro::PLDEG) + "\xF8";  // code page 437 degree sign
}
std::string minute_text(double longitude) {
    astro::convpl(longitude);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d'", astro::PLMIN);
    return buf;
}

void draw_zodiac(Canvas& cv, const Frame& f, const Radii& r, double asc, int pen) {
    cv.circle(f.cx, f.cy, r.zodiac_out * f.radius, kRingColour, pen);
    cv.circle(f.cx, f.cy, r.zodiac_in * f.radius, kRingColour, pen);
    const double ring = (r.zodiac_out - r.zodiac_in) * f.radius;
    for (int deg = 0; deg < 360; ++deg) {
        const double a = astro::wheel_angle(deg, asc);
        const bool sign = deg % 30 == 0, five = deg % 5 == 0;
        const double len = sign   ? r.zodiac_out - r.zodiac_in
                           : five ? 0.22 * ring / f.radius
                                  : 0.11 * ring / f.radius;
        cv.line(f.x(a, r.zodiac_in), f.y(a, r.zodiac_in), f.x(a, r.zodiac_in + len),
                f.y(a, r.zodiac_in + len), sign || five ? kRingColour : kFineTickColour, pen);
    }
    const double mid = (r.zodiac_out + r.zodiac_in) / 2 + 0.04 * ring / f.radius;
    for (int s = 0; s < 12; ++s) {
        const double a = astro::wheel_angle(30.0 * s + 15.0, asc);
        cv.symbol(Symbol(int(Symbol::aries) + s), f.x(a, mid), f.y(a, mid), 0.5 * ring,
                  kElementColours[s % 4], pen);
    }
}

// A box of pixels, and the distance from its centre to its edge along the unit direction
// (c, s): how far out along a ray a box must sit to clear what ends there.
struct Box {
    double w, h;
};
double reach(const Box& b, double c, double s) {
    const double along_x = std::abs(c) > 1e-9 ? b.w / 2 / std::abs(c) : 1e18;
    const double along_y = std::abs(s) > 1e-9 ? b.h / 2 / std::abs(s) : 1e18;
    return std::min(along_x, along_y);
}

void draw_angles(Canvas& cv, const Frame& f, const Radii& r, const WheelChart& a, int scale,
                 int pen) {
    const double asc = a.points[11];
    const double pad = 2.0 * scale, end = r.label - 0.02;
    const Box box{16.0 * scale, 8.0 * scale};
    // The Ascendant and the East Point can fall within a degree of each other: their labels
    // are spread like the bodies' symbols, each mark staying on its exact degree.
    std::vector<double> truth;
    for (const AngleMark& m : kAngleMarks)
        truth.push_back(astro::wheel_angle(a.points[std::size_t(m.point)], asc));
    const std::vector<double> shown =
        astro::spread_glyphs(truth, (box.w + pad) / (end * f.radius) / kDegree);
    for (std::size_t i = 0; i < truth.size(); ++i) {
        const AngleMark& m = kAngleMarks[i];
        const int wide = m.point <= 12 ? 2 * pen : pen;
        cv.line(f.x(truth[i], r.zodiac_in), f.y(truth[i], r.zodiac_in), f.x(truth[i], end),
                f.y(truth[i], end), m.colour, wide);
        const double screen = (180.0 + shown[i]) * kDegree;
        const double at = end + (pad + reach(box, std::cos(screen), std::sin(screen))) / f.radius;
        cv.centred_text(m.label, f.x(shown[i], at), f.y(shown[i], at), scale, m.colour);
    }
}

// What stands on a body's ray, from the zodiac ring away: the symbol, its degree, its minute
// and the retrograde mark, each a box of pixels.
enum Row { kSymbolRow, kDegreeRow, kMinuteRow, kRetroRow, kRows };

struct BodyStack {
    Box box[kRows];
    double pad;
    bool with_text;

    // Distances of the rows' centres from the symbol's centre along a ray at screen angle a.
    void offsets(double a, double out[kRows]) const {
        const double c = std::cos(a), s = std::sin(a);
        out[kSymbolRow] = 0;
        for (int r = 1; r < kRows; ++r)
            out[r] = out[r - 1] + reach(box[r - 1], c, s) + pad + reach(box[r], c, s);
    }
    int rows() const { return with_text ? kRows : 1; }
};

BodyStack body_stack(const Frame& f, int scale) {
    const double symbol = 0.055 * f.radius, line = 8.0 * scale, digit = 8.0 * scale;
    return {
        {{symbol, symbol}, {3 * digit, line}, {3 * digit, line}, {digit, line}}, 2.0 * scale, true};
}

// How far the stack reaches beyond the symbol's centre at worst, in pixels.
double stack_depth(const BodyStack& st) {
    double worst = 0, off[kRows];
    for (int k = 0; k <= 90; k += 3) {
        st.offsets(k * kDegree, off);
        const int last = st.rows() - 1;
        const double c = std::cos(k * kDegree), s = std::sin(k * kDegree);
        worst = std::max(worst, off[last] + reach(st.box[last], c, s));
    }
    return worst;
}

// The least angle, in degrees, between neighbouring rays so that no row of one stack touches
// the same row of the next, wherever on the wheel they are.
double ray_gap(const BodyStack& st, double symbol_r, double direction) {
    double worst = 0, off[kRows];
    for (int k = 0; k <= 90; k += 3) {
        const double a = k * kDegree, c = std::cos(a), s = std::sin(a);
        st.offsets(a, off);
        for (int r = 0; r < st.rows(); ++r) {
            const double across = st.box[r].w * std::abs(s) + st.box[r].h * std::abs(c);
            const double radius = symbol_r + direction * off[r];
            worst = std::max(worst, (across + st.pad) / radius);
        }
    }
    return worst / kDegree;
}

// The bodies of one chart on their ring; returns the display angles of their symbols.
std::vector<double> draw_bodies(Canvas& cv, const Frame& f, const BodyStack& st, double symbol_r,
                                double edge, bool outside, const WheelChart& c, double asc,
                                int scale, int pen) {
    const double direction = outside ? 1 : -1;  // the way the stack grows
    const double symbol_px = symbol_r * f.radius;
    std::vector<double> truth(kWheelBodies);
    for (int i = 0; i < kWheelBodies; ++i)
        truth[std::size_t(i)] = astro::wheel_angle(c.points[std::size_t(i)], asc);
    const std::vector<double> shown =
        astro::spread_glyphs(truth, ray_gap(st, symbol_px, direction));

    const double tick = -direction * 0.02;
    const double tip = symbol_r - direction * (st.box[kSymbolRow].h / 2 + st.pad) / f.radius;
    for (int i = 0; i < kWheelBodies; ++i) {
        const std::size_t k = std::size_t(i);
        const BodyLook& look = kBodyLooks[i];
        const double t = truth[k], s = shown[k];
        // The exact place on the ring's edge, and the pointer from the symbol to it.
        cv.line(f.x(t, edge), f.y(t, edge), f.x(t, edge + tick), f.y(t, edge + tick), look.colour,
                2 * pen);
        cv.line(f.x(t, edge + tick), f.y(t, edge + tick), f.x(s, tip), f.y(s, tip), look.colour,
                pen);
        cv.symbol(look.symbol, f.x(s, symbol_r), f.y(s, symbol_r), st.box[kSymbolRow].h,
                  look.colour, pen);
        if (!st.with_text) continue;
        double off[kRows];
        st.offsets((180.0 + s) * kDegree, off);
        auto at = [&](Row r) { return symbol_r + direction * off[r] / f.radius; };
        const double lon = c.points[k];
        cv.centred_text(degree_text(lon), f.x(s, at(kDegreeRow)), f.y(s, at(kDegreeRow)), scale,
                        kDegreeColour);
        cv.centred_text(minute_text(lon), f.x(s, at(kMinuteRow)), f.y(s, at(kMinuteRow)), scale,
                        kDegreeColour);
        if (c.retro[k])
            cv.centred_text("R", f.x(s, at(kRetroRow)), f.y(s, at(kRetroRow)), scale, kRetroColour);
    }
    return shown;
}

WheelChart chart_from(const double (&points)[astro::kPointCount], std::string title) {
    WheelChart c;
    for (int i = 0; i < astro::kPointCount; ++i) c.points[std::size_t(i)] = points[i];
    for (int i = 0; i < astro::kBodyCount; ++i)
        c.retro[std::size_t(i)] = astro::kRetro[i] && *astro::kRetro[i];
    c.title = std::move(title);
    return c;
}

}  // namespace

WheelChart wheel_chart_A(std::string title) {
    return chart_from(astro::chartA, std::move(title));
}
WheelChart wheel_chart_B(std::string title) {
    return chart_from(astro::chartB, std::move(title));
}

WheelPicture draw_wheel(int size, const WheelChart& a, const WheelChart* b, int title_pitch) {
    size = std::clamp(size, kWheelMinSize, kWheelMaxSize);
    Canvas cv(size);
    // Text and lines grow with the picture in whole pixels, so that they stay crisp.
    const int scale = std::max(1, size / kWheelDefaultSize);
    const int pen = std::max(1, (size + kWheelDefaultSize / 2) / kWheelDefaultSize);

    // The title lines take the top; the wheel fills what is left.
    std::vector<std::string> titles;
    titles.push_back(b ? "A: " + a.title : a.title);
    if (b) titles.push_back("B: " + b->title);
    const int line_h = std::max(title_pitch, kTitlePitch) * scale;
    const int title_h = 4 * scale + line_h * int(titles.size());
    WheelPicture pic;
    pic.size = size;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const int top = 2 * scale + int(i) * line_h;
        cv.text(titles[i], 4 * scale, top, scale, kTitleColour);
        if (scale == 1) pic.titles.push_back({4, top, kTitleColour, titles[i]});
    }
    const double room = size - title_h;
    const Frame f{size / 2.0, title_h + room / 2.0, room / 2.0 - 2.0 * scale};
    const Radii& r = b ? kDouble : kSingle;
    const double asc = a.points[11];

    // The text beside the symbols is left out where the picture is too small to hold it.
    BodyStack inner = body_stack(f, scale), outer = inner;
    const double symbol_half = inner.box[kSymbolRow].h / 2 / f.radius;
    inner.with_text =
        r.inner_symbol - stack_depth(inner) / f.radius >= kSmallestAspectCircle + symbol_half;
    outer.with_text = r.outer_symbol + stack_depth(outer) / f.radius <= 1.0;
    inner.with_text = inner.with_text && (!b || outer.with_text);
    outer.with_text = outer.with_text && inner.with_text;
    const double aspect = r.inner_symbol - stack_depth(inner) / f.radius - symbol_half / 2;

    draw_zodiac(cv, f, r, asc, pen);
    cv.circle(f.cx, f.cy, aspect * f.radius, kRingColour, pen);

    pic.lines = astro::aspect_lines(kWheelBodies, b == nullptr);
    const WheelChart& other = b ? *b : a;
    for (const astro::AspectLine& l : pic.lines) {
        const double ta = astro::wheel_angle(a.points[std::size_t(l.a)], asc);
        const double tb = astro::wheel_angle(other.points[std::size_t(l.b)], asc);
        cv.line(f.x(ta, aspect), f.y(ta, aspect), f.x(tb, aspect), f.y(tb, aspect),
                aspect_colour(astro::aspect_class(l.code)), pen);
    }

    draw_angles(cv, f, r, a, scale, pen);
    pic.inner = draw_bodies(cv, f, inner, r.inner_symbol, r.zodiac_in, false, a, asc, scale, pen);
    if (b)
        pic.outer =
            draw_bodies(cv, f, outer, r.outer_symbol, r.zodiac_out, true, *b, asc, scale, pen);
    pic.pixels = cv.take();
    return pic;
}

std::vector<uint8_t> wheel_png(const WheelPicture& picture) {
    return detail::palette_png(picture.size, picture.size, picture.pixels.data());
}

bool show_wheel(const WheelChart& a, const WheelChart* b,
                const std::function<void()>& wait_for_key) {
    registerfarbgidriver(&egavga_driver_image);
    int16_t driver = detect, mode = 0;
    initgraph(&driver, &mode, "");
    if (graphresult() != gr_ok) return false;
    // The screen is 4:3; the wheel takes its full height in the middle.
    // A text row of the terminal is a 25th of the screen: the title lines keep a row each.
    const WheelPicture pic = draw_wheel(screen_height, a, b, screen_height / 24);
    const int left = (screen_width - pic.size) / 2;
    setviewport(0, 0, int16_t(screen_width - 1), int16_t(screen_height - 1), 1);
    for (int y = 0; y < pic.size; ++y)
        for (int x = 0; x < pic.size; ++x)
            if (pic.at(x, y) != black)
                putpixel(int16_t(left + x), int16_t(y), int16_t(pic.at(x, y)));
    // The title again as text, so that a terminal showing block symbols can write it legibly
    // over the picture; the pixels are the same.
    settextstyle(font_default, dir_horizontal, 1);
    settextjustify(just_left, just_top);
    for (const WheelPicture::Text& t : pic.titles) {
        setcolor(t.colour);
        outtextxy(int16_t(left + t.left), int16_t(t.top), t.text.c_str());
    }
    present();
    if (pc::is_headless() || detail::detection() == Detection::offscreen)
        wait_for_key();
    else
        pc::read_picture_key();
    closegraph();
    return true;
}

}  // namespace gfx
