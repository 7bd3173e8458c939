// Window records and lists: define, open, close, undefine, stacking, raising, moving,
// snapshots, bulk operations, settings, errors and the lookup guard.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fixture.h"

using namespace win;
using wintest::attr_at;
using wintest::ch_at;
using wintest::paint_background;
using wintest::row_part;
using wintest::screen_dump;
using wintest::Win;

namespace {

using Lifecycle = Win;

// The screen itself is window 0, a record of the same type as the others. Coordinates are
// inclusive, so 80 columns by 25 rows end at 79 and 24.
TEST_F(Lifecycle, InitSetsUpTheScreenRecordFromTheMachine) {
    WCB* s = w_wcb(0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->handle, 0);
    EXPECT_EQ(s->outerRight, 79);
    EXPECT_EQ(s->outerBottom, 24);
    EXPECT_EQ(s->textRight, 79);
    EXPECT_EQ(s->textBottom, 24);
    EXPECT_EQ(s->isOpen, 1);
    // Two bytes a cell, character then attribute: 80 * 2 = 160.
    EXPECT_EQ(s->rowBytes, 160);
    EXPECT_EQ(s->textAttr, 0x07);  // the attribute under the cursor of a fresh machine
    EXPECT_EQ(s->videoSeg, 0xB800);
    EXPECT_EQ(videoseg(), 0xB800u);
    EXPECT_EQ(growRate, 4);  // a 386
    EXPECT_EQ(w_getwrite(), 0);
    EXPECT_EQ(adapter(), 3);
    EXPECT_EQ(cpu(), 386);
    EXPECT_EQ(w_geterr(), -1);  // nothing recorded yet
    // Both counts include the screen record, so the tests below expect one more than the windows
    // they make themselves.
    EXPECT_EQ(w_numberactive(), 1);
    EXPECT_EQ(w_numberdefined(), 1);
    EXPECT_EQ(w_tophandle(), 0);
}

// The low six bits of the border choose the frame, which takes one cell on each side. Bit 0x80
// adds a shadow, which takes one more column on the right and one more row at the bottom. For 0x81
// the right edge is 30 - 1 - 1 = 28 and the bottom 12 - 1 - 1 = 10.
TEST_F(Lifecycle, DefineComputesTheTextArea) {
    struct Case {
        int border, textLeft, textTop, textRight, textBottom;
    };
    // clang-format off
    const Case cases[] = {
        {0x01, 11, 6, 29, 11},  // frame
        {0x81, 11, 6, 28, 10},  // frame and shadow
        {0x00, 10, 5, 30, 12},  // no frame: the whole rectangle
        {0x80, 10, 5, 29, 11},  // shadow only
        {0xC4, 11, 6, 28, 10},  // see-through shadow, double frame
    };
    // clang-format on
    int h = 1;
    for (const Case& c : cases) {
        // Every case needs a handle of its own, because defining an existing handle is refused and
        // would leave the first rectangle in place.
        ASSERT_EQ(w_def(h, 10, 5, 30, 12, 0x1E, 0x1F, c.border, 5), 1);
        WCB* w = w_wcb(h);
        SCOPED_TRACE(c.border);
        EXPECT_EQ(w->textLeft, c.textLeft);
        EXPECT_EQ(w->textTop, c.textTop);
        EXPECT_EQ(w->textRight, c.textRight);
        EXPECT_EQ(w->textBottom, c.textBottom);
        // Both sizes belong to the outer rectangle and do not change with the border: (30 - 10 +
        // 1) * 2 = 42 bytes a row, and 12 - 5 + 1 = 8 rows.
        EXPECT_EQ(w->rowBytes, 42);
        EXPECT_EQ(w->rowCount, 8);
        EXPECT_EQ(w->curCol, 0);
        EXPECT_EQ(w->isOpen, 0);
        // Defining reserves no save buffer; the window gets one when it is opened and loses it
        // when it is closed.
        EXPECT_EQ(w->saveBuf, nullptr);
        ++h;
    }
}

TEST_F(Lifecycle, DefiningAnExistingHandleKeepsTheFirstDefinition) {
    ASSERT_EQ(w_def(1, 1, 1, 20, 10, 0x1E, 0x1F, 1, 5), 1);
    EXPECT_EQ(w_geterr(), -3);  // the lookup of a new handle leaves its mark
    EXPECT_EQ(w_def(1, 5, 5, 40, 20, 0x70, 0x70, 4, 6), 0);
    WCB* w = w_wcb(1);
    EXPECT_EQ(w->outerLeft, 1);
    EXPECT_EQ(w->outerRight, 20);
    EXPECT_EQ(w->textAttr, 0x1E);
    EXPECT_EQ(w->border, 1);
    EXPECT_EQ(w_def(0, 1, 1, 5, 5, 7, 7, 1, 5), 0);  // the screen's handle
    EXPECT_EQ(w_numberdefined(), 2);
}

// Each refused call breaks one rule: right before left, bottom above top, column 80, row 25, a
// negative column, a negative handle. The full screen, 0,0 to 79,24, is the largest rectangle that
// passes.
TEST_F(Lifecycle, RectanglesOffTheScreenOrInvertedAreRefused) {
    EXPECT_EQ(w_def(1, 10, 5, 9, 8, 7, 7, 1, 5), 0);
    EXPECT_EQ(w_def(1, 10, 5, 20, 4, 7, 7, 1, 5), 0);
    EXPECT_EQ(w_def(1, 70, 5, 80, 8, 7, 7, 1, 5), 0);
    EXPECT_EQ(w_def(1, 0, 20, 10, 25, 7, 7, 1, 5), 0);
    EXPECT_EQ(w_def(1, -1, 0, 10, 5, 7, 7, 1, 5), 0);
    EXPECT_EQ(w_def(-4, 0, 0, 10, 5, 7, 7, 1, 5), 0);
    // The refused calls must leave no half-made record behind, so only the screen record is
    // counted.
    EXPECT_EQ(w_numberdefined(), 1);
    EXPECT_EQ(w_def(1, 0, 0, 79, 24, 7, 7, 1, 5), 1);
}

TEST_F(Lifecycle, OpenTwiceChangesNothingAndCloseTwiceIsRefused) {
    paint_background();
    ASSERT_EQ(w_def(1, 5, 5, 25, 12, 0x1E, 0x1F, 1, 5), 1);
    EXPECT_EQ(w_open(1), 1);
    wintest::Dump shown = screen_dump();
    WCB* w = w_wcb(1);
    // The pointer is kept to show that a second open neither replaces the buffer nor saves again.
    // Saving again would store the window's own picture, and closing would then put that back
    // instead of the background.
    uint8_t* buf = w->saveBuf;
    EXPECT_NE(w_open(1), 0);
    EXPECT_EQ(screen_dump(), shown);
    EXPECT_EQ(w->saveBuf, buf);
    EXPECT_EQ(w_numberactive(), 2);

    EXPECT_EQ(w_undef(1), 0);  // open: left alone
    EXPECT_EQ(w_set(1), 1);
    EXPECT_EQ(w_getactive(1), 1);

    // Closing gives 0 for success, -2 for a window that is defined but not open, and -3 for a
    // handle that is not defined. Callers must not read 0 as a failure here, unlike with most
    // calls in these tests.
    EXPECT_EQ(w_close(1), 0);
    EXPECT_EQ(w->saveBuf, nullptr);
    EXPECT_EQ(w_close(1), -2);
    EXPECT_EQ(w_close(9), -3);
    // Undefining works only after the close: the same call gave 0 while the window was open.
    // Afterwards w_set no longer finds the handle and records -3.
    EXPECT_EQ(w_undef(1), 1);
    EXPECT_EQ(w_set(1), 0);
    EXPECT_EQ(w_geterr(), -3);
}

TEST_F(Lifecycle, OpenSavesTheScreenAndCloseGivesItBack) {
    paint_background();
    const wintest::Dump before = screen_dump();
    ASSERT_EQ(w_def(1, 3, 2, 40, 15, 0x1E, 0x1F, 0x84, 5), 1);
    ASSERT_EQ(w_open(1), 1);
    EXPECT_NE(screen_dump(), before);
    WCB* w = w_wcb(1);
    // The buffer covers the whole outer rectangle, with the shadow's row and column: columns 3 to
    // 40 are 38 cells, rows 2 to 15 are 14.
    for (int r = 0; r < 14; ++r)
        for (int c = 0; c < 38; ++c) {
            // A row takes 38 * 2 = 76 bytes. For r = 1 and c = 2 the offset is 76 + 4 = 80, which
            // holds the character of screen cell 5,3, with its attribute at 81.
            int off = r * 76 + 2 * c;
            ASSERT_EQ(w->saveBuf[off], before.at(3 + c, 2 + r).ch);
            ASSERT_EQ(w->saveBuf[off + 1], before.at(3 + c, 2 + r).attr);
        }
    EXPECT_EQ(w_close(1), 0);
    EXPECT_EQ(screen_dump(), before);
}

// The ephemeris run's pair: the table under a cover over the same rectangle.
TEST_F(Lifecycle, OutputToACoveredWindowShowsWhenTheCoverCloses) {
    paint_background();
    const wintest::Dump before = screen_dump();
    ASSERT_EQ(w_def(2, 2, 1, 77, 23, 0x1E, 0x1F, 1, 5), 1);
    ASSERT_EQ(w_def(3, 2, 1, 77, 23, 0x4F, 0x4E, 4, 5), 1);
    ASSERT_EQ(w_open(2), 1);
    ASSERT_EQ(w_open(3), 1);
    EXPECT_EQ(w_tophandle(), 3);
    w_puts(3, "Calculating.");
    const wintest::Dump covered = screen_dump();
    // Positions count from the text area. The table's text starts at 3,2, so column 0 of row 4 is
    // screen cell 3,6.
    w_pos(2, 0, 4);
    w_puts(2, "Sun 12AR34");
    EXPECT_EQ(screen_dump(), covered);  // nothing shows through the cover
    // It went into the cover's save buffer, at the table's text position.
    WCB* cover = w_wcb(3);
    // The cover's outer corner is at 2,1, so screen cell 3,6 is its row 5 and column 1. With 76 *
    // 2 = 152 bytes a row the offset is 5 * 152 + 2 = 762.
    int off = (1 + 4) * cover->rowBytes + 2 * 1;
    EXPECT_EQ(cover->saveBuf[off], 'S');
    EXPECT_EQ(cover->saveBuf[off + 1], 0x1E);
    // Closing copies the cover's save buffer to the screen. Text sent to the table while it was
    // covered appears only because it was written into that buffer.
    EXPECT_EQ(w_close(3), 0);
    EXPECT_EQ(row_part(6, 3, 10), "Sun 12AR34");
    EXPECT_EQ(attr_at(3, 6), 0x1E);
    EXPECT_EQ(ch_at(2, 1), 0xDA);  // the table's own frame is back
    EXPECT_EQ(w_close(2), 0);
    EXPECT_EQ(screen_dump(), before);
}

// The order of definition sets the stack, not the order of opening. Window 1 is opened last, yet
// it must slip in under window 2, changing window 2's save buffer where the two overlap.
TEST_F(Lifecycle, AWindowDefinedEarlierOpensUnderALaterOne) {
    ASSERT_EQ(w_def(1, 10, 5, 30, 12, 0x1E, 0x1E, 1, 5), 1);  // A
    ASSERT_EQ(w_def(2, 20, 8, 40, 16, 0x4F, 0x4F, 4, 5), 1);  // B
    ASSERT_EQ(w_open(2), 1);
    ASSERT_EQ(w_open(1), 1);
    EXPECT_EQ(w_tophandle(), 2);
    EXPECT_EQ(ch_at(20, 8), 0xC9);  // B's corner on top
    EXPECT_EQ(ch_at(30, 8), 0xCD);  // B's top edge hides A's right side
    EXPECT_EQ(ch_at(10, 5), 0xDA);  // A shows where B is not
    EXPECT_EQ(attr_at(25, 10), 0x4F);
    // A's frame cells under B went into B's save buffer.
    WCB* b = w_wcb(2);
    // A's lower right corner is at 30,12, which is row 4 and column 10 of B. B is 21 cells wide,
    // so the offset is 4 * 42 + 20 = 188.
    EXPECT_EQ(b->saveBuf[(12 - 8) * b->rowBytes + 2 * (30 - 20)], 0xD9);
    WCB* s = w_wcb(0);
    // The screen record links to both ends of the open list: openDown leads to the top window and
    // openUp to the bottom one. From there openUp climbs towards the top, here from A to B.
    EXPECT_EQ(s->openDown, b);
    EXPECT_EQ(s->openUp, w_wcb(1));
    EXPECT_EQ(w_wcb(1)->openUp, b);
}

TEST_F(Lifecycle, TheScreenRecordStaysOpenAndInPlace) {
    paint_background();
    const wintest::Dump before = screen_dump();
    // Opening the screen counts as a success because it is already open. The calls after it that
    // would close, remove, move, hide or store it are refused, each with its usual failure value.
    EXPECT_EQ(w_open(0), 1);
    EXPECT_EQ(w_close(0), -2);
    EXPECT_EQ(w_sclose(0, 1), -2);
    EXPECT_EQ(w_sclose(0, 5), -2);
    EXPECT_EQ(w_undef(0), 0);
    EXPECT_EQ(w_remove(0), 0);
    EXPECT_EQ(w_move(0, 1), 0);
    EXPECT_EQ(w_repos(0, 1, 1), 0);
    EXPECT_EQ(w_hide(0), 0);
    EXPECT_EQ(w_store(4, 0), 0);
    EXPECT_EQ(w_getactive(0), 1);
    EXPECT_EQ(w_numberactive(), 1);
    EXPECT_EQ(screen_dump(), before);
}

TEST_F(Lifecycle, CountsAndTheNextFreeHandle) {
    EXPECT_EQ(w_numberactive(), 1);
    w_def(1, 0, 0, 10, 5, 7, 7, 1, 5);
    w_def(2, 0, 0, 10, 5, 7, 7, 1, 5);
    w_def(4, 0, 0, 10, 5, 7, 7, 1, 5);
    // The lowest unused handle is given, not the one after the highest: with 1, 2 and 4 taken the
    // answer is 3.
    EXPECT_EQ(w_nexthandle(), 3);
    EXPECT_EQ(w_numberdefined(), 4);
    w_open(2);
    w_open(4);
    // The screen and windows 2 and 4 are open; window 1 is only defined.
    EXPECT_EQ(w_numberactive(), 3);
    EXPECT_EQ(w_handle(), 4);
    w_undefall();  // only 1 is closed
    EXPECT_EQ(w_numberdefined(), 3);
    EXPECT_EQ(w_set(1), 0);
    // Closing all windows keeps their records, so the defined count stays at 3 until w_removeall
    // drops them too.
    w_closeall();
    EXPECT_EQ(w_numberactive(), 1);
    EXPECT_EQ(w_numberdefined(), 3);
    w_removeall();
    EXPECT_EQ(w_numberdefined(), 1);
    EXPECT_EQ(w_nexthandle(), 1);
}

TEST_F(Lifecycle, CloseAllClosesFromTheBottomAndRestoresTheScreen) {
    paint_background();
    const wintest::Dump before = screen_dump();
    for (int h = 1; h <= 5; ++h) {
        // Neighbours overlap: window 1 covers 4,2 to 24,10 and window 2 covers 8,4 to 28,12. A
        // save buffer therefore holds parts of the windows below, and closing a lower window must
        // correct the buffers above it or stale cells would come back.
        ASSERT_EQ(w_def(h, 4 * h, 2 * h, 4 * h + 20, 2 * h + 8, 0x10 * h, 0x0F, 0x81, 5), 1);
        ASSERT_EQ(w_open(h), 1);
        w_printf(h, "window %d", h);
    }
    w_closeall();
    EXPECT_EQ(screen_dump(), before);
    w_removeall();
    EXPECT_EQ(w_numberdefined(), 1);
}

TEST_F(Lifecycle, SclosedWindowStaysDefinedAndReopensAsItWas) {
    ASSERT_EQ(w_def(1, 10, 5, 40, 12, 0x1E, 0x1F, 4, 5), 1);
    ASSERT_EQ(w_title(1, "Title", 0, 4, 0x1A), 1);
    ASSERT_EQ(w_open(1), 1);
    // Nothing has been written into the window, so this picture is just frame, title and an empty
    // text area. A fresh open can match it without any text being kept.
    const wintest::Dump shown = screen_dump();
    for (int effect = 0; effect <= 7; ++effect) {
        SCOPED_TRACE(effect);
        // Each turn begins and ends with the window open. Whatever the closing effect, the record
        // with its title must survive, and w_open must find the window closed.
        w_sclose(1, effect);
        EXPECT_EQ(w_getactive(1), 0);
        EXPECT_EQ(w_set(1), 1);
        EXPECT_EQ(w_open(1), 1);
        EXPECT_EQ(screen_dump(), shown);
    }
}

TEST_F(Lifecycle, ReposOfAClosedWindowOpensItFreshAtTheNewPlace) {
    ASSERT_EQ(w_def(1, 10, 5, 30, 12, 0x1E, 0x1F, 1, 7), 1);
    ASSERT_EQ(w_open(1), 1);
    w_puts(1, "text");
    w_close(1);
    // The size is kept: 21 columns by 8 rows now run from 40,10 to 60,17. The text written before
    // the close does not come back, as the window is opened afresh.
    ASSERT_EQ(w_repos(1, 40, 10), 1);
    EXPECT_EQ(w_getactive(1), 1);
    WCB* w = w_wcb(1);
    EXPECT_EQ(w->outerLeft, 40);
    EXPECT_EQ(w->outerBottom, 17);
    EXPECT_EQ(w->textLeft, 41);
    EXPECT_EQ(w->effect, 7);  // the stored effect is put back
    EXPECT_EQ(ch_at(40, 10), 0xDA);
    EXPECT_EQ(row_part(11, 41, 4), "    ");  // plain effect: filled, so empty
    EXPECT_EQ(attr_at(41, 11), 0x1E);
    EXPECT_EQ(ch_at(10, 5), ' ');      // nothing left at the old place
    // The right edge would be 70 + 20 = 90, beyond column 79.
    EXPECT_EQ(w_repos(1, 70, 10), 0);  // would leave the screen
}

TEST_F(Lifecycle, ReposOfAnOpenWindowKeepsItsContents) {
    paint_background();
    const wintest::Dump before = screen_dump();
    ASSERT_EQ(w_def(1, 10, 5, 30, 12, 0x1E, 0x1F, 0x81, 5), 1);
    ASSERT_EQ(w_open(1), 1);
    w_puts(1, "kept text");
    // An open window carries its picture along. It must also give back the cells at the old place
    // and save those at the new one, or the close at the end could not restore the background.
    ASSERT_EQ(w_repos(1, 45, 12), 1);
    EXPECT_EQ(row_part(13, 46, 9), "kept text");
    EXPECT_EQ(ch_at(45, 12), 0xDA);
    // The shadow corners show what lies under them at the new place.
    EXPECT_EQ(pc::cell(65, 12), before.at(65, 12));
    EXPECT_EQ(pc::cell(45, 19), before.at(45, 19));
    w_close(1);
    EXPECT_EQ(screen_dump(), before);
}

TEST_F(Lifecycle, TopRaisesAWindowAndKeepsItsRecord) {
    paint_background();
    const wintest::Dump before = screen_dump();
    ASSERT_EQ(w_def(1, 10, 5, 30, 12, 0x1E, 0x1F, 1, 5), 1);
    ASSERT_EQ(w_def(2, 20, 8, 40, 16, 0x4F, 0x4E, 4, 5), 1);
    ASSERT_EQ(w_open(1), 1);
    ASSERT_EQ(w_open(2), 1);
    w_pos(1, 0, 5);
    w_puts(1, "under B......");  // columns 11..23 of row 11, partly under B
    // Raising must relink the record, not replace it, since callers may hold a pointer to it
    // across the call.
    WCB* rec = w_wcb(1);
    EXPECT_EQ(w_top(1), 1);
    EXPECT_EQ(w_wcb(1), rec);
    EXPECT_EQ(w_tophandle(), 1);
    // The record that follows the screen record is the top of the stack, so raising changes the
    // list as well as the picture.
    EXPECT_EQ(w_wcb(0)->defNext, rec);
    EXPECT_EQ(row_part(11, 11, 13), "under B......");
    EXPECT_EQ(ch_at(30, 12), 0xD9);  // A's corner over B now
    EXPECT_EQ(ch_at(31, 12), 0x20);  // B's interior next to it
    // Zero is also the answer when there is nothing to do, so it does not always mean an error:
    // here the window is first, then the handle is the screen's, then it is unknown.
    EXPECT_EQ(w_top(1), 0);          // already first
    EXPECT_EQ(w_top(0), 0);
    EXPECT_EQ(w_top(7), 0);
    // Closing A now shows B whole, then closing B the background.
    w_close(1);
    EXPECT_EQ(ch_at(20, 8), 0xC9);
    EXPECT_EQ(ch_at(24, 11), ' ');
    w_close(2);
    EXPECT_EQ(screen_dump(), before);
}

TEST_F(Lifecycle, MoveShiftsTheWindowByOneCell) {
    paint_background();
    const wintest::Dump before = screen_dump();
    ASSERT_EQ(w_def(1, 10, 5, 30, 12, 0x1E, 0x1F, 1, 5), 1);
    ASSERT_EQ(w_open(1), 1);
    w_puts(1, "moving");
    // Direction 3 moves right and 1 moves down, so the corner goes from 10,5 to 11,6, and the text
    // area and its contents move along.
    EXPECT_EQ(w_move(1, 3), 1);
    EXPECT_EQ(w_move(1, 1), 1);
    WCB* w = w_wcb(1);
    EXPECT_EQ(w->outerLeft, 11);
    EXPECT_EQ(w->outerTop, 6);
    EXPECT_EQ(w->textLeft, 12);
    EXPECT_EQ(row_part(7, 12, 6), "moving");
    EXPECT_EQ(ch_at(11, 6), 0xDA);
    // The column and row it left show the background again.
    EXPECT_EQ(pc::cell(10, 8).ch, before.at(10, 8).ch);
    EXPECT_EQ(pc::cell(20, 5).ch, before.at(20, 5).ch);
    w_close(1);
    EXPECT_EQ(screen_dump(), before);
}

TEST_F(Lifecycle, MoveAtTheScreenEdgeIsRefused) {
    struct Case {
        int left, top, right, bottom, direction;
    };
    // Directions are 0 up, 1 down, 2 left and 3 right, and each window touches the edge it is
    // pushed against. The last one has room on all sides but uses 4, which is no direction and
    // gets the same refusal.
    const Case cases[] = {
        {0, 3, 10, 8, 2}, {3, 0, 10, 8, 0}, {70, 3, 79, 8, 3}, {3, 20, 10, 24, 1}, {3, 3, 10, 8, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        ASSERT_EQ(w_def(1, c.left, c.top, c.right, c.bottom, 7, 7, 1, 5), 1);
        w_open(1);
        // Looking up a new handle in w_def records -3, so the code is cleared to make sure that
        // the -8 comes from the move.
        errCode = -1;
        const wintest::Dump shown = screen_dump();
        EXPECT_EQ(w_move(1, c.direction), 0);
        EXPECT_EQ(w_geterr(), -8);
        EXPECT_EQ(screen_dump(), shown);
        // Handle 1 is used again by the next case, which w_def would refuse if the record were
        // still there.
        w_remove(1);
    }
}

TEST_F(Lifecycle, HideAndUnhideKeepTheLook) {
    paint_background();
    const wintest::Dump before = screen_dump();
    ASSERT_EQ(w_def(1, 10, 5, 30, 12, 0x1E, 0x1F, 0x81, 6), 1);
    ASSERT_EQ(w_open(1), 1);
    w_puts(1, "hidden text");
    const wintest::Dump shown = screen_dump();
    EXPECT_EQ(w_hide(1), 1);
    EXPECT_EQ(screen_dump(), before);
    EXPECT_EQ(w_getactive(1), 0);
    EXPECT_EQ(w_unhide(1), 1);
    // Closing and opening again would lose the text, so an equal picture proves that hiding kept
    // the contents.
    EXPECT_EQ(screen_dump(), shown);
    EXPECT_EQ(w_restore(-1), 0);  // the snapshot was used up
}

TEST_F(Lifecycle, StoreAndRestoreASnapshot) {
    ASSERT_EQ(w_def(1, 10, 5, 30, 12, 0x1E, 0x1F, 1, 5), 1);
    ASSERT_EQ(w_open(1), 1);
    w_puts(1, "first");
    const wintest::Dump first = screen_dump();
    // The first argument names the snapshot and the second the window. Zero is not accepted as a
    // name, and a name cannot be used again while its snapshot is still kept.
    EXPECT_EQ(w_store(5, 1), 1);
    EXPECT_EQ(w_store(5, 1), 0);  // identifier in use
    EXPECT_EQ(w_store(0, 1), 0);
    w_clear(1);
    w_home(1);
    w_puts(1, "second");
    EXPECT_NE(screen_dump(), first);
    EXPECT_EQ(w_restore(5), 1);
    EXPECT_EQ(screen_dump(), first);
    // Restoring uses up the snapshot, so the same name finds nothing the second time.
    EXPECT_EQ(w_restore(5), 0);
}

TEST_F(Lifecycle, TitlesAreStoredAndCutAtEightyCharacters) {
    ASSERT_EQ(w_def(1, 0, 0, 79, 24, 7, 7, 1, 5), 1);
    EXPECT_EQ(w_title(1, "", 2, 4, 7), 0);
    EXPECT_EQ(w_title(9, "x", 2, 4, 7), 0);
    std::string longTitle(100, 'T');
    // The arguments after the text are position, bracket and attribute, checked below as 2, 4 and
    // 0x1F. Of 100 characters the first 80 are kept.
    EXPECT_EQ(w_title(1, longTitle.c_str(), 2, 4, 0x1F), 1);
    WCB* w = w_wcb(1);
    EXPECT_EQ(w->titleLen, 80);
    EXPECT_EQ(w->hasTitle, 1);
    EXPECT_EQ(w->titleAttr, 0x1F);
    EXPECT_EQ(w->titleBracket, 4);
    EXPECT_EQ(w->titlePos, 2);
    // Through the formatting buffer too.
    EXPECT_EQ(w_tprintf(1, 0, 1, 7, "%s", std::string(600, 'U').c_str()), 1);
    EXPECT_EQ(w->titleLen, 80);
    // Index 79 is the last character kept, so the cut title is filled to its end.
    EXPECT_EQ(w->titleText[79], 'U');
}

TEST_F(Lifecycle, StateRecordRoundTrips) {
    w_shade(0x08);
    w_incresize(3);
    w_growrate(0x0102);
    w_wrap(0);
    w_coff();
    pc::set_cursor_pos(12, 7);
    uint8_t state[kStateSize];
    w_getstate(state);
    // Some bytes follow from the calls above: 3 is the resize step, 0x02 and 0x01 are the rate
    // 0x0102 with the low byte first, 12 and 7 are the cursor's column and row, and 0x08 at the
    // end is the shade.
    const uint8_t expected[kStateSize] = {6, 7, 11, 12, 3, 0x02, 0x01, 0, 0, 0, 12, 7, 0x08};
    for (std::size_t i = 0; i < kStateSize; ++i) EXPECT_EQ(state[i], expected[i]) << i;
    // These settings are changed again so that the values checked below can only have come from
    // w_putstate.
    w_shade(0);
    w_incresize(2);
    w_growrate(4);
    w_wrap(1);
    w_con();
    pc::set_cursor_pos(0, 0);
    w_putstate(state);
    EXPECT_EQ(shadeAttr, 0x08);
    EXPECT_EQ(growStep, 3);
    EXPECT_EQ(growRate, 0x0102);
    EXPECT_EQ(wrapFlag, 0);
    EXPECT_EQ(cursorShown, 0);
    EXPECT_FALSE(pc::cursor_visible());
    EXPECT_EQ(pc::get_cursor().col, 12);
    EXPECT_EQ(pc::get_cursor().row, 7);
}

TEST_F(Lifecycle, AccessorsReturnTheOldValue) {
    // Each setter returns the value it replaces. Calling it twice shows that the first value was
    // stored and also puts the default back.
    EXPECT_EQ(w_incresize(5), 2);
    EXPECT_EQ(w_incresize(2), 5);
    EXPECT_EQ(w_growrate(9), 4);
    EXPECT_EQ(w_growrate(4), 9);
    EXPECT_EQ(w_dspeed(3), 0);
    EXPECT_EQ(w_panelwidth(4), 8);
    EXPECT_EQ(w_shade(0x70), 0);
    EXPECT_EQ(w_autoreshade(1), 0);
    EXPECT_EQ(w_autoreshade(0), 1);
    EXPECT_EQ(w_wrap(0), 1);
    EXPECT_EQ(w_mapping(1), 0);
    EXPECT_EQ(w_mapping(0), 1);
    EXPECT_EQ(w_swidth(160), 160);
    EXPECT_EQ(w_setwrite(0x12), 0);
    // The two calls differ: w_getwrite answers 2 for a stored 0x12, while the next w_setwrite
    // hands back the whole 0x12.
    EXPECT_EQ(w_getwrite(), 2);
    EXPECT_EQ(w_setwrite(0), 0x12);
}

// ---- Memory exhaustion ----

int allowBlocks = 0;
// Gives out as many blocks as allowBlocks permits and then null. Only a granted request lowers the
// count, so a test can choose which allocation is the first to fail.
void* limited_alloc(std::size_t n) {
    if (allowBlocks <= 0) return nullptr;
    --allowBlocks;
    return std::malloc(n);
}

TEST_F(Lifecycle, ExhaustedMemoryLeavesEverythingAsItWas) {
    allowBlocks = 0;
    w_alloc(limited_alloc);
    EXPECT_EQ(w_def(1, 10, 5, 30, 12, 7, 7, 1, 5), 0);
    EXPECT_EQ(w_numberdefined(), 1);
    allowBlocks = 1;  // the record, not the save buffer
    ASSERT_EQ(w_def(1, 10, 5, 30, 12, 7, 7, 1, 5), 1);
    const wintest::Dump before = screen_dump();
    // The one permitted block went to the record, so the save buffer cannot be had. Opening must
    // fail before it draws or links anything, since without the buffer the covered cells could not
    // be restored.
    EXPECT_EQ(w_open(1), 0);
    EXPECT_EQ(w_getactive(1), 0);
    EXPECT_EQ(w_numberactive(), 1);
    EXPECT_EQ(screen_dump(), before);
    // With one block the same window opens, so the failed attempt left its record usable.
    allowBlocks = 1;
    ASSERT_EQ(w_open(1), 1);
    allowBlocks = 0;
    EXPECT_EQ(w_store(3, 1), 0);
    // The failed store must not leave a snapshot under 3 that could be restored.
    EXPECT_EQ(w_restore(3), 0);
    EXPECT_EQ(w_top(1), 0);
    w_alloc(nullptr);
}

TEST_F(Lifecycle, NoMemoryForTheScreenRecord) {
    WCB* kept = screenWcb;
    w_dinit();
    // Without a record w_init has to allocate one, and the limited allocator refuses it, which
    // gives -6.
    screenWcb = nullptr;
    allowBlocks = 0;
    w_alloc(limited_alloc);
    w_init();
    EXPECT_EQ(w_geterr(), -6);
    w_alloc(nullptr);
    // The kept record goes back before w_init runs again, so the tests that follow have a working
    // screen record.
    screenWcb = kept;
    started = false;
    w_init();
}

// ---- The lookup guard ----

const char* const kFatal =
    "KOV ERROR: Window Control Block cannot be found.\n\r"
    "           Please check your code and make sure \n\r"
    "           that a call to w_init() has been made.\n\r";

TEST_F(Lifecycle, ADamagedListEndsTheProgramWithTheMessage) {
    ASSERT_EQ(w_def(1, 0, 0, 10, 5, 7, 7, 1, 5), 1);
    ASSERT_EQ(w_def(2, 0, 0, 10, 5, 7, 7, 1, 5), 1);
    WCB* a = w_wcb(2);  // newest, first after the screen record
    WCB* b = w_wcb(1);
    WCB* keptNext = b->defNext;
    b->defNext = a;  // a loop that never comes back to the screen record
    try {
        // Handle 7 is not in the list. The walk passes 2 and 1 without a match and, because of the
        // loop, does not reach the screen record that would normally end it, so the guard must
        // step in.
        w_set(7);
        ADD_FAILURE() << "the lookup came back";
    } catch (const pc::ProgramExit& e) {
        EXPECT_EQ(e.status, 1);
    }
    EXPECT_EQ(pc::headless::console_output(), kFatal);
    // The link is mended before the test ends, as later walks over the list would run into the
    // same loop.
    b->defNext = keptNext;
}

TEST_F(Lifecycle, AMissingInitEndsTheProgramWithTheMessage) {
    WCB* kept = screenWcb;
    // A null screen record is the state before w_init. It is put back before the console is
    // checked, so a failing comparison cannot leave it null.
    screenWcb = nullptr;
    try {
        w_open(1);
        ADD_FAILURE() << "no end without w_init";
    } catch (const pc::ProgramExit& e) {
        EXPECT_EQ(e.status, 1);
    }
    screenWcb = kept;
    EXPECT_EQ(pc::headless::console_output(), kFatal);
}

TEST_F(Lifecycle, DinitGivesBackTheCursor) {
    // The first w_dinit ends the current session, so that the next w_init records the cursor set
    // here: column 33, row 11, hidden.
    w_dinit();
    pc::set_cursor_pos(33, 11);
    pc::set_cursor_shape(0x20, 0);
    started = false;
    w_init();
    // The cursor is moved and made visible in between; otherwise the checks would pass even if
    // w_dinit restored nothing.
    pc::set_cursor_pos(0, 0);
    pc::set_cursor_shape(6, 7);
    w_dinit();
    EXPECT_EQ(pc::get_cursor().col, 33);
    EXPECT_EQ(pc::get_cursor().row, 11);
    EXPECT_FALSE(pc::cursor_visible());
    // Leaves the library started again, as the test found it.
    w_init();
}

}  // namespace
