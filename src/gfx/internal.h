// Shared between the drawing core, the terminal presentation and the snapshot writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "pc/pc.h"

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
// What the terminal can show, from the environment values (null: unset) and what it said when
// asked, unless the user asked for one way.
Presentation choose_presentation(const char* term, const char* colorterm, const char* term_program,
                                 const char* tmux, const pc::TerminalReport& says,
                                 Pixels wanted = Pixels::automatic);

// Pixels of one terminal cell: as the terminal said (one cell, else its text area), else as
// the window size says, else a guess of 10 x 20.
struct CellSize {
    int w, h;
};
CellSize cell_size(int term_cols, int term_rows, const pc::TerminalReport& says, int xpixels,
                   int ypixels);

// Where a 4:3 picture goes in a terminal of the given size: in the middle of the 80 x 25 cells
// the text screen takes (all of a smaller terminal).
struct Placement {
    int col, row;                      // block symbols: top left, from 0
    int cols, rows;                    // and size, in cells
    int cell_w, cell_h;                // pixels of one cell
    int width, height;                 // pixels: a whole multiple of the frame where it fits
    int pixel_col = 0, pixel_row = 0;  // top left cell of the pixel picture
};
Placement place_picture(int term_cols, int term_rows, CellSize cell);

// The bytes that draw the frame so.
std::string picture_bytes(const Presentation& p, const Placement& at);

// A 4-bit PNG in the PC palette of width x height colour numbers, row by row; empty if the
// encoder failed. The same pixels always give the same bytes.
std::vector<uint8_t> palette_png(int width, int height, const uint8_t* pixels);

Detection detection();
// Whether the terminal behind standard output can show a colour picture.
bool terminal_has_colour();
// Take the terminal for the picture (alternate screen, cursor hidden) and give it back.
void terminal_take();
void terminal_give_back();
// Draw the frame into the terminal now.
void terminal_show();

}  // namespace gfx::detail
