// Pictures of the 80 x 25 text screen: each cell drawn with an 8 x 16 PC font in the PC's
// sixteen colours, written as a PNG. Used for the documentation's screen pictures.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/pc.h"

namespace shots {

inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;
inline constexpr int kWidth = pc::kCols * kCellWidth;    // 640
inline constexpr int kHeight = pc::kRows * kCellHeight;  // 400

using Cells = std::array<pc::Cell, pc::kCols * pc::kRows>;  // row by row

// The text cursor as the BIOS keeps it: scan lines of an 8-line cell when the end line is
// below 8 (the shape the backend starts with), else of the 16-line cell.
struct Cursor {
    int col = 0;
    int row = 0;
    int start = 6;
    int end = 7;
};

struct Image {
    int width = kWidth;
    int height = kHeight;
    std::vector<uint8_t> rgb;         // width * height * 3 bytes, row by row
    uint32_t at(int x, int y) const;  // 0xRRGGBB
};

// The PC's sixteen colours (0 black, 1 blue, 4 red, 6 brown ... 15 white) as 0xRRGGBB.
uint32_t palette(int colour);

// The rows of the glyph for a code page 437 byte, leftmost pixel in the high bit.
const uint8_t* glyph(uint8_t ch);

// Foreground from bits 0-3 of the attribute, background from bits 4-7: bit 7 is taken as a
// bright background, as a terminal shows it, not as blinking.
Image render(const Cells& cells, std::optional<Cursor> cursor = std::nullopt);

// The screen of the current backend, with the cursor when it is visible and show_cursor is set.
Cells screen_cells();
std::optional<Cursor> screen_cursor();
Image render_screen(bool show_cursor = true);

// An 8-bit RGB PNG; false on any failure.
bool write_png(const Image& image, const std::string& path);

}  // namespace shots
