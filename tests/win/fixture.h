// A fresh headless PC and a started window system for every test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "win/win.h"

namespace wintest {

inline uint8_t ch_at(int col, int row) {
    return static_cast<uint8_t>(pc::headless::row_bytes(row)[static_cast<std::size_t>(col)]);
}
inline uint8_t attr_at(int col, int row) {
    return pc::headless::attr_at(col, row);
}
inline std::string row_bytes(int row) {
    return pc::headless::row_bytes(row);
}

// Characters [from, from + n) of a row.
inline std::string row_part(int row, int from, int n) {
    return row_bytes(row).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(n));
}

// The whole screen, cell by cell, to compare one moment with another.
struct Dump {
    std::vector<pc::Cell> cells;
    pc::Cell at(int col, int row) const {
        return cells.at(static_cast<std::size_t>(row * pc::kCols + col));
    }
    bool operator==(const Dump& other) const { return cells == other.cells; }
};
// A failed comparison names the first cell that differs rather than printing two screens.
inline void PrintTo(const Dump& d, std::ostream* os) {
    *os << "screen of " << d.cells.size() << " cells, row 0: \"" << pc::headless::row_text(0)
        << "\"";
}
inline Dump screen_dump() {
    Dump d;
    for (int r = 0; r < pc::kRows; ++r)
        for (int c = 0; c < pc::kCols; ++c) d.cells.push_back(pc::cell(c, r));
    return d;
}

// Fills the screen with a recognisable pattern so that restores can be told from blanks.
inline void paint_background() {
    for (int r = 0; r < pc::kRows; ++r)
        for (int c = 0; c < pc::kCols; ++c)
            pc::set_cell(c, r,
                         pc::Cell{static_cast<uint8_t>('a' + (c + r) % 26),
                                  static_cast<uint8_t>(0x01 + (c * 7 + r) % 0x7E)});
}

class Win : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::use_headless();
        win::reset();
        win::w_init();
    }
    void TearDown() override {
        // Blocks a test's own allocator gave go back to the heap with the rest.
        win::w_alloc(nullptr);
        win::w_free(nullptr);
        win::reset();
    }
};

}  // namespace wintest
