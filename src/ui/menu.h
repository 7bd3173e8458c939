// The pop-up bar menu: a vertical list of items in a window of its own, a selection bar moved
// with the cursor keys, hot letters ("&x") and shortcut groups ("{^Q}", "{F1}", ...), control
// lines (first character 1 to 8) and greyed items (first character with its top bit set).
#pragma once

#include <cstdint>

namespace ui {

using MenuFunction = void (*)(int16_t selection, int16_t left, int16_t top);
using HelpFunction = void (*)(int16_t helpNumber);

// Library globals read by the menu.
extern const int16_t* __menuExitKeys;  // 0-ended; Esc only at start
extern int16_t __menuHelpKey;
extern HelpFunction __menuHelpFunction;  // shared with the forms
extern const int16_t* __helpIndex;       // one help number per selection
extern MenuFunction __menuFunction;
extern const char* __menuTitle;  // applies to the next menu only
extern int16_t __menuAlign;
extern int16_t __menuBracket;
extern int16_t __menuColor;
extern const char* __toggleOn;
extern const char* __toggleOff;
// Written by the menu.
extern int16_t __menuKey;    // the key that ended the last menu
extern int16_t __lineWidth;  // item line width for the call
extern int16_t __mode;       // mode bits for the call

// Mode bits of m_menu.
constexpr int16_t M_HOTCOLOR = 0x02;
constexpr int16_t M_BEEP = 0x04;
constexpr int16_t M_NOUPPER = 0x08;
constexpr int16_t M_LEFTRIGHT = 0x10;
constexpr int16_t M_DRAWONLY = 0x20;
constexpr int16_t M_HOTEXIT = 0x80;
constexpr int16_t M_TOGGLE = 0x100;
constexpr int16_t M_CLOSEBOX = 0x400;

// First characters of control lines: never selectable, drawn by m_control.
constexpr unsigned char M_SINGLELINE = 1;     // a single separator line
constexpr unsigned char M_DOUBLELINE = 2;     // a double separator line
constexpr unsigned char M_TEXT = 3;           // text from column 0, in the menu's notation
constexpr unsigned char M_CENTRED = 4;        // text centred
constexpr unsigned char M_COLOURTEXT = 5;     // attribute byte, then text from column 0
constexpr unsigned char M_COLOURCENTRED = 6;  // attribute byte, then text centred
constexpr unsigned char M_RIGHT = 7;          // text right-aligned
constexpr unsigned char M_COLOURRIGHT = 8;    // attribute byte, then text right-aligned
// A first character with this bit set greys the item out.
constexpr unsigned char M_GREYED = 0x80;

// The attributes of one menu: item text and the window's text, frame, bar, hot letters and
// shortcuts, greyed items.
struct MenuColours {
    int normal;
    int border;
    int bar;
    int hot;
    int grey;
};

// Shortcut prefix codes for mapKey.
constexpr int16_t M_CTRL = 221;
constexpr int16_t M_ALT = 231;
constexpr int16_t M_SHIFT = 211;

int16_t m_menu(int handle, const char* const* items, int left, int top, int normalAttr,
               int borderAttr, int barAttr, int hotAttr, int greyAttr, int borderType, int effect,
               int selection, int mode);
// The same with the colours as one set.
int16_t m_menu(int handle, const char* const* items, int left, int top, const MenuColours& colours,
               int borderType, int effect, int selection, int mode);
int16_t m_select(const char* const* items, int index);
int16_t m_isactive(const char* const* items, int selection);
int16_t m_active(char** items, int selection, int op);
int16_t m_strlen(const char* text);
int16_t m_printString(int handle, const char* text, int hotAttr, int flags);
int16_t m_control(int handle, int row, const char* text, int greyAttr);
int16_t m_hotkey(const char* text);
int16_t checkCode(const char* text, int16_t key);
int16_t mapKey(int ch, int prefixCode);

}  // namespace ui
