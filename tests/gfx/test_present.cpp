// How the picture is fitted to the terminal, and which way it is drawn there.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "gfx/internal.h"
#include "pc/pc.h"
#include "picture_reader.h"

namespace {

using picture_reader::KittyImage;
using picture_reader::read_kitty;
using picture_reader::read_sixels;

using gfx::detail::Colours;
using gfx::detail::PixelMode;

struct TermCase {
    const char* name;
    const char* term;
    const char* colorterm;
    const char* term_program;
    const char* tmux;
    pc::TerminalReport says;
    gfx::Pixels wanted;
    PixelMode pixels;
    Colours colours;
};
void PrintTo(const TermCase& c, std::ostream* os) {
    *os << c.name;
}

class Choice : public ::testing::TestWithParam<TermCase> {};

TEST_P(Choice, FollowsWhatTheTerminalSaysOfItself) {
    const TermCase& c = GetParam();
    const auto p = gfx::detail::choose_presentation(c.term, c.colorterm, c.term_program, c.tmux,
                                                    c.says, c.wanted);
    EXPECT_EQ(p.pixels, c.pixels);
    EXPECT_EQ(p.colours, c.colours);
}

const pc::TerminalReport kSilent{};
const pc::TerminalReport kPlainVt{true, false, false, 0, 0, 0, 0};
const pc::TerminalReport kSixel{true, true, false, 0, 0, 0, 0};
const pc::TerminalReport kKitty{true, false, true, 0, 0, 0, 0};
constexpr auto kAuto = gfx::Pixels::automatic;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Terminals, Choice, ::testing::Values(
    TermCase{"PlainXterm",        "xterm",           nullptr,     nullptr,   nullptr, kPlainVt, kAuto, PixelMode::symbols, Colours::c16},
    TermCase{"Xterm256",          "xterm-256color",  nullptr,     nullptr,   nullptr, kPlainVt, kAuto, PixelMode::symbols, Colours::c256},
    TermCase{"TrueColour",        "xterm-256color",  "truecolor", nullptr,   nullptr, kPlainVt, kAuto, PixelMode::symbols, Colours::truecolour},
    TermCase{"LinuxConsole",      "linux",           nullptr,     nullptr,   nullptr, kPlainVt, kAuto, PixelMode::symbols, Colours::c16},
    TermCase{"SixelXtermSaysSo",  "xterm",           nullptr,     nullptr,   nullptr, kSixel,   kAuto, PixelMode::sixel,   Colours::c256},
    TermCase{"UnnamedSixel",      "xterm-256color",  "truecolor", nullptr,   nullptr, kSixel,   kAuto, PixelMode::sixel,   Colours::truecolour},
    TermCase{"KittyAnswers",      "xterm-256color",  nullptr,     nullptr,   nullptr, kKitty,   kAuto, PixelMode::kitty,   Colours::c256},
    TermCase{"KittyByName",       "xterm-kitty",     "truecolor", nullptr,   nullptr, kSilent,  kAuto, PixelMode::kitty,   Colours::truecolour},
    TermCase{"FootByName",        "foot",            nullptr,     nullptr,   nullptr, kSilent,  kAuto, PixelMode::sixel,   Colours::c256},
    TermCase{"WezTermByName",     "xterm-256color",  "truecolor", "WezTerm", nullptr, kPlainVt, kAuto, PixelMode::sixel,   Colours::truecolour},
    TermCase{"SixelThroughTmux",  "tmux-256color",   "truecolor", nullptr,   "/tmp/tmux-0/default,1,0", kSixel, kAuto, PixelMode::symbols, Colours::truecolour},
    TermCase{"FootUnderTmuxEnv",  "foot",            nullptr,     nullptr,   "/tmp/t,1,0", kSilent, kAuto, PixelMode::symbols, Colours::c16},
    TermCase{"Screen",            "screen",          nullptr,     nullptr,   nullptr, kSixel,   kAuto, PixelMode::symbols, Colours::c16},
    TermCase{"NothingSet",        nullptr,           nullptr,     nullptr,   nullptr, kSilent,  kAuto, PixelMode::symbols, Colours::c16},
    TermCase{"SixelAskedInTmux",  "tmux-256color",   nullptr,     nullptr,   "/tmp/t,1,0", kSilent, gfx::Pixels::sixel, PixelMode::sixel, Colours::c256},
    TermCase{"KittyAsked",        "xterm",           nullptr,     nullptr,   nullptr, kPlainVt, gfx::Pixels::kitty, PixelMode::kitty, Colours::c256},
    TermCase{"SymbolsAsked",      "xterm-256color",  nullptr,     nullptr,   nullptr, kSixel,   gfx::Pixels::symbols, PixelMode::symbols, Colours::c256}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

using gfx::detail::cell_size;
using gfx::detail::place_picture;

TEST(CellSize, FromTheTerminalsAnswersFirstThenTheWindowSize) {
    pc::TerminalReport says;
    EXPECT_EQ(cell_size(80, 25, says, 0, 0).w, 10);  // a guess
    EXPECT_EQ(cell_size(80, 25, says, 0, 0).h, 20);
    EXPECT_EQ(cell_size(80, 25, says, 640, 400).h, 16);  // the window's pixels
    says.text_w = 720;
    says.text_h = 450;
    EXPECT_EQ(cell_size(80, 25, says, 640, 400).w, 9);  // the text area the terminal gave
    says.cell_w = 7;
    says.cell_h = 15;
    EXPECT_EQ(cell_size(80, 25, says, 640, 400).w, 7);  // one cell, as the terminal gave it
    EXPECT_EQ(cell_size(80, 25, says, 640, 400).h, 15);
}

TEST(Placement, FillsTheTextScreensAreaKeepingFourToThree) {
    struct Case {
        const char* what;
        int termCols, termRows;
        gfx::detail::CellSize cell;
        int col, row, cols, rows;
    };
    // clang-format off
    const Case cases[] = {
        // Cells of 10 x 20 pixels: 25 rows are as high as 66.7 columns are wide at 4 : 3.
        {"80 x 25",       80, 25, {10, 20},  6,  0, 67, 25},
        // 100 x 30 cells of 9 x 18 pixels: the text screen's 80 x 25 cells at (10, 2) are
        // 720 x 450 pixels, so the picture is 600 x 450, 67 cells wide.
        {"larger",       100, 30, {9, 18},  16,  2, 67, 25},
        // 400 x 300 pixels of 10 x 20 cells: filled in width.
        {"tall terminal", 40, 60, {10, 20},  0, 22, 40, 15},
        {"unknown size",   0,  0, {10, 20},  6,  0, 67, 25},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto at = place_picture(c.termCols, c.termRows, c.cell);
        EXPECT_EQ(at.col, c.col);
        EXPECT_EQ(at.row, c.row);
        EXPECT_EQ(at.cols, c.cols);
        EXPECT_EQ(at.rows, c.rows);
        EXPECT_EQ(at.cell_w, c.cell.w);
        EXPECT_EQ(at.cell_h, c.cell.h);
    }
}

TEST(Placement, PixelsAreAWholeMultipleOfTheFrameWhereItFits) {
    struct Case {
        int cols, rows, cw, ch;
        int width, height;
    };
    // clang-format off
    const Case cases[] = {
        {80, 25, 8, 20, 640, 480},    // 640 x 480 above the last row: exactly the frame
        {80, 25, 10, 20, 640, 480},   // 800 x 480 free: still once, centred
        {200, 60, 20, 40, 1280, 960}, // twice
        {80, 25, 6, 13, 416, 312},    // too small: shrunk to fit, 4 : 3
    };
    // clang-format on
    for (const Case& c : cases) {
        const auto at = place_picture(c.cols, c.rows, {c.cw, c.ch});
        EXPECT_EQ(at.width, c.width) << c.cw << "x" << c.ch;
        EXPECT_EQ(at.height, c.height) << c.cw << "x" << c.ch;
        // It ends above the terminal's last row, where it would scroll the screen.
        EXPECT_LE(at.pixel_row * c.ch + at.height, (c.rows - 1) * c.ch);
        EXPECT_GE(at.pixel_col, 0);
        EXPECT_LE(at.pixel_col * c.cw + at.width, c.cols * c.cw);
    }
}

// ---- What reaches the terminal -------------------------------------------------------------

class Picture : public ::testing::Test {
  protected:
    void SetUp() override { gfx::reset(); }
};

// Stripes of every colour across the frame, and a lone star.
void paint_pattern() {
    for (int y = 0; y < gfx::screen_height; ++y)
        for (int x = 0; x < gfx::screen_width; ++x)
            gfx::detail::frame[y][x] = uint8_t((x / 7 + y / 5) % 3 == 0 ? (x * 7 + y * 3) % 16 : 0);
    gfx::detail::frame[3][5] = 14;
}

// How many pixels of a picture read back differ from the frame they show at `scale`.
int off_the_frame(const std::vector<int>& px, const gfx::detail::Placement& at, int scale) {
    int wrong = 0;
    for (int y = 0; y < at.height; ++y)
        for (int x = 0; x < at.width; ++x)
            wrong += px[std::size_t(y) * at.width + x] != gfx::detail::frame[y / scale][x / scale];
    return wrong;
}

TEST_F(Picture, SixelsAreTheFramePixelForPixelAtAWholeScale) {
    paint_pattern();
    for (int scale : {1, 2}) {
        gfx::detail::Placement at{0, 0, 80, 25, 10, 20, 640 * scale, 480 * scale};
        const std::string bytes = gfx::detail::picture_bytes({PixelMode::sixel, Colours::c256}, at);
        const std::vector<int> px = read_sixels(bytes, at.width, at.height);
        EXPECT_EQ(off_the_frame(px, at, scale), 0) << "scale " << scale;
    }
}

// The whole frame goes to the terminal, which fits it to the cells: its own scaling is what
// keeps shrunk text legible, and a whole multiple is its to make too.
TEST_F(Picture, KittyImageIsTheWholeFrameFittedToTheCellArea) {
    paint_pattern();
    // Noise in one corner, so that the image needs more than one command.
    uint32_t noise = 1;
    for (int y = 400; y < 480; ++y)
        for (int x = 500; x < 640; ++x) {
            noise = noise * 1103515245u + 12345u;
            gfx::detail::frame[y][x] = uint8_t(noise >> 28);
        }
    const gfx::detail::Placement frame_size{0, 0, 80, 25, 10, 20, 640, 480};
    for (int scale : {1, 2}) {
        gfx::detail::Placement at{3, 1, 74, 24, 10, 20, 640 * scale, 480 * scale, 7, 2};
        const std::string bytes = gfx::detail::picture_bytes({PixelMode::kitty, Colours::c256}, at);
        EXPECT_NE(bytes.find("\x1b[2;4H\x1b_G"), std::string::npos) << "not at the area's cell";
        const KittyImage img = read_kitty(bytes);
        // Fitted to the area, with no reply to read among the keys and no scrolling.
        EXPECT_EQ(img.keys.substr(0, img.keys.rfind(',')), "a=T,f=100,c=74,r=24,q=2,C=1");
        EXPECT_TRUE(img.deleted_first);
        EXPECT_GT(img.commands, 1) << "this one needs more than one command";
        ASSERT_EQ(img.width, 640);
        ASSERT_EQ(img.height, 480);
        EXPECT_EQ(off_the_frame(img.px, frame_size, 1), 0) << "scale " << scale;
    }
}

TEST_F(Picture, KittyGetsTheWholeFrameHoweverSmallTheArea) {
    gfx::detail::frame[241][321] = 14;
    gfx::detail::Placement at{0, 0, 80, 25, 6, 13, 416, 312};
    const KittyImage img =
        read_kitty(gfx::detail::picture_bytes({PixelMode::kitty, Colours::c256}, at));
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 480);
    EXPECT_EQ(img.px[241 * 640 + 321], 14);
    EXPECT_EQ(std::count(img.px.begin(), img.px.end(), 0), 640 * 480 - 1);
}

// Shrunk by averaging, a lone star keeps its light (spread over the pixels it falls in, in
// its own hue) and its place; none of it is lost, none of it moves.
TEST_F(Picture, ShrunkSixelsKeepTheStarsLight) {
    gfx::detail::frame[241][321] = gfx::yellow;
    gfx::detail::Placement at{0, 0, 80, 25, 6, 13, 416, 312};
    std::vector<uint32_t> palette;
    const std::vector<int> px =
        read_sixels(gfx::detail::picture_bytes({PixelMode::sixel, Colours::c256}, at), at.width,
                    at.height, &palette);
    const double share = double(at.width) / 640 * at.height / 480;
    const uint32_t star = gfx::palette_rgb(gfx::yellow);
    double light[3] = {};
    int lit = 0;
    for (int y = 0; y < at.height; ++y)
        for (int x = 0; x < at.width; ++x) {
            const int reg = px[std::size_t(y) * at.width + x];
            ASSERT_GE(reg, 0) << "an unpainted pixel";
            ASSERT_LT(std::size_t(reg), palette.size());
            const uint32_t rgb = palette[std::size_t(reg)];
            if (rgb == 0) continue;
            ++lit;
            EXPECT_LE(std::abs(x - 321 * at.width / 640), 1) << x;
            EXPECT_LE(std::abs(y - 241 * at.height / 480), 1) << y;
            for (int c = 0; c < 3; ++c) light[c] += (rgb >> (16 - 8 * c)) & 0xFF;
        }
    EXPECT_GE(lit, 1);
    for (int c = 0; c < 3; ++c) {
        const double expected = ((star >> (16 - 8 * c)) & 0xFF) * share;
        EXPECT_NEAR(light[c], expected, 3.0 * lit + 1) << "channel " << c;
    }
}

TEST_F(Picture, AStarKeepsALitCellInEverySymbolMode) {
    // Two pixels of one star: a lone pixel in a cell would fill a star field with dots.
    gfx::detail::frame[240][320] = gfx::yellow;
    gfx::detail::frame[241][321] = gfx::yellow;
    const auto at = gfx::detail::place_picture(80, 25, {10, 20});
    struct Mode {
        Colours colours;
        const char* yellow;  // the star's colour in the mode's own terms
    };
    for (const Mode& m : {Mode{Colours::c16, "93;"}, Mode{Colours::c256, "38;5;227;"},
                          Mode{Colours::truecolour, "38;2;255;255;85;"}}) {
        const std::string bytes = gfx::detail::picture_bytes({PixelMode::symbols, m.colours}, at);
        const std::size_t dot = bytes.find("\u00b7");
        ASSERT_NE(dot, std::string::npos) << int(m.colours);
        EXPECT_EQ(bytes.find("\u00b7", dot + 1), std::string::npos) << "one star, one dot";
        const std::size_t colour = bytes.rfind("\x1b[", dot);
        EXPECT_EQ(bytes.compare(colour + 2, std::strlen(m.yellow), m.yellow), 0)
            << int(m.colours) << ": " << bytes.substr(colour + 1, dot - colour - 1);
    }
}

// Two colours: a lit half-cell is a block of the terminal's one colour, bold stands in for a
// bright colour of text, and no colour is ever sent.
TEST_F(Picture, TwoColoursDrawBlocksAndBoldText) {
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 64; ++x) gfx::detail::frame[y][x] = gfx::blue;  // the top left cells
    for (int y = 96; y < 105; ++y)
        for (int x = 0; x < 64; ++x) gfx::detail::frame[y][x] = gfx::red;  // a half-cell row
    gfx::detail::labels.push_back({320, 300, 56, 8, gfx::lightcyan, "Skyvane"});
    gfx::detail::labels.push_back({320, 400, 56, 8, gfx::cyan, "dim"});
    const auto at = gfx::detail::place_picture(80, 25, {10, 20});
    const std::string bytes = gfx::detail::picture_bytes({PixelMode::symbols, Colours::mono}, at);
    // Every graphic rendition set is one of reset, bold, normal intensity, not reversed.
    for (std::size_t at_esc = bytes.find("\x1b["); at_esc != std::string::npos;
         at_esc = bytes.find("\x1b[", at_esc + 1)) {
        const std::size_t end = bytes.find_first_not_of("0123456789;", at_esc + 2);
        ASSERT_NE(end, std::string::npos);
        if (bytes[end] != 'm') continue;
        std::string params = bytes.substr(at_esc + 2, end - at_esc - 2) + ";";
        for (std::size_t p = 0, q; (q = params.find(';', p)) != std::string::npos; p = q + 1) {
            const std::string one = params.substr(p, q - p);
            EXPECT_TRUE(one == "0" || one == "1" || one == "22" || one == "27") << one;
        }
    }
    EXPECT_NE(bytes.find("\u2588\u2588\u2588"), std::string::npos) << "no full blocks";
    EXPECT_NE(bytes.find("\u2580"), std::string::npos) << "no upper half block";
    EXPECT_NE(bytes.find("\x1b[1;27mSkyvane"), std::string::npos) << "bright text not bold";
    EXPECT_NE(bytes.find("\x1b[22;27mdim"), std::string::npos) << "dim text not plain";
}

}  // namespace
