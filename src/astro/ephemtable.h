// The nineteen-day ephemeris table: its header line, column header and rows as pieces of text
// with their PC attribute bytes, the calendar step between rows, and a driver that walks the
// start globals from one row to the next. The interactive table window prints these pieces
// into its windows; the batch tool prints their text. Both go through this one piece of code,
// so what a script reads is what the window shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "astro/globals.h"
#include "astro/start.h"

namespace astro {

// One run of text shown with one attribute (background high nibble, foreground low).
struct Piece {
    std::string text;
    std::uint8_t attr;
};
using Pieces = std::vector<Piece>;

// Joins the texts of the pieces, dropping the attributes.
std::string plain_text(const Pieces& pieces);

// Attributes the table uses.
inline constexpr std::uint8_t kAttrTable = 0x0e;    // yellow on black: window text, day
inline constexpr std::uint8_t kAttrLabel = 0x0f;    // bright white: header labels, prompt
inline constexpr std::uint8_t kAttrValue = 0x02;    // green: header date and time
inline constexpr std::uint8_t kAttrColumns = 0x04;  // red: column header
inline constexpr std::uint8_t kAttrDegrees = 0x07;  // light grey
inline constexpr std::uint8_t kAttrSign = 0x0b;     // light cyan
inline constexpr std::uint8_t kAttrMinutes = 0x08;  // dark grey (also the blank mark)
inline constexpr std::uint8_t kAttrRetro = 0x0c;    // light red "R"
inline constexpr std::uint8_t kAttrCover = 0x1e;    // yellow on blue: "Calculating."

// Where the pieces go in the 76 x 23 table window (columns and rows from 0).
inline constexpr int kHeaderColumn = 16;
inline constexpr int kHeaderRow = 1;
inline constexpr int kColumnHeaderRow = 2;
inline constexpr int kFirstRow = 3;
inline constexpr int kPromptColumn = 29;
inline constexpr int kTableRows = 19;
// A row is the five-column day field and seven columns per body, Pluto's last column being its
// "R" mark: 75 columns with the mark, 74 without. It never fills the 76-column window, so the
// line break after a row never leaves an empty line.
inline constexpr int kRowWidth = 75;

inline constexpr const char* kColumnHeader =
    "  Day  Sun   Moon   Mer    Ven    Mar    Jup    Sat    Ura    Nep    Plu";
inline constexpr const char* kPrompt = "PRESS ANY KEY FOR MENU";
inline constexpr const char* kCalculating = "Calculating.";

struct ShownHour {
    int hour;
    const char* suffix;  // "AM" or "PM"
};

// The hour and suffix the header shows. 24-hour: 0 is 12 AM, 1 to 11 AM, 12 is 12 PM, 13 to
// 23 are 1 to 11 PM. Typed: the typed hour, "PM" when evening (morneve) is 1, otherwise "AM".
ShownHour shown_hour(HourClock clock, int hour, int evening);

// Minutes or seconds as header text: at least two digits, a "0" put in front below 10.
std::string two_digit_text(int value);

// The header line from the start globals month, dayofmonth, year, hours, minutes, seconds
// and morneve: "Start Day is " "%d/%d/%d" "  Time is " "%d:%s:%s %s".
Pieces header_pieces(HourClock clock);

// An instant the way the aspect screen and the chart wheel title it:
// "3/2/1949 8:06:00 PM zone 5", with " war" and " DST" when those are in force.
std::string instant_text(const StartInstant& s);

// One table row from dayofmonth, the chart A sign forms of the ten bodies and the retrograde
// flags: the day field, then per body degrees, sign, minutes and the "R" mark. Assumes
// planetscalc, fillplanetsA and convertplanetsA have run for the row's instant.
Pieces row_pieces();
// The same row's text appended to out, without a piece or an allocation of its own (out's
// capacity, once grown, serves every later row).
void append_row_text(std::string& out);

// One calendar day on the shown date: dayofmonth + 1, then the month roll-over on month,
// dayofmonth and year. A day already past its month's end, or a month outside 1 to 12,
// never rolls over and keeps counting.
void advance_shown_day();

// The table run on the start globals, without any window: begin() sets day from
// dayofmonth and juldate from caljuldt2; each next_row() computes the positions for juldate,
// returns the row, then moves juldate on by 1.0 and the shown date by one day.
void table_begin();
Pieces table_next_row();
// The same, appending the row's text to text instead of returning its pieces.
void table_next_row(std::string& text);

}  // namespace astro
