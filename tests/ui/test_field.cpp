/*
 * Drives the text-field editor and the multi-field form with scripted keys on a headless screen,
 * then checks the returned key, the caller's buffer, the drawn cells and the beeps. Single-field
 * tests go through edit, which places the cursor in the window and picks masked or free text; form
 * tests go through run, which hands w_field a table pointing at the fixture's own buffers. The
 * keys must be queued before either call, because the call reads them until one ends it, mostly
 * Esc, returned as 27. Settings, the exit list and the form's position live in ui between calls.
 */
#include <cstring>
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace {

using uitest::Screen;

// Window number that edit, run and the one-field form share; it has to be defined and opened in
// SetUp before they draw in it.
constexpr int kWin = 7;

// Opens the window the fields are drawn in. Window positions count from 0 inside the border, so
// column 5, row 1 is screen column 14 + 5 = 19, row 4 + 1 = 5, the place that shown and look read.
class FieldTest : public Screen {
  protected:
    void SetUp() override {
        Screen::SetUp();
        // The form window of the start-date entry: text area columns 14 to 66, rows 4 to 19.
        win::w_def(kWin, 13, 3, 67, 20, 0x00, 0x00, 4, 5);
        win::w_open(kWin);
    }
    // Edits the buffer with the mask at column 5 of row 1 of the window.
    int16_t edit(char* buffer, int length, const char* mask) {
        // The field starts where the window's cursor stands, so the position is set anew before
        // each edit; a second edit in the same test then lands on the same cells.
        win::w_pos(kWin, 5, 1);
        return mask ? ui::w_getmask(kWin, buffer, length, mask) : ui::w_gets(kWin, buffer, length);
    }
    // The first n cells of the field; text takes a row, then the first and last column, both
    // included, hence the - 1.
    static std::string shown(int n) { return text(5, 19, 19 + n - 1); }
};

// What the field showed, and where the cursor stood, when the first key was read.
std::string firstShown;
// -1 means that no key has been seen yet; a test that installs look must set it back first, or it
// keeps an older snapshot.
int firstCursorCol = -1;
// Installed as the key filter, so it runs inside the edit, after the field is drawn and before the
// first key changes it. The key passes through unchanged.
int16_t look(int16_t key) {
    if (firstCursorCol < 0) {
        firstShown = pc::headless::row_bytes(5).substr(19, 2);
        firstCursorCol = pc::get_cursor().col;
    }
    return key;
}

// The 1 overwrites the 5 instead of being inserted before it, and the 2 fills the empty second
// place.
TEST_F(FieldTest, DigitMaskOverShortText) {
    char buf[3] = "5";
    firstCursorCol = -1;
    ui::k_filter(look);
    keys({"1", "2", "Esc"});
    EXPECT_EQ(edit(buf, 2, "99"), 27);
    EXPECT_EQ(firstShown, "5 ");
    EXPECT_EQ(firstCursorCol, 19);  // on the 5
    EXPECT_STREQ(buf, "12");

    // The beep counter keeps running, so the test compares it with its value before the edit. The
    // refused letter costs one beep and leaves the buffer alone.
    const unsigned before = pc::headless::beep_requests();
    keys({"a", "Esc"});
    EXPECT_EQ(edit(buf, 2, "99"), 27);
    EXPECT_STREQ(buf, "12");
    EXPECT_EQ(pc::headless::beep_requests(), before + 1);
}

// Each row types its text into an empty field as long as the mask. A refused character beeps and
// the cursor stays, so under U the text 1y beeps once for the 1 and then stores Y. Capital U and A
// refuse digits where small u and l take them; U, u and l also change the case, while A keeps it.
TEST_F(FieldTest, MaskCharacters) {
    struct Case {
        const char* mask;
        const char* typed;
        const char* result;
        unsigned beeps;
    };
    // clang-format off
    const Case cases[] = {
        {"U", "y", "Y", 0},
        {"UU", "pm", "PM", 0},
        {"U", "1y", "Y", 1},
        {"L", "Q", "q", 0},
        {"A", "7b", "b", 1},
        {"A", "B", "B", 0},
        {"9", "x.", ".", 1},
        {"999", "1,5", "1,5", 0},
        {"u", "4", "4", 0},
        {"uu", "a!b", "AB", 1},
        {"ll", "A3", "a3", 0},
        {"###", "a #", "a #", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        char buf[8] = "";
        const unsigned before = pc::headless::beep_requests();
        pc::headless::push_text(c.typed);
        keys({"Esc"});
        EXPECT_EQ(edit(buf, static_cast<int>(std::strlen(c.mask)), c.mask), 27) << c.mask;
        EXPECT_STREQ(buf, c.result) << c.mask << " " << c.typed;
        EXPECT_EQ(pc::headless::beep_requests() - before, c.beeps) << c.mask << " " << c.typed;
    }
}

// Four digits fill five places, the slash coming from the mask. In the second edit End stands on
// the 4, two Lefts reach the 2 by way of the 3, and 5 then 6 give 15/34 and 65/34.
TEST_F(FieldTest, LiteralIsCopiedAndJumpedOver) {
    char buf[6] = "";
    keys({"1", "2", "3", "4", "Esc"});
    EXPECT_EQ(edit(buf, 5, "99/99"), 27);
    EXPECT_STREQ(buf, "12/34");
    EXPECT_EQ(shown(5), "12/34");
    // The edit starts on the first place; End goes to the last, Left over the slash too.
    keys({"End", "Left", "Left", "5", "Home", "6", "Esc"});
    EXPECT_EQ(edit(buf, 5, "99/99"), 27);
    EXPECT_STREQ(buf, "65/34");
}

TEST_F(FieldTest, EscOnUntouchedField) {
    char buf[3] = "08";
    keys({"Esc"});
    EXPECT_EQ(edit(buf, 2, "99"), 27);
    EXPECT_STREQ(buf, "08");
    EXPECT_EQ(shown(2), "08");
}

// Emptied places must not stay behind as blanks: the caller gets a string of length 0, not two
// spaces.
TEST_F(FieldTest, ClearingAFieldLeavesAnEmptyString) {
    char a[3] = "08";
    keys({"Del", "Del", "Esc"});
    EXPECT_EQ(edit(a, 2, "99"), 27);
    EXPECT_STREQ(a, "");
    char b[3] = "08";
    keys({"End", "Backspace", "Backspace", "Backspace", "Esc"});
    EXPECT_EQ(edit(b, 2, "99"), 27);
    EXPECT_STREQ(b, "");
    EXPECT_EQ(b[2], '\0');
}

// The 2 moves into the first place and a blank takes its old one; the slash bounds the shift, so
// 34 stays put.
TEST_F(FieldTest, DeleteShiftsWithinTheRunOnly) {
    char buf[6] = "12/34";
    keys({"Del", "Esc"});
    EXPECT_EQ(edit(buf, 5, "99/99"), 27);
    EXPECT_STREQ(buf, "2 /34");
}

TEST_F(FieldTest, EndGoesAfterTheLastTyped) {
    // A typed 9 under a 9 of the mask is text, not a literal to skip.
    char buf[5] = "99";
    // With two of four places filled, End goes to the third and the 1 is added there. In the full
    // field below there is no place after the text, so End stays on the 2 and the 7 replaces it.
    keys({"End", "1", "Esc"});
    EXPECT_EQ(edit(buf, 4, "9999"), 27);
    EXPECT_STREQ(buf, "991");
    char full[3] = "12";
    keys({"End", "7", "Esc"});
    EXPECT_EQ(edit(full, 2, "99"), 27);
    EXPECT_STREQ(full, "17");
}

// w_pad returns the character it replaces, so the last call both puts the blank back and proves
// that the underscore was in force. The pad is display only and does not count as text.
TEST_F(FieldTest, EditPadShowsForEmptyPlaces) {
    char buf[4] = "1";
    EXPECT_EQ(ui::w_pad('_'), ' ');
    keys({"Esc"});
    edit(buf, 3, "999");
    EXPECT_EQ(shown(3), "1__");
    EXPECT_EQ(ui::w_pad(' '), '_');
}

TEST_F(FieldTest, FreeTextEditing) {
    struct Case {
        const char* start;
        std::vector<const char*> keys;
        const char* result;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"", {"a", "b", "c"}, "abc"},
        {"abc", {"Home", "Del"}, "bc"},
        {"abc", {"End", "Backspace"}, "ab"},
        {"abc", {"Right", "Ins", "X"}, "aXbc"},
        {"abcde", {"Ins", "Z"}, "Zabcd"},          // the last one is lost
        {"abc", {"Right", "Right", "Right", "Right", "d"}, "abcd"},  // Right stops after the text
        {"ab", {"Home", "Backspace"}, "ab"},
        {"abc", {"Del", "Del", "Del"}, ""},
        {"", {"{", "a"}, "a"},                       // past 122: not taken
    };
    // clang-format on
    for (const Case& c : cases) {
        // Five characters and the ending zero, matching the length of 5 passed to edit; the null
        // mask there selects w_gets.
        char buf[6];
        std::memset(buf, 0, sizeof buf);
        std::strcpy(buf, c.start);
        for (const char* k : c.keys) pc::headless::push_key(k);
        keys({"Esc"});
        EXPECT_EQ(edit(buf, 5, nullptr), 27) << c.start;
        EXPECT_STREQ(buf, c.result) << c.start;
    }
}

// ---- Forms ----------------------------------------------------------------------------------

struct Answers {
    // Each array holds its field's length plus the ending zero; the lengths in the form table must
    // stay in step with these sizes.
    char month1[3] = "03", day1[3] = "02", year1[5] = "1949", hour1[3] = "08", min1[3] = "06",
         sec1[3] = "00", morneve1[3] = "PM", zone1[3] = "05", war1[2] = "N", savings1[2] = "N";
};

std::vector<int> became;
// Logs the zero-based index of each field as it becomes current; returning 1 lets the form carry
// on.
int16_t track(int16_t index, int16_t event, ui::KOV_DATA*) {
    if (event == ui::F_ENTER) became.push_back(index);
    return 1;
}

// A ten-field form over the buffers in user. The table keeps raw pointers into that member, so
// both live in the fixture and last for the whole test.
class FormTest : public FieldTest {
  protected:
    Answers user;
    std::vector<ui::KOV_DATA> form;

    // The -1 pairs leave the response's place to w_field, which puts it right after the prompt:
    // column 1 plus the 12 characters of the first prompt gives 13. The number before the function
    // is the one passed to the help function, and the entry of nulls ends the table.
    void SetUp() override {
        FieldTest::SetUp();
        became.clear();
        // clang-format off
        form = {
            {"Date-Month: ", user.month1, "99", 2, 1, 2, -1, -1, 0, 1, track},
            {"Day: ", user.day1, "99", 2, 16, 2, -1, -1, 0, 2, track},
            {"Year: ", user.year1, "9999", 4, 24, 2, -1, -1, 0, 3, track},
            {"Time-Hour: ", user.hour1, "99", 2, 1, 4, -1, -1, 0, 4, track},
            {"Min: ", user.min1, "99", 2, 16, 4, -1, -1, 0, 5, track},
            {"Sec: ", user.sec1, "99", 2, 24, 4, -1, -1, 0, 6, track},
            {"AM or PM: ", user.morneve1, "UU", 2, 1, 6, -1, -1, 0, 7, track},
            {"Time Zone (1-24 GMT=0 EST=5,CST=6,MTN=7,etc): ", user.zone1, "99", 2, 1, 8, -1, -1, 0, 8, track},
            {"Was War Time in effect? (Y or N): ", user.war1, "U", 1, 1, 10, -1, -1, 0, 9, track},
            {"Was DayLight Savings in effect?(Y or N): ", user.savings1, "U", 1, 1, 12, -1, -1, 0, 10, track},
            {nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, nullptr},
        };
        // clang-format on
    }
    int16_t run() { return ui::w_field(kWin, form.data(), 0x0e, 0x0e, 0x0f, 0xf0); }
};

// Note the argument orders: text takes the row first, attr the column first.
TEST_F(FormTest, DrawsAllFieldsAndStoresResponsePlaces) {
    keys({"Esc"});
    EXPECT_EQ(run(), 27);
    const int xs[] = {13, 21, 30, 12, 21, 29, 11, 47, 35, 42};
    const int ys[] = {2, 2, 2, 4, 4, 4, 6, 8, 10, 12};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(form[i].responseX, xs[i]) << i;
        EXPECT_EQ(form[i].responseY, ys[i]) << i;
    }
    // Row 2 of the window is screen row 6; its text starts at column 14.
    EXPECT_EQ(text(6, 15, 47), "Date-Month: 03 Day: 02 Year: 1949");
    EXPECT_EQ(text(16, 15, 56), "Was DayLight Savings in effect?(Y or N): N");
    EXPECT_EQ(attr(15, 6), 0x0e);       // a prompt
    EXPECT_EQ(attr(14 + 21, 6), 0x0f);  // another field's response
    EXPECT_EQ(attr(14 + 13, 6), 0xf0);  // the current response
    EXPECT_STREQ(user.month1, "03");
    EXPECT_STREQ(user.year1, "1949");
}

TEST_F(FormTest, NavigationKeys) {
    ui::w_fieldmode(1);
    // month -Down-> day (nothing below month's column) -Down-> min (same column)
    // -Up-> day -Up-> month (nothing above: as Shift-Tab) -Shift-Tab-> savings (wraps)
    // -Tab-> month (wraps) -Enter-> day -Down-> min -Down-> year (no later field at 21)...
    keys({"Down", "Down", "Up", "Up", "Shift-Tab", "Tab", "Enter", "Down", "Down", "Esc"});
    EXPECT_EQ(run(), 27);
    const std::vector<int> want = {0, 1, 4, 1, 0, 9, 0, 1, 4, 5};
    EXPECT_EQ(became, want);
    EXPECT_EQ(ui::__fieldIndex, 5);
}

// w_goto(10) means the field with index 9. The form still enters field 0 before it jumps, which is
// why the log starts with 0.
TEST_F(FormTest, DownFromTheLastFieldGoesToTheFirst) {
    ui::w_fieldmode(1);
    ui::w_goto(10);
    keys({"Down", "Esc"});
    run();
    const std::vector<int> want = {0, 9, 0};
    EXPECT_EQ(became, want);
}

TEST_F(FormTest, FormResumesOnTheFieldWhereItEnded) {
    keys({"Tab", "Tab", "Esc"});
    run();
    EXPECT_EQ(ui::__fieldIndex, 2);
    keys({"1", "9", "5", "0", "Esc"});
    run();
    EXPECT_STREQ(user.year1, "1950");
}

// Six Tabs reach the AM or PM field. A full field does not move on by itself, so two more Tabs are
// needed to reach the war time field at index 8.
TEST_F(FormTest, EditsLandInTheCallersBuffers) {
    keys({"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "a", "m", "Tab", "Tab", "y", "Esc"});
    run();
    EXPECT_STREQ(user.morneve1, "AM");
    EXPECT_STREQ(user.war1, "Y");
    EXPECT_STREQ(user.month1, "03");
}

// Returning 0 on F_LEAVE keeps the user in the field. The response is read from the caller's
// buffer, so what was typed must already be there when the function is called.
int16_t refuse(int16_t, int16_t event, ui::KOV_DATA* f) {
    if (event == ui::F_LEAVE) return f->response[0] == '1' ? 1 : 0;
    return 1;
}

// Tab and Enter are both refused while the month is 03. The 1 then overwrites the 0, and the
// second Tab leaves with 13.
TEST_F(FormTest, LeaveFunctionCanKeepTheUserInTheField) {
    form[0].userFunction = refuse;
    ui::w_fieldmode(2);
    keys({"Tab", "Enter", "1", "Tab", "Esc"});
    run();
    EXPECT_EQ(ui::__fieldIndex, 1);
    EXPECT_STREQ(user.month1, "13");
}

TEST_F(FormTest, MovementKeysNeverEndTheFormAndTheExitListComesBack) {
    // k_exitlist swaps lists and returns the old one, so reading the current list takes two calls:
    // one to fetch it, one to put it back.
    const int16_t* before = ui::k_exitlist(nullptr);
    ui::k_exitlist(before);
    keys({"Tab", "Enter", "Up", "Down", "Shift-Tab", "F1", "Esc"});
    EXPECT_EQ(run(), 27);
    EXPECT_EQ(pc::headless::keys_left(), 0u);
    EXPECT_EQ(ui::k_exitlist(before), before);
}

// The 1000s are filler that the typed keys do not match. The caller's list must be swapped out
// again at the end, since it is a local vector.
TEST_F(FormTest, LongCallerListIsCutNotOverflowed) {
    // 6 form keys + 33 of the caller's + the ending 0 fill the room of 40.
    std::vector<int16_t> list;
    for (int i = 0; i < 60; ++i) list.push_back(static_cast<int16_t>(1000 + i));
    list[32] = 'x';  // the last that fits
    list[33] = 'z';  // the first that does not
    list.push_back(0);
    const int16_t* old = ui::k_exitlist(list.data());
    char text1[4] = "";
    ui::KOV_DATA one[] = {{"Name: ", text1, nullptr, 3, 1, 1, -1, -1, 0, 0, nullptr},
                          {nullptr, nullptr, nullptr, 0, 0, 0, 0, 0, 0, 0, nullptr}};
    keys({"z", "x"});
    EXPECT_EQ(ui::w_field(kWin, one, 0x0e, 0x0e, 0x0f, 0xf0), 'x');
    EXPECT_STREQ(text1, "z");  // the cut-off key was typed as text
    EXPECT_EQ(ui::k_exitlist(old), list.data());
}

int helpAsked = 0;
void help(int16_t n) {
    helpAsked = n;
}

// Tab moves to the day field, whose help number is 2. The help key starts as 187, F1, and is put
// back after the swap.
TEST_F(FormTest, HelpKeyCallsTheHelpFunction) {
    helpAsked = 0;
    ui::__menuHelpFunction = help;
    keys({"Tab", "F1", "Esc"});
    run();
    ui::__menuHelpFunction = nullptr;
    EXPECT_EQ(helpAsked, 2);
    EXPECT_EQ(ui::w_fieldhelp(188), 187);
    EXPECT_EQ(ui::w_fieldhelp(187), 188);
}

// This pad belongs to the fields at rest, while w_pad serves the one being edited; the form starts
// on the month, so the year is at rest.
TEST_F(FormTest, SettingsReturnTheOldValue) {
    EXPECT_EQ(ui::w_fieldmode(1), 2);
    EXPECT_EQ(ui::w_fieldmode(2), 1);
    EXPECT_EQ(ui::w_fieldpad('.'), ' ');
    // The pad fills the empty places of a field that is not being edited.
    std::strcpy(user.year1, "19");
    keys({"Esc"});
    run();
    EXPECT_EQ(text(6, 14 + 30, 14 + 33), "19..");
    EXPECT_EQ(ui::w_fieldpad(' '), '.');
}

}  // namespace

namespace {

// With no Esc queued, the read after Tab throws out of w_field. The caller's exit list has to be
// restored on that path too, not just on a normal return.
TEST_F(FormTest, ExitListComesBackWhenTheKeysRunOut) {
    const int16_t* before = ui::k_exitlist(nullptr);
    ui::k_exitlist(before);
    keys({"Tab"});
    EXPECT_THROW(run(), pc::ScriptExhausted);
    EXPECT_EQ(ui::k_exitlist(before), before);
}

}  // namespace
