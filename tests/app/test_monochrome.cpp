// A terminal of two colours: the program runs as on the monochrome adapter, the window
// library's colour map translating every colour into what that adapter shows.
#include <gtest/gtest.h>

#include <set>

#include "harness.h"
#include "pc/pc.h"
#include "win/win.h"

namespace {

// Normal, bright (bold), reverse video, and nothing: all the monochrome adapter shows.
const std::set<int> kMonochrome = {0x00, 0x07, 0x0F, 0x70};

TEST(Monochrome, TheMenuAndTheFormAreInTheAdaptersAttributes) {
    // The menu; Down moves the bar; the start-date form; its Esc; the table; back; quit.
    const apptest::ProgramRun run = apptest::run_program(
        {"Down", "Up", "Enter", "Esc", "Space", "Ctrl-Q"}, 946684800, pc::Adapter::monochrome);
    ASSERT_EQ(run.status, 0);
    ASSERT_GE(run.screens.size(), 5u);
    EXPECT_EQ(win::videoseg(), pc::kMonoSeg);
    for (std::size_t i = 0; i < run.screens.size(); ++i)
        for (int row = 0; row < pc::kRows; ++row)
            for (int col = 0; col < pc::kCols; ++col)
                ASSERT_TRUE(kMonochrome.count(run.screens[i].attr(col, row)))
                    << "screen " << i << " at " << col << "," << row << ": attribute 0x" << std::hex
                    << int(run.screens[i].attr(col, row));
    // The menu's bar is reverse video over the item's text, its other hot letters bold.
    const apptest::Screen& menu = run.screens[0];
    int bar_row = -1;
    for (int row = 0; row < pc::kRows; ++row)
        if (menu.attr(40, row) == 0x70) bar_row = row;
    ASSERT_GE(bar_row, 0) << "no bar";
    int bold = 0;
    for (int row = bar_row + 1; row < pc::kRows; ++row)
        for (int col = 0; col < pc::kCols; ++col) bold += menu.attr(col, row) == 0x0F;
    EXPECT_GE(bold, 2) << "the hot letters of the items below the bar";
    // Down moves the bar one row.
    EXPECT_EQ(run.screens[1].attr(40, bar_row + 1), 0x70);
}

}  // namespace
