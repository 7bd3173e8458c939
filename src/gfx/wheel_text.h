// The chart wheel for terminals that show no pixels: the rings and aspect lines in braille
// dots, the points as characters at their places, and beside the wheel the list of positions
// with their houses, at the terminal's full size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/drawing.h"
#include "gfx/wheel.h"

namespace gfx {

inline constexpr int kTextWheelMinCols = 80, kTextWheelMinRows = 25;

struct TextWheel {
    struct Cell {
        std::string text = " ";  // one character, UTF-8
        uint32_t colour = 0xC0C0C0;
        bool bold = false;
    };
    int cols = 0, rows = 0;
    std::vector<Cell> cells;  // row by row
    const Cell& at(int col, int row) const {
        return cells[std::size_t(row) * std::size_t(cols) + std::size_t(col)];
    }
    // The characters of a row, as UTF-8.
    std::string row_text(int row) const;
};

// The wheel at cols x rows (at least 80 x 25), with the astrological symbols for the bodies
// when symbols is set and their two-letter names otherwise.
TextWheel text_wheel(const WheelChart& a, const WheelChart* b, int cols, int rows, bool symbols);

// The bytes that draw it on a terminal: the screen cleared, every row in its colours (24-bit
// where truecolour is set, else the 256-colour cube).
std::string text_wheel_bytes(const TextWheel& w, bool truecolour);

// The text wheel as a picture of a terminal showing it, cell_w x cell_h pixels a cell, on
// black (for documentation).
draw::Drawing text_wheel_drawing(const TextWheel& w, int cell_w, int cell_h);

// Whether the locale says the terminal reads UTF-8 (LC_ALL, LC_CTYPE, LANG, the first set).
bool locale_is_utf8();

}  // namespace gfx
