// Shows the title screen (or, with "closing", the closing screen) in the terminal, as the
// program does at start and end; with "picture FILE", a true-colour test picture as large as
// the terminal's pixel area (a red edge, black inside, a green square in the middle), after
// writing that area's size to FILE. Used by the tmux and xterm tests and for looking at the
// screens by hand.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/beg_end.h"
#include "gfx/picture.h"
#include "pc/pc.h"

namespace {

gfx::RgbImage test_picture(int w, int h) {
    gfx::RgbImage img{w, h, std::vector<uint32_t>(std::size_t(w) * std::size_t(h), 0)};
    const int edge = 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t& p = img.pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
            if (x < edge || y < edge || x >= w - edge || y >= h - edge)
                p = 0xFF0000;
            else if (x > w / 2 - h / 8 && x < w / 2 + h / 8 && y > h * 3 / 8 && y < h * 5 / 8)
                p = 0x00FF00;
        }
    return img;
}

int show_test_picture(const char* report) {
    const auto area = gfx::picture_area();
    FILE* f = std::fopen(report, "w");
    if (!f) return 2;
    if (area)
        std::fprintf(f, "%d %d\n", area->width, area->height);
    else
        std::fputs("none\n", f);
    std::fclose(f);
    if (!area) return 3;
    return gfx::show_picture(test_picture(area->width, area->height), [] { pc::read_key(); }) ? 0
                                                                                              : 4;
}

}  // namespace

int main(int argc, char** argv) {
    pc::use_terminal();
    if (argc > 2 && std::strcmp(argv[1], "picture") == 0) {
        const int status = show_test_picture(argv[2]);
        pc::shutdown();
        return status;
    }
    if (argc > 1 && std::strcmp(argv[1], "closing") == 0)
        app::ending("Skyvane", "Thank You", 1500);
    else
        app::beginning("Skyvane", 1500);
    pc::dos_exit(0);
}
