/*
 * Prints a run of daily rows of body positions as text, CSV or JSON. run_table checks the options,
 * loads the start and the zodiac into the astro globals and hands over to one of three writers.
 * Each writer calls table_begin once and then table_next_row once per row, directly or through
 * append_next_row. That step both yields the row's text and fills the chart globals that body_cell
 * reads, so cells are read after it, while the row's date and Julian date are read before it.
 */
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "astro/ephemtable.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/zodiac.h"
#include "cli/cli.h"
#include "cli/columns.h"
#include "cli/command.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/quote.h"
#include "cli/zodiacopts.h"
#include "cli/zoneopts.h"

namespace cli {

namespace {

// The numbers are kept as text so that parse_int can name the option when it rejects one; an empty
// bodies or digits means the default.
struct TableArgs {
    StartOptions start;
    ZodiacOptions zodiac;
    std::string days = "19", format = "text", bodies, digits;
};

// What the writers print besides the rows: the chosen bodies and the longitudes' decimals.
struct Shape {
    // Body indices in the order they were asked for, which is also the order of the printed
    // columns.
    std::vector<int> bodies;
    int digits;
};

// A text row is the day field, then seven columns per body in the table's order (the last
// body's seventh column only with its "R").
constexpr std::size_t kDayColumns = 5;
// Body b starts at column 5 + 7 * b of a full line, so body 2 starts at column 19.
constexpr std::size_t kBodyColumns = 7;

// True only for the full list in table order; the same bodies in another order give false and go
// through the column picking. The size is checked first so that the indexing stays in range.
bool all_bodies_in_order(const std::vector<int>& bodies) {
    if (bodies.size() != static_cast<std::size_t>(astro::kBodyCount)) return false;
    for (int i = 0; i < astro::kBodyCount; ++i)
        if (bodies[i] != i) return false;
    return true;
}

// Appends the columns of the chosen bodies out of a full text line (row or column header).
void append_chosen_columns(std::string& out, std::string_view line,
                           const std::vector<int>& bodies) {
    // The full table is passed on unchanged, trailing blanks included; only a selection is rebuilt
    // and trimmed.
    if (all_bodies_in_order(bodies)) {
        out += line;
        return;
    }
    // Widths are measured from here, so text already in out does not disturb the alignment.
    const std::size_t from = out.size();
    out += line.substr(0, kDayColumns);
    for (int b : bodies) {
        const std::size_t at = kDayColumns + kBodyColumns * static_cast<std::size_t>(b);
        // A line may stop short of a body's columns, and substr throws when it starts past the
        // end.
        if (at < line.size()) out += line.substr(at, kBodyColumns);
        // Rounds the width up to a whole number of body columns. When the table's last body has no
        // "R" its piece is 6 characters long: (6 + 6) / 7 = 1, so it is padded to 7 and a body
        // chosen after it still starts in its own column. A full piece of 7 gives 13 / 7 = 1 and
        // stays as it is.
        const std::size_t width = out.size() - from - kDayColumns;
        out.resize(from + kDayColumns + kBodyColumns * ((width + kBodyColumns - 1) / kBodyColumns),
                   ' ');
    }
    while (out.size() > from && out.back() == ' ') out.pop_back();
}

std::string chosen_columns(std::string_view line, const std::vector<int>& bodies) {
    std::string out;
    append_chosen_columns(out, line, bodies);
    return out;
}

// The next row's text, the chosen bodies only, appended to out. row is scratch space for the
// full row when only some bodies are shown; both buffers keep their capacity between rows.
void append_next_row(std::string& out, std::string& row, const std::vector<int>& bodies) {
    if (all_bodies_in_order(bodies)) {
        astro::table_next_row(out);
        return;
    }
    // table_next_row appends to its argument, so the previous row must be cleared away or the
    // column positions would point into old text.
    row.clear();
    astro::table_next_row(row);
    append_chosen_columns(out, row, bodies);
}

// The rows go out one at a time; the output stream collects them into large writes.
void write_text_table(std::ostream& out, int rows, const Shape& shape) {
    // A sidereal table says so above the program's header; a tropical one is the program's.
    if (astro::zodiac.sidereal) out << astro::zodiac_title(astro::zodiac) << '\n';
    // The column header goes through the same selection as the rows, which keeps the names above
    // their figures.
    out << std::string(astro::kHeaderColumn, ' ')
        << astro::plain_text(astro::header_pieces(astro::HourClock::system24)) << '\n'
        << chosen_columns(astro::kColumnHeader, shape.bodies) << '\n';
    astro::table_begin();
    std::string line, row;
    for (int r = 0; r < rows; ++r) {
        line.clear();
        append_next_row(line, row, shape.bodies);
        line += '\n';
        write_text(out, line);
    }
}

// The chart A fields of body i (display order) after a row's computation.
struct BodyCell {
    int deg, min, sec, retro;
    const char* sign;
    double longitude;
};

// Valid only after table_next_row has computed the row. A body without a retrograde flag has a
// null entry in kRetro and reports 0. The sign is a pointer, not a copy, so the cell should be
// used before the next row is computed.
BodyCell body_cell(int i) {
    const astro::SignForm& f = astro::signformA[i];
    const int* flag = astro::kRetro[i];
    return {f.DEG, f.MIN, f.SEC, flag ? *flag : 0, f.STR, astro::chartA[i]};
}

// The order must match the order in which write_csv_table writes a cell's values.
constexpr const char* kCellKeys[] = {"deg", "sign", "min", "sec", "retro", "lon"};

void write_csv_table(std::ostream& out, int rows, const Shape& shape) {
    std::string line, row;
    // The writer appends to line, which is why line is cleared for each row and written out after
    // end(). Two chosen bodies give 2 + 2 * 6 = 14 columns.
    CsvRow csv(line);
    csv.text("date").text("juldate");
    for (int b : shape.bodies)
        for (const char* key : kCellKeys) csv.text(body_key(b) + "_" + key);
    csv.end();
    write_text(out, line);
    astro::table_begin();
    for (int r = 0; r < rows; ++r) {
        line.clear();
        // Taken before the step below, which moves the date globals on to the next row.
        const std::string date = iso_date(astro::year, astro::month, astro::dayofmonth);
        const double jd = astro::juldate;
        // The row's text is not printed; a reused buffer keeps the step free of allocations.
        row.clear();
        // Called for its effect on the chart globals; without it body_cell would return the
        // previous row's positions.
        astro::table_next_row(row);
        csv.text(date).real(jd);
        for (int b : shape.bodies) {
            const BodyCell c = body_cell(b);
            csv.integer(c.deg).text(c.sign).integer(c.min).integer(c.sec).integer(c.retro);
            // The chosen decimals apply to the longitude only; the Julian date above keeps the
            // writer's default form.
            csv.real(c.longitude, shape.digits);
        }
        csv.end();
        write_text(out, line);
    }
}

void write_json_table(std::ostream& out, int rows, const Shape& shape) {
    std::string text, line, row;
    // One writer serves the whole document: its nesting carries on from row to row while text is
    // emptied after each write, so memory does not grow with the number of rows.
    JsonWriter j(text);
    j.begin_object().key("start").begin_object();
    j.key("date").text(iso_date(astro::year, astro::month, astro::dayofmonth));
    j.key("time").text(clock_text(astro::hours, astro::minutes, astro::seconds));
    j.key("zone").integer(astro::TIMEZONE);
    j.key("war").integer(astro::WAR);
    j.key("savings").integer(astro::SAVINGS);
    j.key("header").text(astro::plain_text(astro::header_pieces(astro::HourClock::system24)));
    astro::table_begin();
    // Read after table_begin, with nothing moving it before the loop, so it equals the first row's
    // juldate.
    j.key("juldate").real(astro::juldate);
    j.end_object().key("rows").begin_array();
    write_text(out, text);
    for (int r = 0; r < rows; ++r) {
        text.clear();
        j.begin_object();
        j.key("date").text(iso_date(astro::year, astro::month, astro::dayofmonth));
        j.key("juldate").real(astro::juldate);
        line.clear();
        // Must stand between the date fields, which it moves on, and the body cells, which it
        // fills.
        append_next_row(line, row, shape.bodies);
        j.key("text").text(line);
        j.key("bodies").begin_array();
        for (int b : shape.bodies) {
            const BodyCell c = body_cell(b);
            j.begin_object().key("body").text(astro::kBodyNames[b]);
            j.key("deg").integer(c.deg).key("sign").text(c.sign).key("min").integer(c.min);
            j.key("sec").integer(c.sec).key("retro").integer(c.retro);
            j.key("longitude").real(c.longitude, shape.digits).end_object();
        }
        j.end_array().end_object();
        write_text(out, text);
    }
    text.clear();
    j.end_array().end_object();
    text += '\n';
    write_text(out, text);
}

// All options are checked and resolved before the first astro global is changed or anything is
// printed, so a bad value leaves both untouched.
int run_table(const TableArgs& a, std::ostream& out) {
    if (a.format != "text" && a.format != "csv" && a.format != "json")
        throw InputError("--format: " + quote_value(a.format) + " is not one of text, csv, json");
    const int rows = parse_int("--days", a.days, 1, 100000);
    const Shape shape{
        a.bodies.empty() ? all_bodies() : parse_bodies("--bodies", a.bodies),
        a.digits.empty() ? kShortestDigits : parse_int("--digits", a.digits, 0, kMaxDigits)};
    // An explicit --digits is refused here rather than ignored, since the text rows have no
    // decimals to apply it to.
    if (!a.digits.empty() && a.format == "text")
        throw InputError("--digits: the text table has no longitudes (give --format csv or json)");

    const Start start = resolve_start(a.start);
    astro::zodiac = resolve_zodiac(a.zodiac);
    // The reset comes before use_start; the other way round it could undo the start just set.
    astro::reset_start_globals();
    use_start(start);

    if (a.format == "text") {
        write_text_table(out, rows, shape);
    } else if (a.format == "csv") {
        write_csv_table(out, rows, shape);
    } else {
        write_json_table(out, rows, shape);
    }
    return kExitOk;
}

}  // namespace

// The arguments are shared with the returned lambda because the parser fills them, and the command
// reads them, after this function has ended.
Command add_table(CLI::App& app) {
    auto a = std::make_shared<TableArgs>();
    Options table = Options::subcommand(app, "table", "The nineteen-day ephemeris table.");
    add_start_options(table, a->start);
    table->add_option("--days", a->days, "Number of rows, 1 to 100000 (default 19)")
        ->type_name("N");
    add_zodiac_options(table, a->zodiac);
    table->add_option("--format", a->format, "text (default), csv or json")
        ->type_name("text|csv|json");
    table->add_option("--bodies", a->bodies, "Bodies to show, e.g. sun,moon,mars (default: all)")
        ->type_name("LIST");
    table
        ->add_option("--digits", a->digits,
                     "Decimals of the csv and json longitudes, 0 to 17 (default: as many as "
                     "read back exactly)")
        ->type_name("N");
    table->footer(
        "Example: skyvane-ephem table --date 1949-03-02 --time 20:06 --tz America/New_York");
    return {table, [a](Io& io) { return run_table(*a, io.out); }};
}

}  // namespace cli
