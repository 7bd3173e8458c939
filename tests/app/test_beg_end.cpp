// The title and closing screens, looked at in the frame buffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/beg_end.h"
#include "gfx/gfx.h"
#include "pc/pc.h"

namespace {

constexpr int W = gfx::screen_width, H = gfx::screen_height;

// A copy of the picture, stored row by row, that stays valid after the screen is cleared or
// redrawn and can be painted on to build an expected picture.
struct Frame {
    std::vector<int> px = std::vector<int>(std::size_t(W) * H, 0);
    int& at(int x, int y) { return px[std::size_t(y) * W + x]; }
    int at(int x, int y) const { return px[std::size_t(y) * W + x]; }
};

Frame grab() {
    Frame f;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) f.at(x, y) = gfx::pixel_at(x, y);
    return f;
}

// The smallest rectangle around the points added, all four edges inclusive. It starts inside out,
// so the first point sets every edge. An empty box has its centre at ((W - 1) / 2, (H - 1) / 2),
// the middle of the screen, so a test must check count before it trusts a centring result.
struct Box {
    int left = W, top = H, right = -1, bottom = -1, count = 0;
    void add(int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        ++count;
    }
    double cx() const { return (left + right) / 2.0; }
    double cy() const { return (top + bottom) / 2.0; }
};

// The limits x1 and y1 are inclusive. Narrowing the area separates parts drawn in the same colour,
// such as the yellow message and the yellow status text.
Box box_of(const Frame& f, int colour, int x0 = 0, int y0 = 0, int x1 = W - 1, int y1 = H - 1) {
    Box b;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (f.at(x, y) == colour) b.add(x, y);
    return b;
}

// What a presentation showed: the picture while it is held, before the closing screen clears
// it. The last one wins.
Frame g_shown;
int g_presents = 0;
std::string g_png;
// The observer is installed as a plain function, so its results go into globals. If several
// presentations happen while g_png is set, each is saved under the same name.
void observe() {
    g_shown = grab();
    ++g_presents;
    if (!g_png.empty()) gfx::save_png(g_png.c_str());
}

std::string artifact(const char* name) {
#ifdef SKYVANE_ARTIFACT_DIR
    const std::filesystem::path dir = SKYVANE_ARTIFACT_DIR;
#else
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "skyvane-artifacts";
#endif
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// The star formula replayed over a picture: origin and clipping rectangle are absolute.
void add_stars(Frame& f, int stars, int w, int h, int ox, int oy, int clip_right, int clip_bottom) {
    gfx::srand(1958);
    // Each star takes three draws in the order x, y, colour, and a clipped star must take them
    // too, or all later stars would shift. With w = 639 a draw of 32767 gives 32767 * 638 / 32768
    // + 1 = 638, and a draw of 0 gives 1.
    for (int i = 0; i < stars; ++i) {
        const int32_t x = int32_t(gfx::rand()) * (w - 1) / 32768 + 1;
        const int32_t y = int32_t(gfx::rand()) * (h - 1) / 32768 + 1;
        const int32_t c = int32_t(gfx::rand()) * 16 / 32768;
        // Offsets start at 1, so a star cannot fall left of or above the origin and only the right
        // and bottom limits need a test. Colour 0 is stored as well, since a black star erases
        // what lies under it.
        if (ox + x <= clip_right && oy + y <= clip_bottom) f.at(ox + x, oy + y) = c;
    }
}

// Gives each test off-screen graphics and a fresh presentation count. The observer, the font
// refusal and the forced detection outlive a test, so TearDown puts them back even after a failed
// one.
class Screens : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::use_headless();
        gfx::force_detection(gfx::Detection::offscreen);
        gfx::refuse_font_registration(false);
        gfx::set_present_observer(observe);
        g_presents = 0;
        g_png.clear();
    }
    void TearDown() override {
        gfx::set_present_observer(nullptr);
        gfx::refuse_font_registration(false);
        gfx::force_detection(gfx::Detection::terminal);
    }
};

TEST_F(Screens, TitleAloneIsLightCyanAndCentred) {
    const uint64_t t0 = pc::headless::clock_ms();
    app::beginning("Skyvane", 0);
    EXPECT_EQ(pc::headless::clock_ms() - t0, 5000u);
    EXPECT_GE(g_presents, 1);
    EXPECT_EQ(app::MaxColors, 16);
    EXPECT_EQ(app::MaxX, 639);
    EXPECT_EQ(app::MaxY, 479);
    EXPECT_GT(app::GraphDriver, 0);
    // Called only for its side effect: without graphics it records the error that graphresult then
    // returns.
    gfx::getmaxx();
    EXPECT_EQ(gfx::graphresult(), gfx::gr_not_initialised) << "closegraph ran";

    // The title picture is still readable after graphics end, so it is grabbed directly; the
    // closing screen is cleared and has to come from g_shown.
    const Frame f = grab();
    const Box title = box_of(f, gfx::lightcyan);
    ASSERT_GT(title.count, 300);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            ASSERT_TRUE(f.at(x, y) == 0 || f.at(x, y) == gfx::lightcyan) << x << "," << y;
    // Centred on (639 / 2, 479 / 2) = (319, 239), ascender and descender included.
    EXPECT_NEAR(title.cx(), 319, 3);
    EXPECT_NEAR(title.cy(), 239, 4);
    // Size 4 is the design size: capitals 21 units high, the whole word about 150 wide.
    EXPECT_GT(title.right - title.left, 100);
    EXPECT_LT(title.right - title.left, 220);
    EXPECT_GE(title.bottom - title.top, 25);
    EXPECT_LE(title.bottom - title.top, 40);
}

TEST_F(Screens, TitleStarFieldFollowsTheSeededFormulaInsideTheEdges) {
    app::beginning("Skyvane", 0);
    // A run without stars supplies the title alone, the ground on which the stars are replayed.
    Frame expected = grab();
    g_png = artifact("title.png");
    app::beginning("Skyvane", 1500);
    const Frame f = grab();

    // The first star of seed 1958, worked out apart from this code: (94, 462), colour 13.
    EXPECT_EQ(f.at(94, 462), 13);
    // The stars go over the title, as they may overpaint it. Their range is 1..638 by 1..478, so
    // clipping at the screen edge removes none, and the outermost rows and columns stay black as
    // checked below.
    add_stars(expected, 1500, 639, 479, 0, 0, W - 1, H - 1);
    int diffs = 0;
    for (std::size_t i = 0; i < f.px.size(); ++i) diffs += f.px[i] != expected.px[i];
    EXPECT_EQ(diffs, 0);

    for (int x = 0; x < W; ++x) {
        EXPECT_EQ(f.at(x, 0), 0) << x;
        EXPECT_EQ(f.at(x, H - 1), 0) << x;
    }
    for (int y = 0; y < H; ++y) {
        EXPECT_EQ(f.at(0, y), 0) << y;
        EXPECT_EQ(f.at(W - 1, y), 0) << y;
    }
    std::array<int, 16> used{};
    for (int v : f.px) ++used[std::size_t(v)];
    EXPECT_EQ(std::count_if(used.begin() + 1, used.end(), [](int n) { return n > 0; }), 15)
        << "every colour but black shows";
    EXPECT_TRUE(std::filesystem::exists(g_png));
}

// The closing screen with the default font of height 8.
class Closing : public Screens {
  protected:
    // Returns the picture that was held, not the final screen, which must be blank by the time
    // ending returns.
    Frame run(int stars) {
        const uint64_t t0 = pc::headless::clock_ms();
        app::ending("Skyvane", "Thank You", int16_t(stars));
        EXPECT_EQ(pc::headless::clock_ms() - t0, 3000u);
        const Frame after = grab();
        EXPECT_TRUE(std::all_of(after.px.begin(), after.px.end(), [](int v) { return v == 0; }))
            << "the screen is cleared before graphics end";
        EXPECT_GE(g_presents, 1);
        return g_shown;
    }
};

TEST_F(Closing, HeaderFrameMessageAndStatusBarLieWhereTheirCoordinatesSay) {
    const Frame f = run(0);

    // With no stars drawn, each colour belongs to known parts of the screen, so a box around white
    // is the header alone. Eight rows of text from row 2 end at row 9.
    const Box header = box_of(f, gfx::white);
    ASSERT_GT(header.count, 0);
    EXPECT_EQ(header.top, 2);
    EXPECT_LE(header.bottom, 9);
    EXPECT_NEAR(header.cx(), 319, 4);

    for (int x = 0; x < W; ++x) {
        EXPECT_EQ(f.at(x, 12), gfx::blue) << "frame top, column " << x;
        EXPECT_EQ(f.at(x, 467), gfx::blue) << "status bar top, column " << x;
        EXPECT_EQ(f.at(x, 479), gfx::blue) << "status bar bottom, column " << x;
    }
    for (int y = 12; y < H; ++y) {
        EXPECT_EQ(f.at(0, y), gfx::blue) << y;
        EXPECT_EQ(f.at(W - 1, y), gfx::blue) << y;
    }
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < W; ++x) ASSERT_NE(f.at(x, y), gfx::blue) << x << "," << y;

    // The bar over the bottom 13 rows is filled with 0; only the yellow status text is in it.
    const Box status = box_of(f, gfx::yellow, 1, 468, W - 2, H - 2);
    for (int y = 468; y <= 478; ++y)
        for (int x = 1; x <= W - 2; ++x)
            ASSERT_TRUE(f.at(x, y) == 0 || f.at(x, y) == gfx::yellow) << x << "," << y;
    ASSERT_GT(status.count, 0);
    EXPECT_GE(status.top, 469);
    EXPECT_LE(status.bottom, 476);
    EXPECT_NEAR(status.cx(), 319, 4);

    // The message, size 8, centred in the inner area 1..638 x 13..466; nothing else there.
    const Box message = box_of(f, gfx::yellow, 1, 13, W - 2, 466);
    ASSERT_GT(message.count, 500);
    // Integer division gives 1 + 318 = 319 across and 13 + 226 = 239 down, the same centre as the
    // title's.
    EXPECT_NEAR(message.cx(), 1 + 637 / 2, 3);
    EXPECT_NEAR(message.cy(), 13 + 453 / 2, 6);
    EXPECT_GT(message.right - message.left, 350);
    for (int y = 13; y <= 466; ++y)
        for (int x = 1; x <= W - 2; ++x)
            ASSERT_TRUE(f.at(x, y) == 0 || f.at(x, y) == gfx::yellow) << x << "," << y;
}

TEST_F(Closing, StarsStayInsideTheFrame) {
    // This run comes before g_png is set, so only the picture with stars is saved.
    Frame expected = run(0);
    g_png = artifact("closing.png");
    const Frame f = run(1500);
    // The star area is the frame's (639 x 455) but drawn from the inner viewport's corner
    // (1, 13) and clipped to it (right 638, bottom 466).
    add_stars(expected, 1500, 639, 455, 1, 13, W - 2, 466);
    int diffs = 0, stars = 0;
    for (std::size_t i = 0; i < f.px.size(); ++i) diffs += f.px[i] != expected.px[i];
    // Yellow is left out because a yellow star cannot be told from the message. Of 1500 stars
    // about 14 in 16 are neither black nor yellow, some 1312, which leaves room for overlaps above
    // the limit of 1000.
    for (int y = 13; y <= 466; ++y)
        for (int x = 1; x <= W - 2; ++x) stars += f.at(x, y) != 0 && f.at(x, y) != gfx::yellow;
    EXPECT_EQ(diffs, 0);
    EXPECT_GT(stars, 1000);
    EXPECT_TRUE(std::filesystem::exists(g_png));
}

// One way for a screen to fail: which screen is run, which condition is forced, and the graphics
// error whose message must reach the console.
struct FailureCase {
    const char* name;
    bool closing;
    bool no_terminal;  // else the stroked font cannot be had
    int16_t code;
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class Failures : public Screens, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Failures, PrintTheErrorAndExitWithStatus1) {
    const FailureCase& c = GetParam();
    if (c.no_terminal)
        gfx::force_detection(gfx::Detection::none);
    else
        gfx::refuse_font_registration(true);
    // The error path leaves by throwing ProgramExit, so the test can catch it and go on; a normal
    // return is itself a failure.
    try {
        if (c.closing)
            app::ending("Skyvane", "Thank You", 1500);
        else
            app::beginning("Skyvane", 1500);
        FAIL() << "the screen returned";
    } catch (const pc::ProgramExit& e) {
        EXPECT_EQ(e.status, 1);
    }
    EXPECT_EQ(pc::headless::console_output(),
              std::string(" Graphics System Error: ") + gfx::grapherrormsg(c.code) + "\n");
    EXPECT_EQ(g_presents, 0) << "no picture is held on a failure";
    // Takes the code left by the failure first, so that the next graphresult tells only what
    // getmaxx met.
    gfx::graphresult();
    gfx::getmaxx();
    EXPECT_EQ(gfx::graphresult(), gfx::gr_not_initialised) << "graphics were left";
}

// The names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Screens, Failures,
    ::testing::Values(FailureCase{"TitleNoTerminal", false, true, gfx::gr_not_detected},
                      FailureCase{"ClosingNoTerminal", true, true, gfx::gr_not_detected},
                      FailureCase{"TitleNoFont", false, false, gfx::gr_invalid_font},
                      FailureCase{"ClosingNoFont", true, false, gfx::gr_invalid_font}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
