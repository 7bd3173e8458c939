// The themes' colours.
#include "gfx/wheel_theme.h"

namespace gfx {

namespace {

// clang-format off
constexpr WheelColours kLight = {
    0xFFFFFF, 0x303030, 0x9A9A9A, 0x202020, 0x202020,
    {0xC0392B, 0x2E7D32, 0xA07800, 0x1F5FA8},
    {0xFBE9E6, 0xE8F3E6, 0xFBF4DC, 0xE3EDF8}, true,
    {0xC77800, 0x5A5A6A, 0x00838F, 0x2E7D32, 0xC62828, 0x6A1B9A, 0x5D4037, 0x00796B, 0x1565C0,
     0x8E24AA, 0x455A64},
    0x202020, 0xC62828,
    {0xD0342C, 0x2F8F3A, 0x1D8FA8},
    true, 0.6};
// The values go by position, so they must follow the member order of WheelColours: five single
// colours, the elements, the band and its flag, the bodies, angle and retro, the aspects, then the
// line settings. A member added in the middle of the struct shifts the values after it in each
// theme.
constexpr WheelColours kDark = {
    0x10141C, 0xC8CCD4, 0x5A6070, 0xE4E6EA, 0xE4E6EA,
    {0xFF7A6B, 0x7CD37F, 0xF2CF5B, 0x6FA8F0},
    {0x2A1A1C, 0x1A2A1E, 0x2A2718, 0x18202E}, true,
    {0xFFC34D, 0xE0E0E8, 0x4DD0E1, 0x81C784, 0xFF6E6E, 0xCE93D8, 0xBCAAA4, 0x4DB6AC, 0x64B5F6,
     0xBA68C8, 0xB0BEC5},
    0xFFFFFF, 0xFF6E6E,
    {0xFF6B6B, 0x69D36E, 0x4DD0E1},
    true, 0.6};
// clang-format on

}  // namespace

const WheelColours& wheel_colours(WheelTheme t) {
    switch (t) {
        case WheelTheme::dark:
            return kDark;
        case WheelTheme::pc: {
            // The PC's own palette, as every other picture of the program has it.
            const auto p = [](int16_t c) { return palette_rgb(c); };
            // Built from palette_rgb on the first call with this theme and then kept, so a later
            // change to the palette does not reach it. The band's zeros go with tinted being
            // false.
            static const WheelColours pc_colours = {
                p(black),
                p(lightgray),
                p(darkgray),
                p(lightgray),
                p(lightcyan),
                {p(lightred), p(green), p(yellow), p(lightblue)},
                {0, 0, 0, 0},
                false,
                {p(yellow), p(white), p(lightcyan), p(lightgreen), p(lightred), p(lightmagenta),
                 p(brown), p(cyan), p(lightblue), p(magenta), p(lightgray)},
                p(white),
                p(lightred),
                {p(aspect_colour(astro::AspectClass::hard)),
                 p(aspect_colour(astro::AspectClass::soft)),
                 p(aspect_colour(astro::AspectClass::minor))},
                false,
                1.0};
            return pc_colours;
        }
        // Leaves the switch for the return below, which also serves a value outside the
        // enumeration.
        case WheelTheme::light:
            break;
    }
    return kLight;
}

}  // namespace gfx
