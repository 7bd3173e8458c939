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

TEST(Placement, FillsAnEightyByTwentyFiveTerminalKeepingFourToThree) {
    const auto at = gfx::detail::place_picture(80, 25, 0, 0);
    // Cells taken as 1 : 2, so 25 rows are as high as 66.7 columns are wide at 4 : 3.
    EXPECT_EQ(at.rows, 25);
    EXPECT_EQ(at.cols, 67);
    EXPECT_EQ(at.row, 0);
    EXPECT_EQ(at.col, 6);
}

TEST(Placement, UsesTheCellSizeWhenTheTerminalTellsIt) {
    // 100 x 30 cells of 9 x 18 pixels: 900 x 540 pixels, so the picture is 720 x 540.
    const auto at = gfx::detail::place_picture(100, 30, 900, 540);
    EXPECT_EQ(at.cell_w, 9);
    EXPECT_EQ(at.cell_h, 18);
    EXPECT_EQ(at.rows, 30);
    EXPECT_EQ(at.cols, 80);
    EXPECT_EQ(at.col, 10);
}

TEST(Placement, ATallTerminalIsFilledInWidth) {
    const auto at = gfx::detail::place_picture(40, 60, 0, 0);
    EXPECT_EQ(at.cols, 40);
    EXPECT_EQ(at.rows, 15);  // 400 x 300 pixels of 10 x 20 cells
    EXPECT_EQ(at.row, 22);
    EXPECT_EQ(at.col, 0);
}

TEST(Placement, AnUnknownSizeCountsAsEightyByTwentyFive) {
    const auto at = gfx::detail::place_picture(0, 0, 0, 0);
    EXPECT_EQ(at.cols, 67);
    EXPECT_EQ(at.rows, 25);
}

}  // namespace
