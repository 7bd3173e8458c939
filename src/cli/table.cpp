#include <CLI/CLI.hpp>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <ostream>

#include "astro/ephemtable.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/zodiac.h"
#include "cli/cli.h"
#include "cli/command.h"
#include "pc/sccdate.h"

namespace cli {

namespace {

struct TableArgs {
    std::string date, time, zone, days = "19", format = "text";
    bool war = false, savings = false;
};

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

}  // namespace

Command add_table(CLI::App& app) {
    auto a = std::make_shared<TableArgs>();
    CLI::App* table = app.add_subcommand("table", "The nineteen-day ephemeris table.");
    table->add_option("--date", a->date, "First day, YYYY-MM-DD (default: today)")
        ->type_name("YYYY-MM-DD");
    table->add_option("--time", a->time, "24-hour local time HH:MM[:SS] (default: now)")
        ->type_name("HH:MM[:SS]");
    table
        ->add_option("--zone", a->zone,
                     "Hours from local standard time to Greenwich, -14 to 12 "
                     "(default: the system's zone and daylight-saving time for that date)")
        ->type_name("N");
    table->add_flag("--war", a->war, "War time in force: one hour subtracted");
    table->add_flag("--savings", a->savings, "Daylight-saving time in force: one hour subtracted");
    table->add_option("--days", a->days, "Number of rows, 1 to 100000 (default 19)")
        ->type_name("N");
    table->add_option("--format", a->format, "text (default), csv or json")
        ->type_name("text|csv|json");
    table->footer("Example: skyvane-ephem table --date 1949-03-02 --time 20:06 --zone 5");
    return {table, [a](Io& io) { return run_table(*a, io.out, io.err); }};
}

}  // namespace cli
