// Pictures in true colour on the terminal: what a caller draws at the terminal's own pixel
// size and shows the way the title screen is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace gfx {

struct RgbImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB row by row
};

struct PixelArea {
    int width, height;
};

// The pixels a full-screen picture has in this terminal: the window's pixel size as it reports
// it (the last text row left free where a picture reaching it would scroll the screen). None
// where the terminal shows no pixels (a multiplexer, a plain terminal: symbols), or no picture
// can be shown at all. Off screen (tests), the area an 80 x 25 terminal of 10 x 20 cells has,
// when pixels were chosen.
std::optional<PixelArea> picture_area();

// The terminal's size in cells; 80 x 25 where it cannot tell.
struct CellArea {
    int cols, rows;
};
CellArea terminal_cells();

// Shows the picture on a screen of its own, as large as the pixel area allows keeping its
// proportions, and waits for one key: the terminal is held for pictures (as by the title
// screen), the picture is sent the way the terminal takes pixels, the key is read from the
// terminal (pc::read_picture_key), and the text screen is given back. A picture larger than
// the area is reduced by averaging its pixels, never by dropping some. Headless and off screen
// nothing is written and wait_for_key is the wait. False, with the terminal untouched, when no
// picture can be shown (picture_area() is none).
bool show_picture(const RgbImage& image, const std::function<void()>& wait_for_key);

}  // namespace gfx
