// Shared between the drawing core, the terminal presentation and the snapshot writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/gfx.h"

namespace gfx::detail {

// One colour number (0 to 15) a pixel, row by row.
extern uint8_t frame[screen_height][screen_width];
// Set by every drawing call that may have changed the frame, cleared by present.
extern bool frame_dirty;

// Text drawn since the screen was last cleared, in absolute coordinates. A block-symbol picture
// of the terminal is too coarse to show letters, so the presenter writes these over it.
struct Label {
    int left, top, width, height;
    int color;
    std::string text;
};
extern std::vector<Label> labels;

enum class PixelMode { symbols, sixel, kitty };
enum class Colours { c16, c256, truecolour };
struct Presentation {
    PixelMode pixels;
    Colours colours;
};
// What the terminal named by these environment values can show (null: unset).
Presentation choose_presentation(const char* term, const char* colorterm, const char* term_program,
                                 const char* tmux);

// Where a 4:3 picture goes in a terminal of the given size, in cells.
struct Placement {
    int col, row;        // top left, from 0
    int cols, rows;      // size
    int cell_w, cell_h;  // pixels of one cell (guessed as 10 x 20 when the terminal does not say)
};
Placement place_picture(int term_cols, int term_rows, int xpixels, int ypixels);

Detection detection();
// Whether the terminal behind standard output can show a colour picture.
bool terminal_has_colour();
// Take the terminal for the picture (alternate screen, cursor hidden) and give it back.
void terminal_take();
void terminal_give_back();
// Draw the frame into the terminal now.
void terminal_show();

}  // namespace gfx::detail
