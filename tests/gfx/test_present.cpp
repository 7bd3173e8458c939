// How the picture is fitted to the terminal, and which way it is drawn there.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "gfx/internal.h"

namespace {

using gfx::detail::Colours;
using gfx::detail::PixelMode;

struct TermCase {
    const char* name;
    const char* term;
    const char* colorterm;
    const char* term_program;
    const char* tmux;
    PixelMode pixels;
    Colours colours;
};
void PrintTo(const TermCase& c, std::ostream* os) {
    *os << c.name;
}

class Choice : public ::testing::TestWithParam<TermCase> {};

TEST_P(Choice, FollowsWhatTheTerminalSaysOfItself) {
    const TermCase& c = GetParam();
    const auto p = gfx::detail::choose_presentation(c.term, c.colorterm, c.term_program, c.tmux);
    EXPECT_EQ(p.pixels, c.pixels);
    EXPECT_EQ(p.colours, c.colours);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Terminals, Choice, ::testing::Values(
    TermCase{"PlainXterm",        "xterm",           nullptr,     nullptr,   nullptr, PixelMode::symbols, Colours::c16},
    TermCase{"Xterm256",          "xterm-256color",  nullptr,     nullptr,   nullptr, PixelMode::symbols, Colours::c256},
    TermCase{"TrueColour",        "xterm-256color",  "truecolor", nullptr,   nullptr, PixelMode::symbols, Colours::truecolour},
    TermCase{"LinuxConsole",      "linux",           nullptr,     nullptr,   nullptr, PixelMode::symbols, Colours::c16},
    TermCase{"Kitty",             "xterm-kitty",     "truecolor", nullptr,   nullptr, PixelMode::kitty,   Colours::truecolour},
    TermCase{"Foot",              "foot",            nullptr,     nullptr,   nullptr, PixelMode::sixel,   Colours::c256},
    TermCase{"WezTerm",           "xterm-256color",  "truecolor", "WezTerm", nullptr, PixelMode::sixel,   Colours::truecolour},
    TermCase{"KittyInsideTmux",   "tmux-256color",   "truecolor", nullptr,   "/tmp/tmux-0/default,1,0", PixelMode::symbols, Colours::truecolour},
    TermCase{"FootUnderTmuxEnv",  "foot",            nullptr,     nullptr,   "/tmp/t,1,0", PixelMode::symbols, Colours::c16},
    TermCase{"Screen",            "screen",          nullptr,     nullptr,   nullptr, PixelMode::symbols, Colours::c16},
    TermCase{"NothingSet",        nullptr,           nullptr,     nullptr,   nullptr, PixelMode::symbols, Colours::c16}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

TEST(Placement, FillsTheTerminalKeepingFourToThree) {
    struct Case {
        const char* what;
        int termCols, termRows, xpixels, ypixels;
        gfx::detail::Placement want;
    };
    // clang-format off
    const Case cases[] = {
        // Cells taken as 1 : 2 (10 x 20 pixels), so 25 rows are as high as 66.7 columns are
        // wide at 4 : 3.
        {"80 x 25",             80, 25,   0,   0, {.col = 6,  .row = 0,  .cols = 67, .rows = 25, .cell_w = 10, .cell_h = 20}},
        // 100 x 30 cells of 9 x 18 pixels: 900 x 540 pixels, so the picture is 720 x 540.
        {"cell size told",     100, 30, 900, 540, {.col = 10, .row = 0,  .cols = 80, .rows = 30, .cell_w = 9,  .cell_h = 18}},
        // 400 x 300 pixels of 10 x 20 cells: filled in width.
        {"tall terminal",       40, 60,   0,   0, {.col = 0,  .row = 22, .cols = 40, .rows = 15, .cell_w = 10, .cell_h = 20}},
        {"unknown size",         0,  0,   0,   0, {.col = 6,  .row = 0,  .cols = 67, .rows = 25, .cell_w = 10, .cell_h = 20}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto at = gfx::detail::place_picture(c.termCols, c.termRows, c.xpixels, c.ypixels);
        EXPECT_EQ(at.col, c.want.col);
        EXPECT_EQ(at.row, c.want.row);
        EXPECT_EQ(at.cols, c.want.cols);
        EXPECT_EQ(at.rows, c.want.rows);
        EXPECT_EQ(at.cell_w, c.want.cell_w);
        EXPECT_EQ(at.cell_h, c.want.cell_h);
    }
}

}  // namespace
