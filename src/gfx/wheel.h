// The chart wheel: one chart (or two, the second as an outer ring) drawn as astrologers print
// it, at any size from kWheelMinSize to kWheelMaxSize pixels. The zodiac ring carries the sign
// symbols and a tick every degree; the Ascendant is on the left and the zodiac runs
// counter-clockwise; the house cusps cross the ring of the chart inside the zodiac; each
// point's symbol stands on its ring with a pointer to its exact degree and an upright label
// (degrees, sign, minutes, and "R" when the table marks it retrograde); the aspect lines cross
// the centre in the aspect grid's colours, heavier the tighter the orb.
//
// The wheel is one drawing (gfx/drawing.h) that becomes a PNG, a PDF, an SVG or the pixels of
// a terminal picture.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "astro/aspects.h"
#include "astro/houses.h"
#include "astro/names.h"
#include "astro/wheel_layout.h"
#include "gfx/drawing.h"
#include "gfx/gfx.h"

namespace gfx {

inline constexpr int kWheelMinSize = 200;
inline constexpr int kWheelMaxSize = 4000;
inline constexpr int kWheelDefaultSize = 640;
// The bodies: the ten of the table and the node. The four angles follow them in the chart
// points.
inline constexpr int kWheelBodies = astro::kNode + 1;

// The colour of an aspect kind in the PC's colours, shared with the aspect grid's text.
constexpr int16_t aspect_colour(astro::AspectClass kind) {
    switch (kind) {
        case astro::AspectClass::hard:
            return lightred;
        case astro::AspectClass::soft:
            return lightgreen;
        case astro::AspectClass::minor:
            return lightcyan;
        case astro::AspectClass::none:
            break;
    }
    return darkgray;
}

// light and dark: antialiased, for paper and for screens; pc: the PC's sixteen colours on
// black with stepped edges, as the program's other pictures.
enum class WheelTheme { light, dark, pc };
std::optional<WheelTheme> parse_wheel_theme(std::string_view name);

// One chart: its fifteen points in the order of the aspect grid, the retrograde marks, and
// what the header says of it.
struct WheelChart {
    std::array<double, astro::kPointCount> points{};
    std::array<bool, astro::kPointCount> retro{};
    std::string title;  // the chart's instant, as the aspect screen writes it
    std::string place;  // "40°43′N 74°00′W"
    // The house cusps; none: no houses drawn.
    std::optional<astro::HouseCusps> houses;
};

// Chart A or chart B as filled last (fillplanetsA or B), with the retrograde marks and the
// house cusps of the position record, which must still be that chart's, and the place globals.
inline constexpr astro::HouseSystem kDefaultHouses = astro::HouseSystem::placidus;
WheelChart wheel_chart_A(std::string title,
                         std::optional<astro::HouseSystem> houses = kDefaultHouses);
WheelChart wheel_chart_B(std::string title,
                         std::optional<astro::HouseSystem> houses = kDefaultHouses);

struct WheelOptions {
    int size = kWheelDefaultSize;  // the wheel's square; the panel widens the picture
    WheelTheme theme = WheelTheme::light;
    bool panel = false;  // the positions and the aspect triangle beside the wheel
};

// A box of the picture that nothing else drawn as text or symbol may overlap.
struct WheelBox {
    double x, y, w, h;
    std::string what;
};

struct Wheel {
    draw::Drawing drawing;
    std::vector<astro::AspectLine> lines;  // the aspect lines drawn
    std::vector<double> inner, outer;      // display angles of the bodies' symbols
    std::vector<WheelBox> boxes;           // every symbol, label and header line
    double cx = 0, cy = 0;                 // the centre
    double radius = 0;                     // of the outermost ring
    double aspect_radius = 0;              // of the circle the aspect lines end on
};

// Draws chart A, with chart B as an outer ring when b is given (a bi-wheel). The aspect lines
// are those of the aspect grid computed last (matrixcalc): for one chart, chart A against
// itself; for two, chart A against chart B. The size is clamped to the limits above.
Wheel draw_wheel(const WheelOptions& options, const WheelChart& a, const WheelChart* b);

// Shows the wheel in the terminal and waits for one key in between: as a picture filling the
// terminal's pixel area (gfx/picture.h) in the dark theme, or where it shows no pixels as the
// text wheel (gfx/wheel_text.h) at the terminal's size. Headless (and off screen) the key
// comes through wait_for_key, the caller's keyboard layer; on a real terminal through the
// platform layer's picture key (pc::read_picture_key), which passes the terminal's replies by.
// False when the terminal can show neither; it is then untouched.
bool show_wheel(const WheelChart& a, const WheelChart* b, const std::function<void()>& wait_for_key,
                WheelTheme theme = WheelTheme::dark);

struct TextWheel;
// Called with what show_wheel is about to show, the picture or the text wheel (tests).
void set_wheel_observer(void (*observer)(const Wheel* picture, const TextWheel* text));

}  // namespace gfx
