/*
 * Shows a chart wheel in one of two forms: where the terminal offers a pixel area, a drawing is
 * rendered, padded to that area and passed to show_picture; otherwise a text wheel is laid out to
 * the terminal's cells. The observer receives either form before it is shown. On a real terminal
 * the text wheel's bytes sit in text_screen, which redraw_text writes out, so the string has to
 * stay filled from release_terminal until reacquire_terminal has run.
 */
#include "gfx/wheel.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

#include "gfx/internal.h"
#include "gfx/picture.h"
#include "gfx/wheel_text.h"
#include "pc/pc.h"

namespace gfx {

namespace {

void (*observer)(const Wheel*, const TextWheel*) = nullptr;

// The text wheel's bytes, kept for a redraw after the program was stopped and continued.
std::string text_screen;
void redraw_text() {
    pc::write_terminal(text_screen.data(), text_screen.size());
}

bool truecolour_terminal() {
    const char* c = std::getenv("COLORTERM");
    return c && (std::strstr(c, "truecolor") || std::strstr(c, "24bit"));
}

}  // namespace

void set_wheel_observer(void (*o)(const Wheel*, const TextWheel*)) {
    observer = o;
}

bool show_wheel(const WheelChart& a, const WheelChart* b, const std::function<void()>& wait_for_key,
                WheelTheme theme) {
    if (const std::optional<PixelArea> area = picture_area()) {
        // The wheel as large as the pixel area's shorter side, in the middle of it.
        WheelOptions o;
        o.size = std::clamp(std::min(area->width, area->height), kWheelMinSize, kWheelMaxSize);
        o.theme = theme;
        const Wheel w = draw_wheel(o, a, b);
        const std::vector<uint32_t> px = draw::render_pixels(w.drawing);
        RgbImage image;
        // The lower clamp can make the wheel larger than the area, so the image grows to hold it:
        // an area of 300 by 150 gives a wheel of 200 in an image of 300 by 200, with left 50 and
        // top 0.
        image.width = std::max(area->width, w.drawing.width);
        image.height = std::max(area->height, w.drawing.height);
        image.pixels.assign(std::size_t(image.width) * std::size_t(image.height),
                            w.drawing.background);
        const int left = (image.width - w.drawing.width) / 2;
        const int top = (image.height - w.drawing.height) / 2;
        for (int y = 0; y < w.drawing.height; ++y)
            std::copy_n(px.begin() + std::ptrdiff_t(y) * w.drawing.width, w.drawing.width,
                        image.pixels.begin() + std::ptrdiff_t(top + y) * image.width + left);
        if (observer) observer(&w, nullptr);
        return show_picture(image, wait_for_key);
    }
    const bool on_terminal = !pc::is_headless() && detail::detection() == Detection::terminal;
    if (detail::detection() == Detection::none || (on_terminal && !detail::terminal_can_show()))
        return false;
    const CellArea cells = terminal_cells();
    const TextWheel t = text_wheel(a, b, cells.cols, cells.rows, locale_is_utf8());
    if (observer) observer(nullptr, &t);
    if (!on_terminal) {
        wait_for_key();
        return true;
    }
    text_screen = text_wheel_bytes(t, truecolour_terminal());
    pc::release_terminal(redraw_text);
    redraw_text();
    pc::read_picture_key();
    // Resets the colours and clears the screen; the length 8 is four bytes for each of the two
    // sequences.
    pc::write_terminal("\x1b[0m\x1b[2J", 8);
    pc::reacquire_terminal();
    text_screen.clear();
    return true;
}

}  // namespace gfx
