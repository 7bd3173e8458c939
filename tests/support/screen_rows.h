// Screen rows compared with literal text as it reads on the screen:
//
//     EXPECT_ROWS(10, 5, {"┌──[Name]──┐",
//                         "│          │"});
//
// checks the rows from row 5 down, each from column 10 on, as wide as its expected text (in
// columns: a box character is one). Without a screen argument it reads the headless screen;
// EXPECT_ROWS_OF(rows, ...) reads 25 captured UTF-8 rows.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "pc/pc.h"

namespace testsupport {

// Where UTF-8 column `col` starts in a row.
inline std::size_t byte_of_column(std::string_view row, std::size_t col) {
    std::size_t i = 0;
    for (std::size_t c = 0; c < col && i < row.size(); ++c) {
        ++i;
        while (i < row.size() && (static_cast<unsigned char>(row[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

inline std::size_t columns(std::string_view text) {
    std::size_t n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

// Columns [col, col + n) of a UTF-8 row.
inline std::string row_text(std::string_view row, int col, std::size_t n) {
    const std::size_t a = byte_of_column(row, static_cast<std::size_t>(col));
    const std::size_t b = byte_of_column(row, static_cast<std::size_t>(col) + n);
    return std::string(row.substr(a, b - a));
}

inline ::testing::AssertionResult rows_are(const std::vector<std::string>& screen, int col,
                                           int row, std::initializer_list<std::string_view> want) {
    std::string wrong;
    int r = row;
    for (std::string_view w : want) {
        const std::string got = r >= 0 && r < static_cast<int>(screen.size())
                                    ? row_text(screen[static_cast<std::size_t>(r)], col, columns(w))
                                    : std::string("(no such row)");
        if (got != w) {
            wrong += "\n  row " + std::to_string(r) + ": \"" + got + "\"\n     want: \"" +
                     std::string(w) + "\"";
        }
        ++r;
    }
    if (wrong.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "from column " << col << ":" << wrong;
}

inline ::testing::AssertionResult rows_are(int col, int row,
                                           std::initializer_list<std::string_view> want) {
    return rows_are(pc::headless::screen_text(), col, row, want);
}

}  // namespace testsupport

#define EXPECT_ROWS(col, row, ...) EXPECT_TRUE(::testsupport::rows_are((col), (row), __VA_ARGS__))
#define EXPECT_ROWS_OF(screen, col, row, ...) \
    EXPECT_TRUE(::testsupport::rows_are((screen), (col), (row), __VA_ARGS__))
