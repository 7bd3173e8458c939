#include <cstring>

#include "../support/screen_rows.h"
#include "ui_fixture.h"

namespace {

using uitest::Screen;

// The program's main menu.
const char* const kMain[] = {"&Use Another Start Date", "&Run Ephemeris", "&Calculate Aspects",
                             "Quit Program{^Q}", ""};

int16_t main_menu(int selection, int mode = 0x86) {
    return ui::m_menu(4, kMain, 28, 9, 0x1f, 0x1b, 0x0f, 0x1e, 0x18, 0xc1, 6, selection, mode);
}

// Screen rows and attributes as they stood when the menu read its first key.
std::vector<std::string> seenRows;
std::vector<std::vector<uint8_t>> seenAttrs;
int16_t snapshot(int16_t key) {
    if (seenRows.empty()) {
        for (int r = 0; r < pc::kRows; ++r) {
            seenRows.push_back(pc::headless::row_bytes(r));
            std::vector<uint8_t> a;
            for (int c = 0; c < pc::kCols; ++c) a.push_back(pc::headless::attr_at(c, r));
            seenAttrs.push_back(a);
        }
    }
    return key;
}

class MenuTest : public Screen {
  protected:
    void SetUp() override {
        Screen::SetUp();
        seenRows.clear();
        seenAttrs.clear();
    }
};

TEST_F(MenuTest, MainMenuWindowAndQuitLine) {
    ui::k_filter(snapshot);
    keys({"Esc"});
    EXPECT_EQ(main_menu(1), 1);

    win::WCB* w = win::w_wcb(4);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->outerLeft, 28);
    EXPECT_EQ(w->outerRight, 54);
    EXPECT_EQ(w->outerTop, 9);
    EXPECT_EQ(w->outerBottom, 15);
    EXPECT_EQ(win::w_getactive(4), 1);  // the caller closes it
    EXPECT_EQ(win::w_width(4), 24);     // L = 24
    ASSERT_EQ(w->textLeft, 29);

    EXPECT_ROWS(28, 9,
                {
                    "┌────────────────────────┐",
                    "│ Use Another Start Date │",
                    "│ Run Ephemeris          │",
                    "│ Calculate Aspects      │",
                    "│ Quit Program    Ctrl-Q │",
                    "└────────────────────────┘",
                });
    // Fourth item, text row 3 of the window: the line's column c is screen column 29 + c.
    const int row = w->textTop + 3;
    for (int c = 17; c <= 22; ++c) EXPECT_EQ(attr(29 + c, row), 0x1e) << c;
    for (int c = 1; c <= 16; ++c) EXPECT_EQ(attr(29 + c, row), 0x1f) << c;
    EXPECT_EQ(attr(30, w->textTop), 0x1e);  // hot U, bar removed by Esc
    EXPECT_EQ(attr(31, w->textTop), 0x1f);

    // While keys were read, the bar lay over the first item: 24 cells, hot letter in the
    // bar's background with the hot foreground.
    ASSERT_FALSE(seenRows.empty());
    const int barRow = w->textTop;
    for (int c = 0; c < 24; ++c) {
        const uint8_t want = c == 1 ? 0x0e : 0x0f;
        EXPECT_EQ(seenAttrs[barRow][29 + c], want) << c;
    }
    EXPECT_EQ(seenAttrs[barRow + 1][30], 0x1e);  // the next item is not under the bar
}

TEST_F(MenuTest, UpAndDownWrap) {
    keys({"Up", "Enter"});
    EXPECT_EQ(main_menu(1), 4);
    keys({"Down", "Enter"});
    EXPECT_EQ(main_menu(4), 1);
    keys({"Down", "Down", "Enter"});
    EXPECT_EQ(main_menu(1), 3);
    keys({"End", "Enter"});
    EXPECT_EQ(main_menu(2), 4);
    keys({"Home", "Enter"});
    EXPECT_EQ(main_menu(3), 1);
    EXPECT_EQ(ui::__menuKey, 13);
}

TEST_F(MenuTest, HotLetterChoosesAtOnce) {
    struct Case {
        const char* key;
        int start;
        int16_t result;
    };
    const Case cases[] = {{"u", 3, 1}, {"U", 3, 1}, {"r", 1, 2}, {"c", 4, 3}, {"Ctrl-Q", 1, 4}};
    for (const Case& c : cases) {
        keys({c.key, "x"});  // the x must stay unread
        EXPECT_EQ(main_menu(c.start), c.result) << c.key;
        EXPECT_EQ(pc::headless::keys_left(), 1u) << c.key;
        pc::headless::clear_keys();
    }
}

TEST_F(MenuTest, HotLetterWithoutImmediateModeOnlyMovesTheBar) {
    keys({"c", "Enter"});
    EXPECT_EQ(main_menu(1, 0x06), 3);
    EXPECT_EQ(pc::headless::keys_left(), 0u);
}

TEST_F(MenuTest, LowerCaseLettersMatchOnlyWithUpperCasing) {
    const char* const items[] = {"&alpha", "&Beta", ""};
    keys({"a", "Enter"});
    // The typed letter is upper-cased to meet the hot key, which m_hotkey gives upper-cased.
    EXPECT_EQ(ui::m_menu(5, items, 0, 0, 0x07, 0x07, 0x70, 0x0f, 0x08, 1, 5, 2, 0x86), 1);
    keys({"b", "Enter"});
    // Mode 0x08: the typed letter stays lower case and no longer meets the upper-cased "B".
    EXPECT_EQ(ui::m_menu(5, items, 0, 0, 0x07, 0x07, 0x70, 0x0f, 0x08, 1, 5, 1, 0x08), 1);
}

TEST_F(MenuTest, EscReturnsTheItemUnderTheBar) {
    keys({"Down", "Esc"});
    EXPECT_EQ(main_menu(2), 3);
    EXPECT_EQ(ui::__menuKey, 27);
}

TEST_F(MenuTest, UnknownLetterBeepsAndKeepsTheBar) {
    const unsigned before = pc::headless::beep_requests();
    keys({"z", "Enter"});
    EXPECT_EQ(main_menu(2), 2);
    EXPECT_EQ(pc::headless::beep_requests(), before + 1);
    // Enter never beeps, and without mode 0x04 nothing does.
    keys({"z", "Left", "Enter"});
    EXPECT_EQ(main_menu(2, 0x82), 2);
    EXPECT_EQ(pc::headless::beep_requests(), before + 1);
}

TEST_F(MenuTest, SeparatorIsSkippedAndNotCounted) {
    const char* const items[] = {"&Alpha", "\x01", "&Beta", "&Gamma", ""};
    keys({"Down", "Enter"});
    EXPECT_EQ(ui::m_menu(5, items, 10, 5, 0x1f, 0x1b, 0x0f, 0x1e, 0x18, 0xc1, 5, 1, 0x86), 2);
    keys({"Up", "Enter"});
    EXPECT_EQ(ui::m_menu(5, items, 10, 5, 0x1f, 0x1b, 0x0f, 0x1e, 0x18, 0xc1, 5, 2, 0x86), 1);
    keys({"Esc"});
    EXPECT_EQ(ui::m_menu(5, items, 10, 5, 0x1f, 0x1b, 0x0f, 0x1e, 0x18, 0xc1, 5, 3, 0x86), 3);
    // The separator row is a single divider across the frame.
    win::WCB* w = win::w_wcb(5);
    ASSERT_NE(w, nullptr);
    const int row = w->textTop + 1;
    EXPECT_EQ(static_cast<uint8_t>(text(row, 10, 10)[0]), 0xC3);
    EXPECT_EQ(static_cast<uint8_t>(text(row, 11, 11)[0]), 0xC4);
    EXPECT_EQ(ui::m_select(items, 2), 2);
    EXPECT_EQ(ui::m_select(items, 1), 1);
}

TEST_F(MenuTest, GreyedItemsAreSkippedByTheArrowsAndReachedByHomeAndTheirHotKey) {
    char a[] = "&Alpha";
    char b[] = "&Beta";
    char c[] = "&Gamma";
    char end[] = "";
    char* items[] = {a, b, c, end};
    EXPECT_EQ(ui::m_isactive(items, 2), 1);
    EXPECT_EQ(ui::m_active(items, 2, 0), 0);
    EXPECT_EQ(ui::m_active(items, 2, 0), 1);  // already greyed
    EXPECT_EQ(ui::m_isactive(items, 2), 0);
    EXPECT_EQ(ui::m_isactive(items, 4), -1);
    EXPECT_EQ(ui::m_active(items, 4, 0), -1);
    EXPECT_EQ(ui::m_active(items, 1, 7), -1);

    // Down and Up pass over it.
    keys({"Down", "Enter"});
    EXPECT_EQ(ui::m_menu(5, items, 10, 5, 0x1f, 0x1b, 0x0f, 0x1e, 0x18, 0xc1, 5, 1, 0x86), 3);
    keys({"Up", "Enter"});
    EXPECT_EQ(ui::m_menu(5, items, 10, 5, 0x1f, 0x1b, 0x0f, 0x1e, 0x18, 0xc1, 5, 3, 0x86), 1);
    // Starting on it puts the bar on the first normal item; it is drawn in the greyed
    // attribute with its first character restored.
    keys({"Enter"});
    EXPECT_EQ(ui::m_menu(5, items, 10, 5, 0x1f, 0x1b, 0x0f, 0x1e, 0x18, 0xc1, 5, 2, 0x86), 1);
    win::WCB* w = win::w_wcb(5);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text(w->textTop + 1, 11, 16), " Beta ");
    EXPECT_EQ(attr(12, w->textTop + 1), 0x18);
    // Its hot key reaches it like any other: with mode 0x80 it is chosen at once, no beep.
    const unsigned before = pc::headless::beep_requests();
    keys({"b"});
    EXPECT_EQ(ui::m_menu(5, items, 10, 5, 0x1f, 0x1b, 0x0f, 0x1e, 0x18, 0xc1, 5, 1, 0x86), 2);
    EXPECT_EQ(pc::headless::beep_requests(), before);
    EXPECT_EQ(pc::headless::keys_left(), 0u);
    // Home takes the bar to the first item, greyed or not, which shows under the bar with its
    // hot letter; End to the last normal one.
    EXPECT_EQ(ui::m_active(items, 1, 0), 0);
    keys({"End", "Home", "Enter"});
    EXPECT_EQ(ui::m_menu(5, items, 10, 5, 0x1f, 0x1b, 0x0f, 0x1e, 0x18, 0xc1, 5, 3, 0x86), 1);
    EXPECT_EQ(text(w->textTop, 11, 17), " Alpha ");
    EXPECT_EQ(attr(12, w->textTop), 0x0e);
    EXPECT_EQ(attr(13, w->textTop), 0x0f);
    keys({"Home", "End", "Enter"});
    EXPECT_EQ(ui::m_menu(5, items, 10, 5, 0x1f, 0x1b, 0x0f, 0x1e, 0x18, 0xc1, 5, 3, 0x86), 3);
    // Taking the bar off the greyed item leaves it greyed.
    EXPECT_EQ(text(w->textTop, 11, 17), " Alpha ");
    EXPECT_EQ(attr(13, w->textTop), 0x18);

    EXPECT_EQ(ui::m_active(items, 2, 1), 1);
    EXPECT_EQ(ui::m_active(items, 2, 1), 0);
    EXPECT_STREQ(items[1], "&Beta");
}

TEST_F(MenuTest, DrawOnlyModeReadsNoKey) {
    keys({"Down"});
    EXPECT_EQ(main_menu(2, 0x20), 2);
    EXPECT_EQ(pc::headless::keys_left(), 1u);
    EXPECT_EQ(win::w_getactive(4), 1);
}

TEST_F(MenuTest, EmptyListOpensNothing) {
    const char* const items[] = {""};
    EXPECT_EQ(ui::m_menu(6, items, 0, 0, 7, 7, 0x70, 0x0f, 8, 1, 5, 1, 0x86), 0);
    EXPECT_EQ(win::w_set(6), 0);
}

TEST_F(MenuTest, LeftAndRightEndOnlyInPullDownMode) {
    keys({"Right", "Down", "Enter"});
    EXPECT_EQ(main_menu(1), 2);
    keys({"Right"});
    EXPECT_EQ(main_menu(1, 0x96), 1);
    EXPECT_EQ(ui::__menuKey, 205);
}

int16_t calls[8];
int ncalls = 0;
void on_move(int16_t selection, int16_t, int16_t) {
    if (ncalls < 8) calls[ncalls++] = selection;
}

TEST_F(MenuTest, MenuFunctionFollowsTheBarAndGlobalsAreRestored) {
    ncalls = 0;
    ui::__menuFunction = on_move;
    ui::__lineWidth = 77;
    ui::__mode = 5;
    keys({"Down", "z", "Down", "Enter"});
    EXPECT_EQ(main_menu(1, 0x82), 3);
    ui::__menuFunction = nullptr;
    ASSERT_EQ(ncalls, 3);
    EXPECT_EQ(calls[0], 1);
    EXPECT_EQ(calls[1], 2);
    EXPECT_EQ(calls[2], 3);
    EXPECT_EQ(ui::__lineWidth, 77);
    EXPECT_EQ(ui::__mode, 5);
}

TEST_F(MenuTest, TitleAppliesToOneMenu) {
    ui::__menuTitle = " Main ";
    ui::__menuAlign = 2;
    keys({"Esc"});
    main_menu(1);
    EXPECT_EQ(ui::__menuTitle, nullptr);
    EXPECT_NE(pc::headless::row_bytes(9).find(" Main "), std::string::npos);
}

TEST_F(MenuTest, ToggleMarks) {
    const char* const items[] = {"&One", "T\xe9wo", ""};  // second character's top bit: on
    keys({"Esc"});
    ui::m_menu(5, items, 0, 0, 0x07, 0x07, 0x70, 0x0f, 0x08, 1, 5, 1, 0x100);
    win::WCB* w = win::w_wcb(5);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text(w->textTop, w->textLeft, w->textLeft + 5), "   One");
    EXPECT_EQ(text(w->textTop + 1, w->textLeft, w->textLeft + 5), " \xFB Tiw");
    EXPECT_EQ(w->outerRight, 0 + 4 + 3 + 2);  // two columns wider for the marks
}

TEST_F(MenuTest, ShortcutForms) {
    struct Case {
        const char* item;
        const char* shown;  // the 11 columns from column 1
        int16_t key;
    };
    // clang-format off
    const Case cases[] = {
        {"Go{^Q}",   "Go   Ctrl-Q", 17},
        {"Go{^q}",   "Go   Ctrl-q", 17},
        {"Go{+X}",   "Go    Alt-X", 173},
        {"Go{+a}",   "Go    Alt-a", 158},
        {"Go{-S}",   "Go  Shift-S", 'S'},
        {"Go{F1}",   "Go       F1", 187},
        {"Go{F9}",   "Go       F9", 195},
        {"Go{F0}",   "Go      F10", 196},
        {"Go{^F1}",  "Go  Ctrl-F1", 222},
        {"Go{^F0}",  "Go Ctrl-F10", 231},
        {"Go{+F2}",  "Go   Alt-F2", 233},
        {"Go{-F3}",  "Go Shift-F3", 214},
        {"Go{^1}",   "Go   Ctrl-1", '1'},
    };
    // clang-format on
    win::w_def(5, 0, 0, 20, 4, 0x07, 0x07, 1, 5);
    win::w_open(5);
    ui::__lineWidth = 13;  // the shortcut ends two columns before that
    for (const Case& c : cases) {
        win::w_pos(5, 1, 0);
        ui::m_printString(5, c.item, 0x0f, 0x400);
        EXPECT_EQ(text(1, 2, 12), c.shown) << c.item;
        EXPECT_EQ(attr(12, 1), 0x0f) << c.item;  // the last character of the shortcut
        EXPECT_EQ(attr(13, 1), 0x07) << c.item;  // the line's last column
        EXPECT_EQ(ui::m_hotkey(c.item), c.key) << c.item;
        EXPECT_EQ(ui::checkCode(c.item, c.key), 1) << c.item;
    }
    ui::__lineWidth = 0;
}

TEST(MenuText, WidthsHotKeysAndCodes) {
    EXPECT_EQ(ui::m_strlen("&Use Another Start Date"), 22);
    EXPECT_EQ(ui::m_strlen("&Run Ephemeris"), 13);
    EXPECT_EQ(ui::m_strlen("&Calculate Aspects"), 17);
    EXPECT_EQ(ui::m_strlen("Quit Program{^Q}"), 21);
    EXPECT_EQ(ui::m_strlen("Help{F1}"), 10);
    EXPECT_EQ(ui::m_strlen(""), 0);
    EXPECT_EQ(ui::m_strlen("&"), 0);
    EXPECT_EQ(ui::m_strlen("Open{^O"), 12);  // an unclosed group stops the count safely

    EXPECT_EQ(ui::m_hotkey("&quit"), 'Q');
    EXPECT_EQ(ui::m_hotkey("Save &as{^S}"), 'A');  // the first one found
    EXPECT_EQ(ui::m_hotkey("Save{^S} &as"), 19);
    EXPECT_EQ(ui::m_hotkey("plain"), 0);
    EXPECT_EQ(ui::checkCode("Save &as{^S}", 19), 1);
    EXPECT_EQ(ui::checkCode("Save &as{^S}", 'A'), 1);
    EXPECT_EQ(ui::checkCode("Save &as{^S}", 'S'), 0);
    EXPECT_EQ(ui::checkCode("\x03&Label", 'L'), 0);  // control lines never answer

    EXPECT_EQ(ui::mapKey('q', 221), 17);
    EXPECT_EQ(ui::mapKey('Q', 231), 144);
    EXPECT_EQ(ui::mapKey('m', 231), 178);
    EXPECT_EQ(ui::mapKey('z', 211), 'Z');
    EXPECT_EQ(ui::mapKey('5', 221), '5');

    const char* const items[] = {"\x04Title", "&One", "\x01", "&Two", nullptr};
    EXPECT_EQ(ui::m_select(items, 1), 1);
    EXPECT_EQ(ui::m_select(items, 3), 2);
    EXPECT_EQ(ui::m_isactive(items, 2), 1);
    EXPECT_EQ(ui::m_isactive(items, 3), -1);
}

}  // namespace

namespace {

TEST_F(MenuTest, ControlLines) {
    // clang-format off
    const char* const items[] = {
        "\x03&Left",          // text from column 0, in the menu notation
        "\x04Mid",            // centred
        "\x05\x4e" "Paint",   // recoloured row, text from column 0
        "\x07Right",          // right-aligned
        "\x02",               // double divider
        "&Pick",
        "",
    };
    // clang-format on
    keys({"Up", "Enter"});  // the bar can rest on the one item only
    EXPECT_EQ(ui::m_menu(5, items, 0, 0, 0x1f, 0x1b, 0x0f, 0x1e, 0x18, 1, 5, 1, 0x86), 1);
    win::WCB* w = win::w_wcb(5);
    ASSERT_NE(w, nullptr);
    const int l = w->textLeft;
    const int t = w->textTop;
    // Widths count the code and attribute bytes of control lines: 7 for "\x05\x4ePaint".
    ASSERT_EQ(win::w_width(5), 9);
    EXPECT_EQ(text(t, l, l + 8), "Left     ");
    EXPECT_EQ(attr(l, t), 0x1e);  // the hot letter of a control line
    EXPECT_EQ(text(t + 1, l, l + 8), "   Mid   ");
    EXPECT_EQ(text(t + 2, l, l + 8), "Paint    ");
    for (int c = 0; c < 9; ++c) EXPECT_EQ(attr(l + c, t + 2), 0x4e) << c;
    EXPECT_EQ(text(t + 3, l, l + 8), "    Right");
    EXPECT_EQ(static_cast<uint8_t>(text(t + 4, 0, 0)[0]), 0xC6);  // single frame, double line
    EXPECT_EQ(static_cast<uint8_t>(text(t + 4, 1, 1)[0]), 0xCD);
    EXPECT_EQ(text(t + 5, l, l + 8), " Pick    ");
    EXPECT_EQ(ui::m_select(items, 5), 1);  // control lines carry no selection number
}

}  // namespace

namespace {

TEST_F(MenuTest, GeometryWithoutFrameAndAtTheScreenEdge) {
    ui::k_filter(snapshot);
    keys({"Esc"});
    // No frame: two columns and two rows fewer, and a bar one column narrower than the line.
    ui::m_menu(5, kMain, 10, 2, 0x1f, 0x1b, 0x0f, 0x1e, 0x18, 0x00, 5, 1, 0x86);
    win::WCB* w = win::w_wcb(5);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->outerRight, 10 + 22 + 1);
    EXPECT_EQ(w->outerBottom, 2 + 4 - 1);
    ASSERT_FALSE(seenAttrs.empty());
    ASSERT_EQ(w->textLeft, 10);
    for (int c = 0; c < 23; ++c) EXPECT_EQ(seenAttrs[2][10 + c], c == 1 ? 0x0e : 0x0f) << c;
    EXPECT_EQ(seenAttrs[2][10 + 23], 0x1f);  // the line's last column

    // A menu that would reach past column 79 is cut so that it stays on the screen, shadow
    // included.
    keys({"Esc"});
    ui::m_menu(6, kMain, 70, 2, 0x1f, 0x1b, 0x0f, 0x1e, 0x18, 0xc1, 5, 1, 0x86);
    w = win::w_wcb(6);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->outerRight, 79);
}

}  // namespace
