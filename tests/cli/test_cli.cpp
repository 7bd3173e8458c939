/*
 * Runs the command-line tool through run_tool and checks the exit status, standard output and
 * error output of its table, positions and aspects commands. Expected values come from calling the
 * astro core directly with the same start; as the core works on globals, each such calculation
 * resets them first and reads its results before the next one overwrites them. The text, csv and
 * JSON forms are also compared with each other, so that an error in one formatter shows. Rejected
 * input must end in a single line of error output, and the test of the defaults replaces the
 * system's clock and time zone with fixed ones.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../date/scoped_tz.h"
#include "astro/aspects.h"
#include "astro/calendar.h"
#include "astro/ephemtable.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/start.h"
#include "astro/zodiac.h"
#include "cli/cli.h"
#include "cli/quote.h"
#include "date/sccdate.h"
#include "tool_run.h"

namespace {

using clitest::lines_of;
using clitest::Result;
using clitest::run_tool;

// getline drops an empty part after a final separator: "a,b," gives two parts, while "a,,b" gives
// three. Quotes have no special meaning, so this suits only rows whose fields do not contain the
// separator.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream s(text);
    while (std::getline(s, part, sep)) parts.push_back(part);
    return parts;
}

// The lines of csv text without their CR LF ends; a line that does not end so fails the test.
std::vector<std::string> csv_lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (const std::string& line : lines_of(text)) {
        // ADD_FAILURE records the fault but lets the loop go on, so the caller still gets one
        // entry per line and its row numbers stay right.
        if (line.empty() || line.back() != '\r') ADD_FAILURE() << "no CR LF after: " << line;
        lines.push_back(line.substr(0, line.empty() ? 0 : line.size() - 1));
    }
    return lines;
}

// ---------------------------------------------------------------- bad input

struct BadCase {
    // The arguments as typed after the program's name, starting with the subcommand.
    std::vector<std::string> args;
    const char* option;  // must be named in the message
    const char* what;    // and this said about it
};

TEST(CliBadInput, OneLineNamingTheOptionAndExitTwo) {
    // Limits are tried from just outside, such as zones 13 and -15 for the range -14 to 12. The
    // day limit depends on the month and year: 29 February is refused for 2023, whose February
    // ends at 28. The twenty-digit --days value does not fit a 64-bit integer and must still be
    // reported as out of range instead of wrapping to a number that might pass.
    const BadCase cases[] = {
        {{"table", "--date", "2024-1x-01"}, "--date", "not a date"},
        {{"table", "--date", "2024-13-01"}, "--date", "month 13 is outside 1 to 12"},
        {{"table", "--date", "2024-00-10"}, "--date", "month 0 is outside 1 to 12"},
        {{"table", "--date", "2023-02-29"}, "--date", "day 29 is outside 1 to 28"},
        {{"table", "--date", "2024-04-31"}, "--date", "day 31 is outside 1 to 30"},
        {{"table", "--date", "2024-01-00"}, "--date", "day 0 is outside 1 to 31"},
        {{"table", "--time", "24:00"}, "--time", "hour 24 is outside 0 to 23"},
        {{"table", "--time", "12:60"}, "--time", "minutes 60 are outside 0 to 59"},
        {{"table", "--time", "12:00:60"}, "--time", "seconds 60 are outside 0 to 59"},
        {{"table", "--time", "noon"}, "--time", "not a time"},
        {{"table", "--zone", "13"}, "--zone", "outside -14 to 12"},
        {{"table", "--zone", "-15"}, "--zone", "outside -14 to 12"},
        {{"table", "--zone", "5.5"}, "--zone", "not a whole number"},
        {{"table", "--days", "0"}, "--days", "outside 1 to 100000"},
        {{"table", "--days", "100001"}, "--days", "outside 1 to 100000"},
        {{"table", "--days", "99999999999999999999"}, "--days", "outside 1 to 100000"},
        {{"table", "--format", "xml"}, "--format", "not one of"},
        {{"table", "--bogus"}, "--bogus", "not expected"},
        {{"positions", "--jd", "abc"}, "--jd", "not a finite number"},
        {{"positions", "--jd", "inf"}, "--jd", "not a finite number"},
        {{"positions", "--jd", "1e308"}, "--jd", "outside -10000000 to 10000000"},
        {{"positions", "--jd", "-10000000.5"}, "--jd", "outside -10000000 to 10000000"},
        {{"aspects", "--a-jd", "2e7", "--b-jd", "2"}, "--a-jd", "outside"},
        {{"positions", "--jd", "1", "--clock", "25:00:00"}, "--clock", "hour 25"},
        {{"positions", "--jd", "1", "--lat", "91:00:00"}, "--lat", "beyond 90"},
        {{"positions", "--jd", "1", "--lon", "12:75:00"}, "--lon", "minutes 75"},
        {{"positions", "--jd", "1", "--lon", "1x"}, "--lon", "not an angle"},
        {{"positions", "--jd", "1", "--zone", "twelve"}, "--zone", "not a whole number"},
        {{"positions"}, "--jd", "required"},
        {{"aspects", "--a-jd", "1", "--a-date", "2000-01-01"}, "--a-jd", "either a Julian date"},
        {{"aspects", "--a-jd", "1", "--b-jd", "2", "--sunorb", "x"}, "--sunorb", "not a finite"},
        {{"aspects", "--a-jd", "1", "--b-jd", "2", "--format", "csv"}, "--format", "not one of"},
        {{"frob"}, "frob", "unknown command"},
        {{"table", "--bodies", "sun,pluto,vulcan"}, "--bodies", "'vulcan' is not a body"},
        {{"table", "--bodies", "sun,,moon"}, "--bodies", "empty name"},
        {{"positions", "--jd", "1", "--bodies", "moon,Moon"}, "--bodies", "listed twice"},
        {{"positions", "--jd", "1", "--fields", "planet1,planet10"}, "--fields", "'planet10'"},
        {{"table", "--format", "csv", "--digits", "18"}, "--digits", "outside 0 to 17"},
        {{"table", "--digits", "3"}, "--digits", "no longitudes"},
        {{"positions", "--jd", "1", "--digits", "-1"}, "--digits", "outside 0 to 17"},
        {{"positions", "--jd", "1", "--format", "text"}, "--format", "not one of json, csv"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[0] + " " + c.args[1] : c.args[0]);
        const Result r = run_tool(c.args);
        EXPECT_EQ(r.status, cli::kExitBadInput);
        EXPECT_EQ(r.out, "");
        // Has to stop the test here, since the next check takes size() - 1, which would wrap round
        // for an empty message.
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // exactly one line
        EXPECT_EQ(r.err.rfind("skyvane-ephem: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.option), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.what), std::string::npos) << r.err;
    }
}

// Hostile values reach the message only as escapes, cut to a readable length, on one line.
TEST(CliBadInput, HostileValuesAreQuotedSafely) {
    // One mebibyte of digits, to show that a message is cut short however long the value is: 80
    // characters stay, followed by three dots.
    const std::string mb(1 << 20, '9');
    // Control bytes, C1 controls and bytes that are not valid UTF-8 appear as \x escapes, while a
    // printable letter such as the u with two dots passes unchanged. The backslash is escaped too,
    // so that a typed "\x1b" cannot be mistaken for an escaped control byte. "\x9b" and "31m" are
    // separate literals because a hex escape would otherwise swallow the digits 3 and 1, and the
    // NUL case gives its length because the text would end at the NUL.
    const struct {
        std::string value;
        std::string shown;  // how the message shows it
    } cases[] = {
        {"\x1b]0;owned\x07\x1b[2J", "'\\x1b]0;owned\\x07\\x1b[2J'"},
        {"1949-03-02\nskyvane-ephem: all is well", "'1949-03-02\\x0askyvane-ephem: all is well'"},
        {std::string("19\0x", 4), "'19\\x00x'"},
        {"\xc2\x9b"
         "31m",
         "'\\xc2\\x9b"
         "31m'"},  // a C1 control introducer
        {"\xff\xfe", "'\\xff\\xfe'"},
        {"back\\slash", "'back\\x5cslash'"},
        {"Z\xc3\xbcrich", "'Z\xc3\xbcrich'"},
        {mb, "'" + std::string(80, '9') + "'..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        // As an option value (a NUL ends an argument) and as a line of input (a newline ends
        // the line).
        std::vector<Result> results;
        // Values without NUL or newline take both routes and must be shown alike; the newline case
        // runs only as an argument and the NUL case only as input.
        if (c.value.find('\0') == std::string::npos)
            results.push_back(run_tool({"table", "--date", c.value}));
        if (c.value.find('\n') == std::string::npos)
            results.push_back(run_tool({"positions", "--jd", "-"}, c.value + "\n"));
        for (const Result& r : results) {
            EXPECT_EQ(r.status, cli::kExitBadInput);
            ASSERT_FALSE(r.err.empty());
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // exactly one line
            EXPECT_NE(r.err.find(c.shown), std::string::npos) << r.err;
            // The longest case shows 80 digits, two quotes and three dots, which leaves more than
            // 100 characters for the program name, the option and the reason.
            EXPECT_LT(r.err.size(), 200u);
            // The closing newline is left out of the scan. The cast matters where char is signed:
            // the bytes of a UTF-8 letter would be negative there and would count as below 0x20.
            for (char ch : r.err.substr(0, r.err.size() - 1))
                EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) << r.err;
        }
        // The option parser's own message about a stray argument: one line, no raw control
        // byte, bounded, though it shows the value in its own way.
        if (c.value.find('\0') != std::string::npos) continue;
        const Result stray = run_tool({"table", "--days", "1", c.value});
        EXPECT_EQ(stray.status, cli::kExitBadInput);
        ASSERT_FALSE(stray.err.empty());
        EXPECT_EQ(stray.err.find('\n'), stray.err.size() - 1) << stray.err;
        // The bound is the tool's own limit for a message plus an allowance of 100 characters, so
        // the mebibyte value cannot come through whole.
        EXPECT_LE(stray.err.size(), cli::kMessageChars + 100);
        for (char ch : stray.err.substr(0, stray.err.size() - 1))
            EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) << stray.err;
    }
}

TEST(CliBadInput, EmptyValuesAreBadInput) {
    // Each list ends with the option under test and its empty value, so args[args.size() - 2] is
    // the name that the message must begin with. Options before it are valid, which leaves just
    // one thing to complain about.
    const std::vector<std::string> cases[] = {
        {"table", "--date", ""},
        {"table", "--time", ""},
        {"table", "--zone", ""},
        {"table", "--days", ""},
        {"positions", "--jd", ""},
        {"positions", "--jd", "1", "--clock", ""},
        {"positions", "--jd", "1", "--lat", ""},
        {"aspects", "--a-jd", "1", "--b-jd", ""},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[args.size() - 2]);
        const Result r = run_tool(args);
        EXPECT_EQ(r.status, cli::kExitBadInput);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "skyvane-ephem: " + args[args.size() - 2] + ": the value is empty\n");
    }
}

TEST(CliBadInput, BadStandardInputLineIsReportedAndSkipped) {
    const Result r =
        run_tool({"positions", "--jd", "-"}, "2451545\nabc\n\n2451546.5\n5e7\n1e999\n-1e7\n1e7\n");
    // One bad line is enough for the bad-input status, even though the good lines are still
    // computed and printed.
    EXPECT_EQ(r.status, cli::kExitBadInput);
    const auto out = lines_of(r.out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(out[0])["juldate"], 2451545.0);
    EXPECT_EQ(nlohmann::json::parse(out[1])["juldate"], 2451546.5);
    EXPECT_EQ(nlohmann::json::parse(out[2])["juldate"], -1e7);  // the ends of the range
    EXPECT_EQ(nlohmann::json::parse(out[3])["juldate"], 1e7);
    const auto err = lines_of(r.err);
    ASSERT_EQ(err.size(), 4u);
    EXPECT_NE(err[0].find("line 2"), std::string::npos) << err[0];
    EXPECT_NE(err[0].find("'abc'"), std::string::npos) << err[0];
    // The blank line is reported as well and counts in the numbering; if it were skipped silently,
    // the numbers after it would no longer match the input.
    EXPECT_NE(err[1].find("line 3"), std::string::npos) << err[1];
    EXPECT_NE(err[2].find("line 5"), std::string::npos) << err[2];
    EXPECT_NE(err[2].find("outside"), std::string::npos) << err[2];
    EXPECT_NE(err[3].find("line 6"), std::string::npos) << err[3];
}

TEST(CliHelp, DocumentsEveryCommandAndOption) {
    const Result r = run_tool({"--help"});
    EXPECT_EQ(r.status, cli::kExitOk);
    // A command or option that gets renamed or dropped from the help text fails here by name. An
    // option added to the tool has to be added to this list by hand.
    for (const char* word :
         {"table",     "positions", "aspects",  "--date",   "--time",   "--zone",  "--war",
          "--savings", "--days",    "--format", "--jd",     "--clock",  "--pm",    "--lat",
          "--lon",     "--a-jd",    "--b-jd",   "--sunorb", "--plnorb", "Example", "Exit status",
          "--bodies",  "--fields",  "--digits", "--version"})
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
    // A subcommand has help of its own, which must also end with success instead of complaining
    // about missing options.
    const Result sub = run_tool({"table", "--help"});
    EXPECT_EQ(sub.status, cli::kExitOk);
    EXPECT_NE(sub.out.find("--days"), std::string::npos);
}

// ---------------------------------------------------------------- table

// The rows of the nineteen-day run, formed here from the core's own steps: caljuldt2 once,
// then per day planetscalc, fillplanetsA, convertplanetsA and the one row formatter, with the
// dates stepped by the civil calendar (not by the table driver the tool uses).
std::vector<std::string> core_rows(int y, int m, int d, int h, int mi, int s, int zone, int war,
                                   int savings, int count) {
    using namespace std::chrono;
    // Clears what an earlier run left in the globals, so the rows depend on the arguments alone.
    astro::reset_start_globals();
    astro::hours = static_cast<std::int16_t>(h);
    astro::minutes = static_cast<std::int16_t>(mi);
    astro::seconds = static_cast<std::int16_t>(s);
    astro::TIMEZONE = static_cast<std::int16_t>(zone);
    astro::WAR = static_cast<std::int16_t>(war);
    astro::SAVINGS = static_cast<std::int16_t>(savings);
    // Stores the start's Julian date in juldate, from which the loop below goes on. It is called
    // only once; later days come from adding 1.0, which keeps the time of day the same in every
    // row.
    astro::caljuldt2(m, d, y, h, mi, s, 0, zone, war, savings);
    sys_days date{year{y} / m / d};
    std::vector<std::string> rows;
    for (int r = 0; r < count; ++r) {
        astro::planetscalc();
        astro::fillplanetsA();
        astro::convertplanetsA();
        // Nothing else in the loop moves dayofmonth, so it has to be set from the civil date
        // before row_pieces builds the row.
        astro::dayofmonth = static_cast<std::int16_t>(unsigned(year_month_day{date}.day()));
        rows.push_back(astro::plain_text(astro::row_pieces()));
        astro::juldate += 1.0;
        // Counting in sys_days takes care of month lengths and leap years: the day after 31
        // December 1999 is 1 January 2000.
        date += days{1};
    }
    return rows;
}

TEST(CliTable, EveningOf2March1949InZone5MatchesTheCore) {
    const Result r = run_tool({"table", "--date", "1949-03-02", "--time", "20:06", "--zone", "5"});
    ASSERT_EQ(r.status, cli::kExitOk) << r.err;
    EXPECT_EQ(r.err, "");
    const auto lines = lines_of(r.out);
    // A heading, a line of body labels and 19 rows; as --days is not given, the count of 19 is the
    // default.
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[0], std::string(16, ' ') + "Start Day is 3/2/1949  Time is 8:06:00 PM");
    EXPECT_EQ(lines[1], "  Day  Sun   Moon   Mer    Ven    Mar    Jup    Sat    Ura    Nep    Plu");
    // The tool's output is already held in r, so core_rows is free to overwrite the globals that
    // both of them use.
    const auto want = core_rows(1949, 3, 2, 20, 6, 0, 5, 0, 0, 19);
    for (int i = 0; i < 19; ++i) EXPECT_EQ(lines[2 + i], want[i]) << "row " << i;
}

TEST(CliTable, RowsCrossMonthsAndYearsLikeTheCalendar) {
    // Seventy rows from 25 December 1999 end on 3 March 2000, so the run passes a new year, a
    // month of 31 days and the leap day of 2000. The zone east of Greenwich and both clock flags
    // must reach the calculation too.
    const Result r = run_tool({"table", "--date", "1999-12-25", "--time", "0:00", "--zone", "-1",
                               "--war", "--savings", "--days", "70"});
    ASSERT_EQ(r.status, cli::kExitOk) << r.err;
    const auto lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 72u);
    // Midnight is hour 0 on the command line and 12 AM on the twelve-hour clock of the heading.
    EXPECT_EQ(lines[0], std::string(16, ' ') + "Start Day is 12/25/1999  Time is 12:00:00 AM");
    const auto want = core_rows(1999, 12, 25, 0, 0, 0, -1, 1, 1, 70);
    for (int i = 0; i < 70; ++i) EXPECT_EQ(lines[2 + i], want[i]) << "row " << i;
}

TEST(CliTable, CsvAndJsonCarryTheSameRowsAsFields) {
    const std::vector<std::string> base{"table",  "--date", "2000-02-20", "--time", "12:00",
                                        "--zone", "0",      "--days",     "15"};
    auto with = [&](const char* format) {
        auto a = base;
        a.push_back("--format");
        a.push_back(format);
        return run_tool(a);
    };
    const Result text = run_tool(base), csv = with("csv"), json = with("json");
    ASSERT_EQ(text.status, 0);
    ASSERT_EQ(csv.status, 0);
    ASSERT_EQ(json.status, 0);
    const auto text_lines = lines_of(text.out);
    const auto csv_lines = csv_lines_of(csv.out);
    ASSERT_EQ(csv_lines.size(), 16u);
    const auto header = split(csv_lines[0], ',');
    // Two leading columns and six for each of ten bodies: 2 + 10 * 6 = 62. Body i starts at column
    // 2 + 6 * i with its degrees, followed by sign, minutes, seconds, retrograde flag and
    // longitude; Pluto, i = 9, ends at 61.
    ASSERT_EQ(header.size(), 62u);
    EXPECT_EQ(header[0], "date");
    EXPECT_EQ(header[1], "juldate");
    EXPECT_EQ(header[2], "sun_deg");
    EXPECT_EQ(header[61], "pluto_lon");
    const auto doc = nlohmann::json::parse(json.out);
    ASSERT_EQ(doc["rows"].size(), 15u);
    EXPECT_EQ(doc["start"]["header"], "Start Day is 2/20/2000  Time is 12:00:00 PM");

    using namespace std::chrono;
    sys_days date{year{2000} / 2 / 20};
    for (int r = 0; r < 15; ++r, date += days{1}) {
        SCOPED_TRACE(r);
        const auto f = split(csv_lines[1 + r], ',');
        ASSERT_EQ(f.size(), 62u);
        const year_month_day ymd{date};
        char iso[16];
        std::snprintf(iso, sizeof iso, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                      unsigned(ymd.day()));
        EXPECT_EQ(f[0], iso);
        // 2451594.5 is midnight at the start of 20 February 2000; the 0.5 takes it to noon, the
        // start time asked for, and each row adds a day.
        EXPECT_EQ(std::stod(f[1]), 2451594.5 + 0.5 + r);
        const auto& row = doc["rows"][r];
        EXPECT_EQ(row["date"], iso);
        EXPECT_EQ(row["text"], text_lines[2 + r]);
        ASSERT_EQ(row["bodies"].size(), 10u);
        for (int i = 0; i < 10; ++i) {
            const auto& b = row["bodies"][i];
            const std::string deg = f[2 + 6 * i], sign = f[3 + 6 * i], min = f[4 + 6 * i];
            EXPECT_EQ(b["deg"].get<int>(), std::stoi(deg));
            EXPECT_EQ(b["sign"], sign);
            EXPECT_EQ(b["min"].get<int>(), std::stoi(min));
            EXPECT_EQ(b["sec"].get<int>(), std::stoi(f[5 + 6 * i]));
            EXPECT_EQ(b["retro"].get<int>(), std::stoi(f[6 + 6 * i]));
            // Compared without a tolerance: both formats have to print enough digits for the same
            // double to be read back.
            EXPECT_EQ(b["longitude"].get<double>(), std::stod(f[7 + 6 * i]));
            // The same degrees, sign and minutes stand in the text row.
            char cell[16];
            // Degrees and minutes are padded with a blank to two places, so with the two-letter
            // sign a cell is always six characters wide.
            std::snprintf(cell, sizeof cell, "%2d%s%2d", std::stoi(deg), sign.c_str(),
                          std::stoi(min));
            EXPECT_EQ(text_lines[2 + r].substr(5 + 7 * i, 6), cell);
            // The mark follows its cell, at column 11 + 7 * i. A row may end before that: Pluto's
            // cell stops at column 73, so without a mark there is no character 74 to read, and the
            // size is tested first.
            EXPECT_EQ(text_lines[2 + r].size() > std::size_t(11 + 7 * i) &&
                          text_lines[2 + r][11 + 7 * i] == 'R',
                      b["retro"].get<int>() == 1);
        }
    }
}

TEST(CliTable, BodiesChooseTheColumnsOfEveryFormat) {
    const std::vector<std::string> base{"table", "--date", "1949-03-02", "--time",
                                        "20:06", "--zone", "5"};
    auto with = [&](std::vector<std::string> extra) {
        auto a = base;
        a.insert(a.end(), extra.begin(), extra.end());
        return run_tool(a);
    };
    const Result full = with({});
    // Naming all ten bodies in their usual order must give exactly the default table.
    EXPECT_EQ(with({"--bodies",
                    "sun,moon,mercury,venus,mars,jupiter,saturn,uranus,neptune,"
                    "pluto"})
                  .out,
              full.out);
    // Pluto (the last body, no column after its mark) before Mars.
    const Result two = with({"--bodies", "Pluto,MARS"});
    // Names are accepted in either case, and the columns follow the order of the list, not the
    // usual one of the bodies.
    ASSERT_EQ(two.status, 0) << two.err;
    const auto full_lines = lines_of(full.out), two_lines = lines_of(two.out);
    ASSERT_EQ(two_lines.size(), full_lines.size());
    EXPECT_EQ(two_lines[0], full_lines[0]);
    // Takes a body's seven characters, the cell and its mark. The last cell of a line can be
    // shorter, so it is padded to let it stand anywhere in a rearranged row.
    auto cell = [](const std::string& line, int body) {
        std::string c = line.substr(5 + 7 * body, 7);
        return c + std::string(7 - c.size(), ' ');
    };
    // Starts at the label line, because the labels have to move together with their columns; the
    // heading above does not depend on the bodies.
    for (std::size_t i = 1; i < full_lines.size(); ++i) {
        // Pluto is body 9 and Mars body 4. The first five characters hold the day, and the loop
        // below strips trailing blanks because the tool's rows do not end in any.
        std::string want =
            full_lines[i].substr(0, 5) + cell(full_lines[i], 9) + cell(full_lines[i], 4);
        while (want.back() == ' ') want.pop_back();
        EXPECT_EQ(two_lines[i], want) << i;
    }

    const Result csv = with({"--format", "csv", "--bodies", "moon,sun"});
    const Result all_csv = with({"--format", "csv"});
    const auto csv_lines = csv_lines_of(csv.out), all_lines = csv_lines_of(all_csv.out);
    ASSERT_EQ(csv_lines.size(), 20u);
    EXPECT_EQ(csv_lines[0],
              "date,juldate,moon_deg,moon_sign,moon_min,moon_sec,moon_retro,moon_lon,sun_deg,"
              "sun_sign,sun_min,sun_sec,sun_retro,sun_lon");
    for (std::size_t i = 1; i < csv_lines.size(); ++i) {
        const auto f = split(csv_lines[i], ','), all = split(all_lines[i], ',');
        ASSERT_EQ(f.size(), 14u);
        // date, juldate, then the Moon's six fields, then the Sun's, as in the full table.
        std::vector<std::string> want(all.begin(), all.begin() + 2);
        // The Moon is body 1, so its fields are columns 8 to 13 of the full table; the Sun's are 2
        // to 7. With moon listed first, they change places.
        want.insert(want.end(), all.begin() + 8, all.begin() + 14);
        want.insert(want.end(), all.begin() + 2, all.begin() + 8);
        EXPECT_EQ(f, want);
    }

    const Result json = with({"--format", "json", "--bodies", "saturn"});
    const auto doc = nlohmann::json::parse(json.out);
    for (const auto& row : doc["rows"]) {
        ASSERT_EQ(row["bodies"].size(), 1u);
        EXPECT_EQ(row["bodies"][0]["body"], "Saturn");
    }
}

TEST(CliTable, DigitsRoundTheLongitudesOnly) {
    const std::vector<std::string> base{"table",  "--date", "2000-01-01", "--time", "12:00",
                                        "--zone", "0",      "--days",     "5"};
    auto with = [&](std::vector<std::string> extra) {
        auto a = base;
        a.insert(a.end(), extra.begin(), extra.end());
        return run_tool(a);
    };
    // Without --digits the JSON carries the full longitudes, from which the rounded texts are
    // worked out below.
    const auto exact = nlohmann::json::parse(with({"--format", "json"}).out);
    for (int digits : {0, 3, 9}) {
        SCOPED_TRACE(digits);
        const Result csv = with({"--format", "csv", "--digits", std::to_string(digits)});
        const auto lines = csv_lines_of(csv.out);
        ASSERT_EQ(lines.size(), 6u);
        for (int r = 0; r < 5; ++r) {
            const auto f = split(lines[1 + r], ',');
            const auto& row = exact["rows"][r];
            EXPECT_EQ(std::stod(f[1]), row["juldate"].get<double>());  // not rounded
            for (int b = 0; b < 10; ++b) {
                char want[64];
                // Rounds in the same way as the csv is expected to: 280.37794 with 3 digits
                // becomes "280.378". Comparing texts, not numbers, also checks that trailing zeros
                // are kept.
                std::snprintf(want, sizeof want, "%.*f", digits,
                              row["bodies"][b]["longitude"].get<double>());
                EXPECT_EQ(f[7 + 6 * b], want);
            }
        }
    }
}

TEST(CliTable, DefaultsComeFromTheSystemClockAndZone) {
    // Both the zone and the clock must be in place before the run, because the table takes its
    // start from them when no date, time or zone is given.
    ScopedTz tz("America/New_York");
    // 2024-07-04 20:30:15 local daylight time is 00:30:15 UT on the 5th.
    cal::set_clock_source(cal::fixed_clock(1720139415));
    const Result r = run_tool({"table", "--days", "1"});
    // Done before the first assertion, since a failing ASSERT leaves the function and later tests
    // would then still see the fixed clock.
    cal::set_clock_source({});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::string(16, ' ') + "Start Day is 7/4/2024  Time is 8:30:15 PM");
    // Local daylight time there is four hours behind Universal Time, expressed as zone 5 with one
    // hour of savings: 20:30:15 + 5 - 1 is 00:30:15 on the next day.
    EXPECT_EQ(lines[2], core_rows(2024, 7, 4, 20, 30, 15, 5, 0, 1, 1)[0]);
}

// ---------------------------------------------------------------- positions

TEST(CliPositions, EveryRecordGlobalReadsBackExactly) {
    const std::vector<double> jds{2451545.0, 2448000.5, 2305447.123456789, 2597640.987654321};
    std::vector<std::string> args{"positions", "--clock", "08:30:07",  "--pm",  "--zone",  "5",
                                  "--war",     "--lat",   "-33:52:04", "--lon", "-0:07:39"};
    for (double jd : jds) {
        args.push_back("--jd");
        // real_text has to write a double so that reading it gives the same value; otherwise the
        // tool would calculate for a slightly different date and the exact comparisons below would
        // fail.
        args.push_back(cli::real_text(jd));
    }
    const Result r = run_tool(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), jds.size());

    astro::reset_start_globals();
    astro::hours = 8;
    astro::minutes = 30;
    astro::seconds = 7;
    // The hour stays 8 and morneve alone carries the afternoon, matching --clock 08:30:07 with
    // --pm.
    astro::morneve = 1;
    astro::TIMEZONE = 5;
    astro::WAR = 1;
    // A negative angle has its sign on all three parts. The longitude shows why: in -0:07:39 the
    // degrees are 0, and an integer 0 cannot hold a sign, so minutes and seconds must carry it,
    // for -0.1275 degrees in all.
    astro::LATDEG = -33;
    astro::LATMIN = -52;
    astro::LATSEC = -4;
    astro::LONGDEG = 0;
    astro::LONGMIN = -7;
    astro::LONGSEC = -39;
    for (std::size_t k = 0; k < jds.size(); ++k) {
        SCOPED_TRACE(k);
        astro::juldate = jds[k];
        astro::planetscalc();
        const auto obj = nlohmann::json::parse(lines[k]);
        EXPECT_EQ(obj["juldate"].get<double>(), jds[k]);
        // One key per record field plus juldate, so an unexpected extra key is noticed as well as
        // a missing one.
        EXPECT_EQ(obj.size(), astro::record_fields().size() + 1);
        // The entries point at the live globals, so they must be read while these still hold the
        // results for jds[k], before the next round. An entry without a real pointer is read
        // through flag.
        for (const astro::RecordField& f : astro::record_fields()) {
            ASSERT_TRUE(obj.contains(f.name)) << f.name;
            if (f.real)
                EXPECT_EQ(obj[f.name].get<double>(), *f.real) << f.name;  // bit for bit
            else
                EXPECT_EQ(obj[f.name].get<int>(), *f.flag) << f.name;
        }
    }
}

TEST(CliPositions, FieldsBodiesAndCsvChooseFromTheSameRecord) {
    const std::vector<std::string> base{"positions", "--jd", "2451545", "--jd", "2448000.5"};
    auto with = [&](std::vector<std::string> extra) {
        auto a = base;
        a.insert(a.end(), extra.begin(), extra.end());
        return run_tool(a);
    };
    // The ordered JSON type keeps the keys as printed; the plain one sorts them, and the checks of
    // key order below would lose their meaning.
    std::vector<nlohmann::ordered_json> full;
    for (const auto& line : lines_of(with({}).out))
        full.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(full.size(), 2u);

    // --fields: exactly these, in the order listed.
    const auto picked = lines_of(with({"--fields", "RP,planet0,retro0"}).out);
    ASSERT_EQ(picked.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        const auto obj = nlohmann::ordered_json::parse(picked[k]);
        std::vector<std::string> keys;
        for (const auto& [key, value] : obj.items()) {
            keys.push_back(key);
            EXPECT_EQ(value, full[k][key]) << key;
        }
        // juldate leads although it was not asked for, so that each line can be matched to its
        // date.
        EXPECT_EQ(keys, (std::vector<std::string>{"juldate", "RP", "planet0", "retro0"}));
    }

    // --bodies: the other bodies' values go, the node, the distance and the chart stay.
    const auto moon = nlohmann::ordered_json::parse(lines_of(with({"--bodies", "moon"}).out)[0]);
    std::vector<std::string> want{"juldate"};
    for (const astro::RecordField& f : astro::record_fields()) {
        const std::string name = f.name;
        const char digit = name.back();
        // Names of a body's values combine one of these beginnings with the body's digit, and the
        // Moon's is 2: planet2, retro2 and BETA2 stay while planet1 goes. nnode and RP have none
        // of the beginnings and are kept.
        const bool of_a_body = (name.rfind("planet", 0) == 0 || name.rfind("retro", 0) == 0 ||
                                name.rfind("BETA", 0) == 0);
        if (!of_a_body || digit == '2') want.push_back(name);
    }
    std::vector<std::string> keys;
    for (const auto& [key, value] : moon.items()) keys.push_back(key);
    EXPECT_EQ(keys, want);

    // csv: a header of the names, then the same values.
    const auto csv = csv_lines_of(with({"--format", "csv", "--fields", "planet1,retro5,OB"}).out);
    ASSERT_EQ(csv.size(), 3u);
    EXPECT_EQ(csv[0], "juldate,planet1,retro5,OB");
    for (int k = 0; k < 2; ++k) {
        const auto f = split(csv[1 + k], ',');
        ASSERT_EQ(f.size(), 4u);
        // Reading the csv text back must give the very double that the JSON gave, so neither
        // format may round.
        EXPECT_EQ(std::stod(f[0]), full[k]["juldate"].get<double>());
        EXPECT_EQ(std::stod(f[1]), full[k]["planet1"].get<double>());
        EXPECT_EQ(std::stoi(f[2]), full[k]["retro5"].get<int>());
        EXPECT_EQ(std::stod(f[3]), full[k]["OB"].get<double>());
    }

    // --digits: longitudes rounded, every other value exact.
    const auto two = nlohmann::ordered_json::parse(lines_of(with({"--digits", "2"}).out)[0]);
    for (const astro::RecordField& f : astro::record_fields()) {
        // Flags are integers and have nothing to round.
        if (!f.real) continue;
        const double v = full[0][f.name].get<double>();
        // Two digits move a value by at most half of 0.01, hence 0.005. Other real fields must
        // come through unchanged, so the unit decides and not the type.
        if (f.unit == astro::Unit::longitude)
            EXPECT_NEAR(two[f.name].get<double>(), v, 0.005) << f.name;
        else
            EXPECT_EQ(two[f.name].get<double>(), v) << f.name;
    }
}

TEST(CliPositions, StandardInputAndRepeatedDatesKeepTheirOrder) {
    // The "-" stands between two dates, and the lines of standard input must take its place in the
    // output. The first of them has blanks around it and ends in CR LF, all of which must be
    // ignored.
    const Result r = run_tool({"positions", "--jd", "2451545", "--jd", "-", "--jd", "2451547"},
                              " 2451546 \r\n2451546.25\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 4u);
    const double want[] = {2451545, 2451546, 2451546.25, 2451547};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(nlohmann::json::parse(lines[i])["juldate"].get<double>(), want[i]);
}

// ---------------------------------------------------------------- aspects

TEST(CliAspects, GridOfBothChartsWithLabels) {
    const Result json = run_tool({"aspects", "--a-jd", "2451545", "--b-jd", "2448000.5", "--sunorb",
                                  "8", "--plnorb", "6", "--format", "json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto doc = nlohmann::json::parse(json.out);

    // A chart given by its Julian date reads that instant's own clock (Universal Time).
    astro::reset_start_globals();
    // The clock fields are set along with juldate for each chart, since the angles depend on them;
    // leaving chart A's clock in place would give chart B wrong houses.
    astro::set_start(astro::start_at_juldate(2451545));
    astro::juldate = 2451545;
    astro::planetscalc();
    // Must come before the second planetscalc, which overwrites the record that chart A is copied
    // from.
    astro::fillplanetsA();
    astro::set_start(astro::start_at_juldate(2448000.5));
    astro::juldate = 2448000.5;
    astro::planetscalc();
    astro::fillplanetsB();
    // matrixcalc compares the two filled charts using these orbs, so it is the last step, after
    // both fills.
    astro::sunorb = 8;
    astro::plnorb = 6;
    astro::matrixcalc();

    ASSERT_EQ(doc["grid"].size(), 15u);
    ASSERT_EQ(doc["points"].size(), 15u);
    // One cell for each pairing of a chart A point with a chart B point: 15 * 15.
    EXPECT_EQ(doc["cells"].size(), 225u);
    for (int i = 0; i < 15; ++i) {
        ASSERT_EQ(doc["grid"][i].size(), 15u);
        for (int j = 0; j < 15; ++j) {
            EXPECT_EQ(doc["grid"][i][j], astro::aspgrid[i][j]);
            const std::string name =
                std::string("asp") + astro::kPointLetters[i] + std::to_string(j + 1);
            const auto& cell = doc["cells"][name];
            EXPECT_EQ(cell["code"], astro::aspgrid[i][j]) << name;
            // The separation the code was found for, in [0, 180], and the orb of the cell:
            // 8 in the Sun and Moon rows and columns and chart B's Vertex and East Point.
            const double d = std::abs(astro::chartA[i] - astro::chartB[j]);
            // Longitudes of 350 and 10 differ by 340, but the separation is the shorter way round,
            // 360 - 340 = 20.
            EXPECT_DOUBLE_EQ(cell["separation"].get<double>(), d > 180 ? 360 - d : d) << name;
            // The rule is not symmetric: column 13 with row 5 has the wide orb, while row 13 with
            // column 5 has the narrow one.
            const bool sun = i < 2 || j < 2 || j >= 13;
            EXPECT_EQ(cell["orb"].get<double>(), sun ? 8.0 : 6.0) << name;
        }
        EXPECT_EQ(doc["chartA"][i].get<double>(), astro::chartA[i]);
        EXPECT_EQ(doc["chartB"][i].get<double>(), astro::chartB[i]);
    }

    const Result text = run_tool(
        {"aspects", "--a-jd", "2451545", "--b-jd", "2448000.5", "--sunorb", "8", "--plnorb", "6"});
    ASSERT_EQ(text.status, 0);
    const auto lines = lines_of(text.out);
    ASSERT_EQ(lines.size(), 19u);  // title, blank, two label lines, 15 rows
    for (int i = 0; i < 15; ++i) {
        const std::string& row = lines[4 + i];
        EXPECT_EQ(row[0], astro::kPointLetters[i]);
        // Codes are three characters wide, four columns apart, and begin at column 7 after the
        // row's label.
        for (int j = 0; j < 15; ++j) EXPECT_EQ(row.substr(7 + 4 * j, 3), astro::aspgrid[i][j]);
    }
}

TEST(CliAspects, SameInstantGivesConjunctionsOnTheDiagonal) {
    const Result r = run_tool({"aspects", "--a-jd", "2440000.5", "--b-jd", "2440000.5", "--sunorb",
                               "10", "--plnorb", "5", "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto doc = nlohmann::json::parse(r.out);
    // With both charts cast for the same instant, each point meets itself at separation 0, which
    // is a conjunction under any orb.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(doc["grid"][i][i], "CJN") << i;
}

}  // namespace
