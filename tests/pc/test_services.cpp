// Timer, speaker, DOS console and exit, and the keyboard service on the headless machine.
#include <gtest/gtest.h>

#include "pc/pc.h"

namespace {

class Services : public ::testing::Test {
  protected:
    void SetUp() override { pc::use_headless(); }
};

TEST_F(Services, DelayAdvancesTheVirtualClockAndPresents) {
    const unsigned presents = pc::headless::present_count();
    pc::delay(1500);
    EXPECT_EQ(pc::headless::clock_ms(), 1500u);
    EXPECT_EQ(pc::now_ms(), 1500u);
    pc::delay(0);
    EXPECT_EQ(pc::now_ms(), 1500u);
    pc::delay(4);
    EXPECT_EQ(pc::now_ms(), 1504u);
    // Every pause shows the screen first, so effects animate; a zero pause too.
    EXPECT_EQ(pc::headless::present_count(), presents + 3);
}

TEST_F(Services, BellIsRateLimited) {
    // A burst: only the first sounds.
    for (int i = 0; i < 10; ++i) pc::noise(100, 300);
    EXPECT_EQ(pc::headless::beep_count(), 1u);
    EXPECT_EQ(pc::headless::beep_requests(), 10u);
    pc::delay(pc::kBellGapMs - 1);
    pc::noise(1, 1);
    EXPECT_EQ(pc::headless::beep_count(), 1u);
    pc::delay(1);
    pc::noise(1, 1);
    EXPECT_EQ(pc::headless::beep_count(), 2u);
    // A key held for two seconds, one request every 30 ms, gives at most 4 a second.
    for (int t = 0; t < 2000; t += 30) {
        pc::noise(1, 1);
        pc::delay(30);
    }
    EXPECT_LE(pc::headless::beep_count(), 2u + 8u + 1u);
    EXPECT_GE(pc::headless::beep_count(), 2u + 7u);
}

TEST_F(Services, DosConsoleOutputStopsAtTheDollar) {
    pc::dos_print("KOV ERROR\n\r$ not this");
    pc::dos_putchar('x');
    EXPECT_EQ(pc::headless::console_output(), "KOV ERROR\n\rx");
    // Console output never reaches the text screen.
    EXPECT_EQ(pc::headless::row_text(0), std::string(80, ' '));
}

TEST_F(Services, DosPrintWithoutDollarStopsAtTheEnd) {
    pc::dos_print("no terminator");
    pc::dos_print(nullptr);
    EXPECT_EQ(pc::headless::console_output(), "no terminator");
}

TEST_F(Services, DosBellCharacterRingsInsteadOfPrinting) {
    pc::dos_putchar(7);
    EXPECT_EQ(pc::headless::beep_count(), 1u);
    EXPECT_EQ(pc::headless::console_output(), "");
    pc::dos_putchar(7);  // at once again: rate limited
    EXPECT_EQ(pc::headless::beep_count(), 1u);
}

TEST_F(Services, DosExitCarriesTheStatus) {
    pc::dos_print("bye$");
    try {
        pc::dos_exit(1);
        FAIL() << "dos_exit returned";
    } catch (const pc::ProgramExit& e) {
        EXPECT_EQ(e.status, 1);
    }
    EXPECT_EQ(pc::headless::console_output(), "bye");
}

TEST_F(Services, ScriptedKeysArriveInOrderAsBiosPairs) {
    pc::headless::push_key("Up");
    pc::headless::push_key("Ctrl-Q");
    pc::headless::push_key(0, 0x3B);
    pc::headless::push_text("a\r");
    EXPECT_EQ(pc::headless::keys_left(), 5u);
    ASSERT_TRUE(pc::key_waiting());
    EXPECT_EQ(pc::headless::keys_left(), 5u);  // looking does not take it
    const pc::BiosKey expected[] = {{0, 0x48}, {17, 0x10}, {0, 0x3B}, {'a', 0x1E}, {13, 0x1C}};
    for (const pc::BiosKey& k : expected) {
        const pc::BiosKey got = pc::read_key();
        EXPECT_EQ(got.ch, k.ch);
        EXPECT_EQ(got.scan, k.scan);
    }
    EXPECT_FALSE(pc::key_waiting());
}

TEST_F(Services, UnknownKeyNameIsRefused) {
    EXPECT_THROW(pc::headless::push_key("Hyper-Q"), std::invalid_argument);
    EXPECT_EQ(pc::headless::keys_left(), 0u);
}

TEST_F(Services, ReadingFromAnEmptyScriptThrows) {
    pc::headless::push_key("Esc");
    EXPECT_EQ(pc::read_key().ch, 27);
    EXPECT_THROW(pc::read_key(), pc::ScriptExhausted);
}

TEST_F(Services, PollingAnEmptyScriptForeverThrows) {
    pc::headless::set_poll_limit(50);
    // The loop a keyboard layer runs before its blocking read.
    auto wait_for_key = [] {
        while (!pc::key_waiting()) {
        }
    };
    EXPECT_THROW(wait_for_key(), pc::ScriptExhausted);
    // A key pushed meanwhile starts the count again.
    pc::headless::push_key("a");
    wait_for_key();
    EXPECT_EQ(pc::read_key().ch, 'a');
    for (int i = 0; i < 50; ++i) EXPECT_FALSE(pc::key_waiting());
    EXPECT_THROW(pc::key_waiting(), pc::ScriptExhausted);
}

TEST_F(Services, ShiftByteAndTypematicAreStored) {
    pc::pokeb(pc::kBiosSeg, pc::kBdaShift, 0x03);
    EXPECT_EQ(pc::peekb(pc::kBiosSeg, pc::kBdaShift), 0x03);
    pc::set_typematic(1, 0x0C);
    EXPECT_EQ(pc::typematic_delay(), 1);
    EXPECT_EQ(pc::typematic_rate(), 0x0C);
}

TEST_F(Services, ReleaseAndReacquireAreHarmlessHeadless) {
    pc::release_terminal();
    pc::set_cell(0, 0, {'R', 0x07});
    pc::reacquire_terminal();
    pc::present();
    EXPECT_EQ(pc::cell(0, 0).ch, 'R');
    EXPECT_TRUE(pc::is_headless());
}

}  // namespace
