// The chart wheel: one chart (or two, the second as an outer ring) drawn as astrologers read
// it, at any size from kWheelMinSize to kWheelMaxSize pixels square, in the PC's sixteen
// colours on black. The zodiac ring carries the sign symbols and a tick every degree; the
// Ascendant is on the left and the zodiac runs counter-clockwise; each body's symbol stands
// on a ring inside it (chart B's outside it) with a pointer to its exact degree, the degree
// and minute beside it and an "R" when the table marks it retrograde; the aspect lines cross
// the centre in the aspect grid's colours.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "astro/aspects.h"
#include "astro/names.h"
#include "astro/wheel_layout.h"
#include "gfx/gfx.h"

namespace gfx {

inline constexpr int kWheelMinSize = 200;
inline constexpr int kWheelMaxSize = 4000;
inline constexpr int kWheelDefaultSize = 640;
// The bodies that stand on a ring and carry aspect lines: the ten bodies and the node. The
// four angles are marks on the zodiac ring.
inline constexpr int kWheelBodies = astro::kBodyCount + 1;

// The colour of an aspect kind, shared with the aspect grid's text colours.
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

// One chart: its fifteen points in the order of the aspect grid, and the retrograde marks.
struct WheelChart {
    std::array<double, astro::kPointCount> points{};
    std::array<bool, astro::kPointCount> retro{};
    std::string title;  // the chart's instant, as the aspect screen writes it
};

// Chart A or chart B as filled last (fillplanetsA or B), with the retrograde marks of the
// position record, which must still be that chart's.
WheelChart wheel_chart_A(std::string title);
WheelChart wheel_chart_B(std::string title);

struct WheelPicture {
    // A line of text drawn in the 8 x 8 face at scale 1, top left at (left, top).
    struct Text {
        int left, top;
        int16_t colour;
        std::string text;
    };
    int size = 0;
    std::vector<uint8_t> pixels;           // PC colour numbers, row by row
    std::vector<astro::AspectLine> lines;  // the aspect lines drawn
    std::vector<double> inner, outer;      // display angles of the bodies' symbols
    std::vector<Text> titles;              // the title lines, when drawn at scale 1
    int at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(size) + x]; }
};

// Draws chart A, with chart B as an outer ring when b is given (a bi-wheel). The aspect lines
// are those of the aspect grid computed last (matrixcalc): for one chart, chart A against
// itself; for two, chart A against chart B. size must be within the limits above. The title
// lines stand title_pitch pixels apart (times the text scale), at least kTitlePitch.
inline constexpr int kTitlePitch = 10;
WheelPicture draw_wheel(int size, const WheelChart& a, const WheelChart* b,
                        int title_pitch = kTitlePitch);

// The picture as a 4-bit PNG with the PC palette; empty if the encoder failed. The same
// picture always gives the same bytes.
std::vector<uint8_t> wheel_png(const WheelPicture& picture);

// Shows the wheel on the graphics screen the way the title screen is shown (graphics on, the
// picture, then text mode back) and waits for one key in between: headless (and off screen)
// through wait_for_key, the caller's keyboard layer; on a real terminal from the terminal
// itself. False when no graphics screen could be started; the terminal is then untouched.
bool show_wheel(const WheelChart& a, const WheelChart* b,
                const std::function<void()>& wait_for_key);

}  // namespace gfx
