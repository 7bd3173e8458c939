// The whole program on the headless backend: menu, table, forms, aspect screen, quitting.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "../support/screen_rows.h"
#include "app/app.h"
#include "app/aspect_screen.h"
#include "astro/aspects.h"
#include "astro/calendar.h"
#include "astro/ephemtable.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/zodiac.h"
#include "date/now.h"
#include "harness.h"

namespace {

using apptest::ProgramRun;
using apptest::Screen;

std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The nineteen rows the one row formatter gives for a start, as the window shows them (the
// formatter itself is checked against the independent oracle by the core's and the batch
// tool's tests).
std::vector<std::string> expected_rows(int month, int day, int year, int hours, int minutes,
                                       int seconds, int morneve, int zone, int war, int savings) {
    astro::reset_start_globals();
    astro::month = static_cast<std::int16_t>(month);
    astro::dayofmonth = static_cast<std::int16_t>(day);
    astro::year = static_cast<std::int16_t>(year);
    astro::hours = static_cast<std::int16_t>(hours);
    astro::minutes = static_cast<std::int16_t>(minutes);
    astro::seconds = static_cast<std::int16_t>(seconds);
    astro::morneve = static_cast<std::int16_t>(morneve);
    astro::TIMEZONE = static_cast<std::int16_t>(zone);
    astro::WAR = static_cast<std::int16_t>(war);
    astro::SAVINGS = static_cast<std::int16_t>(savings);
    astro::table_begin();
    std::vector<std::string> rows;
    for (int r = 0; r < astro::kTableRows; ++r)
        rows.push_back(rtrim(astro::plain_text(astro::table_next_row())));
    return rows;
}

// The table window's rows 3 to 21 (screen rows 4 to 22, columns 2 to 77).
std::vector<std::string> screen_rows(const Screen& s) {
    std::vector<std::string> rows;
    for (int r = 0; r < 19; ++r) rows.push_back(rtrim(s.text(2, 4 + r, 76)));
    return rows;
}

std::string header(const Screen& s) {
    return rtrim(s.text(18, 2, 60));
}

class Program : public ::testing::Test {
  protected:
    void SetUp() override { apptest::set_tz("America/New_York"); }
    void TearDown() override { apptest::set_tz("UTC"); }
};

TEST_F(Program, DefaultFormAnswersGiveTheTableOf1949) {
    const ProgramRun run = apptest::run_program({"u", "Esc", "Space", "Ctrl-Q"});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.screens.size(), 4u);
    EXPECT_TRUE(apptest::no_windows_left());

    // The form: prompts in yellow, the current response (the month) in black on white.
    const Screen& form = run.screens[1];
    EXPECT_ROWS_OF(form.rows, 13, 3,
                   {
                       "╔═══════════════╣ Press ESC when done ╠═══════════════╗",
                       "║                                                     ║",
                       "║                                                     ║",
                       "║ Date-Month: 03 Day: 02 Year: 1949                   ║",
                       "║                                                     ║",
                       "║ Time-Hour: 08  Min: 06 Sec: 00                      ║",
                       "║                                                     ║",
                       "║ AM or PM: PM                                        ║",
                       "║                                                     ║",
                       "║ Time Zone (1-24 GMT=0 EST=5,CST=6,MTN=7,etc): 05    ║",
                   });
    EXPECT_EQ(form.attr(15, 6), 0x0e);
    EXPECT_EQ(form.attr(27, 6), 0xf0);
    EXPECT_EQ(form.attr(44, 6), 0x0f);

    // The globals as the form left them (the date has moved on past the last row).
    EXPECT_EQ(astro::hours, 8);
    EXPECT_EQ(astro::minutes, 6);
    EXPECT_EQ(astro::morneve, 1);
    EXPECT_EQ(astro::TIMEZONE, 5);
    EXPECT_EQ(astro::day, 2);
    EXPECT_EQ(astro::dayofmonth, 21);

    const Screen& table = run.screens[2];
    EXPECT_EQ(header(table), "Start Day is 3/2/1949  Time is 8:06:00 PM");
    EXPECT_EQ(table.attr(18, 2), 0x0f);  // "Start Day is "
    EXPECT_EQ(table.attr(31, 2), 0x02);  // the date
    EXPECT_EQ(rtrim(table.text(2, 3, 76)),
              "  Day  Sun   Moon   Mer    Ven    Mar    Jup    Sat    Ura    Nep    Plu");
    EXPECT_EQ(table.attr(4, 3), 0x04);
    EXPECT_EQ(table.text(31, 23, 22), "PRESS ANY KEY FOR MENU");
    EXPECT_EQ(table.attr(31, 23), 0x0f);
    // 8:06 PM in zone 5 on 2 March; days 2 to 20 of March.
    EXPECT_EQ(screen_rows(table), expected_rows(3, 2, 1949, 8, 6, 0, 1, 5, 0, 0));
    // Retrograde marks in light red; the Sun's degrees in grey, its sign in light cyan.
    int marks = 0;
    for (int b = 2; b < 10; ++b) {
        const int c = 2 + 5 + 7 * b + 6;  // after the day field "  %2d "
        if (table.text(c, 4, 1) == "R") {
            EXPECT_EQ(table.attr(c, 4), 0x0c);
            ++marks;
        }
    }
    EXPECT_GT(marks, 0);
    EXPECT_EQ(table.attr(8, 4), 0x07);
    EXPECT_EQ(table.attr(10, 4), 0x0b);

    // Back at the menu, the bar on item 1 again.
    EXPECT_EQ(run.screens[3].text(30, 10, 22), "Use Another Start Date");
    EXPECT_EQ(run.screens[3].attr(31, 10), 0x0f);
    EXPECT_EQ(run.screens[3].attr(31, 11), 0x1f);
}

// Today's date as the start: the zone and daylight-saving state come from the system, and the
// start instant is exact whatever the zone.
struct ClockCase {
    const char* tz;
    const char* utc;  // the instant, "YYYY-MM-DD HH:MM:SS" in UT
    const char* header;
    int zone;
    int savings;
};

// Test lists name a case, not its bytes.
void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << c.tz << " at " << c.utc << " UT";
}

std::time_t utc_instant(const char* text) {
    std::tm tm{};
    std::sscanf(text, "%d-%d-%d %d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                &tm.tm_min, &tm.tm_sec);
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    return timegm(&tm);
}

class SystemClockStart : public ::testing::TestWithParam<ClockCase> {
  protected:
    void TearDown() override { apptest::set_tz("UTC"); }
};

TEST_P(SystemClockStart, HeaderZoneAndInstant) {
    const ClockCase& c = GetParam();
    apptest::set_tz(c.tz);
    const std::time_t t = utc_instant(c.utc);
    const ProgramRun run = apptest::run_program({"r", "Space", "Ctrl-Q"}, t);
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.screens.size(), 3u);
    const Screen& table = run.screens[1];
    EXPECT_EQ(header(table), c.header);
    EXPECT_EQ(astro::TIMEZONE, c.zone);
    EXPECT_EQ(astro::SAVINGS, c.savings);
    EXPECT_EQ(astro::WAR, 0);
    EXPECT_EQ(astro::morneve, 0);
    // The first row's instant is the clock's: 19 days before where juldate ended.
    EXPECT_NEAR(astro::juldate - 19.0, 2440587.5 + static_cast<double>(t) / 86400.0, 1e-7);
    const astro::StartInstant s = cal::start_at(t);
    EXPECT_EQ(screen_rows(table), expected_rows(s.month, s.dayofmonth, s.year, s.hours, s.minutes,
                                                s.seconds, 0, c.zone, 0, c.savings));
    EXPECT_TRUE(apptest::no_windows_left());
}

INSTANTIATE_TEST_SUITE_P(
    Zones, SystemClockStart,
    ::testing::Values(ClockCase{"America/New_York", "1995-03-07 19:05:09",
                                "Start Day is 3/7/1995  Time is 2:05:09 PM", 5, 0},
                      ClockCase{"America/New_York", "1995-07-04 16:00:00",
                                "Start Day is 7/4/1995  Time is 12:00:00 PM", 5, 1},
                      ClockCase{"Europe/Berlin", "1999-12-31 23:30:00",
                                "Start Day is 1/1/2000  Time is 12:30:00 AM", -1, 0},
                      ClockCase{"Europe/Berlin", "2000-07-01 10:15:00",
                                "Start Day is 7/1/2000  Time is 12:15:00 PM", -1, 1},
                      ClockCase{"Asia/Tokyo", "2000-06-15 15:00:00",
                                "Start Day is 6/16/2000  Time is 12:00:00 AM", -9, 0},
                      ClockCase{"Asia/Kolkata", "2000-06-15 04:30:07",
                                "Start Day is 6/15/2000  Time is 4:30:07 AM", 0, 0},
                      ClockCase{"Asia/Kathmandu", "2000-06-15 23:59:59",
                                "Start Day is 6/15/2000  Time is 11:59:59 PM", 0, 0},
                      ClockCase{"UTC", "2000-01-01 12:00:00",
                                "Start Day is 1/1/2000  Time is 12:00:00 PM", 0, 0}));

// Rows of a system-clock start are the rows of the same start typed in.
TEST_F(Program, SystemClockRowsArePositionsOfTheInstant) {
    apptest::set_tz("America/New_York");
    const std::time_t t = utc_instant("1995-03-07 19:05:09");  // 2:05:09 PM EST
    const ProgramRun run = apptest::run_program({"r", "Space", "Ctrl-Q"}, t);
    ASSERT_EQ(run.screens.size(), 3u);
    EXPECT_EQ(screen_rows(run.screens[1]), expected_rows(3, 7, 1995, 14, 5, 9, 0, 5, 0, 0));
    // After a run from item 2 the menu reopens on item 2.
    EXPECT_EQ(run.screens[2].attr(31, 11), 0x0f);
}

// keys followed by more.
std::vector<std::string> then(std::vector<std::string> keys, const std::vector<std::string>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// An impossible answer keeps the form open on Esc: the reason on its bottom line, the cursor
// on the field (what is typed next goes there) and every other answer as it was.
TEST_F(Program, FormsRefuseImpossibleAnswers) {
    const std::vector<std::string> tab(1, "Tab");
    const struct {
        std::vector<std::string> typed;  // from the month field
        const char* reason;              // "" when the answers are taken
        std::vector<std::string> fix;    // typed next
        const char* header;
    } cases[] = {
        {{"1", "3"}, "Month 13 is not 1 to 12", {"0", "4"}, "4/2/1949  Time is 8:06:00 PM"},
        {{"0", "0"}, "Month 0 is not 1 to 12", {"1", "2"}, "12/2/1949  Time is 8:06:00 PM"},
        {{"Tab", "4", "5"},
         "Day 45 is not 1 to 31 (month 3 of 1949)",
         {"1", "5"},
         "3/15/1949  Time is 8:06:00 PM"},
        {{"0", "2", "Tab", "2", "9"},
         "Day 29 is not 1 to 28 (month 2 of 1949)",
         {"2", "8"},
         "2/28/1949  Time is 8:06:00 PM"},
        {{"0", "4", "Tab", "3", "1"},
         "Day 31 is not 1 to 30 (month 4 of 1949)",
         {"3", "0"},
         "4/30/1949  Time is 8:06:00 PM"},
        // 2000 is a leap year (divisible by 400), 1900 is not (by 100).
        {{"0", "2", "Tab", "2", "9", "Tab", "2", "0", "0", "0"},
         "",
         {},
         "2/29/2000  Time is 8:06:00 PM"},
        {{"0", "2", "Tab", "2", "9", "Tab", "1", "9", "0", "0"},
         "Day 29 is not 1 to 28 (month 2 of 1900)",
         {"0", "1"},
         "2/1/1900  Time is 8:06:00 PM"},
        {{"Tab", "Tab", "Tab", "1", "3"},
         "Hour 13 is over 12",
         {"1", "1"},
         "3/2/1949  Time is 11:06:00 PM"},
        {{"Tab", "Tab", "Tab", "Tab", "6", "0"},
         "Minutes 60 is over 59",
         {"5", "9"},
         "3/2/1949  Time is 8:59:00 PM"},
        {{"Tab", "Tab", "Tab", "Tab", "Tab", "9", "9"},
         "Seconds 99 is over 59",
         {"0", "1"},
         "3/2/1949  Time is 8:06:01 PM"},
        {then(std::vector<std::string>(7, "Tab"), {"2", "5"}),
         "Zone 25 is over 24",
         {"2", "4"},
         "3/2/1949  Time is 8:06:00 PM"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        const bool refused = *c.reason != '\0';
        std::vector<std::string> keys = then({"u"}, c.typed);
        keys.push_back("Esc");
        const std::size_t after_esc = keys.size();
        if (refused) keys = then(then(keys, c.fix), {"Esc"});
        keys = then(keys, {"Space", "Ctrl-Q"});
        const ProgramRun run = apptest::run_program(keys);
        ASSERT_EQ(run.status, 0);
        if (refused) {
            const Screen& form = run.screens.at(after_esc);
            EXPECT_TRUE(form.contains("Press ESC when done")) << "the form was left";
            EXPECT_TRUE(form.contains(c.reason));
        }
        EXPECT_EQ(header(run.screens.at(run.screens.size() - 2)),
                  std::string("Start Day is ") + c.header);
    }
}

TEST_F(Program, AspectFormRefusesImpossiblePlaces) {
    const struct {
        int field;  // from the first
        std::vector<std::string> typed, fix;
        const char* reason;
    } cases[] = {
        {10, {"9", "9"}, {"9", "0"}, "Latitude 99:00 is over 90 degrees"},
        {11, {"6", "1"}, {"5", "9"}, "Latitude minutes 61 is over 59"},
        {13, {"1", "8", "1"}, {"1", "8", "0"}, "Longitude 181:00 is over 180 degrees"},
        {16, {"9", "1"}, {"4", "5"}, "Latitude 91:00 is over 90 degrees"},
        {0, {"1", "4"}, {"0", "1"}, "Month 14 is not 1 to 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        std::vector<std::string> keys =
            then(then({"c"}, std::vector<std::string>(std::size_t(c.field), "Tab")), c.typed);
        keys.push_back("Esc");
        const std::size_t after_esc = keys.size();
        keys = then(then(then(keys, c.fix), {"Esc"}), {"Space", "Ctrl-Q"});
        const ProgramRun run = apptest::run_program(keys);
        ASSERT_EQ(run.status, 0);
        EXPECT_TRUE(run.screens.at(after_esc).contains(c.reason));
        EXPECT_TRUE(run.screens.at(after_esc).contains("Press ESC when done"));
        // Fixed, the answers give the grid.
        EXPECT_TRUE(run.screens.at(run.screens.size() - 2).contains("A\\B"));
    }
}

// A zone answer of 13 to 24 lies east of Greenwich: 23 is Central Europe, one hour east.
TEST_F(Program, EastZoneAnswerComputesTheRightInstant) {
    const ProgramRun run = apptest::run_program(
        {"u", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "2", "3", "Esc", "Space", "Ctrl-Q"});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(astro::TIMEZONE, -1);
    // 8:06 PM at one hour east is 19:06 UT on 2 March 1949.
    EXPECT_NEAR(astro::juldate - 19.0, 2432977.5 + (19 + 6.0 / 60) / 24, 1e-7);
    EXPECT_EQ(screen_rows(run.screens.at(run.screens.size() - 2)),
              expected_rows(3, 2, 1949, 8, 6, 0, 1, -1, 0, 0));
}

TEST(ZoneAnswer, TwentyFourZonesWestward) {
    const struct {
        long answer;
        int zone;
    } cases[] = {{0, 0},   {1, 1},   {5, 5},  {12, 12}, {13, -11},
                 {17, -7}, {23, -1}, {24, 0}, {25, 25}, {99, 99}};
    for (const auto& c : cases) EXPECT_EQ(app::zone_from_answer(c.answer), c.zone) << c.answer;
}

// The header hour of a typed time: the typed hour with "PM" for an afternoon, "AM" otherwise.
TEST_F(Program, TypedHourIsShownAsTyped) {
    const struct {
        const char* hour;
        const char* ampm;
        const char* shown;
    } cases[] = {{"12", "AM", "12:06:00 AM"},
                 {"12", "PM", "12:06:00 PM"},
                 {"00", "AM", "0:06:00 AM"},
                 {"01", "PM", "1:06:00 PM"},
                 {"11", "AM", "11:06:00 AM"}};
    for (const auto& c : cases) {
        const ProgramRun run = apptest::run_program(
            {"u", "Tab", "Tab", "Tab", std::string(1, c.hour[0]), std::string(1, c.hour[1]), "Tab",
             "Tab", "Tab", std::string(1, c.ampm[0]), std::string(1, c.ampm[1]), "Esc", "Space",
             "Ctrl-Q"});
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(header(run.screens.at(run.screens.size() - 2)),
                  std::string("Start Day is 3/2/1949  Time is ") + c.shown);
    }
}

// Typed answers survive between uses, and the form reopens on the field Esc was pressed in.
TEST_F(Program, FormRemembersAnswersAndField) {
    const ProgramRun run =
        apptest::run_program({"u", "0", "7", "Tab", "Tab", "1", "9", "9", "5", "Esc", "Space",
                              "Enter", "Esc", "Space", "Ctrl-Q"});
    ASSERT_EQ(run.status, 0);
    const Screen& reopened = run.screens.at(12);  // the Esc that ends the second form
    EXPECT_EQ(reopened.text(14, 6, 34), " Date-Month: 07 Day: 02 Year: 1995");
    EXPECT_EQ(reopened.attr(44, 6), 0xf0);  // the year is current
    EXPECT_EQ(reopened.attr(27, 6), 0x0f);
    EXPECT_EQ(std::string(app::user.month1), "07");
    EXPECT_EQ(std::string(app::user.year1), "1995");
}

// Esc at the menu carries out the highlighted item; on "Quit Program" it quits.
TEST_F(Program, EscOnQuitEnds) {
    const ProgramRun run = apptest::run_program({"End", "Esc"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(apptest::no_windows_left());
}

// ---- The aspect screen ----------------------------------------------------------------------

TEST_F(Program, AspectGridShowsBothChartsAndColours) {
    const std::time_t now = utc_instant("2000-01-01 17:00:00");  // 12:00 PM EST
    const ProgramRun run = apptest::run_program({"c", "Esc", "Space", "Ctrl-Q"}, now);
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.screens.size(), 4u);
    EXPECT_TRUE(apptest::no_windows_left());
    const Screen& form = run.screens[1];
    EXPECT_TRUE(form.contains("Chart A: 1/1/2000 12:00:00 PM zone 5")) << form.rows[3];
    EXPECT_TRUE(form.contains("Place A  Latitude: 00 deg 00 min N  Longitude: 000 deg 00 min W"));
    EXPECT_TRUE(form.contains("Orb of Sun, Moon, Vertex, East Point: 5"));

    const Screen& grid = run.screens[2];
    EXPECT_NE(grid.rows[1].find("A: 1/1/2000 12:00:00 PM zone 5"), std::string::npos);
    EXPECT_NE(grid.rows[1].find("B: 3/2/1949 8:06:00 PM zone 5"), std::string::npos);
    EXPECT_EQ(grid.text(29, 23, 22), "PRESS ANY KEY FOR MENU");
    EXPECT_EQ(astro::sunorb, 5.0);
    EXPECT_EQ(astro::plnorb, 3.0);
    const char* labels[15] = {"Sun", "Moon", "Mer",  "Ven", "Mar", "Jup", "Sat", "Ura",
                              "Nep", "Plu",  "Node", "Asc", "MC",  "Vtx", "EP"};
    int kinds[4] = {0, 0, 0, 0};
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(rtrim(grid.text(7, 3 + i, 5)), labels[i]);
        for (int j = 0; j < 15; ++j) {
            const int col = 13 + 4 * j;
            const std::string code = grid.text(col, 3 + i, 3);
            EXPECT_EQ(code, astro::aspgrid[i][j]) << i << "," << j;
            const std::uint8_t attr = grid.attr(col, 3 + i);
            EXPECT_EQ(attr, app::aspect_attr(code.c_str()));
            kinds[attr == 0x08 ? 0 : attr == 0x0c ? 1 : attr == 0x0a ? 2 : 3]++;
        }
    }
    EXPECT_GT(kinds[0], 0);  // some "---"
    EXPECT_GT(kinds[1] + kinds[2] + kinds[3], 0);
    // The aspect run leaves the start globals and the place as they were.
    EXPECT_EQ(astro::month, 0);
    EXPECT_EQ(astro::dayofmonth, 1);
    EXPECT_EQ(astro::TIMEZONE, 0);
    EXPECT_EQ(astro::LATDEG, 0);
    EXPECT_EQ(astro::LONGDEG, 0);
}

TEST(AspectColours, ThreeKindsAndNone) {
    for (const char* c : {"CJN", "SQU", "OPP", "SEM", "SQD"}) EXPECT_EQ(app::aspect_attr(c), 0x0c);
    for (const char* c : {"SXT", "TRI"}) EXPECT_EQ(app::aspect_attr(c), 0x0a);
    for (const char* c : {"SSX", "QTL", "BIQ", "INC"}) EXPECT_EQ(app::aspect_attr(c), 0x0b);
    EXPECT_EQ(app::aspect_attr("---"), 0x08);
}

// Chart A is the last table's start; an aspect run between two tables changes nothing in the
// second table, even with places set for both charts.
TEST_F(Program, AspectsBetweenTablesDisturbNothing) {
    std::vector<std::string> keys = {"u", "Esc", "Space", "c"};
    for (int i = 0; i < 10; ++i) keys.push_back("Tab");
    for (const char* k : {"4",   "0", "Tab", "4",   "5", "Tab", "N",   "Tab", "0",   "7",   "3",
                          "Tab", "5", "9",   "Tab", "W", "Tab", "3",   "3",   "Tab", "5",   "2",
                          "Tab", "S", "Tab", "1",   "5", "1",   "Tab", "1",   "2",   "Tab", "E"})
        keys.push_back(k);
    for (const char* k : {"Esc", "Space", "u", "Esc", "Space", "Ctrl-Q"}) keys.push_back(k);
    const ProgramRun run = apptest::run_program(keys);
    ASSERT_EQ(run.status, 0);
    const Screen& first = run.screens[2];
    const Screen& form = run.screens[4 + 10 + 33];  // the Esc of the aspect form
    EXPECT_TRUE(form.contains("Chart A: 3/2/1949 8:06:00 PM zone 5"));
    EXPECT_TRUE(form.contains("Place A  Latitude: 40 deg 45 min N  Longitude: 073 deg 59 min W"));
    EXPECT_TRUE(form.contains("Place B  Latitude: 33 deg 52 min S  Longitude: 151 deg 12 min E"));
    const Screen& second = run.screens.at(run.screens.size() - 2);
    EXPECT_EQ(screen_rows(second), screen_rows(first));
    EXPECT_EQ(header(second), header(first));
    EXPECT_EQ(astro::LATDEG, 0);
    EXPECT_EQ(std::string(app::aspectUser.latdirB), "S");
}

TEST(AspectPlaces, NorthAndWestArePositive) {
    const struct {
        const char *latdeg, *latmin, *latdir, *longdeg, *longmin, *longdir;
        app::Place place;
    } cases[] = {
        {"40", "45", "N", "073", "59", "W", {40, 45, 0, 73, 59, 0}},
        {"33", "52", "S", "151", "12", "E", {-33, -52, 0, -151, -12, 0}},
        {"51", "30", "n", "000", "07", "e", {51, 30, 0, 0, -7, 0}},
        {"", "", "", "", "", "", {0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const app::Place p =
            app::place_from_answers(c.latdeg, c.latmin, c.latdir, c.longdeg, c.longmin, c.longdir);
        EXPECT_EQ(p.LATDEG, c.place.LATDEG);
        EXPECT_EQ(p.LATMIN, c.place.LATMIN);
        EXPECT_EQ(p.LATSEC, 0);
        EXPECT_EQ(p.LONGDEG, c.place.LONGDEG);
        EXPECT_EQ(p.LONGMIN, c.place.LONGMIN);
        EXPECT_EQ(p.LONGSEC, 0);
    }
}

TEST(AspectOrbs, DegreesWithPointOrComma) {
    EXPECT_EQ(app::orb_from_answer("5"), 5.0);
    EXPECT_EQ(app::orb_from_answer("2.5"), 2.5);
    EXPECT_EQ(app::orb_from_answer("2,5"), 2.5);
    EXPECT_EQ(app::orb_from_answer(""), 0.0);
    EXPECT_EQ(app::orb_from_answer("..."), 0.0);
}

// Each chart takes its own clock and place: the angles of 15 June 1992, 8:30 PM EDT in
// New York are those of the place (Ascendant 266.47722, Midheaven 199.55140).
TEST(AspectCharts, EachChartHasItsOwnClockAndPlace) {
    astro::reset_start_globals();
    const app::StartInstant a{6, 15, 1992, 8, 30, 0, 1, 5, 0, 1, astro::HourClock::typed12};
    const app::StartInstant b{1, 1, 2000, 12, 0, 0, 0, 0, 0, 0, astro::HourClock::typed12};
    const app::Place ny{40, 45, 0, 73, 59, 0};
    const app::Place zero{0, 0, 0, 0, 0, 0};
    app::compute_aspects(a, ny, b, zero, 5, 3);
    EXPECT_NEAR(astro::ascA, 266.47722, 5e-6);
    EXPECT_NEAR(astro::mhA, 199.55140, 5e-6);
    EXPECT_NEAR(astro::vtxA, 128.11352, 5e-6);
    EXPECT_NEAR(astro::epA, 286.64315, 5e-6);
    // 1 January 2000, 12:00 UT at the equator and longitude 0.
    EXPECT_NEAR(astro::planetB1, 280.37794, 5e-6);
    EXPECT_NEAR(astro::ascB, 11.37863, 5e-6);
    // Everything the table reads is as before.
    EXPECT_EQ(astro::month, 0);
    EXPECT_EQ(astro::hours, 0);
    EXPECT_EQ(astro::LATDEG, 0);
    EXPECT_EQ(astro::juldate, 0.0);
    // The grid is the engine's for these charts.
    astro::calcasp(astro::planetA1, astro::planetB1, 5);
    EXPECT_STREQ(astro::aspA1, astro::ASPECT);
}

}  // namespace
