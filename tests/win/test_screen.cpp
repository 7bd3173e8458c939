// The screen output engine: occlusion, frames, shadows, titles, the colour map, dividers,
// boxes, recolouring, scrolling, write modes and the cursor.
#include <gtest/gtest.h>

#include <string>

#include "../support/screen_rows.h"
#include "fixture.h"

using namespace win;
using wintest::attr_at;
using wintest::ch_at;
using wintest::paint_background;
using wintest::row_part;
using wintest::screen_dump;
using wintest::Win;

namespace {

using Screen = Win;

// Opens one window per frame type, compares its corners and sides with the table, then removes it
// so handle 1 can be defined again. Types 9 and 12 have tees as their top corners and plain
// corners at the bottom, so top and bottom must not be assumed to match.
TEST_F(Screen, FrameTypesDrawTheirCharacters) {
    struct Case {
        int type;
        uint8_t tl, tr, bl, br, v, h;
    };
    // clang-format off
    const Case cases[] = {
        {1,  0xDA, 0xBF, 0xC0, 0xD9, 0xB3, 0xC4},
        {2,  0xD5, 0xB8, 0xD4, 0xBE, 0xB3, 0xCD},
        {3,  0xD6, 0xB7, 0xD3, 0xBD, 0xBA, 0xC4},
        {4,  0xC9, 0xBB, 0xC8, 0xBC, 0xBA, 0xCD},
        {5,  0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0},
        {8,  0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB},
        {9,  0xC2, 0xC2, 0xC0, 0xD9, 0xB3, 0xC4},
        {12, 0xCB, 0xCB, 0xC8, 0xBC, 0xBA, 0xCD},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ASSERT_EQ(w_def(1, 10, 5, 30, 12, 0x1E, 0x1F, c.type, 5), 1);
        ASSERT_EQ(w_open(1), 1);
        EXPECT_EQ(ch_at(10, 5), c.tl);
        EXPECT_EQ(ch_at(30, 5), c.tr);
        EXPECT_EQ(ch_at(10, 12), c.bl);
        EXPECT_EQ(ch_at(30, 12), c.br);
        // The side samples differ per edge: the left side is read at row 8 and the right at row
        // 11, next to the bottom corner. The two horizontal samples also sit beside corners, so a
        // line drawn one cell short shows up.
        EXPECT_EQ(ch_at(10, 8), c.v);
        EXPECT_EQ(ch_at(30, 11), c.v);
        EXPECT_EQ(ch_at(11, 5), c.h);
        EXPECT_EQ(ch_at(29, 12), c.h);
        EXPECT_EQ(attr_at(10, 5), 0x1F);
        // The middle of the window must be a blank in the text attribute 0x1E, not the border
        // attribute 0x1F that the frame uses.
        EXPECT_EQ(ch_at(20, 8), ' ');
        EXPECT_EQ(attr_at(20, 8), 0x1E);
        w_remove(1);
    }
}

// With border 0 no row or column goes to a frame, so the text area is the full 21 x 8 rectangle
// and the border attribute 0x4F appears nowhere.
TEST_F(Screen, BorderZeroMakesTheWholeRectangleTextArea) {
    paint_background();
    ASSERT_EQ(w_def(1, 10, 5, 30, 12, 0x1E, 0x4F, 0, 5), 1);
    ASSERT_EQ(w_open(1), 1);
    for (int r = 5; r <= 12; ++r)
        for (int c = 10; c <= 30; ++c) {
            ASSERT_EQ(ch_at(c, r), ' ');
            ASSERT_EQ(attr_at(c, r), 0x1E);  // the border takes the text attribute
        }
    // A new window's cursor starts at 0,0 of the text area. Without a frame that is the outer
    // corner (10, 5) itself.
    w_puts(1, "x");
    EXPECT_EQ(ch_at(10, 5), 'x');
}

TEST_F(Screen, FrameTypeThirteenDrawsOnlyFillAndShadow) {
    paint_background();
    const wintest::Dump before = screen_dump();
    w_shade(0x08);
    // Bit 0x80 of the border asks for a shadow and the low bits hold the frame type. Type 13 has
    // no frame characters: the window still opens with result 1, and the missing type is reported
    // only through w_geterr.
    ASSERT_EQ(w_def(1, 10, 5, 30, 12, 0x1E, 0x1F, 0x80 | 13, 5), 1);
    ASSERT_EQ(w_open(1), 1);
    EXPECT_EQ(w_geterr(), -4);
    EXPECT_EQ(pc::cell(10, 5), before.at(10, 5));  // no corner
    EXPECT_EQ(pc::cell(15, 8), (pc::Cell{0x20, 0x1E}));
    EXPECT_EQ(pc::cell(30, 8), (pc::Cell{0xDB, 0x08}));
}

// The shadow is taken out of the defined rectangle rather than added around it. Column 30 and row
// 12 become shadow, so the frame's right side moves in to column 29 and its bottom to row 11.
TEST_F(Screen, SolidShadowOfBorder0x81) {
    paint_background();
    const wintest::Dump before = screen_dump();
    w_shade(0x08);
    ASSERT_EQ(w_def(1, 10, 5, 30, 12, 0x1E, 0x1F, 0x81, 5), 1);
    ASSERT_EQ(w_open(1), 1);
    // The corners (30, 5) and (10, 12) keep the background ("j" and "w").
    EXPECT_ROWS(10, 5,
                {
                    "┌──────────────────┐j",
                    "│                  │█",
                    "│                  │█",
                    "│                  │█",
                    "│                  │█",
                    "│                  │█",
                    "└──────────────────┘█",
                    "w████████████████████",
                });
    for (int r = 6; r <= 12; ++r) EXPECT_EQ(attr_at(30, r), 0x08) << r;
    for (int c = 11; c <= 29; ++c) EXPECT_EQ(attr_at(c, 12), 0x08) << c;
    // The shadow starts one row down and one column in, so these two corners belong to the
    // rectangle but are never painted.
    EXPECT_EQ(pc::cell(30, 5), before.at(30, 5));
    EXPECT_EQ(pc::cell(10, 12), before.at(10, 12));
    WCB* w = w_wcb(1);
    // One column for the shadow and one for the frame: 30 - 2 = 28. The bottom loses two rows in
    // the same way, 12 - 2 = 10.
    EXPECT_EQ(w->textRight, 28);
    EXPECT_EQ(w->textBottom, 10);
}

// Border 0xC1 is 0x80 for the shadow, 0x40 for see-through and frame type 1. Such a shadow
// replaces only the attribute, so the expected cells take their character from the dump made
// before opening.
TEST_F(Screen, SeeThroughShadowKeepsTheCharactersUnderIt) {
    paint_background();
    const wintest::Dump before = screen_dump();
    w_shade(0x08);
    ASSERT_EQ(w_def(1, 10, 5, 30, 12, 0x1E, 0x1F, 0xC1, 5), 1);
    ASSERT_EQ(w_open(1), 1);
    for (int r = 6; r <= 12; ++r)
        EXPECT_EQ(pc::cell(30, r), (pc::Cell{before.at(30, r).ch, 0x08})) << r;
    for (int c = 11; c <= 29; ++c)
        EXPECT_EQ(pc::cell(c, 12), (pc::Cell{before.at(c, 12).ch, 0x08})) << c;
    EXPECT_EQ(pc::cell(30, 5), before.at(30, 5));
    EXPECT_EQ(pc::cell(10, 12), before.at(10, 12));
    // Closing has to bring back the attributes under the shadow as well as the cells under the
    // window, hence the comparison of the whole screen.
    w_close(1);
    EXPECT_EQ(screen_dump(), before);
}

TEST_F(Screen, FixshadeShowsLowerOutputThroughASeeThroughShadow) {
    w_shade(0x08);
    ASSERT_EQ(w_def(1, 0, 0, 60, 20, 0x1E, 0x1F, 0, 5), 1);
    ASSERT_EQ(w_def(2, 10, 5, 30, 12, 0x4F, 0x4E, 0xC1, 5), 1);
    ASSERT_EQ(w_open(1), 1);
    ASSERT_EQ(w_open(2), 1);
    // Window 1 starts at 0,0 without a frame, so its text coordinates equal screen coordinates.
    // Window 2 covers columns up to 30, which puts "shadow" under its shadow row and "ed" beyond
    // it.
    w_pos(1, 25, 12);
    w_puts(1, "shadowed");          // columns 25..32 of row 12: under the shadow row, then beyond
    EXPECT_EQ(ch_at(25, 12), ' ');  // still the stale shadow
    EXPECT_EQ(ch_at(31, 12), 'e');  // beyond the window, plain
    // Output to the lower window does not refresh a see-through shadow above it by itself. Until
    // this call the shadow keeps showing the characters it was drawn over.
    EXPECT_EQ(w_reshade(1), 1);
    EXPECT_EQ(pc::cell(25, 12), (pc::Cell{'s', 0x08}));
    EXPECT_EQ(pc::cell(29, 12), (pc::Cell{'o', 0x08}));
    EXPECT_EQ(pc::cell(30, 12), (pc::Cell{'w', 0x08}));
    // With the automatic refresh on, it follows every output.
    w_autoreshade(1);
    // Column 30 is window 2's shadow column, so this checks the side of the shadow after the
    // bottom row was checked above.
    w_pos(1, 30, 8);
    w_puts(1, "Z");
    EXPECT_EQ(pc::cell(30, 8), (pc::Cell{'Z', 0x08}));
}

TEST_F(Screen, TitleExample) {
    ASSERT_EQ(w_def(1, 0, 0, 79, 24, 0x1E, 0x1F, 4, 5), 1);
    // The title is set before the window opens and appears when w_open draws the frame. The 9
    // letters take columns 36 to 44, with the brackets at 35 and 45.
    ASSERT_EQ(w_title(1, "Ephemeris", 2, 4, 0x1A), 1);
    ASSERT_EQ(w_open(1), 1);
    EXPECT_ROWS(33, 0, {"══╣Ephemeris╠══"});
    // The brackets belong to the frame and keep the border attribute; only the letters between
    // them take the title's own attribute.
    EXPECT_EQ(attr_at(35, 0), 0x1F);
    EXPECT_EQ(attr_at(36, 0), 0x1A);
    EXPECT_EQ(attr_at(45, 0), 0x1F);
}

// Positions 0 to 2 are top left, right and centre, and 3 to 5 the same on the bottom row. Left
// titles start two columns in, 10 + 2 = 12. A shadow moves the bottom row from 15 to 14 and can
// shift the right and centred columns too.
TEST_F(Screen, TitlePositions) {
    struct Case {
        int position, border, row, bracketCol;
    };
    // A window from column 10 to 40, rows 5 to 15, a title of 4 characters.
    // clang-format off
    const Case cases[] = {
        {0, 0x01, 5, 12},  {1, 0x01, 5, 32},  {2, 0x01, 5, 23},  {2, 0x81, 5, 22},
        {3, 0x01, 15, 12}, {3, 0x81, 14, 12}, {4, 0x01, 15, 30}, {4, 0x81, 14, 32},
        {5, 0x01, 15, 23},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Position and border go into one number for the failure message: position 3 with border
        // 0x81 (129) shows as 3129.
        SCOPED_TRACE(c.position * 1000 + c.border);
        ASSERT_EQ(w_def(1, 10, 5, 40, 15, 0x1E, 0x1F, c.border, 5), 1);
        w_title(1, "Name", c.position, 12, 0x1A);
        ASSERT_EQ(w_open(1), 1);
        EXPECT_EQ(row_part(c.row, c.bracketCol, 6), "[Name]");
        w_remove(1);
    }
}

// A title is drawn only if its length plus two brackets is less than right - left, here 10. With 7
// letters 9 < 10 holds; with 8 it does not, and the frame line stays whole.
TEST_F(Screen, TitleThatDoesNotFitIsLeftOut) {
    ASSERT_EQ(w_def(1, 10, 5, 20, 12, 0x1E, 0x1F, 1, 5), 1);
    w_title(1, "12345678", 0, 12, 0x1A);  // 8 + 2 is not less than 10
    ASSERT_EQ(w_open(1), 1);
    // w_open gives 1 even when the title is left out, so draw_title is called directly to see its
    // result of 0.
    EXPECT_EQ(draw_title(w_wcb(1)), 0);
    EXPECT_EQ(row_part(5, 10, 11), std::string("\xDA") + std::string(9, '\xC4') + "\xBF");
    w_remove(1);
    ASSERT_EQ(w_def(1, 10, 5, 20, 12, 0x1E, 0x1F, 1, 5), 1);
    w_title(1, "1234567", 0, 12, 0x1A);  // fits
    ASSERT_EQ(w_open(1), 1);
    EXPECT_EQ(row_part(5, 12, 9), "[1234567]");
    w_remove(1);
    ASSERT_EQ(w_def(1, 10, 5, 20, 12, 0x1E, 0x1F, 1, 5), 1);
    w_title(1, "abc", 6, 12, 0x1A);  // no such position
    ASSERT_EQ(w_open(1), 1);
    EXPECT_EQ(draw_title(w_wcb(1)), 0);
}

// While mapping is on, w_def and w_color translate the attribute before storing it in the window
// record. The tests therefore read the record, not the screen: 0x1E becomes 0x07, 0x7F becomes
// 0x70, and 0x0F stays as it is.
TEST_F(Screen, ColourMapTranslatesCallerAttributes) {
    w_mapping(1);
    ASSERT_EQ(w_def(1, 10, 5, 30, 12, 0x1E, 0x7F, 1, 5), 1);
    WCB* w = w_wcb(1);
    EXPECT_EQ(w->textAttr, 0x07);
    EXPECT_EQ(w->borderAttr, 0x70);
    w_color(1, 0x1E);
    EXPECT_EQ(w->textAttr, 0x07);
    w_color(1, 0x0F);
    EXPECT_EQ(w->textAttr, 0x0F);
    // Changes the entry for 0x1E only. The window keeps its stored attribute until the next
    // w_color, because translation happens when a colour is set.
    w_mapcolor(0x1E, 0x5A);
    w_color(1, 0x1E);
    EXPECT_EQ(w->textAttr, 0x5A);
    w_mapping(2);  // only exactly 1 switches it on
    w_color(1, 0x1E);
    EXPECT_EQ(w->textAttr, 0x1E);
    w_mapping(0);
    // Puts the changed entry back to the 0x07 that the start of the test relies on.
    w_mapcolor(0x1E, 0x07);
}

// Handle 0 writes to the screen record, which lies below all windows. Where windows cover a cell,
// the text goes into the save buffer of the lowest one and comes to light as the covers close.
TEST_F(Screen, ScreenRecordOutputLandsUnderTheLowestCover) {
    ASSERT_EQ(w_def(1, 10, 5, 30, 12, 0x1E, 0x1F, 1, 5), 1);
    ASSERT_EQ(w_def(2, 20, 5, 40, 12, 0x4F, 0x4E, 1, 5), 1);
    ASSERT_EQ(w_open(1), 1);
    ASSERT_EQ(w_open(2), 1);
    w_pos(0, 25, 8);
    w_puts(0, "screens!");  // columns 25 to 32
    EXPECT_EQ(ch_at(25, 8), ' ');
    // Window 1 is the lowest cover of column 25: its save buffer takes the text.
    WCB* a = w_wcb(1);
    // The offset is relative to window 1: row 8 - 5 = 3, column 25 - 10 = 15, with two bytes per
    // cell, the character first.
    EXPECT_EQ(a->saveBuf[3 * a->rowBytes + 2 * 15], 's');
    w_close(2);
    // Window 1 ends at column 30, so the last two of the eight characters, in columns 31 and 32,
    // had only window 2 above them.
    EXPECT_EQ(row_part(8, 31, 2), "s!");  // the part only window 2 covered
    EXPECT_EQ(ch_at(30, 8), 0xB3);        // window 1's side still over the rest
    w_close(1);
    EXPECT_EQ(row_part(8, 25, 8), "screens!");
}

TEST_F(Screen, OverlapOffWritesStraightToTheScreen) {
    ASSERT_EQ(w_def(1, 10, 5, 30, 12, 0x1E, 0x1F, 1, 5), 1);
    ASSERT_EQ(w_def(2, 10, 5, 30, 12, 0x4F, 0x4E, 1, 5), 1);
    ASSERT_EQ(w_open(1), 1);
    ASSERT_EQ(w_open(2), 1);
    EXPECT_EQ(w_overlap(0), 1);
    // Window 2 covers window 1 exactly, so with overlap handling on none of this text could reach
    // the screen.
    w_puts(1, "over");
    EXPECT_EQ(row_part(6, 11, 4), "over");
    EXPECT_EQ(attr_at(11, 6), 0x1E);
    w_overlap(1);
    // The cursor stands after "over", so it must go home for "back" to aim at the same cells.
    // Those cells still show "over" because the new text goes beneath window 2.
    w_home(1);
    w_puts(1, "back");
    EXPECT_EQ(row_part(6, 11, 4), "over");
}

TEST_F(Screen, BiosWriteModeGivesTheSamePicture) {
    // The same calls run once per write mode. They include a see-through and a solid shadow, a
    // title, wrapped text, scrolling of a partly covered window and a close, so that the different
    // drawing paths all add to the final picture.
    auto draw = [] {
        w_def(1, 10, 5, 30, 12, 0x1E, 0x1F, 0xC4, 6);
        w_def(2, 20, 8, 50, 20, 0x4F, 0x4E, 0x81, 8);
        w_title(2, "two", 2, 13, 0x4A);
        w_open(1);
        w_open(2);
        w_puts(1, "first window text that wraps around");
        w_puts(2, "second");
        w_scroll(1, 0);
        w_scroll(2, 3);
        w_close(2);
    };
    w_shade(0x08);
    draw();
    const wintest::Dump direct = screen_dump();
    // The first picture and its windows must be gone before the second run, or the comparison
    // could pass on leftovers.
    w_removeall();
    pc::use_headless();
    w_setwrite(2);
    draw();
    EXPECT_EQ(screen_dump(), direct);
}

TEST_F(Screen, ScrollingInFourDirections) {
    // A 4 x 3 text area filled with rows "abcd", "efgh", "ijkl".
    auto setup = [](int handle, int left) {
        w_def(handle, left, 5, left + 5, 9, 0x1E, 0x1F, 1, 5);
        w_open(handle);
        // Wrap must be off while the area is filled. With eager wrap, the last character of "ijkl"
        // would scroll the area and push "abcd" out before the test begins.
        w_wrap(0);
        w_pos(handle, 0, 0);
        w_puts(handle, "abcd");
        w_pos(handle, 0, 1);
        w_puts(handle, "efgh");
        w_pos(handle, 0, 2);
        w_puts(handle, "ijkl");
        w_wrap(1);
    };
    struct Case {
        int direction;
        const char* rows[3];
    };
    // Directions 0 to 3 move the text up, down, left and right. The row or column set free is
    // filled with blanks, and nothing wraps round to the other side.
    const Case cases[] = {
        {0, {"efgh", "ijkl", "    "}},
        {1, {"    ", "abcd", "efgh"}},
        {2, {"bcd ", "fgh ", "jkl "}},
        {3, {" abc", " efg", " ijk"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        // On top of the screen (the BIOS path for up and down) and covered by another window.
        setup(1, 10);
        EXPECT_EQ(w_scroll(1, c.direction), 1);
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(row_part(6 + r, 11, 4), c.rows[r]);
            // The first and last text columns are both checked, so the column freed by a sideways
            // scroll must also carry the text attribute.
            EXPECT_EQ(attr_at(11, 6 + r), 0x1E);
            EXPECT_EQ(attr_at(14, 6 + r), 0x1E);
        }
        setup(2, 40);
        // Window 3 covers window 2 completely, so the scroll has to work on saved cells. The
        // result can be read only after window 3 is removed.
        w_def(3, 38, 4, 50, 11, 0x70, 0x70, 4, 5);
        w_open(3);
        EXPECT_EQ(w_scroll(2, c.direction), 1);
        w_remove(3);
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(row_part(6 + r, 41, 4), c.rows[r]);
            EXPECT_EQ(attr_at(41, 6 + r), 0x1E);
        }
        EXPECT_EQ(ch_at(40, 5), 0xDA);  // the frame is untouched
        EXPECT_EQ(ch_at(45, 7), 0xB3);
        w_removeall();
    }
    // Scrolling is refused with 0 for an undefined handle, for a window that is defined but not
    // open, and for a direction above 3.
    EXPECT_EQ(w_scroll(9, 0), 0);
    w_def(1, 0, 0, 5, 5, 7, 7, 1, 5);
    EXPECT_EQ(w_scroll(1, 0), 0);  // not open
    w_open(1);
    EXPECT_EQ(w_scroll(1, 4), 0);
}

TEST_F(Screen, DividerWithEndsAndCrossings) {
    ASSERT_EQ(w_def(1, 10, 5, 30, 15, 0x1E, 0x1F, 1, 5), 1);
    ASSERT_EQ(w_open(1), 1);
    // A box inside gives vertical lines for the divider to cross.
    ASSERT_EQ(w_box(1, 4, 2, 12, 8, 0x1E, 0x1F, 1), 1);
    // The row counts from the window's outer top edge, not from the text area: 5 + 5 = 10. The box
    // coordinates work alike, so its sides stand at columns 10 + 4 = 14 and 10 + 12 = 22.
    ASSERT_EQ(w_hline(1, 5, 0), 1);
    EXPECT_EQ(ch_at(10, 10), 0xC3);
    EXPECT_EQ(ch_at(11, 10), 0xC4);
    EXPECT_EQ(ch_at(14, 10), 0xC5);  // over the box's side
    EXPECT_EQ(ch_at(22, 10), 0xC5);
    EXPECT_EQ(ch_at(30, 10), 0xB4);
    EXPECT_EQ(attr_at(15, 10), 0x1F);
    // The ends and crossings depend on both lines: a double divider meeting single sides needs
    // other characters than the single divider above.
    ASSERT_EQ(w_hline(1, 3, 1), 1);  // a double line, crossing the same sides
    EXPECT_EQ(ch_at(10, 8), 0xC6);
    EXPECT_EQ(ch_at(14, 8), 0xD8);
    EXPECT_EQ(ch_at(15, 8), 0xCD);
    EXPECT_EQ(ch_at(30, 8), 0xB5);
    // A double line over the single line: the single-over-double crossing.
    ASSERT_EQ(w_hline(1, 5, 1), 1);
    EXPECT_EQ(ch_at(11, 10), 0xD7);
    EXPECT_EQ(ch_at(14, 10), 0xCD);  // a crossing is no line character: plainly replaced
    EXPECT_EQ(w_hline(9, 1, 0), 0);
}

// With a shadow the frame's right side is at column 29, so the divider must end there. The line
// characters also change with the frame: a single line joins the double sides with 0xC7 and 0xB6,
// a double one with 0xCC and 0xB9.
TEST_F(Screen, DividerInADoubleFrameWithShadow) {
    ASSERT_EQ(w_def(1, 10, 5, 30, 15, 0x1E, 0x1F, 0x84, 5), 1);
    ASSERT_EQ(w_open(1), 1);
    ASSERT_EQ(w_hline(1, 4, 0), 1);
    EXPECT_EQ(ch_at(10, 9), 0xC7);
    EXPECT_EQ(ch_at(28, 9), 0xC4);
    EXPECT_EQ(ch_at(29, 9), 0xB6);
    // No shade is set in this test, and the shadow carries 0x00. A divider running one cell too
    // far would leave the border attribute here.
    EXPECT_EQ(attr_at(30, 9), 0x00);  // the shadow column is left alone
    ASSERT_EQ(w_hline(1, 6, 1), 1);
    EXPECT_EQ(ch_at(10, 11), 0xCC);
    EXPECT_EQ(ch_at(29, 11), 0xB9);
}

TEST_F(Screen, RecolorRunsOnToTheNextRowAndStopsAtTheEnd) {
    ASSERT_EQ(w_def(1, 10, 5, 15, 8, 0x1E, 0x1F, 1, 5), 1);  // text area 4 x 2
    ASSERT_EQ(w_open(1), 1);
    w_puts(1, "abcdefg");  // an eighth character would wrap and scroll the two rows
    // Three cells from column 2 of row 0: screen columns 13 and 14 of row 6, then column 11 of row
    // 7. Only attributes change, so the letters stay.
    EXPECT_EQ(w_recolor(1, 2, 0, 3, 0x4F), 1);
    EXPECT_EQ(attr_at(12, 6), 0x1E);
    EXPECT_EQ(attr_at(13, 6), 0x4F);
    EXPECT_EQ(attr_at(14, 6), 0x4F);
    EXPECT_EQ(attr_at(11, 7), 0x4F);
    EXPECT_EQ(attr_at(12, 7), 0x1E);
    EXPECT_EQ(ch_at(13, 6), 'c');
    // The start is the last cell of the text area, so of the 50 cells asked for just one is
    // recoloured, and the call still succeeds.
    EXPECT_EQ(w_recolor(1, 3, 1, 50, 0x2A), 1);
    EXPECT_EQ(attr_at(14, 7), 0x2A);
    EXPECT_EQ(attr_at(15, 7), 0x1F);  // the frame is not reached
    EXPECT_EQ(attr_at(11, 8), 0x1F);
    // Columns run from 0 to 3 here. A start outside the area is refused, whereas a length or end
    // corner that goes too far is cut.
    EXPECT_EQ(w_recolor(1, 4, 0, 1, 0x2A), 0);  // outside the text area
    EXPECT_EQ(w_recolorarea(1, 1, 0, 2, 1, 0x3B), 1);
    EXPECT_EQ(attr_at(12, 6), 0x3B);
    EXPECT_EQ(attr_at(13, 7), 0x3B);
    EXPECT_EQ(attr_at(11, 7), 0x4F);
    EXPECT_EQ(w_recolorarea(1, 0, 0, 30, 30, 0x11), 1);  // clipped to the text area
    EXPECT_EQ(attr_at(14, 7), 0x11);
    EXPECT_EQ(attr_at(15, 7), 0x1F);
}

// Box coordinates count from the window's outer corner, so 2,2 to 8,5 is (12, 7) to (18, 10) on
// the screen. The inside is filled with blanks in the first attribute and the frame uses the
// second.
TEST_F(Screen, BoxIsDrawnUnlessTheWindowBorderIsSeven) {
    ASSERT_EQ(w_def(1, 10, 5, 30, 15, 0x1E, 0x1F, 1, 5), 1);
    ASSERT_EQ(w_open(1), 1);
    EXPECT_EQ(w_box(1, 2, 2, 8, 5, 0x2A, 0x2B, 4), 1);
    EXPECT_EQ(pc::cell(12, 7), (pc::Cell{0xC9, 0x2B}));
    EXPECT_EQ(pc::cell(18, 10), (pc::Cell{0xBC, 0x2B}));
    EXPECT_EQ(pc::cell(14, 8), (pc::Cell{0x20, 0x2A}));
    EXPECT_EQ(w_box(1, 2, 2, 40, 5, 0x2A, 0x2B, 4), 0);  // outside the window
    ASSERT_EQ(w_def(2, 40, 5, 60, 15, 0x1E, 0x1F, 7, 5), 1);
    ASSERT_EQ(w_open(2), 1);
    const wintest::Dump shown = screen_dump();
    // A window of border type 7 refuses the same box that window 1 accepted, and the dump proves
    // that nothing was drawn before the refusal.
    EXPECT_EQ(w_box(2, 2, 2, 8, 5, 0x2A, 0x2B, 4), 0);
    EXPECT_EQ(screen_dump(), shown);
}

TEST_F(Screen, BputsWritesOnTheFrameRows) {
    ASSERT_EQ(w_def(1, 10, 5, 20, 12, 0x1E, 0x1F, 0x81, 5), 1);
    ASSERT_EQ(w_open(1), 1);
    // The second argument picks the top row with 1 and the bottom frame row with 0. The column
    // counts from the outer left edge, 10 + 2 = 12.
    EXPECT_EQ(w_bputs(1, 1, 2, 0x4F, "top"), 1);
    EXPECT_EQ(row_part(5, 12, 3), "top");
    EXPECT_EQ(attr_at(12, 5), 0x4F);
    EXPECT_EQ(w_bputs(1, 0, 7, 0x4F, "bottom line"), 1);
    // The shadow puts the bottom frame row at 11. From column 17 only four characters fit up to
    // column 20, the outer edge, so the text may run over the shadow column.
    EXPECT_EQ(row_part(11, 17, 4), "bott");  // stops after the outer right column
    EXPECT_EQ(ch_at(21, 11), ' ');
    // Writing on the frame leaves the window's text cursor where it was.
    EXPECT_EQ(w_getx(1), 0);
}

TEST_F(Screen, PutabsWritesAtTheWindowsLevel) {
    ASSERT_EQ(w_def(1, 10, 5, 30, 12, 0x1E, 0x1F, 1, 5), 1);
    ASSERT_EQ(w_def(2, 20, 5, 40, 12, 0x4F, 0x4E, 1, 5), 1);
    ASSERT_EQ(w_open(1), 1);
    ASSERT_EQ(w_open(2), 1);
    // Coordinates are screen columns and rows, not relative to the window. Column 15 is free and
    // shows at once; column 25 lies under window 2, so its cell waits there until that window
    // closes.
    EXPECT_EQ(w_putabs(1, 15, 7, 'P', 0x2A), 1);
    EXPECT_EQ(w_putabs(1, 25, 7, 'Q', 0x2A), 1);
    EXPECT_EQ(pc::cell(15, 7), (pc::Cell{'P', 0x2A}));
    EXPECT_EQ(ch_at(25, 7), ' ');
    w_close(2);
    EXPECT_EQ(pc::cell(25, 7), (pc::Cell{'Q', 0x2A}));
}

// The window is never opened: a defined one is enough to place the cursor. Text position 3,2
// inside the frame gives column 11 + 3 = 14 and row 6 + 2 = 8.
TEST_F(Screen, HardwareCursor) {
    ASSERT_EQ(w_def(1, 10, 5, 30, 12, 0x1E, 0x1F, 1, 5), 1);
    w_pos(1, 3, 2);
    EXPECT_EQ(w_curs(1), 1);
    EXPECT_EQ(pc::get_cursor().col, 14);
    EXPECT_EQ(pc::get_cursor().row, 8);
    EXPECT_EQ(w_curs(9), 0);
    w_coff();
    EXPECT_FALSE(pc::cursor_visible());
    EXPECT_EQ(cursorShown, 0);
    w_con();
    EXPECT_TRUE(pc::cursor_visible());
    EXPECT_EQ(pc::get_cursor().start, 6);
    EXPECT_EQ(w_csize(0, 7), 6 * 256 + 7);
    EXPECT_EQ(pc::get_cursor().start, 0);
    EXPECT_EQ(colorCursor[0], 0);
    // Restores the shape that was in force before the call above.
    w_csize(6, 7);
}

TEST_F(Screen, NoiseRingsTheBell) {
    unsigned before = pc::headless::beep_requests();
    noise(100, 50);
    EXPECT_EQ(pc::headless::beep_requests(), before + 1);
}

}  // namespace

namespace {

// Every cell outside the rectangle as it was before.
::testing::AssertionResult untouched_outside(const wintest::Dump& before, int l, int t, int r,
                                             int b) {
    // Both loops cover the whole screen and skip the rectangle with its edges included. The first
    // changed cell ends the search and is named in the failure message.
    for (int row = 0; row < pc::kRows; ++row)
        for (int col = 0; col < pc::kCols; ++col) {
            if (col >= l && col <= r && row >= t && row <= b) continue;
            if (!(pc::cell(col, row) == before.at(col, row)))
                return ::testing::AssertionFailure() << "cell " << col << "," << row;
        }
    return ::testing::AssertionSuccess();
}

// A right-hand bracket starts at right - 8, or right - 10 at the bottom without a shadow. For
// right = 17 that is column 9 or 7, left of the window, so the part of the title outside must be
// dropped instead of overwriting the neighbouring cells.
TEST_F(Screen, TitlesThatOnlyJustFitStayInsideTheWindow) {
    struct Case {
        int right, border, position;
        const char* row;  // the title row from column 10 to `right`
    };
    // A title of 4 characters fits from a width (right - left) of 7 on; at positions 1 and 4
    // its bracket would start left of column 10.
    // clang-format off
    const Case cases[] = {
        {17, 0x01, 1, "Name]──┐"},    // the left bracket would be at column 9
        {17, 0x81, 4, "Name]─┘█"},
        {17, 0x01, 4, "me]────┘"},    // without a shadow, two further left
        {19, 0x01, 4, "Name]────┘"},
        {20, 0x01, 4, "[Name]────┘"},  // wide enough: all of it
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        paint_background();
        const wintest::Dump before = screen_dump();
        ASSERT_EQ(w_def(1, 10, 5, c.right, 12, 0x1E, 0x1F, c.border, 5), 1);
        w_title(1, "Name", c.position, 12, 0x1A);
        ASSERT_EQ(w_open(1), 1);
        // The title row is the top at position 1 and otherwise the bottom frame row, which is 11
        // with a shadow and 12 without.
        const int row = c.position == 1 ? 5 : 12 - ((c.border & 0x80) ? 1 : 0);
        EXPECT_ROWS(10, row, {c.row});
        EXPECT_TRUE(untouched_outside(before, 10, 5, c.right, 12));
        w_remove(1);
        // A cell written outside the window would not be in its save buffer and would survive the
        // removal, so the full dump is compared again.
        EXPECT_EQ(screen_dump(), before);  // no stray cell after the close
    }
}

// In windows this small the frame and shadow leave little or no text area. Every kind of output is
// tried on them, and none may touch a cell outside the rectangle.
TEST_F(Screen, WindowsOfFewerThanThreeCellsKeepEverythingInside) {
    struct Case {
        int right, bottom, border;
    };
    // clang-format off
    const Case cases[] = {
        {10, 9, 0x81},  // one column, framed and shadowed
        {16, 5, 0x81},  // one row, framed and shadowed
        {16, 5, 0x80},  // one row, shadow only
        {11, 9, 0x01},  // two columns, framed
        {16, 6, 0xC4},  // two rows, double frame, see-through shadow
    };
    // clang-format on
    w_shade(0x08);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right * 1000 + c.bottom * 10 + c.border);
        paint_background();
        const wintest::Dump before = screen_dump();
        ASSERT_EQ(w_def(1, 10, 5, c.right, c.bottom, 0x1E, 0x1F, c.border, 5), 1);
        w_title(1, "T", 4, 12, 0x1A);
        ASSERT_EQ(w_open(1), 1);
        // The line feeds force wrapping and scrolling in an area that may have no cells at all.
        w_puts(1, "abc\ndef\n");
        w_putc(1, 'g');
        w_bputs(1, 0, 0, 0x1A, "xyz");
        w_hline(1, 0, 1);
        EXPECT_TRUE(untouched_outside(before, 10, 5, c.right, c.bottom));
        w_close(1);
        EXPECT_EQ(screen_dump(), before);
        // The window was only closed above, so that the dump could be compared first. Its
        // definition has to go too before the next case defines handle 1 with another size.
        w_undef(1);
    }
}

}  // namespace
