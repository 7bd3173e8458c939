// The BIOS video services the window library calls.
#include <gtest/gtest.h>

#include <ostream>

#include "pc/pc.h"

namespace {

// Each test starts on a new headless machine whose screen holds a different cell in every place. A
// cell the service should leave alone can then be checked against pattern() for its own position.
class BiosVideo : public ::testing::Test {
  protected:
    // The machine has to be made first: use_headless() blanks the screen, so a pattern written
    // before it would be lost.
    void SetUp() override {
        pc::use_headless();
        for (int r = 0; r < pc::kRows; ++r)
            for (int c = 0; c < pc::kCols; ++c) pc::set_cell(c, r, pattern(c, r));
    }
    // A cell that names its own place, so any move shows.
    static pc::Cell pattern(int c, int r) {
        // The row goes into the character and the column into the attribute, so column 7, row 2 is
        // 'C' with attribute 7. With 25 rows and 80 columns no two cells are alike.
        return pc::Cell{static_cast<uint8_t>('A' + r), static_cast<uint8_t>(c)};
    }
};

TEST_F(BiosVideo, ModeQueryAndSet) {
    EXPECT_EQ(pc::get_video_mode().mode, 3);
    EXPECT_EQ(pc::get_video_mode().columns, 80);
    pc::set_cursor_pos(10, 10);
    // The screen is full of pattern and the cursor is away from the corner, so the checks below
    // prove that setting a mode blanks the screen, homes the cursor and restores its shape.
    pc::set_video_mode(3);
    EXPECT_EQ(pc::cell(0, 0), (pc::Cell{0x20, 0x07}));
    EXPECT_EQ(pc::cell(79, 24), (pc::Cell{0x20, 0x07}));
    const pc::CursorState cs = pc::get_cursor();
    EXPECT_EQ(cs.col, 0);
    EXPECT_EQ(cs.row, 0);
    EXPECT_EQ(cs.start, 6);
    EXPECT_EQ(cs.end, 7);
    // Bit 7 keeps the screen.
    pc::set_cell(4, 4, {'K', 0x2F});
    pc::set_video_mode(0x83);
    EXPECT_EQ(pc::cell(4, 4), (pc::Cell{'K', 0x2F}));
    // 0x83 is mode 3 with bit 7 set; the flag must not end up in the stored mode number.
    EXPECT_EQ(pc::peekb(pc::kBiosSeg, pc::kBdaMode), 3);
    pc::set_video_mode(7);
    EXPECT_EQ(pc::get_video_mode().mode, 7);
    // Mode 7 brings its own cursor lines, 11 to 12, where mode 3 has 6 to 7.
    EXPECT_EQ(pc::get_cursor().start, 11);
    EXPECT_EQ(pc::get_cursor().end, 12);
}

TEST_F(BiosVideo, CursorPositionAndShapeLiveInTheDataArea) {
    pc::set_cursor_pos(33, 17);
    // The column is the low byte and the row the byte after it.
    EXPECT_EQ(pc::peekb(pc::kBiosSeg, pc::kBdaCursorPos), 33);
    EXPECT_EQ(pc::peekb(pc::kBiosSeg, pc::kBdaCursorPos + 1), 17);
    pc::set_cursor_shape(0x20, 0x00);  // the usual "hide"
    EXPECT_FALSE(pc::cursor_visible());
    pc::set_cursor_shape(0, 7);
    EXPECT_TRUE(pc::cursor_visible());
    const pc::CursorState cs = pc::get_cursor();
    EXPECT_EQ(cs.col, 33);
    EXPECT_EQ(cs.row, 17);
    EXPECT_EQ(cs.start, 0);
    EXPECT_EQ(cs.end, 7);
}

TEST_F(BiosVideo, ReadAtCursor) {
    pc::set_cursor_pos(7, 2);
    EXPECT_EQ(pc::read_cell_at_cursor(), pattern(7, 2));
    pc::set_cursor_pos(90, 30);  // off the screen: a blank
    EXPECT_EQ(pc::read_cell_at_cursor(), (pc::Cell{0x20, 0x07}));
}

TEST_F(BiosVideo, WriteWithCountRunsAlongRowsAndLeavesTheCursor) {
    pc::set_cursor_pos(78, 3);
    // Four cells from column 78 are 78 and 79 of row 3, then 0 and 1 of row 4. The cells on either
    // side of the run are checked too, so one cell too many or too few would show.
    pc::write_cell_at_cursor('*', 0x1E, 4);
    EXPECT_EQ(pc::cell(77, 3), pattern(77, 3));
    EXPECT_EQ(pc::cell(78, 3), (pc::Cell{'*', 0x1E}));
    EXPECT_EQ(pc::cell(79, 3), (pc::Cell{'*', 0x1E}));
    EXPECT_EQ(pc::cell(0, 4), (pc::Cell{'*', 0x1E}));
    EXPECT_EQ(pc::cell(1, 4), (pc::Cell{'*', 0x1E}));
    EXPECT_EQ(pc::cell(2, 4), pattern(2, 4));
    EXPECT_EQ(pc::get_cursor().col, 78);
    EXPECT_EQ(pc::get_cursor().row, 3);
    pc::write_char_at_cursor('#', 1);
    // Only the character changes; attribute 0x1E is left from the write before.
    EXPECT_EQ(pc::cell(78, 3), (pc::Cell{'#', 0x1E}));
}

TEST_F(BiosVideo, WriteWithCountStopsAtTheScreenEnd) {
    pc::set_cursor_pos(75, 24);
    // Five cells are left from column 75 of the last row. The rest of the count must be dropped,
    // not wrapped round to the top left corner.
    pc::write_cell_at_cursor('=', 0x70, 60000);
    for (int c = 75; c < 80; ++c) EXPECT_EQ(pc::cell(c, 24), (pc::Cell{'=', 0x70}));
    EXPECT_EQ(pc::cell(0, 0), pattern(0, 0));
    EXPECT_EQ(pc::cell(74, 24), pattern(74, 24));
}

// The corners are inclusive and may lie off the screen. A line count of 0 clears the rectangle.
struct ScrollCase {
    const char* name;
    bool up;
    uint8_t lines, top, left, bottom, right;
};

// Test lists name a case, not its bytes.
void PrintTo(const ScrollCase& k, std::ostream* os) {
    *os << k.name;
}

class BiosScroll : public BiosVideo, public ::testing::WithParamInterface<ScrollCase> {};

// The expected screen is worked out cell by cell from the pattern and compared in full, so damage
// outside the rectangle fails as well.
TEST_P(BiosScroll, MatchesAModelOfTheRectangle) {
    const ScrollCase& k = GetParam();
    const uint8_t fill = 0x5A;
    if (k.up) {
        pc::scroll_up(k.lines, fill, k.top, k.left, k.bottom, k.right);
    } else {
        pc::scroll_down(k.lines, fill, k.top, k.left, k.bottom, k.right);
    }
    // The model clips the far corner first: rows 20 to 200 become 20 to 24, a height of 5, and the
    // line count is measured against that.
    const int bottom = std::min<int>(k.bottom, 24);
    const int right = std::min<int>(k.right, 79);
    const int height = bottom - k.top + 1;
    const bool clear_all = k.lines == 0 || k.lines >= height;
    for (int r = 0; r < pc::kRows; ++r) {
        for (int c = 0; c < pc::kCols; ++c) {
            pc::Cell want = pattern(c, r);
            if (r >= k.top && r <= bottom && c >= k.left && c <= right && k.top <= bottom &&
                k.left <= right) {
                // This is the row the cell's content comes from. Scrolling rows 2 to 9 up by one,
                // row 2 takes row 3, while row 9 would take row 10, outside the rectangle, and so
                // becomes a blank in the fill attribute.
                const int from = k.up ? r + k.lines : r - k.lines;
                if (clear_all || from < k.top || from > bottom) {
                    want = pc::Cell{0x20, fill};
                } else {
                    want = pattern(c, from);
                }
            }
            ASSERT_EQ(pc::cell(c, r), want) << k.name << " at " << c << "," << r;
        }
    }
}

// The last argument makes each case name part of the test name, so names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, BiosScroll,
    ::testing::Values(ScrollCase{"up_one", true, 1, 2, 3, 9, 40},
                      ScrollCase{"up_three", true, 3, 5, 0, 12, 79},
                      ScrollCase{"down_one", false, 1, 2, 3, 9, 40},
                      ScrollCase{"down_two", false, 2, 0, 10, 24, 20},
                      ScrollCase{"zero_clears", true, 0, 4, 4, 8, 8},
                      ScrollCase{"down_zero_clears", false, 0, 4, 4, 8, 8},
                      ScrollCase{"more_than_height_clears", true, 9, 4, 4, 8, 8},
                      ScrollCase{"exactly_height_clears", false, 5, 4, 4, 8, 8},
                      ScrollCase{"whole_screen", true, 1, 0, 0, 24, 79},
                      ScrollCase{"clamped_to_screen", true, 2, 20, 70, 200, 200},
                      ScrollCase{"single_row", false, 1, 7, 0, 7, 79},
                      ScrollCase{"inverted_does_nothing", true, 1, 9, 9, 3, 3}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(BiosFacts, AdapterProcessorAndMultitasker) {
    EXPECT_EQ(pc::adapter(), 3);
    EXPECT_EQ(pc::cpu(), 386);
    EXPECT_FALSE(pc::multitasker_present());
    EXPECT_EQ(pc::shadow_video_segment(), pc::kColourSeg);
}

}  // namespace
