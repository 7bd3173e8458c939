/*
 * Checks the nineteen-row ephemeris table from its parts up to its driver: the date that steps
 * from row to row, the header line, the layout and colours of a row, and the loop of table_begin
 * and table_next_row. All of it works through shared globals, so the tests set the date, time,
 * sign forms and retrograde flags there and read the results back from there. A line comes out as
 * pieces of text with an attribute, and plain_text joins them for comparison. In the driver,
 * table_begin must come first, as it fixes the start instant from which every row counts whole
 * days.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/ephemtable.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/zodiac.h"

namespace astro {
namespace {

// The globals are reset on both sides of a test, so neither an earlier test's date nor this one's
// flags can leak into another.
class EphemTable : public ::testing::Test {
  protected:
    void SetUp() override { reset_start_globals(); }
    void TearDown() override { reset_start_globals(); }

    // Sets the date alone; the time, zone and flags stay as the reset left them. The casts match
    // the sixteen-bit globals.
    static void start(int m, int d, int y) {
        month = static_cast<std::int16_t>(m);
        dayofmonth = static_cast<std::int16_t>(d);
        year = static_cast<std::int16_t>(y);
    }
};

// ---------------------------------------------------------------- month roll-over

struct RollCase {
    const char* name;
    int month, day, year;
    std::vector<int> days;  // day numbers of the nineteen rows
    // The date left after the nineteenth advance, one day past the last row.
    int end_month, end_day, end_year;
};

// Both ends are included, so range(20, 29) has ten days and with range(1, 9) makes up nineteen
// rows. If from is above to, the result is empty.
std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}

std::vector<int> join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(EphemTable, RollOverFollowsTheMonthTable) {
    // The roll happens on leaving a month's true last day. A day already beyond it, or a month
    // outside 1 to 12, just keeps counting: 31 April runs on to 49 and ends at 50.
    const RollCase cases[] = {
        {"20 Feb of a leap year", 2, 20, 2024, join(range(20, 29), range(1, 9)), 3, 10, 2024},
        {"20 Feb of a common year", 2, 20, 2023, join(range(20, 28), range(1, 10)), 3, 11, 2023},
        {"25 Dec 1999", 12, 25, 1999, join(range(25, 31), range(1, 12)), 1, 13, 2000},
        {"1900 is common", 2, 20, 1900, join(range(20, 28), range(1, 10)), 3, 11, 1900},
        {"2000 is leap", 2, 20, 2000, join(range(20, 29), range(1, 9)), 3, 10, 2000},
        {"31 April never rolls", 4, 31, 2024, range(31, 49), 4, 50, 2024},
        {"month 13 never rolls", 13, 20, 2024, range(20, 38), 13, 39, 2024},
        {"month 0 never rolls", 0, 30, 2024, range(30, 48), 0, 49, 2024},
        {"30 April rolls into May", 4, 25, 2024, join(range(25, 30), range(1, 13)), 5, 14, 2024},
    };
    for (const RollCase& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.month, c.day, c.year);
        std::vector<int> days;
        for (int row = 0; row < kTableRows; ++row) {
            // The day is recorded before the advance, so the start day is the first row.
            days.push_back(dayofmonth);
            advance_shown_day();
        }
        EXPECT_EQ(days, c.days);
        EXPECT_EQ(month, c.end_month);
        EXPECT_EQ(dayofmonth, c.end_day);
        EXPECT_EQ(year, c.end_year);
    }
}

TEST_F(EphemTable, RollOverAgreesWithTheCivilCalendarFrom1600To2400) {
    using namespace std::chrono;
    // The type needs its full name: inside namespace astro a plain year finds the global variable
    // before anything the using directive brings in.
    sys_days d = sys_days{std::chrono::year{1600} / January / 1};
    const sys_days stop = sys_days{std::chrono::year{2400} / December / 31};
    start(1, 1, 1600);
    // The date is carried along from 1 January 1600 and never set again, so one wrong step would
    // spoil all that follow; the ASSERTs stop at the first. The bound is exclusive because each
    // pass checks the day after d.
    for (; d < stop; d += days{1}) {
        advance_shown_day();
        const year_month_day next{d + days{1}};
        ASSERT_EQ(year, static_cast<int>(next.year())) << static_cast<int>(next.year());
        ASSERT_EQ(month, static_cast<unsigned>(next.month()));
        ASSERT_EQ(dayofmonth, static_cast<unsigned>(next.day()));
    }
}

// ---------------------------------------------------------------- header

TEST(EphemTableHeader, ShownHour) {
    struct Case {
        HourClock clock;
        int hours, morneve, hour;
        const char* suffix;
    };
    // On the 24-hour clock the suffix follows from the hour: 0 shows as 12 AM, 13 as 13 - 12 = 1
    // PM. On the typed clock the hour stays as entered and only morneve 1 means PM, so 12 with 0
    // is AM, and so is 11 with 2.
    const Case cases[] = {
        {HourClock::system24, 0, 0, 12, "AM"},  {HourClock::system24, 1, 0, 1, "AM"},
        {HourClock::system24, 11, 0, 11, "AM"}, {HourClock::system24, 12, 0, 12, "PM"},
        {HourClock::system24, 13, 0, 1, "PM"},  {HourClock::system24, 20, 0, 8, "PM"},
        {HourClock::system24, 23, 0, 11, "PM"}, {HourClock::typed12, 8, 1, 8, "PM"},
        {HourClock::typed12, 8, 0, 8, "AM"},    {HourClock::typed12, 12, 0, 12, "AM"},
        {HourClock::typed12, 12, 1, 12, "PM"},  {HourClock::typed12, 11, 2, 11, "AM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hours << " morneve " << c.morneve);
        const ShownHour h = shown_hour(c.clock, c.hours, c.morneve);
        EXPECT_EQ(h.hour, c.hour);
        EXPECT_STREQ(h.suffix, c.suffix);
    }
}

TEST(EphemTableHeader, TwoDigitText) {
    EXPECT_EQ(two_digit_text(5), "05");
    EXPECT_EQ(two_digit_text(0), "00");
    EXPECT_EQ(two_digit_text(45), "45");
    EXPECT_EQ(two_digit_text(10), "10");
}

TEST_F(EphemTable, HeaderLinePiecesAndAttributes) {
    start(7, 4, 1995);
    hours = 20;
    minutes = 6;
    seconds = 0;
    const Pieces p = header_pieces(HourClock::system24);
    // Stops the test before the indexing below if a piece is missing.
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0].text, "Start Day is ");
    EXPECT_EQ(p[0].attr, 0x0f);
    EXPECT_EQ(p[1].text, "7/4/1995");
    EXPECT_EQ(p[1].attr, 0x02);
    EXPECT_EQ(p[2].text, "  Time is ");
    EXPECT_EQ(p[2].attr, 0x0f);
    // Hour 20 shows as 8 without padding, while minutes and seconds are padded to two digits.
    EXPECT_EQ(p[3].text, "8:06:00 PM");
    EXPECT_EQ(p[3].attr, 0x02);

    // A typed afternoon time: the hour as typed, the afternoon from morneve.
    hours = 8;
    morneve = 1;
    minutes = 45;
    seconds = 5;
    EXPECT_EQ(plain_text(header_pieces(HourClock::typed12)),
              "Start Day is 7/4/1995  Time is 8:45:05 PM");
}

// ---------------------------------------------------------------- rows

void set_body(int i, int deg, const char* sign, int min) {
    signformA[i].DEG = deg;
    // Copies two letters and the null, so STR needs room for three characters.
    std::strcpy(signformA[i].STR, sign);
    signformA[i].MIN = min;
}

void set_retro(int value) {
    // Eight flags for ten bodies: the Sun and the Moon, the first two, have none and never carry a
    // mark.
    for (int* f : {&retro3, &retro4, &retro5, &retro6, &retro7, &retro8, &retro9, &retro0})
        *f = value;
}

TEST_F(EphemTable, RowLayoutAndMarks) {
    dayofmonth = 7;
    const char* signs[10] = {"AR", "TA", "GE", "CN", "LE", "VI", "LI", "SC", "SG", "PI"};
    // Degrees run 0, 3 to 27 and minutes 59, 53 to 5, so both one-digit and two-digit numbers
    // occur, and a value in the wrong column shows up.
    for (int i = 0; i < 10; ++i) set_body(i, i * 3, signs[i], 59 - i * 6);

    set_retro(0);
    std::string direct = plain_text(row_pieces());
    EXPECT_EQ(direct, "   7  0AR59  3TA53  6GE47  9CN41 12LE35 15VI29 18LI23 21SC17 24SG11 27PI 5");
    // Five columns for the day, seven each for the Sun and the Moon, seven each for Mercury to
    // Neptune, and six for Pluto: 5 + 14 + 49 + 6 = 74. Pluto's mark would be the 75th.
    EXPECT_EQ(direct.size(), 74u);
    std::string appended = "kept";
    append_row_text(appended);
    // The row is added to what the string already holds, not put in its place.
    EXPECT_EQ(appended, "kept" + direct);

    set_retro(1);
    const Pieces p = row_pieces();
    std::string all = plain_text(p);
    EXPECT_EQ(all, "   7  0AR59  3TA53  6GE47R 9CN41R12LE35R15VI29R18LI23R21SC17R24SG11R27PI 5R");
    ASSERT_EQ(all.size(), static_cast<std::size_t>(kRowWidth));
    EXPECT_EQ(all[74], 'R');  // Pluto's mark closes the row
    std::string text;
    append_row_text(text);
    EXPECT_EQ(text, all);
    EXPECT_EQ(p.back().text, "R");
    EXPECT_EQ(p.back().attr, 0x0c);

    // Attributes in order: day, then per body degrees, sign, minutes, mark.
    EXPECT_EQ(p[0].attr, 0x0e);
    // k walks the pieces in order: the day, three for each body and a mark from the third body on,
    // 1 + 30 + 8 = 39. The blank after the Sun and the Moon is not a piece of its own.
    std::size_t k = 1;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p[k++].attr, 0x07);
        EXPECT_EQ(p[k++].attr, 0x0b);
        EXPECT_EQ(p[k++].attr, 0x08);
        if (i >= 2) {
            EXPECT_EQ(p[k].text, "R");
            EXPECT_EQ(p[k++].attr, 0x0c);
        }
    }
    EXPECT_EQ(k, p.size());

    // Only Mercury retrograde: its mark is "R", the others a blank in the minutes' colour and
    // nothing after Pluto.
    set_retro(0);
    retro3 = 1;
    const Pieces q = row_pieces();
    // Column 20 is Mercury's degree digit; its padding blank is in column 19.
    EXPECT_EQ(plain_text(q).substr(20, 8), "6GE47R 9");
    int blanks = 0;
    for (const Piece& piece : q) {
        if (piece.text == " ") {
            ++blanks;
            EXPECT_EQ(piece.attr, 0x08);
        }
    }
    EXPECT_EQ(blanks, 6);  // Venus to Neptune
}

std::string printf_2d(int value) {
    char buf[32];
    // Two is a minimum width: 5 gets a leading blank, -100 takes four columns. The buffer holds
    // the longest int with its sign.
    std::snprintf(buf, sizeof buf, "%2d", value);
    return buf;
}

// Numbers no real row holds (a day counted past the month's end, a stray degree) are still
// printf's "%2d", in the pieces and in the plain text alike, and never overrun the row.
TEST_F(EphemTable, RowNumbersAreTwoColumnsAtLeastWhateverTheirValue) {
    set_retro(1);
    const int values[] = {std::numeric_limits<int>::min(), -100, -5, 0, 9, 10, 99, 100,
                          std::numeric_limits<int>::max()};
    for (int v : values) {
        SCOPED_TRACE(v);
        // The narrowing changes the extremes: the largest int becomes -1 and the smallest 0. The
        // expected text is therefore built from dayofmonth, not from v.
        dayofmonth = static_cast<std::int16_t>(v);
        std::string expected = "  " + printf_2d(dayofmonth) + " ";
        for (int i = 0; i < 10; ++i) {
            set_body(i, v, "SC", v);
            expected += printf_2d(v) + "SC" + printf_2d(v) + (i < 2 ? "" : "R");
            // The Sun and the Moon are followed by a blank where the other bodies have their mark.
            if (i < 2) expected += ' ';
        }
        EXPECT_EQ(plain_text(row_pieces()), expected);
        std::string text;
        append_row_text(text);
        EXPECT_EQ(text, expected);
    }
}

TEST_F(EphemTable, DriverAdvancesJuldateAndDateOncePerRow) {
    // 8:06 PM on 2 March 1949, zone 5: the start instant comes from caljuldt2 once.
    start(3, 2, 1949);
    hours = 20;
    minutes = 6;
    TIMEZONE = 5;
    table_begin();
    EXPECT_EQ(day, 2);
    // Read before the next line, whose caljuldt2 call stores its own result in juldate.
    const double jd0 = juldate;
    EXPECT_EQ(jd0, caljuldt2(3, 2, 1949, 20, 6, 0, 0, 5, 0, 0));
    for (int row = 0; row < kTableRows; ++row) {
        SCOPED_TRACE(row);
        // Must be read before table_next_row, which moves dayofmonth on to the next row's day.
        const int shown = dayofmonth;
        const Pieces p = table_next_row();
        // After the call juldate already stands at the next row's instant, hence row + 1.
        EXPECT_EQ(juldate, jd0 + (row + 1));  // exact: whole days added to the start
        EXPECT_EQ(p[0].text, (shown < 10 ? "   " : "  ") + std::to_string(shown) + " ");
        // Pluto was retrograde through this stretch: every row ends with its mark.
        const std::string text = plain_text(p);
        EXPECT_EQ(text.size(), static_cast<std::size_t>(kRowWidth));
        EXPECT_EQ(text.back(), 'R');
    }
    EXPECT_EQ(month, 3);
    // Nineteen advances from the 2nd: 2 + 19 = 21.
    EXPECT_EQ(dayofmonth, 21);  // the day after the last row
    EXPECT_EQ(year, 1949);
}

TEST_F(EphemTable, RowsComeFromChartAOfTheRowsInstant) {
    start(1, 1, 2000);
    hours = 12;
    table_begin();
    const Pieces p = table_next_row();
    // Reference sign forms at JD 2451545.0: Sun 10 CP 22, Pluto 11 SG 23 and not retrograde,
    // so the row is one column short.
    const std::string text = plain_text(p);
    EXPECT_EQ(text.substr(0, 12), "   1 10CP22 ");
    // The last six of 74 columns: with no mark after it, Pluto starts at column 68.
    EXPECT_EQ(text.substr(68), "11SG23");
    EXPECT_EQ(text.size(), 74u);
    // Chart A's Sun is the longitude computed for this row, and the two still agree after juldate
    // has moved on.
    EXPECT_EQ(planetA1, planet1);
}

}  // namespace
}  // namespace astro
