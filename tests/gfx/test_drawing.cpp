// Start-up, errors, viewports, lines, bars and text of the graphics layer, off screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <set>
#include <string>

#include "gfx/gfx.h"
#include "gfx_font_bitmap.h"
#include "pc/pc.h"

namespace {

// Hands over the drivers for adapters that are not there as well, so a refusal of one of them
// cannot be put down to an unregistered image.
void register_all() {
    gfx::registerfarbgidriver(&gfx::herc_driver_image);
    gfx::registerfarbgidriver(&gfx::cga_driver_image);
    gfx::registerfarbgidriver(&gfx::egavga_driver_image);
    gfx::registerfarbgidriver(&gfx::ibm8514_driver_image);
    gfx::registerfarbgifont(&gfx::triplex_font_image);
}

// Starts each test with the graphics open on an off-screen picture and the pc layer headless. The
// library's state is global, so set-up resets it and tear-down puts back what the tests outside
// this fixture expect.
class Graphics : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::use_headless();
        gfx::reset();
        // Has to come before initgraph, which is where detection takes place.
        gfx::force_detection(gfx::Detection::offscreen);
        register_all();
        // initgraph reads and writes both variables: detect goes in, and the driver it settled on
        // comes out.
        int16_t driver = gfx::detect, mode = 0;
        gfx::initgraph(&driver, &mode, "");
        ASSERT_EQ(gfx::graphresult(), gfx::gr_ok);
        ASSERT_EQ(driver, gfx::driver_egavga);
    }
    void TearDown() override {
        gfx::closegraph();
        // Reading the result clears it, so an error left by this test cannot turn up in the next
        // one.
        gfx::graphresult();
        gfx::force_detection(gfx::Detection::terminal);
    }
    // Counts over the whole screen in absolute coordinates, whatever the viewport. Tests use the
    // total to show that nothing was drawn outside the pixels they look at one by one.
    static int lit(int colour) {
        int n = 0;
        for (int y = 0; y < gfx::screen_height; ++y)
            for (int x = 0; x < gfx::screen_width; ++x) n += gfx::pixel_at(x, y) == colour;
        return n;
    }
};

// No fixture opens the graphics here. closegraph makes sure of that even after another test, and
// the graphresult after it discards whatever closing may have recorded.
TEST(GraphicsStartUp, NothingWorksBeforeInitgraphAndErrorsResetWhenRead) {
    gfx::closegraph();
    gfx::graphresult();
    gfx::putpixel(1, 1, 4);
    EXPECT_EQ(gfx::graphresult(), gfx::gr_not_initialised);
    EXPECT_EQ(gfx::graphresult(), gfx::gr_ok);
    EXPECT_EQ(gfx::getmaxx(), 0);
    EXPECT_EQ(gfx::graphresult(), gfx::gr_not_initialised);
}

// Seven codes have a name and -99 has none. The set drops duplicates, so a size of 8 means that
// the unknown code also gets a text unlike the others.
TEST(GraphicsStartUp, EveryErrorHasItsOwnText) {
    std::set<std::string> texts;
    for (int16_t code :
         {gfx::gr_ok, gfx::gr_not_initialised, gfx::gr_not_detected, gfx::gr_invalid_driver,
          gfx::gr_no_memory, gfx::gr_invalid_font, gfx::gr_bad_argument, int16_t(-99)}) {
        const std::string t = gfx::grapherrormsg(code);
        EXPECT_FALSE(t.empty()) << code;
        texts.insert(t);
    }
    EXPECT_EQ(texts.size(), 8u);
}

struct StartCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    gfx::Detection detection;
    int16_t driver;
    int16_t mode;
    int16_t expect;  // graphresult, and *driver on failure
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StartCase; without it a failure would show the raw bytes of the struct.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

// Has no set-up of its own because initgraph is the thing under test; only the cleaning up is
// shared between the cases.
class StartUp : public ::testing::TestWithParam<StartCase> {
  protected:
    void TearDown() override {
        gfx::closegraph();
        gfx::graphresult();
        gfx::force_detection(gfx::Detection::terminal);
    }
};

TEST_P(StartUp, DetectsOrRefuses) {
    const StartCase& c = GetParam();
    register_all();
    gfx::force_detection(c.detection);
    // Copies, because initgraph writes through both pointers and the parameter is const.
    int16_t driver = c.driver, mode = c.mode;
    gfx::initgraph(&driver, &mode, "");
    EXPECT_EQ(gfx::graphresult(), c.expect);
    if (c.expect == gfx::gr_ok) {
        EXPECT_EQ(driver, gfx::driver_egavga);
        EXPECT_EQ(mode, gfx::mode_640x480x16);
        EXPECT_EQ(gfx::getmaxx(), 639);
        EXPECT_EQ(gfx::getmaxy(), 479);
        EXPECT_EQ(gfx::getmaxcolor(), 15);
        gfx::ViewSettings v;
        gfx::getviewsettings(&v);
        EXPECT_EQ(v.left, 0);
        EXPECT_EQ(v.top, 0);
        EXPECT_EQ(v.right, 639);
        EXPECT_EQ(v.bottom, 479);
        // A fresh start has the full screen as its viewport, with clipping on.
        EXPECT_NE(v.clip, 0);
    } else {
        // On failure the error code replaces the requested driver. The result was cleared when it
        // was read above, so the error after getmaxx is a new one and shows that no graphics were
        // left open.
        EXPECT_EQ(driver, c.expect);
        gfx::getmaxx();
        EXPECT_EQ(gfx::graphresult(), gfx::gr_not_initialised);
    }
}

// Two kinds of refusal are kept apart: a known driver whose adapter is absent gives
// gr_not_detected, while an unknown driver number, or a mode the driver lacks, gives
// gr_invalid_driver.
INSTANTIATE_TEST_SUITE_P(
    Graphics, StartUp,
    ::testing::Values(
        StartCase{"DetectOffscreen", gfx::Detection::offscreen, gfx::detect, 0, gfx::gr_ok},
        StartCase{"DetectNothing", gfx::Detection::none, gfx::detect, 0, gfx::gr_not_detected},
        StartCase{"AskForTheTerminal", gfx::Detection::offscreen, gfx::driver_egavga, 0,
                  gfx::gr_ok},
        StartCase{"AskForAnAbsentAdapter", gfx::Detection::offscreen, gfx::driver_herc, 0,
                  gfx::gr_not_detected},
        StartCase{"AskForAnUnknownDriver", gfx::Detection::offscreen, 42, 0,
                  gfx::gr_invalid_driver},
        StartCase{"AskForAnUnknownMode", gfx::Detection::offscreen, gfx::driver_egavga, 3,
                  gfx::gr_invalid_driver},
        StartCase{"NoTerminalBehindStdout", gfx::Detection::terminal, gfx::detect, 0,
                  gfx::gr_not_detected}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(GraphicsStartUp, RegistrationTakesOnlyKnownImages) {
    EXPECT_EQ(gfx::registerfarbgidriver(&gfx::egavga_driver_image), gfx::driver_egavga);
    EXPECT_EQ(gfx::registerfarbgidriver(nullptr), gfx::gr_invalid_driver);
    EXPECT_EQ(gfx::registerfarbgifont(&gfx::triplex_font_image), gfx::font_triplex);
    EXPECT_EQ(gfx::registerfarbgifont(nullptr), gfx::gr_invalid_font);
    // Makes a valid font fail as if memory had run out. It must be switched off again, or later
    // tests could not register the font.
    gfx::refuse_font_registration(true);
    EXPECT_EQ(gfx::registerfarbgifont(&gfx::triplex_font_image), gfx::gr_no_memory);
    gfx::refuse_font_registration(false);
    gfx::graphresult();
}

TEST(GraphicsStartUp, TheRealTerminalCheckFailsWithoutATerminal) {
    if (isatty(STDOUT_FILENO)) GTEST_SKIP() << "standard output is a terminal here";
    gfx::force_detection(gfx::Detection::terminal);
    register_all();
    int16_t driver = gfx::detect, mode = 0;
    gfx::initgraph(&driver, &mode, "");
    EXPECT_EQ(gfx::graphresult(), gfx::gr_not_detected);
}

// The corners are inclusive, so 100 to 109 is ten pixels wide and 9 is the last column inside.
// putpixel and getpixel count from the viewport's corner, pixel_at from the screen's.
TEST_F(Graphics, ViewportMovesTheOriginAndClips) {
    gfx::setviewport(100, 50, 109, 59, 1);
    gfx::putpixel(0, 0, gfx::red);
    gfx::putpixel(9, 9, gfx::green);
    gfx::putpixel(10, 0, gfx::blue);  // one past the right edge
    gfx::putpixel(-1, 0, gfx::blue);
    gfx::putpixel(0, 10, gfx::blue);
    EXPECT_EQ(gfx::pixel_at(100, 50), gfx::red);
    EXPECT_EQ(gfx::pixel_at(109, 59), gfx::green);
    EXPECT_EQ(gfx::getpixel(0, 0), gfx::red);
    EXPECT_EQ(lit(gfx::blue), 0);

    gfx::setviewport(100, 50, 109, 59, 0);  // clipping off: only the screen limits
    gfx::putpixel(10, 0, gfx::blue);
    // -200 from an origin of 100 is column -100, which the screen's own limit drops, so one blue
    // pixel remains.
    gfx::putpixel(-200, 0, gfx::blue);  // off the screen
    EXPECT_EQ(gfx::pixel_at(110, 50), gfx::blue);
    EXPECT_EQ(lit(gfx::blue), 1);
}

// 640 and 480 are each one past the last column and row. Corners in the wrong order are refused,
// not swapped, and after each refusal the full-screen viewport is still in force.
TEST_F(Graphics, ImpossibleViewportsAreRefused) {
    for (auto r : {std::array<int16_t, 4>{-1, 0, 10, 10},
                   {0, 0, 640, 10},
                   {0, 0, 10, 480},
                   {20, 0, 10, 10},
                   {0, 20, 10, 10}}) {
        gfx::setviewport(r[0], r[1], r[2], r[3], 1);
        EXPECT_EQ(gfx::graphresult(), gfx::gr_bad_argument);
        gfx::ViewSettings v;
        gfx::getviewsettings(&v);
        EXPECT_EQ(v.right, 639);
        EXPECT_EQ(v.bottom, 479);
    }
}

TEST_F(Graphics, RectangleIsAnOutlineInTheDrawingColour) {
    gfx::setviewport(10, 20, 639, 479, 1);
    gfx::setcolor(gfx::lightred);
    gfx::rectangle(0, 0, 9, 4);
    for (int x = 10; x <= 19; ++x) {
        EXPECT_EQ(gfx::pixel_at(x, 20), gfx::lightred);
        EXPECT_EQ(gfx::pixel_at(x, 24), gfx::lightred);
    }
    for (int y = 20; y <= 24; ++y) {
        EXPECT_EQ(gfx::pixel_at(10, y), gfx::lightred);
        EXPECT_EQ(gfx::pixel_at(19, y), gfx::lightred);
    }
    EXPECT_EQ(gfx::pixel_at(15, 22), 0);
    // Two rows of 10, and two columns adding the 3 rows between them, make 26: the corners are
    // counted once and nothing is filled.
    EXPECT_EQ(lit(gfx::lightred), 2 * 10 + 2 * 3);
}

TEST_F(Graphics, LineStylesAndThickness) {
    gfx::setlinestyle(gfx::line_dotted, 0, gfx::width_normal);
    gfx::line(0, 10, 15, 10);
    EXPECT_EQ(lit(15), 8) << "every other pixel of 16";
    gfx::cleardevice();
    // The pattern's first and last bits are set, so of the 16 pixels only columns 0 and 15 are
    // drawn. Thick lines cover one row on each side of the line, here 9 to 11.
    gfx::setlinestyle(gfx::line_user, 0x8001, gfx::width_thick);
    gfx::line(0, 10, 15, 10);
    EXPECT_EQ(lit(15), 6) << "two pixels, three rows thick";
    EXPECT_EQ(gfx::pixel_at(15, 9), 15);
    EXPECT_EQ(gfx::pixel_at(0, 11), 15);
    gfx::setlinestyle(gfx::line_solid, 0, gfx::width_thick);
    // An unknown style and a width of 2 are each refused. The line drawn afterwards still has the
    // solid, thick style set just before: 16 x 3 = 48 pixels.
    gfx::setlinestyle(9, 0, 1);
    EXPECT_EQ(gfx::graphresult(), gfx::gr_bad_argument);
    gfx::setlinestyle(gfx::line_solid, 0, 2);
    EXPECT_EQ(gfx::graphresult(), gfx::gr_bad_argument);
    gfx::cleardevice();
    gfx::line(0, 10, 15, 10);
    EXPECT_EQ(lit(15), 16 * 3) << "refused styles leave the last good one";
}

TEST_F(Graphics, DiagonalLinesReachBothEnds) {
    gfx::setcolor(gfx::yellow);
    gfx::line(5, 5, 25, 12);
    EXPECT_EQ(gfx::pixel_at(5, 5), gfx::yellow);
    EXPECT_EQ(gfx::pixel_at(25, 12), gfx::yellow);
    // The line is wider than it is high, so it has one pixel in each column from 5 to 25, 21 in
    // all.
    EXPECT_EQ(lit(gfx::yellow), 21) << "one pixel a column";
}

TEST_F(Graphics, BarFillsWithTheFillColourOrTheBackground) {
    gfx::setfillstyle(gfx::fill_solid, gfx::magenta);
    gfx::bar(20, 20, 29, 24);
    // Both corners belong to the bar: 10 columns by 5 rows. The empty bar then takes out 2 x 2,
    // which leaves 46.
    EXPECT_EQ(lit(gfx::magenta), 50);
    gfx::setfillstyle(gfx::fill_empty, gfx::magenta);
    gfx::bar(22, 21, 23, 22);  // empty fill: colour 0, whatever the fill colour
    EXPECT_EQ(lit(gfx::magenta), 46);
    EXPECT_EQ(gfx::pixel_at(22, 21), 0);
    gfx::setviewport(0, 0, 24, 479, 1);
    gfx::setfillstyle(gfx::fill_solid, gfx::cyan);
    gfx::bar(29, 24, 20, 20);  // corners in either order; clipped at column 24
    // Columns 20 to 24 are left of the bar after clipping, over 5 rows.
    EXPECT_EQ(lit(gfx::cyan), 25);
    gfx::setfillstyle(17, gfx::cyan);
    EXPECT_EQ(gfx::graphresult(), gfx::gr_bad_argument);
}

TEST_F(Graphics, BitmapTextCopiesTheFontAndScalesByWholePixels) {
    gfx::settextjustify(gfx::just_left, gfx::just_top);
    gfx::setcolor(gfx::white);
    gfx::outtextxy(40, 30, "H");
    const auto& glyph = gfx::fontdata::bitmap8x8['H'];
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(gfx::pixel_at(40 + c, 30 + r), (glyph[r] >> (7 - c) & 1) ? 15 : 0);
    const int one = lit(15);
    gfx::cleardevice();
    gfx::settextstyle(gfx::font_default, gfx::dir_horizontal, 3);
    EXPECT_EQ(gfx::textheight("H"), 24);
    EXPECT_EQ(gfx::textwidth("Hi!"), 72);
    gfx::outtextxy(40, 30, "H");
    // At size 3 each font pixel becomes a 3 x 3 block, so the count grows ninefold; one was taken
    // before the screen was cleared.
    EXPECT_EQ(lit(15), 9 * one);
}

struct JustifyCase {
    int16_t horiz, vert;
    int left, top;  // where an 8 x 8 "H" drawn at (100, 100) starts
};
void PrintTo(const JustifyCase& c, std::ostream* os) {
    *os << "justify " << c.horiz << "," << c.vert;
}

// Graphics already derives from Test, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class Justify : public Graphics, public ::testing::WithParamInterface<JustifyCase> {};

TEST_P(Justify, BitmapTextLandsWhereTheJustificationSays) {
    const JustifyCase& c = GetParam();
    gfx::settextjustify(c.horiz, c.vert);
    gfx::outtextxy(100, 100, "HH");
    // The starting values lie outside the screen, so the first lit pixel replaces all four.
    int minx = 999, miny = 999, maxx = -1, maxy = -1;
    for (int y = 0; y < gfx::screen_height; ++y)
        for (int x = 0; x < gfx::screen_width; ++x)
            if (gfx::pixel_at(x, y)) {
                minx = std::min(minx, x);
                miny = std::min(miny, y);
                maxx = std::max(maxx, x);
                maxy = std::max(maxy, y);
            }
    // The glyph of H fills its cell from the first column and row on.
    EXPECT_EQ(minx, c.left);
    EXPECT_EQ(miny, c.top);
    EXPECT_LE(maxx, c.left + 15);
    EXPECT_LE(maxy, c.top + 7);
}

// HH is 16 pixels wide and 8 high. Centring starts it at 100 - 8 = 92 and right justification at
// 100 - 16 = 84, so its last column is 99. Bottom justification starts at 93, which puts the last
// row on 100 itself.
INSTANTIATE_TEST_SUITE_P(Graphics, Justify,
                         ::testing::Values(JustifyCase{gfx::just_left, gfx::just_top, 100, 100},
                                           JustifyCase{gfx::just_centre, gfx::just_top, 92, 100},
                                           JustifyCase{gfx::just_right, gfx::just_top, 84, 100},
                                           JustifyCase{gfx::just_left, gfx::just_middle, 100, 96},
                                           JustifyCase{gfx::just_left, gfx::just_bottom, 100, 93}));

// Sizes are not plain multipliers. Size 4 is the design size of 21 rows, size 8 is 8/3 of it, 56,
// and size 10 four times it, 84. The loop at the end checks that each size is still taller than
// the one before.
TEST_F(Graphics, StrokedSizesScaleFromTheDesignSize) {
    gfx::settextstyle(gfx::font_triplex, gfx::dir_horizontal, 4);
    ASSERT_EQ(gfx::graphresult(), gfx::gr_ok);
    const int h4 = gfx::textheight("H"), w4 = gfx::textwidth("Skyvane");
    EXPECT_EQ(h4, 21) << "capitals of the design size";
    gfx::settextstyle(gfx::font_triplex, gfx::dir_horizontal, 8);
    EXPECT_EQ(gfx::textheight("H"), 56);
    EXPECT_NEAR(gfx::textwidth("Skyvane"), w4 * 8 / 3, 1);
    gfx::settextstyle(gfx::font_triplex, gfx::dir_horizontal, 1);
    const int h1 = gfx::textheight("H");
    EXPECT_LT(h1, h4);
    gfx::settextstyle(gfx::font_triplex, gfx::dir_horizontal, 10);
    EXPECT_EQ(gfx::textheight("H"), 4 * h4);
    int last = 0;
    for (int16_t size = 1; size <= 10; ++size) {
        gfx::settextstyle(gfx::font_triplex, gfx::dir_horizontal, size);
        EXPECT_GT(gfx::textheight("H"), last) << size;
        last = gfx::textheight("H");
    }
}

TEST_F(Graphics, StrokedTextIsCentredOnItsPoint) {
    gfx::settextstyle(gfx::font_triplex, gfx::dir_horizontal, 8);
    gfx::settextjustify(gfx::just_centre, gfx::just_middle);
    gfx::setcolor(gfx::yellow);
    gfx::outtextxy(320, 240, "HIH");  // capitals only: the cap height is the whole height
    int minx = 999, miny = 999, maxx = -1, maxy = -1;
    for (int y = 0; y < gfx::screen_height; ++y)
        for (int x = 0; x < gfx::screen_width; ++x)
            if (gfx::pixel_at(x, y) == gfx::yellow) {
                minx = std::min(minx, x);
                miny = std::min(miny, y);
                maxx = std::max(maxx, x);
                maxy = std::max(maxy, y);
            }
    // Dividing by 2.0 keeps the half pixel when the extent is even. The margin is wider across
    // than down.
    EXPECT_NEAR((minx + maxx) / 2.0, 320, 4);
    EXPECT_NEAR((miny + maxy) / 2.0, 240, 2);
    EXPECT_NEAR(maxy - miny, 56, 1);
}

TEST_F(Graphics, UnavailableTextStylesAreRefusedAndTheOldOneKept) {
    gfx::settextstyle(gfx::font_default, gfx::dir_horizontal, 2);
    // Each row is font, direction and size: an unknown font, the stroked font turned, its size
    // below and above the range, and a negative size for the bitmap font. A height of 16, 8 rows
    // at size 2, shows that the old style is still in use.
    for (auto s : {std::array<int16_t, 3>{5, 0, 4},
                   {gfx::font_triplex, 1, 4},
                   {gfx::font_triplex, 0, 0},
                   {gfx::font_triplex, 0, 11},
                   {0, 0, -1}}) {
        gfx::settextstyle(s[0], s[1], s[2]);
        EXPECT_EQ(gfx::graphresult(), gfx::gr_invalid_font);
        EXPECT_EQ(gfx::textheight("H"), 16);
    }
    gfx::refuse_font_registration(true);  // forgets the stroked font
    gfx::settextstyle(gfx::font_triplex, 0, 4);
    EXPECT_EQ(gfx::graphresult(), gfx::gr_invalid_font);
    gfx::refuse_font_registration(false);
    // Lifting the refusal does not bring the font back; it has to be registered again before the
    // style is accepted.
    gfx::registerfarbgifont(&gfx::triplex_font_image);
    gfx::settextstyle(gfx::font_triplex, 0, 4);
    EXPECT_EQ(gfx::graphresult(), gfx::gr_ok);
}

TEST_F(Graphics, ANullTextDrawsNothing) {
    gfx::outtextxy(10, 10, nullptr);
    EXPECT_EQ(gfx::textwidth(nullptr), 0);
    EXPECT_EQ(gfx::graphresult(), gfx::gr_ok);
    EXPECT_EQ(lit(0), 640 * 480);
}

// Only the low four bits count: -14 + 16 = 2 and 25 - 16 = 9.
TEST_F(Graphics, ColoursWrapToTheSixteenOfTheMode) {
    gfx::putpixel(1, 1, -14);  // what 2 - 16 gives in a mode of two colours
    gfx::putpixel(2, 1, 16 + 9);
    EXPECT_EQ(gfx::pixel_at(1, 1), 2);
    EXPECT_EQ(gfx::pixel_at(2, 1), 9);
}

TEST_F(Graphics, CleardeviceBlanksTheWholeScreenButKeepsTheViewport) {
    gfx::setfillstyle(gfx::fill_solid, gfx::green);
    gfx::bar(0, 0, 639, 479);
    // A viewport smaller than the bar, so clearing only inside it would leave green pixels for the
    // count to find.
    gfx::setviewport(5, 5, 50, 50, 1);
    gfx::cleardevice();
    EXPECT_EQ(lit(0), 640 * 480);
    gfx::ViewSettings v;
    gfx::getviewsettings(&v);
    EXPECT_EQ(v.left, 5);
    EXPECT_EQ(v.bottom, 50);
}

TEST_F(Graphics, DelayPresentsThenWaits) {
    // Static, so that the observer can count without capturing anything; set to zero again for
    // when the test is repeated in one process.
    static int seen = 0;
    seen = 0;
    gfx::set_present_observer([] { ++seen; });
    const uint64_t t0 = pc::headless::clock_ms();
    gfx::delay(1500);
    EXPECT_EQ(seen, 1);
    // An exact match is possible because the headless clock is read, not the machine's.
    EXPECT_EQ(pc::headless::clock_ms() - t0, 1500u);
    // The observer is global and would otherwise go on being called in later tests.
    gfx::set_present_observer(nullptr);
}

TEST(Random, IsThePortableFifteenBitSequence) {
    // The published first values of the portable generator from seed 1.
    gfx::srand(1);
    for (int expected : {16838, 5758, 10113, 17515, 31051}) EXPECT_EQ(gfx::rand(), expected);
    // Seeding again with the same number must restart the sequence from its first value.
    gfx::srand(1958);
    const int a = gfx::rand();
    gfx::srand(1958);
    EXPECT_EQ(gfx::rand(), a);
    for (int i = 0; i < 100000; ++i) {
        const int r = gfx::rand();
        // ASSERT stops at the first value out of range instead of reporting up to 100000 of them.
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
}

}  // namespace
