#include "gfx/wheel.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>

#include "gfx/internal.h"
#include "pc/pc.h"

namespace gfx {

bool show_wheel(const WheelChart& a, const WheelChart* b,
                const std::function<void()>& wait_for_key) {
    registerfarbgidriver(&egavga_driver_image);
    int16_t driver = detect, mode = 0;
    initgraph(&driver, &mode, "");
    if (graphresult() != gr_ok) return false;
    // The screen is 4:3; the wheel takes its full height in the middle, in the PC's colours.
    WheelOptions o;
    o.size = screen_height;
    o.theme = WheelTheme::pc;
    const Wheel w = draw_wheel(o, a, b);
    const std::vector<uint32_t> px = draw::render_pixels(w.drawing);
    std::unordered_map<uint32_t, int16_t> colour;
    for (int16_t c = 15; c >= 0; --c) colour[palette_rgb(c)] = c;
    const int left = (screen_width - w.drawing.width) / 2;
    setviewport(0, 0, int16_t(screen_width - 1), int16_t(screen_height - 1), 1);
    for (int y = 0; y < w.drawing.height; ++y)
        for (int x = 0; x < w.drawing.width; ++x) {
            const auto it = colour.find(px[std::size_t(y) * std::size_t(w.drawing.width) + x]);
            if (it != colour.end() && it->second != black)
                putpixel(int16_t(left + x), int16_t(y), it->second);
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
