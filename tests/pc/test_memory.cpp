// Emulated memory: the text screen and the BIOS data area, and nothing outside them.
#include <gtest/gtest.h>

#include "pc/pc.h"

namespace {

// Every test gets a new machine, so the starting values below hold in whatever order the tests
// run.
class Memory : public ::testing::Test {
  protected:
    void SetUp() override { pc::use_headless(); }
};

TEST_F(Memory, FreshMachineIsBlankColourTextWithBiosValues) {
    for (int r = 0; r < pc::kRows; ++r)
        for (int c = 0; c < pc::kCols; ++c) ASSERT_EQ(pc::cell(c, r), (pc::Cell{0x20, 0x07}));
    // This byte is the index of the last row, not the number of rows.
    EXPECT_EQ(pc::peekb(pc::kBiosSeg, pc::kBdaLastRow), 24);
    EXPECT_EQ(pc::peekb(pc::kBiosSeg, pc::kBdaMode), 3);
    EXPECT_EQ(pc::peekw(pc::kBiosSeg, pc::kBdaColumns), 80);
    EXPECT_EQ(pc::peekb(pc::kBiosSeg, pc::kBdaShift), 0);
}

TEST_F(Memory, VideoBytesAreCellsRowByRow) {
    // Row 3, column 5 lies at 3 * 160 + 2 * 5.
    pc::pokeb(pc::kColourSeg, 3 * 160 + 10, 'X');
    // Even offsets hold characters and odd ones attributes.
    pc::pokeb(pc::kColourSeg, 3 * 160 + 11, 0x4E);
    EXPECT_EQ(pc::cell(5, 3), (pc::Cell{'X', 0x4E}));
    // Offset 24 * 160 + 158 is 3998, the last cell: 0x41 goes there and 0x1F to 3999.
    pc::pokew(pc::kColourSeg, 24 * 160 + 158, 0x1F41);  // character low, attribute high
    EXPECT_EQ(pc::cell(79, 24), (pc::Cell{'A', 0x1F}));
    EXPECT_EQ(pc::peekw(pc::kColourSeg, 24 * 160 + 158), 0x1F41);
    // The monochrome segment and a segment:offset that names the same address see it too.
    EXPECT_EQ(pc::peekb(pc::kMonoSeg, 3 * 160 + 10), 'X');
    // One segment higher is 16 bytes further on, so the offset is 16 less for the same address.
    EXPECT_EQ(pc::peekb(0xB801, 3 * 160 + 10 - 16), 'X');
}

TEST_F(Memory, WritesOutsideBackedMemoryAreDroppedAndReadAsZero) {
    struct Case {
        uint16_t seg, off;
    };
    // The screen is 80 * 25 * 2 = 4000 bytes, so offset 4000 is the first one past it. 0000:03FF
    // lies just below the BIOS data area and 0050:0000 just above its 256 bytes.
    const Case cases[] = {
        {pc::kColourSeg, 4000}, {pc::kColourSeg, 4001}, {pc::kColourSeg, 0xFFFF},
        {pc::kMonoSeg, 4000},   {0x0000, 0x0000},       {0x0000, 0x03FF},
        {0x0050, 0x0000},       {0xA000, 0x0000},       {0xFFFF, 0x000F},
    };
    for (const Case& c : cases) {
        pc::pokeb(c.seg, c.off, 0xAB);
        EXPECT_EQ(pc::peekb(c.seg, c.off), 0) << std::hex << c.seg << ":" << c.off;
    }
    // Nothing inside the backed regions changed either.
    for (int r = 0; r < pc::kRows; ++r)
        for (int c = 0; c < pc::kCols; ++c) ASSERT_EQ(pc::cell(c, r), (pc::Cell{0x20, 0x07}));
    EXPECT_EQ(pc::peekb(pc::kBiosSeg, 0xFF), 0);
}

TEST_F(Memory, WordAtTheScreenEndKeepsOnlyItsInsideByte) {
    // The low byte, 0x42, lands on the last screen byte; the high byte would fall on offset 4000
    // and is dropped, so the word reads back with a zero there.
    pc::pokew(pc::kColourSeg, 3999, 0x4142);
    EXPECT_EQ(pc::peekb(pc::kColourSeg, 3999), 0x42);
    EXPECT_EQ(pc::peekw(pc::kColourSeg, 3999), 0x0042);
}

TEST_F(Memory, CellAccessOutsideTheScreenIsBlankAndDropped) {
    const int outside[][2] = {{-1, 0}, {80, 0}, {0, -1}, {0, 25}, {1000, 1000}};
    for (const auto& p : outside) {
        // Neither call may wrap: if both took column 80 of row 0 for column 0 of row 1, the Z
        // would be read back.
        pc::set_cell(p[0], p[1], pc::Cell{'Z', 0x70});
        EXPECT_EQ(pc::cell(p[0], p[1]), (pc::Cell{0x20, 0x07}));
    }
    EXPECT_EQ(pc::headless::row_text(0), std::string(80, ' '));
}

TEST_F(Memory, BiosDataAreaIsAlsoReachableFromSegmentZero) {
    // 0000:0417 and 0040:0017 are the same address, 0x417, and a write through either must show
    // through the other.
    pc::pokeb(0x0000, 0x0417, 0x43);
    EXPECT_EQ(pc::peekb(pc::kBiosSeg, pc::kBdaShift), 0x43);
    pc::pokeb(pc::kBiosSeg, pc::kBdaShift, 0x10);
    EXPECT_EQ(pc::peekb(0x0000, 0x0417), 0x10);
}

TEST_F(Memory, TickCountFollowsTheClock) {
    EXPECT_EQ(pc::peekw(pc::kBiosSeg, pc::kBdaTicks), 0);
    pc::delay(1000);
    // 18.2 ticks a second.
    EXPECT_EQ(pc::peekw(pc::kBiosSeg, pc::kBdaTicks), 18);
    pc::delay(59000);
    // The ticks come from the whole 60 seconds, 60 * 18.2 = 1092. Rounding each delay down on its
    // own would give 18 + 1073 = 1091.
    EXPECT_EQ(pc::peekw(pc::kBiosSeg, pc::kBdaTicks), 1092);
}

TEST_F(Memory, HeadlessStartsAFreshMachine) {
    pc::set_cell(1, 1, {'Q', 0x1E});
    pc::pokeb(pc::kBiosSeg, pc::kBdaShift, 0x40);
    pc::delay(30);
    // A second call throws away the screen, the data area and the clock, each of which was changed
    // above.
    pc::use_headless();
    EXPECT_EQ(pc::cell(1, 1), (pc::Cell{0x20, 0x07}));
    EXPECT_EQ(pc::peekb(pc::kBiosSeg, pc::kBdaShift), 0);
    EXPECT_EQ(pc::now_ms(), 0u);
}

}  // namespace
