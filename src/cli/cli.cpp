#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <ostream>
#include <vector>

#include "cli/command.h"

namespace cli {

namespace {

constexpr const char* kFooter = R"(Commands:
  table      The nineteen-day table: for each day at the same clock time, the Sun, the Moon
             and the planets as degrees, sign and minutes of arc, "R" after a planet that is
             retrograde. Text output is what the program's table window shows.
             --date YYYY-MM-DD   first day (default: today, from the system clock)
             --time HH:MM[:SS]   24-hour local clock time (default: now)
             --zone N            hours added to local standard time to get Greenwich time,
                                 -14 to 12 (5 for New York, -1 for Central Europe); without
                                 it, zone and daylight-saving time come from the system for
                                 that date
             --war, --savings    war time / daylight-saving time in force (one hour each)
             --days N            number of rows, 1 to 100000 (default 19)
             --format F          text (default), csv or json
  positions  Every value of the position record for each Julian date, one JSON object per
             line, numbers printed so that they read back exactly.
             --jd X              Julian date (UT days, -10000000 to 10000000); repeat for
                                 more, or "-" to read one date per line from standard
                                 input (bad lines are reported with their number and
                                 skipped; the exit status is then 2)
             --clock HH:MM:SS    local clock time used by the sidereal time (default 0:00:00)
             --pm                add 12 hours to the clock hour
             --zone N, --war, --savings   as for table (default 0, none)
             --lat [-]D:M:S      latitude, north positive (default 0)
             --lon [-]D:M:S      longitude, west positive (default 0); a leading minus makes
                                 degrees, minutes and seconds all negative
  aspects    The 15 x 15 aspect grid: rows are the points of chart A, columns those of
             chart B (Sun ... Pluto, node, Ascendant, Midheaven, Vertex, East Point).
             --a-jd X, --b-jd Y  Julian dates of chart A and chart B (required)
             --sunorb S          orb for pairs with a Sun or Moon, and for chart B's Vertex
                                 and East Point (degrees, default 0)
             --plnorb P          orb for every other pair (degrees, default 0)
             --format F          text (default) or json

Exit status: 0 on success, 2 on bad input (one line on standard error names the option).

Examples:
  skyvane-ephem table --date 1949-03-02 --time 20:06 --zone 5
  skyvane-ephem table --days 365 --format csv > year.csv
  skyvane-ephem positions --jd 2451545.0 --clock 12:00:00
  seq 2451545 2451600 | skyvane-ephem positions --jd - --lat 40:45:00 --lon 73:59:00
  skyvane-ephem aspects --a-jd 2451545.0 --b-jd 2448000.5 --sunorb 8 --plnorb 6
)";

std::string one_line(std::string s) {
    for (char& c : s)
        if (c == '\n') c = ' ';
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

std::string iso_date(int y, int m, int d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

std::string real_text(double v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, p);
}

LocalZone system_zone(const Date& date, const ClockTime& time) {
    std::tm tm{};
    tm.tm_year = date.year - 1900;
    tm.tm_mon = date.month - 1;
    tm.tm_mday = date.day;
    tm.tm_hour = time.hours;
    tm.tm_min = time.minutes;
    tm.tm_sec = time.seconds;
    tm.tm_isdst = -1;
    if (std::mktime(&tm) == static_cast<std::time_t>(-1) && tm.tm_isdst < 0) return {0, 0, true};
    const int savings = tm.tm_isdst > 0 ? 1 : 0;
    const long standard = tm.tm_gmtoff - 3600L * savings;  // seconds east of Greenwich
    // Nearest whole hour, halves away from Greenwich.
    const long hours_east = standard >= 0 ? (standard + 1800) / 3600 : -((-standard + 1800) / 3600);
    return {static_cast<int>(-hours_east), savings, standard % 3600 == 0};
}

int run(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err) {
    CLI::App app{"Skyvane ephemeris batch tool: positions of the Sun, Moon and planets.", kProgram};
    app.require_subcommand(1);
    app.footer(kFooter);

    // Every subcommand, in the order --help lists them.
    std::vector<Command> commands = {add_table(app), add_positions(app), add_aspects(app)};

    if (argc > 1 && argv[1][0] != '-') {
        const std::string_view command = argv[1];
        std::string names;
        bool known = false;
        for (const Command& c : commands) {
            known = known || c.parser->get_name() == command;
            names += (names.empty() ? "" : ", ") + c.parser->get_name();
        }
        if (!known) {
            err << kProgram << ": unknown command '" << command << "' (commands: " << names
                << "; see " << kProgram << " --help)\n";
            return kExitBadInput;
        }
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kExitOk;
    } catch (const CLI::CallForAllHelp&) {
        out << app.help("", CLI::AppFormatMode::All);
        return kExitOk;
    } catch (const CLI::ParseError& e) {
        err << kProgram << ": " << one_line(e.what()) << " (see " << kProgram << " --help)\n";
        return kExitBadInput;
    }

    try {
        Io io{in, out, err};
        for (Command& c : commands)
            if (c.parser->parsed()) return c.run(io);
        return kExitBadInput;  // require_subcommand(1) makes this unreachable
    } catch (const InputError& e) {
        err << kProgram << ": " << e.what() << '\n';
        return kExitBadInput;
    }
}

}  // namespace cli
