/*
 * Feeds terminal byte strings to a KeyDecoder and compares the BIOS keys that come out, as pairs
 * of character and scan code, with the expected ones. Bytes enter through feed() with a time in
 * milliseconds, and tick() settles what is still held once its delay has run out; both append to
 * the caller's list. Time is an argument, so the delays are tested to the millisecond without
 * waiting. Answers from the terminal leave by take_replies() instead of the key list, and the
 * reply parser is checked together with the decoder on the same bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pc/keydecode.h"
#include "pc/pc.h"

namespace {

using pc::BiosKey;
using pc::KeyDecoder;

// Long after the last byte: anything held back has been let go.
constexpr uint64_t kLater = 1000;

// All bytes arrive at time 0 in a new decoder, so no state carries over between cases. The tick is
// needed for input that could still go on: without it a lone Esc would give no key at all.
std::vector<BiosKey> decode(const std::string& bytes) {
    KeyDecoder d;
    std::vector<BiosKey> out;
    d.feed(bytes, 0, out);
    d.tick(kLater, out);
    return out;
}

// Keys are compared as text so that a failure prints readable pairs: the character in decimal, the
// scan code in hex. Esc becomes (27,01), and no keys give an empty string.
std::string show(const std::vector<BiosKey>& keys) {
    std::string s;
    char buf[16];
    for (const BiosKey& k : keys) {
        std::snprintf(buf, sizeof buf, "(%d,%02X)", k.ch, k.scan);
        s += buf;
    }
    return s;
}

// An empty key list means the bytes must be swallowed without a trace. The first member serves
// only to name the case when it fails.
struct KeyCase {
    const char* what;
    std::string bytes;
    std::vector<BiosKey> keys;
};

// clang-format off
const KeyCase kKeyCases[] = {
    {"letter a", "a", {{'a', 0x1E}}},
    {"capital Q", "Q", {{'Q', 0x10}}},
    {"digit 7", "7", {{'7', 0x08}}},
    {"blank", " ", {{' ', 0x39}}},
    {"slash", "/", {{'/', 0x35}}},
    {"CR is Enter", "\r", {{13, 0x1C}}},
    {"LF is Ctrl-J", "\n", {{10, 0x24}}},
    {"DEL is Backspace", "\x7f", {{8, 0x0E}}},
    {"^H is Backspace", "\x08", {{8, 0x0E}}},
    {"Tab", "\t", {{9, 0x0F}}},
    {"Ctrl-A", "\x01", {{1, 0x1E}}},
    {"Ctrl-Q", "\x11", {{17, 0x10}}},
    {"Ctrl-S", "\x13", {{19, 0x1F}}},
    {"Ctrl-Z", "\x1a", {{26, 0x2C}}},
    {"lone Esc", "\x1b", {{27, 0x01}}},
    {"Esc Esc", "\x1b\x1b", {{27, 0x01}, {27, 0x01}}},
    {"xterm Up", "\x1b[A", {{0, 0x48}}},
    {"xterm Down", "\x1b[B", {{0, 0x50}}},
    {"xterm Right", "\x1b[C", {{0, 0x4D}}},
    {"xterm Left", "\x1b[D", {{0, 0x4B}}},
    {"xterm Home", "\x1b[H", {{0, 0x47}}},
    {"xterm End", "\x1b[F", {{0, 0x4F}}},
    {"SS3 Up", "\x1bOA", {{0, 0x48}}},
    {"SS3 Down", "\x1bOB", {{0, 0x50}}},
    {"SS3 Home", "\x1bOH", {{0, 0x47}}},
    {"SS3 End", "\x1bOF", {{0, 0x4F}}},
    {"SS3 F1", "\x1bOP", {{0, 0x3B}}},
    {"SS3 F2", "\x1bOQ", {{0, 0x3C}}},
    {"SS3 F3", "\x1bOR", {{0, 0x3D}}},
    {"SS3 F4", "\x1bOS", {{0, 0x3E}}},
    {"Shift-Up tolerated", "\x1b[1;2A", {{0, 0x48}}},
    {"Alt-Down tolerated", "\x1b[1;3B", {{0, 0x50}}},
    {"Ctrl-Left", "\x1b[1;5D", {{0, 0x73}}},
    {"Ctrl-Right", "\x1b[1;5C", {{0, 0x74}}},
    {"Shift-F1 xterm", "\x1b[1;2P", {{0, 0x54}}},
    {"Ctrl-F1 xterm", "\x1b[1;5P", {{0, 0x5E}}},
    {"Alt-F1 xterm", "\x1b[1;3P", {{0, 0x68}}},
    {"Shift-Tab", "\x1b[Z", {{0, 0x0F}}},
    {"VT220 Home", "\x1b[1~", {{0, 0x47}}},
    {"VT220 Ins", "\x1b[2~", {{0, 0x52}}},
    {"VT220 Del", "\x1b[3~", {{0, 0x53}}},
    {"VT220 End", "\x1b[4~", {{0, 0x4F}}},
    {"VT220 PgUp", "\x1b[5~", {{0, 0x49}}},
    {"VT220 PgDn", "\x1b[6~", {{0, 0x51}}},
    {"rxvt Home", "\x1b[7~", {{0, 0x47}}},
    {"rxvt End", "\x1b[8~", {{0, 0x4F}}},
    {"VT220 F1", "\x1b[11~", {{0, 0x3B}}},
    {"VT220 F4", "\x1b[14~", {{0, 0x3E}}},
    {"VT220 F5", "\x1b[15~", {{0, 0x3F}}},
    {"VT220 F6", "\x1b[17~", {{0, 0x40}}},
    {"VT220 F7", "\x1b[18~", {{0, 0x41}}},
    {"VT220 F8", "\x1b[19~", {{0, 0x42}}},
    {"VT220 F9", "\x1b[20~", {{0, 0x43}}},
    {"VT220 F10", "\x1b[21~", {{0, 0x44}}},
    {"F11", "\x1b[23~", {{0, 0x85}}},
    {"F12", "\x1b[24~", {{0, 0x86}}},
    {"Shift-F5 xterm", "\x1b[15;2~", {{0, 0x58}}},
    {"Ctrl-F10 xterm", "\x1b[21;5~", {{0, 0x67}}},
    {"Ctrl-Del tolerated", "\x1b[3;5~", {{0, 0x53}}},
    {"rxvt Ctrl-F1", "\x1b[11^", {{0, 0x5E}}},
    {"rxvt Shift-F2", "\x1b[12$", {{0, 0x55}}},
    {"rxvt Ctrl-Home", "\x1b[7^", {{0, 0x77}}},
    {"rxvt Shift-Up", "\x1b[a", {{0, 0x48}}},
    {"rxvt Ctrl-Left", "\x1bOd", {{0, 0x73}}},
    {"Linux console F1", "\x1b[[A", {{0, 0x3B}}},
    {"Linux console F5", "\x1b[[E", {{0, 0x3F}}},
    {"keypad Enter", "\x1bOM", {{13, 0x1C}}},
    {"Alt-x", "\x1bx", {{0, 0x2D}}},
    {"Alt-X", "\x1bX", {{0, 0x2D}}},
    {"Alt-q", "\x1bq", {{0, 0x10}}},
    {"Alt-m", "\x1bm", {{0, 0x32}}},
    {"Alt-1", "\x1b" "1", {{0, 0x78}}},
    {"Alt-0", "\x1b" "0", {{0, 0x81}}},
    {"Alt-O by timeout", "\x1bO", {{0, 0x18}}},
    {"Alt-[ by timeout", "\x1b[", {{0, 0x1A}}},
    {"Alt-Backspace", "\x1b\x7f", {{0, 0x0E}}},
    {"Esc then Enter", "\x1b\r", {{0, 0x1C}}},
    {"Esc then Tab", "\x1b\t", {{27, 0x01}, {9, 0x0F}}},
    {"Esc Esc Up (rxvt Alt-Up)", "\x1b\x1b[A", {{0, 0x48}}},
    {"three Escs", "\x1b\x1b\x1b", {{27, 0x01}, {27, 0x01}, {27, 0x01}}},
    {"unknown CSI dropped whole", "\x1b[99~x", {{'x', 0x2D}}},
    {"unknown final dropped", "\x1b[5y", {}},
    {"SGR mouse report dropped", "\x1b[<0;10;5Mq", {{'q', 0x10}}},
    {"focus report dropped", "\x1b[I\x1b[O", {}},
    {"bracketed paste markers dropped", "\x1b[200~ab\x1b[201~", {{'a', 0x1E}, {'b', 0x30}}},
    {"overlong sequence dropped", "\x1b[" + std::string(100, '1') + "~z", {{'z', 0x2C}}},
    {"control breaks a sequence", "\x1b[1\r", {{13, 0x1C}}},
    {"incomplete CSI dropped at timeout", "\x1b[1;5", {}},
    {"Esc breaks a sequence", "\x1b[1\x1b[B", {{0, 0x50}}},
    {"run of keys", "ab\x1b[A\r", {{'a', 0x1E}, {'b', 0x30}, {0, 0x48}, {13, 0x1C}}},
    {"UTF-8 e acute", "\xc3\xa9", {{0x82, 0}}},
    {"UTF-8 A ring is a character, not Shift-Tab", "\xc3\x85", {{0x8F, 0}}},
    {"UTF-8 box drawing", "\xe2\x95\x90", {{0xCD, 0}}},
    {"UTF-8 smiley is no control code", "\xe2\x98\xba" "a", {{'a', 0x1E}}},
    {"UTF-8 u umlaut", "\xc3\xbc", {{0x81, 0}}},
    {"UTF-8 without CP437 place", "\xe2\x82\xac" "a", {{'a', 0x1E}}},
    {"broken UTF-8 dropped", "\xc3" "a", {{'a', 0x1E}}},
    {"stray continuation dropped", "\x80" "b", {{'b', 0x30}}},
};
// clang-format on

TEST(KeyDecoder, TableOfSequences) {
    // A character of 0 marks a key known by its scan code alone. In "\x1b[1;5D" the parameter 5
    // stands for Ctrl and turns Left, 0x4B, into Ctrl-Left, 0x73; a modifier with no code of its
    // own, as in Shift-Up, gives the plain key.
    for (const KeyCase& c : kKeyCases) {
        EXPECT_EQ(show(decode(c.bytes)), show(c.keys)) << c.what;
    }
}

TEST(KeyDecoder, EverySplitOfASequenceGivesTheSameKeys) {
    for (const KeyCase& c : kKeyCases) {
        // Both parts hold at least one byte, so one-byte cases make no round here. A cut may fall
        // inside a UTF-8 character as well as inside an escape sequence: C3 and A9 fed apart must
        // still give 0x82.
        for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
            KeyDecoder d;
            std::vector<BiosKey> out;
            const std::string_view bytes = c.bytes;
            d.feed(bytes.substr(0, cut), 0, out);
            // One millisecond later is well within the escape delay, so the decoder has to join
            // this part to what it kept from the first call.
            d.feed(bytes.substr(cut), 1, out);
            d.tick(kLater, out);
            EXPECT_EQ(show(out), show(c.keys)) << c.what << " cut at " << cut;
        }
    }
}

TEST(KeyDecoder, LoneEscWaitsFortyMillisecondsFromItsByte) {
    KeyDecoder d;
    std::vector<BiosKey> out;
    d.feed("\x1b", 100, out);
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(d.deadline().has_value());
    // The deadline is an absolute time, 100 + 40, on the same clock the caller passes to feed()
    // and tick(). A tick at exactly that time lets the key go; one millisecond earlier does not.
    EXPECT_EQ(*d.deadline(), 140u);
    d.tick(139, out);
    EXPECT_TRUE(out.empty()) << "let go at 39 ms";
    d.tick(140, out);
    // With the Esc let go there is nothing left to wait for, so the deadline disappears.
    EXPECT_FALSE(d.deadline().has_value());
    EXPECT_EQ(show(out), show({{27, 0x01}}));
    // After the delay, a following letter is a letter, not Alt.
    d.feed("x", 141, out);
    EXPECT_EQ(show(out), show({{27, 0x01}, {'x', 0x2D}}));
}

TEST(KeyDecoder, ALetterWithinTheDelayIsAlt) {
    KeyDecoder d;
    std::vector<BiosKey> out;
    d.feed("\x1b", 0, out);
    // This tick comes one millisecond before the deadline and must leave the Esc pending.
    // Otherwise the result would be Esc and a plain x, not the single key Alt-x.
    d.tick(39, out);
    d.feed("x", 39, out);
    EXPECT_EQ(show(out), show({{0, 0x2D}}));
}

TEST(KeyDecoder, TheDelayCountsFromTheLastByteOfASequence) {
    KeyDecoder d;
    std::vector<BiosKey> out;
    d.feed("\x1b[1;", 0, out);
    // This byte moves the deadline from 40 to 70, so the tick at 69 must not drop the sequence.
    // The final C then completes Ctrl-Right.
    d.feed("5", 30, out);
    d.tick(69, out);  // 40 ms after the Esc, 39 after the last byte
    EXPECT_TRUE(d.deadline().has_value());
    d.feed("C", 69, out);
    EXPECT_EQ(show(out), show({{0, 0x74}}));
    EXPECT_FALSE(d.deadline().has_value());
}

TEST(KeyDecoder, CompleteSequenceLeavesNothingPending) {
    KeyDecoder d;
    std::vector<BiosKey> out;
    d.feed("\x1b[", 0, out);
    // So far this could also be Alt-[, which only the timeout can settle. The final letter settles
    // it at once, and the key comes out without a tick.
    EXPECT_TRUE(d.deadline().has_value());
    d.feed("A", 0, out);
    EXPECT_FALSE(d.deadline().has_value());
    EXPECT_EQ(show(out), show({{0, 0x48}}));
    d.tick(kLater, out);  // nothing pending: nothing added
    EXPECT_EQ(out.size(), 1u);
}

TEST(KeyDecoder, ResetForgetsAHalfReadSequence) {
    KeyDecoder d;
    std::vector<BiosKey> out;
    d.feed("\x1b[1;", 0, out);
    // Had the bytes survived the reset, the A would finish them as an Up key instead of being a
    // capital letter.
    d.reset();
    EXPECT_FALSE(d.deadline().has_value());
    d.feed("A", 1, out);
    EXPECT_EQ(show(out), show({{'A', 0x1E}}));
}

// A round trip through both conversions: byte 130 becomes C3 A9 and must come back as character
// 130 with scan code 0. Bytes below 128 are left out because their glyphs do not all come back, as
// the smiley case in the table shows.
TEST(KeyDecoder, EveryCharacterOfTheUpperHalfTypedAsUtf8IsThatByte) {
    for (int b = 128; b < 256; ++b) {
        const std::string utf8 = pc::cp437_to_utf8(std::string(1, char(b)));
        EXPECT_EQ(show(decode(utf8)), show({{uint8_t(b), 0}})) << b;
    }
}

TEST(KeyDecoder, KeyNames) {
    struct Named {
        const char* name;
        BiosKey key;
    };
    // clang-format off
    const Named names[] = {
        {"Up", {0, 0x48}}, {"Down", {0, 0x50}}, {"Left", {0, 0x4B}}, {"Right", {0, 0x4D}},
        {"Home", {0, 0x47}}, {"End", {0, 0x4F}}, {"PgUp", {0, 0x49}}, {"PgDn", {0, 0x51}},
        {"Ins", {0, 0x52}}, {"Del", {0, 0x53}}, {"Enter", {13, 0x1C}}, {"Esc", {27, 0x01}},
        {"Tab", {9, 0x0F}}, {"Shift-Tab", {0, 0x0F}}, {"Backspace", {8, 0x0E}},
        {"F1", {0, 0x3B}}, {"F9", {0, 0x43}}, {"F10", {0, 0x44}},
        {"Ctrl-A", {1, 0x1E}}, {"Ctrl-Q", {17, 0x10}}, {"Ctrl-Z", {26, 0x2C}},
        {"Alt-A", {0, 0x1E}}, {"Alt-X", {0, 0x2D}}, {"Alt-Z", {0, 0x2C}},
        {"Ctrl-F1", {0, 0x5E}}, {"Alt-F10", {0, 0x71}}, {"Shift-F2", {0, 0x55}},
        {"a", {'a', 0x1E}}, {"7", {'7', 0x08}}, {" ", {' ', 0x39}}, {"/", {'/', 0x35}},
    };
    // clang-format on
    for (const Named& n : names) {
        auto k = pc::key_by_name(n.name);
        // The lookup result is optional, so it has to be checked before the next line reads it.
        ASSERT_TRUE(k.has_value()) << n.name;
        EXPECT_EQ(show({*k}), show({n.key})) << n.name;
    }
    // A name must match as a whole: a known name with a letter too many, a prefix with no key
    // after it and function keys out of range are all refused.
    for (const char* bad : {"", "F0", "F13", "Ctrl-", "Alt-FF", "Hyper-A", "Upp", "\x01"}) {
        EXPECT_FALSE(pc::key_by_name(bad).has_value()) << bad;
    }
}

// What a terminal sends back to the start-up questions, as the report reads it, and what is
// left of the bytes once the replies are taken out (what the user typed).
TEST(TerminalReplies, TableOfAnswers) {
    // The report lists its fields as answered, sixel, kitty, then width and height of the text
    // area and of a cell, then sixel registers, width and height; fields left out keep their
    // defaults. Size replies give the height first, so "4;500;800t" is expected as 800, 500.
    struct Reply {
        const char* what;
        std::string bytes;
        pc::TerminalReport report;
        std::string rest;
    };
    // clang-format off
    const Reply replies[] = {
        {"silence", "", {}, ""},
        {"xterm without sixel", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", {true, false, false, 0, 0, 0, 0}, ""},
        {"xterm as a VT340", "\x1b[?63;1;2;4;6;9;15;22c", {true, true, false, 0, 0, 0, 0}, ""},
        {"class 4 is no sixel", "\x1b[?4;1;2c", {true, false, false, 0, 0, 0, 0}, ""},
        {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;c", {true, false, true, 0, 0, 0, 0}, ""},
        {"kitty refusing", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c", {true, false, false, 0, 0, 0, 0}, ""},
        {"sizes", "\x1b[4;500;800t\x1b[6;20;10t\x1b[?62c", {true, false, false, 800, 500, 10, 20}, ""},
        {"keys typed among them", "ab\x1b[6;18;9tq\x1b[?63;4c\r", {true, true, false, 0, 0, 9, 18}, "abq\r"},
        {"key sequences among them", "\x1b[A\x1b[?62c\x1b[15~\x1b", {true, false, false, 0, 0, 0, 0}, "\x1b[A\x1b[15~\x1b"},
        {"another size report", "\x1b[8;25;80t", {}, ""},
        {"sixel registers", "\x1b[?1;0;1024S\x1b[?63;4c", {true, true, false, 0, 0, 0, 0, 1024}, ""},
        {"sixel size", "\x1b[?2;0;1000;1000S\x1b[?63;4c", {true, true, false, 0, 0, 0, 0, 0, 1000, 1000}, ""},
        {"kitty among keys", "x\x1b_Gi=31;OK\x1b\\y\x1b[?62c", {true, false, true, 0, 0, 0, 0}, "xy"},
        {"cut short", "\x1b[4;500;8", {false, false, false, 0, 0, 0, 0}, "\x1b[4;500;8"},
        {"no attributes yet", "\x1b[6;20;10t", {false, false, false, 0, 0, 10, 20}, ""},
    };
    // clang-format on
    for (const Reply& r : replies) {
        const pc::TerminalReport got = pc::parse_terminal_replies(r.bytes);
        // Only the attributes reply, the one ending in c, counts as an answer; a size alone leaves
        // this false.
        EXPECT_EQ(got.answered, r.report.answered) << r.what;
        // Sixel is attribute 4 after the first parameter. "?63;4c" has it, while in "?4;1;2c" the
        // 4 is the terminal class and does not count.
        EXPECT_EQ(got.sixel, r.report.sixel) << r.what;
        EXPECT_EQ(got.kitty, r.report.kitty) << r.what;
        EXPECT_EQ(got.text_w, r.report.text_w) << r.what;
        EXPECT_EQ(got.text_h, r.report.text_h) << r.what;
        EXPECT_EQ(got.cell_w, r.report.cell_w) << r.what;
        EXPECT_EQ(got.cell_h, r.report.cell_h) << r.what;
        EXPECT_EQ(got.sixel_registers, r.report.sixel_registers) << r.what;
        EXPECT_EQ(got.sixel_w, r.report.sixel_w) << r.what;
        EXPECT_EQ(got.sixel_h, r.report.sixel_h) << r.what;
        // One input path: the decoder gives exactly the keys of what is left.
        EXPECT_EQ(show(decode(r.bytes)), show(decode(r.rest))) << r.what;
    }
}

// The replies are no keys: should one arrive late, on the text screen, it is dropped, and the
// decoder hands it over whole, with the keys typed around it decoded as ever.
TEST(TerminalReplies, ALateReplyIsNoKey) {
    // The list covers sequences that end in a final letter and strings that run to Esc backslash
    // or to BEL. Each must be recognised up to its own end, or part of it would come out as typed
    // letters.
    for (const std::string late :
         {"\x1b[?63;1;2;4;6;9;15;22c", "\x1b[>41;380;0c", "\x1b[6;20;10t", "\x1b[4;500;800t",
          "\x1b[8;25;80t", "\x1b[?1;0;256S", "\x1b_Gi=31;OK\x1b\\", "\x1b_Gi=31;EINVAL:bad\x1b\\",
          "\x1bP1$r0m\x1b\\", "\x1bP>|xterm(380)\x1b\\", "\x1b]11;rgb:0000/0000/0000\x07",
          "\x1b]10;rgb:ffff/ffff/ffff\x1b\\"}) {
        KeyDecoder d;
        std::vector<BiosKey> keys;
        d.feed("a" + late + "b", 0, keys);
        d.tick(kLater, keys);
        // The message leaves out the leading Esc, so that a failure does not send the sequence to
        // the terminal running the tests.
        EXPECT_EQ(show(keys), "(97,1E)(98,30)") << late.substr(1);
        EXPECT_EQ(d.take_replies(), std::vector<std::string>{late}) << late.substr(1);
        // Taking the replies empties the store, so the same reply is not handed over twice.
        EXPECT_TRUE(d.take_replies().empty());
    }
}

// A reply split over reads waits for its end, much longer than the escape delay; one cut off
// for good is dropped, never typed.
TEST(TerminalReplies, ASplitReplyIsAssembled) {
    KeyDecoder d;
    std::vector<BiosKey> keys;
    d.feed("\x1b_Gi=3", 0, keys);
    // Twice the escape delay has passed since the last byte, yet the string must still be held:
    // once its start is recognised, the longer string delay applies.
    d.tick(KeyDecoder::kEscapeDelayMs * 2, keys);
    // This part ends between the two bytes of the end mark. The Esc must wait for its backslash
    // and come out neither as a key nor as the start of Alt.
    d.feed("1;OK\x1b", KeyDecoder::kEscapeDelayMs * 3, keys);
    d.feed("\\", KeyDecoder::kEscapeDelayMs * 4, keys);
    EXPECT_EQ(show(keys), "");
    EXPECT_EQ(d.take_replies(), std::vector<std::string>{"\x1b_Gi=31;OK\x1b\\"});
    // The clock may start again at 0 here because nothing is pending; the delay is counted from
    // this byte.
    d.feed("\x1bP1$r0", 0, keys);
    d.tick(KeyDecoder::kStringDelayMs + 1, keys);
    // The unfinished string was given up by the tick before, so q is a key of its own. If the
    // string were still open, q would be swallowed by it.
    d.feed("q", KeyDecoder::kStringDelayMs + 2, keys);
    EXPECT_EQ(show(keys), "(113,10)");
    EXPECT_TRUE(d.take_replies().empty());
}

// The keys that begin like a reply string stay keys: Alt with '_', 'P' or ']' alone, or
// followed by what no reply begins with.
TEST(TerminalReplies, AltKeysThatBeginLikeAReplyStayKeys) {
    const KeyCase cases[] = {
        {"Alt-P", "\x1bP", {{0, 0x19}}}, {"Alt-P then x", "\x1bPx", {{0, 0x19}, {'x', 0x2D}}},
        {"Alt-_", "\x1b_", {{0, 0x0C}}}, {"Alt-_ then a", "\x1b_a", {{0, 0x0C}, {'a', 0x1E}}},
        {"Alt-]", "\x1b]", {{0, 0x1B}}}, {"Esc then Alt-P", "\x1b\x1bP", {{27, 0x01}, {0, 0x19}}},
    };
    // In "\x1bPx" the x rules out a reply, so Alt-P is let go and x is decoded separately. With
    // nothing after the P, the tick inside decode() settles it.
    for (const KeyCase& c : cases) EXPECT_EQ(show(decode(c.bytes)), show(c.keys)) << c.what;
}

}  // namespace
