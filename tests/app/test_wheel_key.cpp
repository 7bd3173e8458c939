// W on the aspect grid: the two charts as a wheel on the graphics screen, then the grid again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "harness.h"

namespace {

struct Seen {
    int presents = 0;
    int wheels = 0;  // presentations that showed a wheel: aspect colours, black side margins
};
Seen seen;

void observe() {
    ++seen.presents;
    int aspect_pixels = 0;
    bool margins_black = true;
    for (int y = 0; y < gfx::screen_height; ++y) {
        for (int x = 0; x < gfx::screen_width; ++x) {
            const int c = gfx::pixel_at(x, y);
            const bool margin = x < (gfx::screen_width - gfx::screen_height) / 2 ||
                                x >= (gfx::screen_width + gfx::screen_height) / 2;
            if (margin && c != gfx::black) margins_black = false;
            if (c == gfx::lightred || c == gfx::lightgreen || c == gfx::lightcyan) ++aspect_pixels;
        }
    }
    if (margins_black && aspect_pixels > 100) ++seen.wheels;
}

apptest::ProgramRun run_observed(const std::vector<std::string>& keys) {
    seen = {};
    gfx::set_present_observer(observe);
    apptest::ProgramRun run = apptest::run_program(keys);
    gfx::set_present_observer(nullptr);
    return run;
}

TEST(WheelKey, ShowsTheWheelAndGivesTheGridBackUnchanged) {
    apptest::set_tz("UTC");
    // c: the aspect form; Esc: the grid; W: the wheel; x: ends the wheel; y: back to the menu;
    // Ctrl-Q quits.
    const apptest::ProgramRun run = run_observed({"c", "Esc", "W", "x", "y", "Ctrl-Q"});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.screens.size(), 6u);
    EXPECT_EQ(seen.wheels, 1);
    const int with_wheel = seen.presents;

    const apptest::Screen& before = run.screens[2];
    const apptest::Screen& after = run.screens[4];
    EXPECT_TRUE(before.contains("PRESS ANY KEY FOR MENU"));
    EXPECT_EQ(after.rows, before.rows);
    EXPECT_EQ(after.attrs, before.attrs);
    // y left the grid for the menu, as any key but W does.
    EXPECT_FALSE(run.screens[5].contains("PRESS ANY KEY FOR MENU"));
    EXPECT_TRUE(apptest::no_windows_left());

    // Without W the same run shows one graphics screen fewer, and no wheel.
    const apptest::ProgramRun plain = run_observed({"c", "Esc", "y", "Ctrl-Q"});
    ASSERT_EQ(plain.status, 0);
    EXPECT_EQ(seen.wheels, 0);
    EXPECT_EQ(seen.presents, with_wheel - 1);
}

}  // namespace
