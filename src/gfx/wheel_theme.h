// The colours of the wheel's themes, shared by the pictures and the text wheel.
#pragma once

#include <cstdint>

#include "gfx/wheel.h"

namespace gfx {

struct WheelColours {
    uint32_t background, ink, faint, text, header;
    uint32_t element[4];  // sign symbols: fire, earth, air, water
    uint32_t band[4];     // the zodiac ring behind them
    bool tinted;          // whether the band is filled
    uint32_t body[kWheelBodies];
    uint32_t angle, retro;
    uint32_t aspect[3];  // hard, soft, minor
    bool antialias;
    double thinnest;  // pixels
};

const WheelColours& wheel_colours(WheelTheme theme);

}  // namespace gfx
