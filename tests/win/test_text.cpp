// Text output at a window's own cursor: control characters, eager wrap and wrap off,
// formatted and centred output, single cells, clearing and line editing.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"

using namespace win;
using wintest::attr_at;
using wintest::ch_at;
using wintest::row_part;
using wintest::screen_dump;
using wintest::Win;

namespace {

// A window whose text area is 10 columns wide and 4 rows high, at columns 11..20, rows 6..9.
class Text : public Win {
  protected:
    void SetUp() override {
        Win::SetUp();
        ASSERT_EQ(w_def(1, 10, 5, 21, 10, 0x1E, 0x1F, 1, 5), 1);
        ASSERT_EQ(w_open(1), 1);
    }
    std::string line(int row) { return row_part(6 + row, 11, 10); }
};

TEST_F(Text, WrapOnIsEager) {
    w_puts(1, "0123456789");
    EXPECT_EQ(w_getx(1), 0);  // the cursor went on to the next row at once
    EXPECT_EQ(w_gety(1), 1);
    w_puts(1, "\nnext");
    EXPECT_EQ(line(0), "0123456789");
    EXPECT_EQ(line(1), "          ");  // an empty row between
    EXPECT_EQ(line(2), "next      ");
}

TEST_F(Text, WrapOffEndsTheOutputAtTheEdge) {
    w_wrap(0);
    w_puts(1, "0123456789");
    EXPECT_EQ(w_getx(1), 10);
    EXPECT_EQ(w_gety(1), 0);
    w_putslf(1, "");
    w_puts(1, "dropped");
    EXPECT_EQ(w_getx(1), 10);
    EXPECT_EQ(w_gety(1), 0);
    EXPECT_EQ(line(1), "          ");
    EXPECT_EQ(w_putc(1, 'x'), 0);
    EXPECT_EQ(w_pos(1, 0, 1), 1);
    w_puts(1, "back");
    EXPECT_EQ(line(1), "back      ");
    // A longer text is cut at the edge.
    w_pos(1, 6, 2);
    w_puts(1, "abcdefgh");
    EXPECT_EQ(line(2), "      abcd");
    EXPECT_EQ(line(3), "          ");
    EXPECT_EQ(w_getx(1), 10);
}

TEST_F(Text, LineFeedOnTheBottomRowScrolls) {
    w_puts(1, "row0\nrow1\nrow2\nrow3");
    EXPECT_EQ(w_gety(1), 3);
    w_puts(1, "\n");
    EXPECT_EQ(w_getx(1), 0);
    EXPECT_EQ(w_gety(1), 3);
    EXPECT_EQ(line(0), "row1      ");
    EXPECT_EQ(line(2), "row3      ");
    EXPECT_EQ(line(3), "          ");
    EXPECT_EQ(attr_at(11, 9), 0x1E);
    EXPECT_EQ(ch_at(10, 9), 0xB3);  // the frame stays
}

TEST_F(Text, WrapOnTheBottomRowScrolls) {
    w_pos(1, 6, 3);
    w_puts(1, "abcdef");
    EXPECT_EQ(line(2), "      abcd");
    EXPECT_EQ(line(3), "ef        ");
    EXPECT_EQ(w_getx(1), 2);
    EXPECT_EQ(w_gety(1), 3);
}

TEST_F(Text, TabsStopAtAbsoluteMultiplesOfEight) {
    struct Case {
        int left, fromCol, toCol;
    };
    // Tab stops count in screen columns, whatever the window's left edge.
    const Case cases[] = {{0, 3, 8}, {0, 8, 16}, {2, 5, 8}, {5, 9, 16}, {5, 15, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left * 100 + c.fromCol);
        ASSERT_EQ(w_def(2, c.left, 12, c.left + 40, 14, 0x1E, 0x1F, 0, 5), 1);
        ASSERT_EQ(w_open(2), 1);
        ASSERT_EQ(w_pos(2, c.fromCol - c.left, 0), 1);
        w_puts(2, "\t*");
        EXPECT_EQ(ch_at(c.toCol, 12), '*');
        EXPECT_EQ(w_getx(2), c.toCol - c.left + 1);
        w_remove(2);
    }
}

TEST_F(Text, TabBeyondTheEdgeWrapsOrStops) {
    w_pos(1, 6, 0);  // absolute column 17: the next stop, 24, is past the edge (20)
    w_puts(1, "\tx");
    EXPECT_EQ(line(1), "x         ");
    w_wrap(0);
    w_pos(1, 6, 2);
    w_puts(1, "\ty");
    EXPECT_EQ(w_getx(1), 10);  // one past the edge, not at the stop
    EXPECT_EQ(line(3), "          ");
}

TEST_F(Text, BackspaceGoesBackAcrossTheRowStart) {
    w_puts(1, "0123456789abc");
    w_pos(1, 0, 2);
    w_puts(1, "\b");
    EXPECT_EQ(w_getx(1), 9);
    EXPECT_EQ(w_gety(1), 1);
    EXPECT_EQ(line(1), "abc       ");
    w_pos(1, 3, 1);
    w_puts(1, "\b");
    EXPECT_EQ(line(1), "ab        ");
    EXPECT_EQ(w_getx(1), 2);
    w_pos(1, 0, 1);
    w_puts(1, "\b");
    EXPECT_EQ(line(0), "012345678 ");
    // At the top-left corner there is nothing to erase.
    w_home(1);
    w_puts(1, "\b");
    EXPECT_EQ(w_getx(1), 0);
    EXPECT_EQ(w_gety(1), 0);
    EXPECT_EQ(line(0), "012345678 ");
}

TEST_F(Text, OtherControlCharacters) {
    unsigned beeps = pc::headless::beep_requests();
    w_puts(1, "ab\acd");
    EXPECT_EQ(pc::headless::beep_requests(), beeps + 1);
    EXPECT_EQ(line(0), "abcd      ");
    w_puts(1, "\v\f");  // write nothing, stay
    EXPECT_EQ(w_getx(1), 4);
    w_puts(1, "\rXY");
    EXPECT_EQ(line(0), "XYcd      ");
    w_puts(1, "\x01\x0E");  // below 7 and above 13: plain characters
    EXPECT_EQ(ch_at(13, 6), 0x01);
    EXPECT_EQ(ch_at(14, 6), 0x0E);
}

TEST_F(Text, CenterAndPrintf) {
    w_center(1, "abcd");
    EXPECT_EQ(line(0), "   abcd   ");
    w_pos(1, 5, 1);
    w_center(1, "too long for it");
    EXPECT_EQ(line(1), "too long f");
    w_pos(1, 0, 3);
    w_printf(1, "%d-%s", 42, "x");
    EXPECT_EQ(line(3), "42-x      ");
    w_pos(1, 0, 2);
    w_cprintf(1, "%c%c", 'o', 'k');
    EXPECT_EQ(line(2), "or iok    ");  // over the end of the long text
    w_centerlf(1, "z");
    EXPECT_EQ(w_gety(1), 3);
    EXPECT_EQ(w_getx(1), 0);
}

TEST_F(Text, OverlongFormattedOutputIsCut) {
    ASSERT_EQ(w_def(2, 0, 0, 79, 24, 0x1E, 0x1F, 0, 5), 1);
    ASSERT_EQ(w_open(2), 1);
    std::string big(700, 'q');
    w_printf(2, "%s", big.c_str());
    EXPECT_EQ(std::string(printBuf).size(), 511u);
    // 511 characters: six full rows and 31 on the seventh.
    EXPECT_EQ(w_gety(2), 6);
    EXPECT_EQ(w_getx(2), 31);
    EXPECT_EQ(ch_at(30, 6), 'q');
    EXPECT_EQ(ch_at(31, 6), ' ');
}

TEST_F(Text, PutcGetcGetaPuta) {
    EXPECT_EQ(w_putc(1, 'A'), 1);
    EXPECT_EQ(w_putc(1, '\n'), 1);  // control codes are plain characters here
    EXPECT_EQ(ch_at(12, 6), '\n');
    w_home(1);
    EXPECT_EQ(w_getc(1), 'A');
    EXPECT_EQ(w_geta(1), 0x1E);
    EXPECT_EQ(w_puta(1, 0x4F), 1);
    EXPECT_EQ(attr_at(11, 6), 0x4F);
    EXPECT_EQ(ch_at(11, 6), 'A');
    EXPECT_EQ(w_getx(1), 0);
    errCode = -1;
    EXPECT_EQ(w_putc(9, 'x'), 0);
    EXPECT_EQ(w_geterr(), -2);
    // Wrap at the bottom-right corner scrolls.
    w_pos(1, 9, 3);
    w_putc(1, 'Z');
    EXPECT_EQ(w_getx(1), 0);
    EXPECT_EQ(w_gety(1), 3);
    EXPECT_EQ(line(2), "         Z");
    w_wrap(0);
    w_pos(1, 9, 3);
    w_putc(1, 'Y');
    EXPECT_EQ(w_getx(1), 10);
    EXPECT_EQ(w_putc(1, 'W'), 0);
}

TEST_F(Text, PosLimits) {
    EXPECT_EQ(w_width(1), 10);
    EXPECT_EQ(w_height(1), 4);
    EXPECT_EQ(w_pos(1, 9, 3), 1);
    EXPECT_EQ(w_pos(1, 10, 0), 0);
    EXPECT_EQ(w_getx(1), 9);
    EXPECT_EQ(w_pos(1, 0, 4), 0);
    EXPECT_EQ(w_pos(1, -1, 0), 0);
    EXPECT_EQ(w_gety(1), 3);
    EXPECT_EQ(w_width(9), 0);
    EXPECT_EQ(w_getx(9), 0);
}

TEST_F(Text, ClearKeepsTheCursor) {
    w_puts(1, "hello\nworld");
    w_color(1, 0x2A);
    EXPECT_EQ(w_clear(1), 1);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(line(r), "          ");
    EXPECT_EQ(attr_at(15, 8), 0x2A);
    EXPECT_EQ(attr_at(10, 8), 0x1F);
    w_puts(1, "!");
    EXPECT_EQ(line(1), "     !    ");
    // Covered, the same picture through the cells.
    ASSERT_EQ(w_def(2, 12, 6, 30, 8, 0x70, 0x70, 0, 5), 1);
    ASSERT_EQ(w_open(2), 1);
    EXPECT_EQ(w_clear(1), 1);
    w_remove(2);
    EXPECT_EQ(line(1), "          ");
    EXPECT_EQ(attr_at(15, 7), 0x2A);
    w_close(1);
    errCode = -1;
    EXPECT_EQ(w_clear(1), 0);
    EXPECT_EQ(w_geterr(), -2);
    EXPECT_EQ(w_clear(9), 0);
    EXPECT_EQ(w_geterr(), -3);
}

TEST_F(Text, ColorAndCcolor) {
    w_puts(1, "abc");
    w_color(1, 0x4F);
    EXPECT_EQ(attr_at(11, 6), 0x1E);  // what is there keeps its colours
    w_puts(1, "d");
    EXPECT_EQ(attr_at(14, 6), 0x4F);
    EXPECT_EQ(w_ccolor(1, 0x2A), 1);
    EXPECT_EQ(attr_at(11, 6), 0x2A);
    EXPECT_EQ(attr_at(20, 9), 0x2A);
    EXPECT_EQ(ch_at(11, 6), 'a');
    EXPECT_EQ(attr_at(10, 6), 0x1F);
}

TEST_F(Text, EreolFillDelineInsline) {
    w_puts(1, "0123456789aaaaaaaaaabbbbbbbbbbcccccc");
    w_pos(1, 4, 0);
    EXPECT_EQ(w_ereol(1), 1);
    EXPECT_EQ(line(0), "0123      ");
    EXPECT_EQ(w_getx(1), 4);
    w_pos(1, 2, 1);
    EXPECT_EQ(w_fill(1, 3, 2, '#'), 1);
    EXPECT_EQ(line(1), "aa###aaaaa");
    EXPECT_EQ(line(2), "bb###bbbbb");
    EXPECT_EQ(w_getx(1), 2);
    EXPECT_EQ(w_fill(1, 30, 30, '%'), 1);  // kept inside the text area
    EXPECT_EQ(line(3), "cc%%%%%%%%");
    EXPECT_EQ(ch_at(21, 7), 0xB3);
    w_pos(1, 0, 1);
    EXPECT_EQ(w_deline(1), 1);
    EXPECT_EQ(line(0), "0123      ");
    EXPECT_EQ(line(1), "bb%%%%%%%%");
    EXPECT_EQ(line(3), "          ");
    EXPECT_EQ(w_insline(1), 1);
    EXPECT_EQ(line(1), "          ");
    EXPECT_EQ(line(2), "bb%%%%%%%%");
    EXPECT_EQ(line(3), "cc%%%%%%%%");
    EXPECT_EQ(w_gety(1), 1);
    w_close(1);
    EXPECT_EQ(w_deline(1), 0);
    EXPECT_EQ(w_geterr(), -2);
    EXPECT_EQ(w_insline(1), 0);
    EXPECT_EQ(w_ereol(1), 0);
}

TEST_F(Text, OutputToAClosedWindowDoesNothing) {
    w_close(1);
    const wintest::Dump before = screen_dump();
    w_puts(1, "nothing");
    w_printf(1, "%d", 5);
    EXPECT_EQ(screen_dump(), before);
    EXPECT_EQ(w_getx(1), 0);
    // The cursor can still be placed.
    EXPECT_EQ(w_pos(1, 3, 2), 1);
    w_center(1, "ab");
    EXPECT_EQ(w_getx(1), 4);
}

TEST_F(Text, ScrollareaMakesPartOfTheWindowTheTextArea) {
    EXPECT_EQ(w_scrollarea(1, 2, 1, 5, 2), 1);
    WCB* w = w_wcb(1);
    EXPECT_EQ(w->textLeft, 13);
    EXPECT_EQ(w->textTop, 7);
    EXPECT_EQ(w->textRight, 16);
    EXPECT_EQ(w->textBottom, 8);
    EXPECT_EQ(w_width(1), 4);
    EXPECT_EQ(w_scrollarea(1, 0, 0, 11, 2), 0);  // past the outer rectangle
    EXPECT_EQ(w->textRight, 16);
    w_home(1);
    w_puts(1, "abcdefghij");
    // Wrapped twice in 4 x 2: the first row scrolled away.
    EXPECT_EQ(row_part(7, 13, 4), "efgh");
    EXPECT_EQ(row_part(8, 13, 4), "ij  ");
    EXPECT_EQ(row_part(6, 11, 10), "          ");
}

}  // namespace
