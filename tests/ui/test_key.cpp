/*
 * Checks the keyboard layer: how a key becomes a code, and the order in which k_read draws on
 * queued playback and typed keys, then applies the translation table, the filter and attached
 * functions. Typed keys are pushed into the headless keyboard, queued ones go through k_playkey or
 * k_play. Tables, hooks, queue and recording are global to ui, so the fixture resets them around
 * each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/pc.h"
#include "ui/key.h"

namespace {

class KeyTest : public ::testing::Test {
  protected:
    // The headless keyboard is chosen before the reset, so the tests start from the default table,
    // hooks and queue and need no real terminal.
    void SetUp() override {
        pc::use_headless();
        ui::reset();
    }
    void TearDown() override { ui::reset(); }
};

// A key with a character gives that character; one without gives its scan code plus 128, so Up,
// scan code 72, gives 200. The keys are pushed together and read back in a second loop, which
// checks their order too.
TEST_F(KeyTest, NamedKeysGiveTheirCodes) {
    struct Case {
        const char* name;
        int16_t code;
    };
    // clang-format off
    const Case cases[] = {
        {"Up", 200}, {"Down", 208}, {"Left", 203}, {"Right", 205}, {"Home", 199}, {"End", 207},
        {"PgUp", 201}, {"PgDn", 209}, {"Ins", 210}, {"Del", 211},
        {"Shift-Tab", 143}, {"Tab", 9}, {"Enter", 13}, {"Esc", 27}, {"Backspace", 8},
        {"F1", 187}, {"F2", 188}, {"F9", 195}, {"F10", 196},
        {"Ctrl-A", 1}, {"Ctrl-Q", 17}, {"Ctrl-Z", 26},
        {"Alt-Q", 144}, {"Alt-P", 153}, {"Alt-A", 158}, {"Alt-L", 166}, {"Alt-Z", 172},
        {"Alt-X", 173}, {"Alt-M", 178},
        {"q", 113}, {"Q", 81}, {"7", 55}, {" ", 32},
    };
    // clang-format on
    for (const Case& c : cases) pc::headless::push_key(c.name);
    for (const Case& c : cases) EXPECT_EQ(ui::k_read(), c.code) << c.name;
}

TEST_F(KeyTest, HighScanCodesAreReducedByFive) {
    EXPECT_EQ(ui::k_code(0, 0x84), 0x84 + 128);  // below the reduction
    EXPECT_EQ(ui::k_code(0, 0x85), 0x80 + 128);  // F11
    EXPECT_EQ(ui::k_code(0, 0x86), 0x81 + 128);  // F12
    EXPECT_EQ(ui::k_code('a', 0x85), 'a');       // a character ignores the scan code
    // Codes past the translation table come back untranslated.
    pc::headless::push_key("F11");
    ui::k_map(0, 99);  // would catch a code wrongly cut to a byte
    EXPECT_EQ(ui::k_read(), 256);
}

// The a was typed first but is read last. k_playkey returns how many keys are now waiting in the
// queue.
TEST_F(KeyTest, PlaybackComesFirstAndInOrder) {
    pc::headless::push_key("a");
    EXPECT_EQ(ui::k_playkey(205), 1);
    EXPECT_EQ(ui::k_playkey(200), 2);
    EXPECT_EQ(ui::k_pressed(), 1);
    EXPECT_EQ(ui::k_read(), 205);
    EXPECT_EQ(ui::k_read(), 200);
    EXPECT_EQ(ui::k_read(), 'a');
    EXPECT_EQ(pc::headless::keys_left(), 0u);
}

TEST_F(KeyTest, PlaykeyNeedsNoKeyboard) {
    // With nothing typed, a queued key is still there at once.
    ui::k_playkey(205);
    EXPECT_EQ(ui::k_pressed(), 1);
    EXPECT_EQ(ui::k_read(), 205);
    EXPECT_EQ(ui::k_pressed(), 0);
}

// One place of the ring stays empty, so size 4 holds three keys. k_play stops there, returns the
// number it queued, and loses the later keys of the zero-ended list.
TEST_F(KeyTest, PlayStopsWhenTheQueueIsFull) {
    ui::k_playsize(4);
    const int16_t keys[] = {1, 2, 3, 4, 5, 6, 0};
    EXPECT_EQ(ui::k_play(keys), 3);
    EXPECT_EQ(ui::k_read(), 1);
    EXPECT_EQ(ui::k_read(), 2);
    EXPECT_EQ(ui::k_read(), 3);
    EXPECT_EQ(ui::k_pressed(), 0);
}

// Unlike k_play, k_playkey makes room: with three usable places, keys 4, 5 and 6 push out 1, 2 and
// 3, and each call still reports success.
TEST_F(KeyTest, OverfullPlaybackDropsTheOldestKeys) {
    ui::k_playsize(4);
    for (int16_t k = 1; k <= 6; ++k) EXPECT_GT(ui::k_playkey(k), 0);
    EXPECT_EQ(ui::k_read(), 4);
    EXPECT_EQ(ui::k_read(), 5);
    EXPECT_EQ(ui::k_read(), 6);
    EXPECT_EQ(ui::k_pressed(), 0);
}

// Two keys fill a ring of three places, so ten keys over five rounds take both the write and the
// read position past the end several times.
TEST_F(KeyTest, QueueWrapsAroundItsEnd) {
    ui::k_playsize(3);
    for (int16_t round = 0; round < 5; ++round) {
        ui::k_playkey(static_cast<int16_t>(10 + round));
        ui::k_playkey(static_cast<int16_t>(20 + round));
        EXPECT_EQ(ui::k_read(), 10 + round);
        EXPECT_EQ(ui::k_read(), 20 + round);
    }
}

// k_playsize returns the old size, 128 by default, and empties the queue.
TEST_F(KeyTest, ChangingTheSizeRemakesTheQueue) {
    ui::k_playkey(1);
    EXPECT_EQ(ui::k_playsize(8), 128);
    EXPECT_EQ(ui::k_playkey(2), 1);  // the old key went with the old array
    EXPECT_EQ(ui::k_read(), 2);
    ui::k_playsize(1);
    EXPECT_EQ(ui::k_playkey(3), 0);  // a queue of one place cannot hold a key
}

// k_map returns the previous entry; by default a code maps to itself, and k_reset brings that
// back.
TEST_F(KeyTest, TranslationTable) {
    EXPECT_EQ(ui::k_map(113, 81), 113);
    pc::headless::push_key("q");
    EXPECT_EQ(ui::k_read(), 81);
    ui::k_playkey(113);  // queued keys are translated too
    EXPECT_EQ(ui::k_read(), 81);
    ui::k_reset();
    pc::headless::push_key("q");
    EXPECT_EQ(ui::k_read(), 113);
}

int16_t swapUpDown(int16_t key) {
    return key == 200 ? 208 : key;
}

int16_t lastAttached = 0;
int attachedCalls = 0;
void attached(int16_t key) {
    lastAttached = key;
    ++attachedCalls;
}

// Up is 200, the filter makes it 208, and the table then turns 208 into D, so the table is applied
// to the filter's result. Passing null removes the filter and returns it.
TEST_F(KeyTest, FilterResultIsTranslatedAgain) {
    ui::k_filter(swapUpDown);
    ui::k_map(208, 'D');
    pc::headless::push_key("Up");
    EXPECT_EQ(ui::k_read(), 'D');
    EXPECT_EQ(ui::k_filter(nullptr), swapUpDown);
}

// An attached function runs as a side effect: k_read still returns the key. Clearing an unknown
// key gives 1 on an empty list but 0 while others remain, as 18 does at the second clearing of 17.
TEST_F(KeyTest, KeyAttachedFunctions) {
    attachedCalls = 0;
    EXPECT_EQ(ui::k_clearprocess(5), 1);  // empty list
    EXPECT_NE(ui::k_setprocess(17, attached), 0);
    EXPECT_NE(ui::k_setprocess(18, attached), 0);
    pc::headless::push_key("Ctrl-Q");
    pc::headless::push_key("a");
    EXPECT_EQ(ui::k_read(), 17);
    EXPECT_EQ(ui::k_read(), 'a');
    EXPECT_EQ(attachedCalls, 1);
    EXPECT_EQ(lastAttached, 17);
    EXPECT_EQ(ui::k_setprocess(17, attached), 1);  // again: replaced, not doubled
    pc::headless::push_key("Ctrl-Q");
    ui::k_read();
    EXPECT_EQ(attachedCalls, 2);
    EXPECT_EQ(ui::k_clearprocess(17), 1);
    EXPECT_EQ(ui::k_clearprocess(17), 0);
    EXPECT_EQ(ui::k_clearprocess(18), 1);
    EXPECT_EQ(ui::rootLink, nullptr);
}

int idleCalls = 0;
int mouseCalls = 0;
void idle() {
    ++idleCalls;
}
void mouse() {
    ++mouseCalls;
}

// The queued key is not consumed by k_pressed, and the hooks run although it is waiting. The mouse
// hook runs on each call, the idle hook on just two of the 50.
TEST_F(KeyTest, HooksRunFromKPressed) {
    idleCalls = mouseCalls = 0;
    ui::k_idle(idle);
    ui::k_mouse(mouse);
    ui::k_playkey(1);
    for (int i = 0; i < 50; ++i) ui::k_pressed();
    EXPECT_EQ(mouseCalls, 50);
    EXPECT_EQ(idleCalls, 2);
}

// k_free counts the places left: the played x leaves it at 2, the typed a takes it to 1. k_stop
// ends the recording and returns it with a closing 0, which needs no place of the two asked for.
TEST_F(KeyTest, RecordingKeepsTypedKeysOnly) {
    EXPECT_EQ(ui::k_record(2), 1);
    EXPECT_EQ(ui::k_free(), 2);
    ui::k_playkey('x');
    pc::headless::push_text("abc");
    EXPECT_EQ(ui::k_read(), 'x');
    EXPECT_EQ(ui::k_read(), 'a');
    EXPECT_EQ(ui::k_free(), 1);
    EXPECT_EQ(ui::k_read(), 'b');
    EXPECT_EQ(ui::k_read(), 'c');  // the recording is full; the key still comes
    EXPECT_EQ(ui::k_free(), 0);
    const int16_t* rec = ui::k_stop();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec[0], 'a');
    EXPECT_EQ(rec[1], 'b');
    EXPECT_EQ(rec[2], 0);
    EXPECT_EQ(ui::recordOn, 0);
}

// Both sources are emptied, the playback queue and the typed keys.
TEST_F(KeyTest, ClearDiscardsWaitingKeys) {
    pc::headless::push_text("abc");
    ui::k_playkey(5);
    EXPECT_EQ(ui::k_clear(), 0);
    EXPECT_EQ(ui::k_pressed(), 0);
    EXPECT_EQ(pc::headless::keys_left(), 0u);
}

// k_setshift returns the old byte and writes the new one to address 40:17, where k_shift reads it.
TEST_F(KeyTest, ShiftByteAndTypematic) {
    EXPECT_EQ(ui::k_shift(), 0);
    EXPECT_EQ(ui::k_setshift(0x20), 0);
    EXPECT_EQ(ui::k_shift(), 0x20);
    EXPECT_EQ(pc::peekb(0x40, 0x17), 0x20);
    EXPECT_EQ(ui::k_rate(1, 12), 0);
    EXPECT_EQ(pc::typematic_delay(), 1);
    EXPECT_EQ(pc::typematic_rate(), 12);
}

}  // namespace
