// Shared between the drawing core, the terminal presentation and the snapshot writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/picture.h"
#include "pc/pc.h"

namespace gfx::detail {

// The terminal's cursor to a cell, counted from 0.
inline void move_to(std::string& out, int col, int row) {
    out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(col + 1) + 'H';
}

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
// mono: a terminal of two colours, where a lit half-cell is a block and bold stands in for a
// bright colour.
enum class Colours { mono, c16, c256, truecolour };
struct Presentation {
    PixelMode pixels;
    Colours colours;
    int registers = 256;  // sixel colour registers to use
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

// An 8-bit RGB PNG of the image; empty if the encoder failed.
std::vector<uint8_t> rgb_png(const RgbImage& image);

// The image reduced to width x height (each no larger than the image's): every pixel the mean
// of the part of the image it covers, each source pixel counted by the share of it covered.
RgbImage reduce(const RgbImage& image, int width, int height);

// An image in at most `registers` colours: a palette and one index into it a pixel. The
// image's own colours where they are few enough, else the means of the boxes a median cut
// splits them into, so that the colours of an averaged edge stay between their neighbours.
struct IndexedImage {
    int width = 0, height = 0;
    std::vector<uint32_t> palette;
    std::vector<uint16_t> index;
};
IndexedImage quantise(const RgbImage& image, int registers);

// The sixel graphics that draw an indexed image at the cursor, one colour register for each
// entry of its palette, every pixel painted.
std::string sixel_bytes(const IndexedImage& image);
// The colour registers a sixel picture uses: what the terminal says it has, up to 256.
int sixel_registers(const pc::TerminalReport& says);

// A PNG as kitty graphics commands at the cursor, fitted by the terminal to cols x rows
// cells; every picture on the screen is deleted first. No reply is asked for and the cursor
// stays, so nothing scrolls.
std::string kitty_bytes(const std::vector<uint8_t>& png, int cols, int rows);
// What deletes every kitty picture: they stay above the text until deleted.
inline constexpr char kKittyDeleteAll[] = "\x1b_Ga=d,d=A,q=2\x1b\\";

// Where an image of the given size goes in the pixel area of a terminal of cols x rows cells:
// as large as fits keeping its proportions (never enlarged), in the middle.
struct ImagePlacement {
    int col, row;    // the top left cell
    int cols, rows;  // the cells it covers
    int width, height;
};
ImagePlacement place_image(int width, int height, PixelArea area, CellSize cell, int term_cols,
                           int term_rows);
// The pixel area of a terminal (see picture_area) for one way of showing pixels.
PixelArea pixel_area(int term_cols, int term_rows, CellSize cell, const pc::TerminalReport& says,
                     PixelMode pixels);
// The bytes that show the image so (the screen cleared first).
std::string image_bytes(const RgbImage& image, const Presentation& p, const ImagePlacement& at);

// What the terminal takes, from the environment and its answers (asked only of a real one).
Presentation current_presentation();
// How the user asked pictures to reach the terminal (choose_pixels).
Pixels wanted_pixels();

Detection detection();
// Whether the terminal behind standard output can show a picture (in two colours, or more).
bool terminal_can_show();
// Take the terminal for the picture (alternate screen, cursor hidden) and give it back.
void terminal_take();
void terminal_give_back();
// Draw the frame into the terminal now.
void terminal_show();

}  // namespace gfx::detail
