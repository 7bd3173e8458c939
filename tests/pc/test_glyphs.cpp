// Code page 437 glyphs and PC attributes as the terminal shows them.
#include <gtest/gtest.h>

#include <set>

#include "pc/pc.h"

namespace {

TEST(Cp437, KnownGlyphs) {
    struct Case {
        uint8_t byte;
        char32_t cp;
    };
    const Case cases[] = {
        {0x00, U' '}, {0x01, U'☺'}, {0x02, U'☻'}, {0x07, U'•'}, {0x0D, U'♪'}, {0x10, U'►'},
        {0x1B, U'←'}, {0x1F, U'▼'}, {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'}, {0x7F, U'⌂'},
        {0x80, U'Ç'}, {0x9E, U'₧'}, {0xB0, U'░'}, {0xB1, U'▒'}, {0xB2, U'▓'}, {0xB3, U'│'},
        {0xBA, U'║'}, {0xBB, U'╗'}, {0xC4, U'─'}, {0xC9, U'╔'}, {0xCD, U'═'}, {0xDB, U'█'},
        {0xDF, U'▀'}, {0xE0, U'α'}, {0xE1, U'ß'}, {0xF8, U'°'}, {0xFE, U'■'}, {0xFF, 0xA0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uint32_t(pc::cp437_to_unicode(c.byte)), uint32_t(c.cp)) << int(c.byte);
}

TEST(Cp437, EveryByteIsAVisibleDistinctGlyph) {
    std::set<char32_t> seen;
    for (int b = 0; b < 256; ++b) {
        const char32_t cp = pc::cp437_to_unicode(uint8_t(b));
        // No control code may reach the terminal.
        EXPECT_FALSE(cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) << b;
        if (b != 0) {
            EXPECT_TRUE(seen.insert(cp).second) << "duplicate at " << b;
        }
    }
}

TEST(Cp437, Utf8Encoding) {
    EXPECT_EQ(pc::cp437_to_utf8("\xC9\xCD\xBB"), "╔═╗");
    EXPECT_EQ(pc::cp437_to_utf8("A\x01\x7F"), "A☺⌂");
    EXPECT_EQ(pc::cp437_to_utf8(std::string_view("\0", 1)), " ");
}

TEST(Attributes, SixteenColours) {
    struct Case {
        uint8_t attr;
        int fg, bg;
    };
    // PC order 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 grey; the
    // terminal's has red and blue the other way round.
    const Case cases[] = {
        {0x07, 7, 0},  {0x70, 0, 7},  {0x17, 7, 4}, {0x1F, 15, 4},  {0x4E, 11, 1},
        {0xF0, 0, 15}, {0x8F, 15, 8}, {0x31, 4, 6}, {0x62, 2, 3},   {0x5C, 9, 5},
        {0x09, 12, 0}, {0xC4, 1, 9},  {0x00, 0, 0}, {0xFF, 15, 15},
    };
    for (const Case& c : cases) {
        const pc::TermColour t = pc::map_attribute(c.attr, 16);
        EXPECT_EQ(t.fg, c.fg) << std::hex << int(c.attr);
        EXPECT_EQ(t.bg, c.bg) << std::hex << int(c.attr);
        EXPECT_FALSE(t.bold);
    }
}

TEST(Attributes, EightColourFallback) {
    struct Case {
        uint8_t attr;
        int fg, bg;
        bool bold;
    };
    const Case cases[] = {
        {0x07, 7, 0, false}, {0x1F, 7, 4, true}, {0x4E, 3, 1, true},
        {0xF0, 0, 7, false},  // the bright background folds: still black on grey
        {0x9F, 7, 4, true},   // bright blue background folds onto blue
        {0xF7, 0, 7, false},  // grey on white would vanish: the text turns black
        {0x08, 0, 0, true},   // dark grey on black stays as bold black
        {0x77, 7, 7, false},  // the same colour on purpose stays invisible
    };
    for (const Case& c : cases) {
        const pc::TermColour t = pc::map_attribute(c.attr, 8);
        EXPECT_EQ(t.fg, c.fg) << std::hex << int(c.attr);
        EXPECT_EQ(t.bg, c.bg) << std::hex << int(c.attr);
        EXPECT_EQ(t.bold, c.bold) << std::hex << int(c.attr);
    }
}

}  // namespace
