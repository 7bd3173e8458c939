#include "cli/cli.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstring>
#include <ctime>
#include <istream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "astro/aspects.h"
#include "astro/ephemtable.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/zodiac.h"
#include "pc/sccdate.h"

namespace cli {

namespace {

constexpr const char* kProgram = "skyvane-ephem";

constexpr const char* kBodyNames[10] = {"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                                        "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};
constexpr const char* kPointNames[15] = {
    "Sun",     "Moon",  "Mercury", "Venus",     "Mars",      "Jupiter", "Saturn",    "Uranus",
    "Neptune", "Pluto", "Node",    "Ascendant", "Midheaven", "Vertex",  "East Point"};
constexpr const char* kPointShort[15] = {"Sun", "Moo", "Mer", "Ven", "Mar", "Jup", "Sat", "Ura",
                                         "Nep", "Plu", "Nod", "Asc", "MC",  "Vtx", "EP"};

// ---------------------------------------------------------------- table

struct TableArgs {
    std::string date, time, zone, days = "19", format = "text";
    bool war = false, savings = false;
};

std::string iso_date(int y, int m, int d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

void write_text_table(std::ostream& out, int rows) {
    out << std::string(astro::kHeaderColumn, ' ')
        << astro::plain_text(astro::header_pieces(astro::HourClock::system24)) << '\n'
        << astro::kColumnHeader << '\n';
    astro::table_begin();
    std::string buf;
    for (int r = 0; r < rows; ++r) {
        buf += astro::plain_text(astro::table_next_row());
        buf += '\n';
        if (buf.size() > (1u << 16)) {
            out << buf;
            buf.clear();
        }
    }
    out << buf;
}

// The chart A fields of body i (display order) after a row's computation.
struct BodyCell {
    int deg, min, sec, retro;
    const char* sign;
    double longitude;
};

BodyCell body_cell(int i) {
    const astro::SignForm& f = astro::signformA[i];
    const int* flag = astro::kRetro[i];
    return {f.DEG, f.MIN, f.SEC, flag ? *flag : 0, f.STR, astro::chartA[i]};
}

void write_csv_table(std::ostream& out, int rows) {
    out << "date,juldate";
    for (const char* name : kBodyNames) {
        std::string n = name;
        for (char& c : n) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        out << ',' << n << "_deg," << n << "_sign," << n << "_min," << n << "_sec," << n
            << "_retro," << n << "_lon";
    }
    out << '\n';
    astro::table_begin();
    std::string buf;
    for (int r = 0; r < rows; ++r) {
        const std::string date = iso_date(astro::year, astro::month, astro::dayofmonth);
        const double jd = astro::juldate;
        astro::table_next_row();
        buf += date;
        buf += ',';
        buf += real_text(jd);
        for (int i = 0; i < 10; ++i) {
            const BodyCell c = body_cell(i);
            buf += ',' + std::to_string(c.deg) + ',' + c.sign + ',' + std::to_string(c.min) + ',' +
                   std::to_string(c.sec) + ',' + std::to_string(c.retro) + ',' +
                   real_text(c.longitude);
        }
        buf += '\n';
        if (buf.size() > (1u << 16)) {
            out << buf;
            buf.clear();
        }
    }
    out << buf;
}

void write_json_table(std::ostream& out, int rows, const astro::Pieces& header) {
    nlohmann::ordered_json start;
    start["date"] = iso_date(astro::year, astro::month, astro::dayofmonth);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", astro::hours, astro::minutes,
                  astro::seconds);
    start["time"] = clock;
    start["zone"] = astro::TIMEZONE;
    start["war"] = astro::WAR;
    start["savings"] = astro::SAVINGS;
    start["header"] = astro::plain_text(header);
    astro::table_begin();
    start["juldate"] = astro::juldate;
    out << "{\"start\":" << start.dump() << ",\"rows\":[";
    for (int r = 0; r < rows; ++r) {
        nlohmann::ordered_json row;
        row["date"] = iso_date(astro::year, astro::month, astro::dayofmonth);
        row["juldate"] = astro::juldate;
        astro::Pieces pieces = astro::table_next_row();
        row["text"] = astro::plain_text(pieces);
        nlohmann::ordered_json bodies = nlohmann::ordered_json::array();
        for (int i = 0; i < 10; ++i) {
            const BodyCell c = body_cell(i);
            bodies.push_back({{"body", kBodyNames[i]},
                              {"deg", c.deg},
                              {"sign", c.sign},
                              {"min", c.min},
                              {"sec", c.sec},
                              {"retro", c.retro},
                              {"longitude", c.longitude}});
        }
        row["bodies"] = std::move(bodies);
        out << (r ? "," : "") << row.dump();
    }
    out << "]}\n";
}

int run_table(const TableArgs& a, std::ostream& out, std::ostream& err) {
    if (a.format != "text" && a.format != "csv" && a.format != "json")
        throw InputError("--format: '" + a.format + "' is not one of text, csv, json");
    const int rows = parse_int("--days", a.days, 1, 100000);

    // Unset date and time come from the system clock, as the program's "today" does.
    Date date{};
    ClockTime time{};
    std::int16_t y, m, d, dow, h, mi, s, hs;
    pc::sccdiget(&y, &m, &d, &dow);
    pc::scctiget(&h, &mi, &s, &hs);
    date = a.date.empty() ? Date{y, m, d} : parse_date("--date", a.date);
    time = a.time.empty() ? ClockTime{h, mi, s} : parse_clock("--time", a.time);

    int zone = 0, savings = a.savings ? 1 : 0;
    if (!a.zone.empty()) {
        zone = parse_int("--zone", a.zone, -14, 12);
    } else {
        const LocalZone z = system_zone(date, time);
        zone = z.zone;
        savings = savings || z.savings;
        if (!z.whole_hours)
            err << kProgram << ": note: the system time zone is not a whole number of hours; "
                << "using " << zone << " (give --zone to choose)\n";
    }

    astro::reset_start_globals();
    astro::year = static_cast<std::int16_t>(date.year);
    astro::month = static_cast<std::int16_t>(date.month);
    astro::dayofmonth = static_cast<std::int16_t>(date.day);
    astro::hours = static_cast<std::int16_t>(time.hours);
    astro::minutes = static_cast<std::int16_t>(time.minutes);
    astro::seconds = static_cast<std::int16_t>(time.seconds);
    astro::morneve = 0;
    astro::TIMEZONE = static_cast<std::int16_t>(zone);
    astro::WAR = a.war ? 1 : 0;
    astro::SAVINGS = static_cast<std::int16_t>(savings);

    if (a.format == "text") {
        write_text_table(out, rows);
    } else if (a.format == "csv") {
        write_csv_table(out, rows);
    } else {
        write_json_table(out, rows, astro::header_pieces(astro::HourClock::system24));
    }
    return kExitOk;
}

// ---------------------------------------------------------------- positions

struct PositionsArgs {
    std::vector<std::string> jd;
    std::string clock, zone, lat, lon;
    bool pm = false, war = false, savings = false;
};

// Written by hand rather than through a JSON document: this is the bulk path, and the
// names and numbers need no escaping.
void append_record(std::string& buf, double jd) {
    struct Key {
        std::string text;  // ,"name":
        const astro::RecordField* field;
    };
    static const std::vector<Key> keys = [] {
        std::vector<Key> k;
        for (const astro::RecordField& f : astro::record_fields())
            k.push_back({std::string(",\"") + f.name + "\":", &f});
        return k;
    }();
    astro::juldate = jd;
    astro::planetscalc();
    char line[4096];
    char* p = line;
    char* const end = line + sizeof line;
    static constexpr char kOpen[] = "{\"juldate\":";
    std::memcpy(p, kOpen, sizeof kOpen - 1);
    p += sizeof kOpen - 1;
    p = std::to_chars(p, end, jd).ptr;
    for (const Key& k : keys) {
        std::memcpy(p, k.text.data(), k.text.size());
        p += k.text.size();
        p = k.field->real ? std::to_chars(p, end, *k.field->real).ptr
                          : std::to_chars(p, end, *k.field->flag).ptr;
    }
    *p++ = '}';
    *p++ = '\n';
    buf.append(line, p);
}

int run_positions(const PositionsArgs& a, std::istream& in, std::ostream& out, std::ostream& err) {
    // Check every option before the first line of output.
    std::vector<double> jds;
    std::vector<bool> from_stdin;
    for (const std::string& j : a.jd) {
        from_stdin.push_back(j == "-");
        jds.push_back(j == "-" ? 0.0 : parse_jd("--jd", j));
    }
    const ClockTime clock = a.clock.empty() ? ClockTime{0, 0, 0} : parse_clock("--clock", a.clock);
    const int zone = a.zone.empty() ? 0 : parse_int("--zone", a.zone, -14, 12);
    const Dms lat = a.lat.empty() ? Dms{0, 0, 0} : parse_dms("--lat", a.lat, 90);
    const Dms lon = a.lon.empty() ? Dms{0, 0, 0} : parse_dms("--lon", a.lon, 180);

    astro::reset_start_globals();
    astro::hours = static_cast<std::int16_t>(clock.hours);
    astro::minutes = static_cast<std::int16_t>(clock.minutes);
    astro::seconds = static_cast<std::int16_t>(clock.seconds);
    astro::morneve = a.pm ? 1 : 0;
    astro::TIMEZONE = static_cast<std::int16_t>(zone);
    astro::WAR = a.war ? 1 : 0;
    astro::SAVINGS = a.savings ? 1 : 0;
    astro::LATDEG = static_cast<std::int16_t>(lat.deg);
    astro::LATMIN = static_cast<std::int16_t>(lat.min);
    astro::LATSEC = static_cast<std::int16_t>(lat.sec);
    astro::LONGDEG = static_cast<std::int16_t>(lon.deg);
    astro::LONGMIN = static_cast<std::int16_t>(lon.min);
    astro::LONGSEC = static_cast<std::int16_t>(lon.sec);

    int status = kExitOk;
    std::string buf;
    buf.reserve(1u << 20);
    auto flush_if_full = [&] {
        if (buf.size() > (1u << 20) - 4096) {
            out << buf;
            buf.clear();
        }
    };
    bool stdin_read = false;
    for (std::size_t i = 0; i < jds.size(); ++i) {
        if (!from_stdin[i]) {
            append_record(buf, jds[i]);
            flush_if_full();
            continue;
        }
        if (stdin_read) continue;  // standard input can be read once only
        stdin_read = true;
        std::string line;
        long number = 0;
        while (std::getline(in, line)) {
            ++number;
            double jd = 0;
            const std::string what = check_jd(line, &jd);
            if (!what.empty()) {
                out << buf;
                buf.clear();
                out.flush();
                err << kProgram << ": --jd -: standard input line " << number << ": " << what
                    << '\n';
                status = kExitBadInput;
                continue;
            }
            append_record(buf, jd);
            flush_if_full();
        }
    }
    out << buf;
    return status;
}

// ---------------------------------------------------------------- aspects

struct AspectsArgs {
    std::string a_jd, b_jd, sunorb = "0", plnorb = "0", format = "text";
};

int run_aspects(const AspectsArgs& a, std::ostream& out) {
    if (a.format != "text" && a.format != "json")
        throw InputError("--format: '" + a.format + "' is not one of text, json");
    const double ajd = parse_jd("--a-jd", a.a_jd);
    const double bjd = parse_jd("--b-jd", a.b_jd);
    const double sun = parse_real("--sunorb", a.sunorb);
    const double pln = parse_real("--plnorb", a.plnorb);

    astro::reset_start_globals();
    astro::juldate = ajd;
    astro::planetscalc();
    astro::fillplanetsA();
    astro::convertplanetsA();
    astro::juldate = bjd;
    astro::planetscalc();
    astro::fillplanetsB();
    astro::convertplanetsB();
    astro::sunorb = sun;
    astro::plnorb = pln;
    astro::matrixcalc();

    if (a.format == "json") {
        nlohmann::ordered_json j;
        j["a_jd"] = ajd;
        j["b_jd"] = bjd;
        j["sunorb"] = sun;
        j["plnorb"] = pln;
        j["points"] = kPointNames;
        j["chartA"] = astro::chartA;
        j["chartB"] = astro::chartB;
        nlohmann::ordered_json grid = nlohmann::ordered_json::array();
        nlohmann::ordered_json cells;
        for (int i = 0; i < 15; ++i) {
            nlohmann::ordered_json row = nlohmann::ordered_json::array();
            for (int jx = 0; jx < 15; ++jx) {
                row.push_back(astro::aspgrid[i][jx]);
                cells[std::string("asp") + astro::kPointLetters[i] + std::to_string(jx + 1)] =
                    astro::aspgrid[i][jx];
            }
            grid.push_back(std::move(row));
        }
        j["grid"] = std::move(grid);
        j["cells"] = std::move(cells);
        out << j.dump() << '\n';
        return kExitOk;
    }

    out << "Rows: chart A at JD " << real_text(ajd) << "   Columns: chart B at JD "
        << real_text(bjd) << "   sunorb " << real_text(sun) << "   plnorb " << real_text(pln)
        << "\n\n";
    char cell[16];
    out << "      ";
    for (int jx = 0; jx < 15; ++jx) {
        std::snprintf(cell, sizeof cell, " %3d", jx + 1);
        out << cell;
    }
    out << "\n      ";
    for (int jx = 0; jx < 15; ++jx) {
        std::snprintf(cell, sizeof cell, " %-3s", kPointShort[jx]);
        out << cell;
    }
    out << '\n';
    for (int i = 0; i < 15; ++i) {
        std::snprintf(cell, sizeof cell, "%c %-3s ", astro::kPointLetters[i], kPointShort[i]);
        out << cell;
        for (int jx = 0; jx < 15; ++jx) out << ' ' << astro::aspgrid[i][jx];
        out << '\n';
    }
    return kExitOk;
}

// ---------------------------------------------------------------- help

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

    TableArgs ta;
    CLI::App* table = app.add_subcommand("table", "The nineteen-day ephemeris table.");
    table->add_option("--date", ta.date, "First day, YYYY-MM-DD (default: today)")
        ->type_name("YYYY-MM-DD");
    table->add_option("--time", ta.time, "24-hour local time HH:MM[:SS] (default: now)")
        ->type_name("HH:MM[:SS]");
    table
        ->add_option("--zone", ta.zone,
                     "Hours from local standard time to Greenwich, -14 to 12 "
                     "(default: the system's zone and daylight-saving time for that date)")
        ->type_name("N");
    table->add_flag("--war", ta.war, "War time in force: one hour subtracted");
    table->add_flag("--savings", ta.savings, "Daylight-saving time in force: one hour subtracted");
    table->add_option("--days", ta.days, "Number of rows, 1 to 100000 (default 19)")
        ->type_name("N");
    table->add_option("--format", ta.format, "text (default), csv or json")
        ->type_name("text|csv|json");
    table->footer("Example: skyvane-ephem table --date 1949-03-02 --time 20:06 --zone 5");

    PositionsArgs pa;
    CLI::App* positions =
        app.add_subcommand("positions", "The position record for Julian dates, as JSON lines.");
    positions->add_option("--jd", pa.jd, "Julian date; repeat, or - to read lines of stdin")
        ->type_name("X|-")
        ->required()
        ->allow_extra_args(false);
    positions->add_option("--clock", pa.clock, "Local clock time HH:MM:SS (default 0:00:00)")
        ->type_name("HH:MM:SS");
    positions->add_flag("--pm", pa.pm, "Afternoon: 12 hours added to the clock hour");
    positions->add_option("--zone", pa.zone, "Hours from local standard time to Greenwich")
        ->type_name("N");
    positions->add_flag("--war", pa.war, "War time in force");
    positions->add_flag("--savings", pa.savings, "Daylight-saving time in force");
    positions->add_option("--lat", pa.lat, "Latitude [-]D:M:S, north positive")
        ->type_name("[-]D:M:S");
    positions->add_option("--lon", pa.lon, "Longitude [-]D:M:S, west positive")
        ->type_name("[-]D:M:S");
    positions->footer(
        "Example: seq 2451545 2451600 | skyvane-ephem positions --jd - --clock 12:00:00");

    AspectsArgs aa;
    CLI::App* aspects = app.add_subcommand("aspects", "The 15 x 15 aspect grid of two charts.");
    aspects->add_option("--a-jd", aa.a_jd, "Julian date of chart A (rows)")
        ->type_name("X")
        ->required();
    aspects->add_option("--b-jd", aa.b_jd, "Julian date of chart B (columns)")
        ->type_name("Y")
        ->required();
    aspects->add_option("--sunorb", aa.sunorb, "Orb of the Sun and Moon pairs (default 0)")
        ->type_name("S");
    aspects->add_option("--plnorb", aa.plnorb, "Orb of the other pairs (default 0)")
        ->type_name("P");
    aspects->add_option("--format", aa.format, "text (default) or json")->type_name("text|json");
    aspects->footer(
        "Example: skyvane-ephem aspects --a-jd 2451545.0 --b-jd 2448000.5 --sunorb 8 "
        "--plnorb 6");

    if (argc > 1 && argv[1][0] != '-') {
        const std::string_view command = argv[1];
        if (command != "table" && command != "positions" && command != "aspects") {
            err << kProgram << ": unknown command '" << command
                << "' (commands: table, positions, aspects; see " << kProgram << " --help)\n";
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
        if (table->parsed()) return run_table(ta, out, err);
        if (positions->parsed()) return run_positions(pa, in, out, err);
        return run_aspects(aa, out);
    } catch (const InputError& e) {
        err << kProgram << ": " << e.what() << '\n';
        return kExitBadInput;
    }
}

}  // namespace cli
