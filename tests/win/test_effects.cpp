// Opening and closing effects and the millisecond pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

using namespace win;
using wintest::attr_at;
using wintest::ch_at;
using wintest::paint_background;
using wintest::screen_dump;
using wintest::Win;

namespace {

std::vector<wintest::Dump> steps;  // the screen at every pause of an effect
std::vector<int> pauses;

void record_step(int ms) {
    steps.push_back(screen_dump());
    pauses.push_back(ms);
}

class Effects : public Win {
  protected:
    void SetUp() override {
        Win::SetUp();
        steps.clear();
        pauses.clear();
        pauseHook = record_step;
    }
    void TearDown() override {
        pauseHook = nullptr;
        Win::TearDown();
    }
};

TEST_F(Effects, DelayWaitsOnTheClock) {
    uint64_t t0 = pc::headless::clock_ms();
    delay(1500);
    EXPECT_EQ(pc::headless::clock_ms(), t0 + 1500);
    delay(0);
    EXPECT_EQ(pc::headless::clock_ms(), t0 + 1500);
}

TEST_F(Effects, PlainAndUnfilledOpening) {
    paint_background();
    const wintest::Dump before = screen_dump();
    ASSERT_EQ(w_def(1, 10, 5, 30, 12, 0x1E, 0x1F, 1, 5), 1);
    ASSERT_EQ(w_open(1), 1);
    EXPECT_TRUE(pauses.empty());
    EXPECT_EQ(pc::cell(20, 8), (pc::Cell{0x20, 0x1E}));
    ASSERT_EQ(w_def(2, 40, 5, 60, 12, 0x1E, 0x1F, 1, 7), 1);
    ASSERT_EQ(w_open(2), 1);
    EXPECT_TRUE(pauses.empty());
    EXPECT_EQ(ch_at(40, 5), 0xDA);
    EXPECT_EQ(pc::cell(50, 8), before.at(50, 8));  // the old screen shows inside
}

TEST_F(Effects, ExplodeOfAFlatWindowStartsAtFullHeight) {
    paint_background();
    const wintest::Dump before = screen_dump();
    // Effect 9 leaves the steps' frames inside, so the first step can be seen afterwards.
    ASSERT_EQ(w_def(1, 10, 5, 14, 7, 0x1E, 0x1F, 1, 9), 1);
    ASSERT_EQ(w_open(1), 1);
    ASSERT_EQ(pauses.size(), 1u);
    EXPECT_EQ(pauses[0], 4);  // the grow rate of a 386
    // The one step: columns 11 to 13, rows 5 to 7.
    EXPECT_EQ(ch_at(11, 6), 0xB3);
    EXPECT_EQ(ch_at(13, 6), 0xB3);
    EXPECT_EQ(pc::cell(12, 6), before.at(12, 6));
    EXPECT_EQ(ch_at(10, 5), 0xDA);
    EXPECT_EQ(ch_at(14, 7), 0xD9);
}

TEST_F(Effects, ExplodeGrowsFromTheCentre) {
    ASSERT_EQ(w_def(1, 0, 0, 79, 24, 0x1E, 0x1F, 4, 6), 1);
    ASSERT_EQ(w_open(1), 1);
    // Left edges 39, 37, ..., 1: twenty steps before the full window.
    ASSERT_EQ(steps.size(), 20u);
    // Each pause comes before its step is drawn, so the screen at the second pause shows the
    // first step: a filled frame of 3 x 3 at the centre.
    EXPECT_EQ(steps[0].at(40, 12).attr, 0x07);
    const wintest::Dump& first = steps[1];
    EXPECT_EQ(first.at(39, 11).ch, 0xC9);
    EXPECT_EQ(first.at(41, 13).ch, 0xBC);
    EXPECT_EQ(first.at(40, 12), (pc::Cell{0x20, 0x1E}));
    EXPECT_EQ(first.at(38, 11).ch, 0x20);
    EXPECT_EQ(first.at(38, 11).attr, 0x07);
    // The second is two columns wider on each side and a row taller.
    EXPECT_EQ(steps[2].at(37, 10).ch, 0xC9);
    EXPECT_EQ(steps[2].at(43, 14).ch, 0xBC);
    EXPECT_EQ(pc::headless::clock_ms(), 80u);
    EXPECT_EQ(ch_at(0, 0), 0xC9);
    EXPECT_EQ(ch_at(79, 24), 0xBC);
}

TEST_F(Effects, RollsEndAsThePlainWindow) {
    ASSERT_EQ(w_def(3, 10, 5, 30, 14, 0x1E, 0x1F, 0xC1, 5), 1);
    w_shade(0x08);
    paint_background();
    ASSERT_EQ(w_open(3), 1);
    const wintest::Dump plain = screen_dump();
    w_remove(3);
    struct Case {
        int effect;
        std::size_t steps;
    };
    // Down: bottoms 8 (2 + the shadow row), 10, 12, 14. Up: tops 11, 9, 7, 5. Explode: left
    // edges 19, 17, 15, 13, 11.
    const Case cases[] = {{1, 4}, {0, 4}, {6, 5}, {8, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        paint_background();
        steps.clear();
        ASSERT_EQ(w_def(1, 10, 5, 30, 14, 0x1E, 0x1F, 0xC1, c.effect), 1);
        ASSERT_EQ(w_open(1), 1);
        EXPECT_EQ(steps.size(), c.steps);
        EXPECT_EQ(screen_dump(), plain);
        w_remove(1);
    }
}

TEST_F(Effects, RollDownShowsTheTopFirst) {
    paint_background();
    const wintest::Dump before = screen_dump();
    ASSERT_EQ(w_def(1, 10, 5, 30, 14, 0x1E, 0x1F, 1, 1), 1);
    ASSERT_EQ(w_open(1), 1);
    ASSERT_FALSE(steps.empty());
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[1].at(10, 7).ch, 0xC0);  // the first step: three rows, 5 to 7
    EXPECT_EQ(steps[1].at(10, 8), before.at(10, 8));
}

TEST_F(Effects, BadOpeningEffectsDrawOnlyTheTitle) {
    paint_background();
    const wintest::Dump before = screen_dump();
    for (int effect : {2, 3, 4, -1}) {
        SCOPED_TRACE(effect);
        errCode = -1;
        ASSERT_EQ(w_def(1, 10, 5, 30, 12, 0x1E, 0x1F, 1, effect), 1);
        w_title(1, "T", 0, 12, 0x1A);
        ASSERT_EQ(w_open(1), 1);
        EXPECT_EQ(w_geterr(), -5);
        EXPECT_EQ(w_getactive(1), 1);
        EXPECT_EQ(std::string(wintest::row_part(5, 12, 3)), "[T]");
        EXPECT_EQ(pc::cell(10, 5), before.at(10, 5));
        EXPECT_EQ(pc::cell(20, 8), before.at(20, 8));
        w_remove(1);
        EXPECT_EQ(screen_dump(), before);
    }
}

// The ephemeris run's cover: the table under it must come back whole.
TEST_F(Effects, ImplodeOfTheEphemerisCover) {
    paint_background();
    ASSERT_EQ(w_def(2, 2, 1, 77, 23, 0x1E, 0x1F, 1, 5), 1);
    ASSERT_EQ(w_def(3, 2, 1, 77, 23, 0x4F, 0x4E, 4, 5), 1);
    ASSERT_EQ(w_open(2), 1);
    ASSERT_EQ(w_open(3), 1);
    w_puts(3, "Calculating.");
    for (int r = 0; r < 21; ++r)
        w_printf(2, "row %02d of the table, all columns used here %s\n", r, "0123456789012345678");
    ASSERT_EQ(w_close(3), 0);  // to see what the table looks like
    const wintest::Dump table = screen_dump();
    ASSERT_EQ(w_open(3), 1);
    w_puts(3, "Calculating.");
    steps.clear();
    pauses.clear();
    const uint64_t t0 = pc::headless::clock_ms();
    EXPECT_EQ(w_sclose(3, 1), 0);
    EXPECT_EQ(screen_dump(), table);
    EXPECT_EQ(w_getactive(3), 0);
    EXPECT_EQ(growRate, 4);  // given back
    // Eleven steps, each paced by the grow rate.
    ASSERT_EQ(pauses.size(), 11u);
    for (int ms : pauses) EXPECT_EQ(ms, 4);
    EXPECT_EQ(pc::headless::clock_ms(), t0 + 44);
    // The first step: four columns gone on either side and a row at top and bottom, and the
    // cover's blank frame drawn around what is left.
    const wintest::Dump& s1 = steps[0];
    for (int r = 1; r <= 23; ++r) {
        for (int c : {2, 3, 4, 5, 74, 75, 76, 77})
            ASSERT_EQ(s1.at(c, r), table.at(c, r)) << c << "," << r;
    }
    for (int c = 6; c <= 73; ++c) {
        ASSERT_EQ(s1.at(c, 1), table.at(c, 1)) << c;
        ASSERT_EQ(s1.at(c, 23), table.at(c, 23)) << c;
    }
    EXPECT_EQ(s1.at(6, 2), (pc::Cell{0xC9, 0x4E}));
    EXPECT_EQ(s1.at(73, 22), (pc::Cell{0xBC, 0x4E}));
    EXPECT_EQ(s1.at(7, 3), (pc::Cell{0x20, 0x4F}));  // the text vanished with the box
    // The second step: four more columns, one more row.
    EXPECT_EQ(steps[1].at(9, 3), table.at(9, 3));
    EXPECT_EQ(steps[1].at(10, 3), (pc::Cell{0xC9, 0x4E}));
}

TEST_F(Effects, EveryClosingEffectGivesBackTheScreen) {
    struct Size {
        int left, top, right, bottom, border;
    };
    // clang-format off
    const Size sizes[] = {
        {10, 5, 10, 5, 0},    {10, 5, 30, 5, 0},   {10, 5, 10, 15, 0},  {10, 5, 11, 6, 1},
        {10, 5, 14, 9, 1},    {10, 5, 13, 8, 1},   {10, 5, 12, 11, 1},  {3, 2, 60, 4, 0xC4},
        {2, 1, 77, 23, 4},    {0, 0, 79, 24, 0x81}, {20, 3, 26, 20, 0xC1}, {5, 5, 44, 6, 1},
    };
    // clang-format on
    w_shade(0x08);
    for (int effect = 1; effect <= 6; ++effect)
        for (const Size& s : sizes) {
            SCOPED_TRACE(std::to_string(effect) + " on " + std::to_string(s.left) + "," +
                         std::to_string(s.top) + "-" + std::to_string(s.right) + "," +
                         std::to_string(s.bottom));
            paint_background();
            const wintest::Dump before = screen_dump();
            ASSERT_EQ(w_def(1, s.left, s.top, s.right, s.bottom, 0x1E, 0x1F, s.border, 5), 1);
            ASSERT_EQ(w_open(1), 1);
            w_puts(1, "some text in it");
            EXPECT_EQ(w_sclose(1, effect), 0);
            EXPECT_EQ(screen_dump(), before);
            EXPECT_EQ(w_getactive(1), 0);
            EXPECT_EQ(w_wcb(1)->saveBuf, nullptr);
            EXPECT_EQ(w_numberactive(), 1);
            w_undef(1);
        }
}

TEST_F(Effects, ClosingEffectsUnderACoverRestoreAtTheWindowsLevel) {
    paint_background();
    const wintest::Dump before = screen_dump();
    for (int effect = 1; effect <= 6; ++effect) {
        SCOPED_TRACE(effect);
        ASSERT_EQ(w_def(1, 10, 5, 40, 15, 0x1E, 0x1F, 1, 5), 1);
        ASSERT_EQ(w_def(2, 25, 8, 60, 20, 0x4F, 0x4E, 4, 5), 1);
        ASSERT_EQ(w_open(1), 1);
        ASSERT_EQ(w_open(2), 1);
        w_puts(2, "cover");
        const wintest::Dump withCover = screen_dump();
        EXPECT_EQ(w_sclose(1, effect), 0);
        // The cover is untouched; only the uncovered part of window 1 went away.
        for (int r = 8; r <= 20; ++r)
            for (int c = 25; c <= 60; ++c)
                ASSERT_EQ(pc::cell(c, r), withCover.at(c, r)) << c << "," << r;
        EXPECT_EQ(pc::cell(10, 5), before.at(10, 5));
        w_close(2);
        EXPECT_EQ(screen_dump(), before);
        w_removeall();
    }
}

TEST_F(Effects, RowsPanelsAndSpiralPacing) {
    struct Case {
        int effect;
        std::size_t pauses;
        int ms;
    };
    // A window of 20 x 6: rows 6 pauses; panels of 8: offsets 8 to 0; spiral: 1 ms per cell
    // of the right column (4) and the bottom row (20), then the inner rings (2 + 18, 0 + 16).
    const Case cases[] = {{2, 6, 4}, {3, 6, 4}, {4, 9, 4}, {6, 60, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        ASSERT_EQ(w_def(1, 10, 5, 29, 10, 0x1E, 0x1F, 1, 5), 1);
        ASSERT_EQ(w_open(1), 1);
        pauses.clear();
        EXPECT_EQ(w_sclose(1, c.effect), 0);
        EXPECT_EQ(pauses.size(), c.pauses);
        for (int ms : pauses) EXPECT_EQ(ms, c.ms);
        EXPECT_EQ(growRate, 4);
        w_undef(1);
    }
}

TEST_F(Effects, RowsFromTheBottomUp) {
    paint_background();
    const wintest::Dump before = screen_dump();
    ASSERT_EQ(w_def(1, 10, 5, 29, 10, 0x1E, 0x1F, 1, 5), 1);
    ASSERT_EQ(w_open(1), 1);
    steps.clear();
    w_sclose(1, 2);
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0].at(15, 10), before.at(15, 10));
    EXPECT_EQ(steps[0].at(15, 9).ch, 0x20);
    EXPECT_EQ(steps[0].at(15, 9).attr, 0x1E);
}

TEST_F(Effects, DissolveOfAnUnchangedWindowStopsAfterFortyPicks) {
    // A blank window in the screen's own colours over a blank screen looks like nothing.
    ASSERT_EQ(w_def(1, 10, 5, 30, 12, 0x07, 0x07, 0, 5), 1);
    ASSERT_EQ(w_open(1), 1);
    const wintest::Dump before = screen_dump();
    uint32_t expected = dissolveState;
    for (int i = 0; i < 40; ++i) expected = expected * 0x343FDu + 0x269EC3u;
    EXPECT_EQ(w_sclose(1, 5), 0);
    EXPECT_EQ(dissolveState, expected);
    EXPECT_EQ(w_getactive(1), 0);
    EXPECT_EQ(screen_dump(), before);
    EXPECT_TRUE(pauses.empty());
}

TEST_F(Effects, DissolveRestoresEverything) {
    paint_background();
    const wintest::Dump before = screen_dump();
    ASSERT_EQ(w_def(1, 0, 0, 79, 24, 0x1E, 0x1F, 4, 5), 1);
    ASSERT_EQ(w_open(1), 1);
    w_dspeed(2);
    EXPECT_EQ(w_sclose(1, 5), 0);
    EXPECT_EQ(screen_dump(), before);
    ASSERT_FALSE(pauses.empty());
    for (int ms : pauses) EXPECT_EQ(ms, 2);
    // Most cells go one by one before the forty misses end it.
    EXPECT_GT(pauses.size(), 1000u);
    EXPECT_LE(pauses.size(), 2000u);
    errCode = -1;
    EXPECT_EQ(w_disint(1), -2);
    EXPECT_EQ(w_geterr(), -2);
    EXPECT_EQ(w_disint(7), -3);
    EXPECT_EQ(w_geterr(), -3);
}

TEST_F(Effects, OtherClosingCodesAreAPlainClose) {
    ASSERT_EQ(w_def(1, 10, 5, 30, 12, 0x1E, 0x1F, 1, 5), 1);
    for (int effect : {0, 7, -3, 100}) {
        ASSERT_EQ(w_open(1), 1);
        pauses.clear();
        EXPECT_EQ(w_sclose(1, effect), 0);
        EXPECT_TRUE(pauses.empty());
        EXPECT_EQ(w_getactive(1), 0);
    }
    EXPECT_EQ(w_sclose(1, 3), -2);
    EXPECT_EQ(w_sclose(9, 3), -3);
}

}  // namespace
