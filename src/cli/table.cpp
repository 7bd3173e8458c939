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
#include "cli/zoneopts.h"

namespace cli {

namespace {

struct TableArgs {
    StartOptions start;
    std::string days = "19", format = "text";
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

int run_table(const TableArgs& a, std::ostream& out) {
    if (a.format != "text" && a.format != "csv" && a.format != "json")
        throw InputError("--format: '" + a.format + "' is not one of text, csv, json");
    const int rows = parse_int("--days", a.days, 1, 100000);

    const Start start = resolve_start(a.start);
    astro::reset_start_globals();
    use_start(start);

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
    add_start_options(table, a->start);
    table->add_option("--days", a->days, "Number of rows, 1 to 100000 (default 19)")
        ->type_name("N");
    table->add_option("--format", a->format, "text (default), csv or json")
        ->type_name("text|csv|json");
    table->footer(
        "Example: skyvane-ephem table --date 1949-03-02 --time 20:06 --tz America/New_York");
    return {table, [a](Io& io) { return run_table(*a, io.out); }};
}

}  // namespace cli
