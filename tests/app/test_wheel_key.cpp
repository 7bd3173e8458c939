// W on the aspect grid: the two charts as a wheel, a picture where the terminal shows pixels
// and the text wheel where it does not, then the grid again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/wheel.h"
#include "gfx/wheel_text.h"
#include "harness.h"

namespace {

struct Seen {
    int pictures = 0, texts = 0;
    int picture_size = 0;
    std::string text_title;
    std::size_t aspect_lines = 0;
};
Seen seen;

void observe(const gfx::Wheel* picture, const gfx::TextWheel* text) {
    if (picture) {
        ++seen.pictures;
        seen.picture_size = picture->drawing.width;
        seen.aspect_lines = picture->lines.size();
    }
    if (text) {
        ++seen.texts;
        seen.text_title = text->row_text(0);
    }
}

apptest::ProgramRun run_observed(const std::vector<std::string>& keys) {
    seen = {};
    gfx::set_wheel_observer(observe);
    apptest::ProgramRun run = apptest::run_program(keys);
    gfx::set_wheel_observer(nullptr);
    return run;
}

void expect_grid_back(const apptest::ProgramRun& run) {
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.screens.size(), 6u);
    const apptest::Screen& before = run.screens[2];
    const apptest::Screen& after = run.screens[4];
    EXPECT_TRUE(before.contains("PRESS ANY KEY FOR MENU"));
    EXPECT_EQ(after.rows, before.rows);
    EXPECT_EQ(after.attrs, before.attrs);
    // y left the grid for the menu, as any key but W does.
    EXPECT_FALSE(run.screens[5].contains("PRESS ANY KEY FOR MENU"));
    EXPECT_TRUE(apptest::no_windows_left());
}

TEST(WheelKey, ShowsTheTextWheelWithoutPixelsAndGivesTheGridBackUnchanged) {
    apptest::set_tz("UTC");
    gfx::choose_pixels(gfx::Pixels::symbols);
    // c: the aspect form; Esc: the grid; W: the wheel; x: ends the wheel; y: back to the menu;
    // Ctrl-Q quits.
    const apptest::ProgramRun run = run_observed({"c", "Esc", "W", "x", "y", "Ctrl-Q"});
    gfx::choose_pixels(gfx::Pixels::automatic);
    expect_grid_back(run);
    EXPECT_EQ(seen.texts, 1);
    EXPECT_EQ(seen.pictures, 0);
    EXPECT_EQ(seen.text_title.rfind("A: ", 0), 0u) << seen.text_title;

    // Without W, no wheel.
    const apptest::ProgramRun plain = run_observed({"c", "Esc", "y", "Ctrl-Q"});
    ASSERT_EQ(plain.status, 0);
    EXPECT_EQ(seen.texts + seen.pictures, 0);
}

TEST(WheelKey, ShowsAPictureFillingThePixelArea) {
    apptest::set_tz("UTC");
    gfx::choose_pixels(gfx::Pixels::sixel);
    const apptest::ProgramRun run = run_observed({"c", "Esc", "W", "x", "y", "Ctrl-Q"});
    gfx::choose_pixels(gfx::Pixels::automatic);
    expect_grid_back(run);
    EXPECT_EQ(seen.pictures, 1);
    EXPECT_EQ(seen.texts, 0);
    // Off screen the area is an 80 x 25 terminal's of 10 x 20 cells, less the last row.
    EXPECT_GE(seen.picture_size, 480);
}

}  // namespace
