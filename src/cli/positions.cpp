/*
 * Computes a position record for each Julian date given as an option or read from standard input,
 * and prints it as a JSON line or CSV row. layout_of turns the options into one fixed choice of
 * columns, which the header and the records share. The computation works through astro globals:
 * the start and place are set once, then for each date the clock (unless --clock fixed it) and the
 * date are set, the record is computed, and its values are read back through field pointers. Dates
 * are therefore handled strictly one at a time, in that order of steps.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <istream>
#include <optional>
#include <ostream>
#include <vector>

#include "astro/ayanamsa.h"
#include "astro/globals.h"
#include "astro/houses.h"
#include "astro/motion.h"
#include "astro/planets.h"
#include "astro/start.h"
#include "cli/cli.h"
#include "cli/columns.h"
#include "cli/command.h"
#include "cli/output.h"
#include "cli/quote.h"
#include "cli/zodiacopts.h"
#include "cli/zoneopts.h"

namespace cli {

namespace {

// Numbers are kept as text so that run_positions can parse them and report errors under the
// option's name. An empty text means the option was not given.
struct PositionsArgs {
    std::vector<std::string> jd;
    std::string clock, zone, format = "json", fields, bodies, digits;
    bool pm = false, war = false, savings = false, speeds = false;
    PlaceOptions place;
    ZodiacOptions zodiac;
    std::string houses;
};

// Without --clock the angles read the instant's own clock: its Universal Time of day, less
// the zone and the war and daylight-saving hours, so that the clock arithmetic of the angles
// gives back that Universal Time, to the fraction of a second.
void set_own_clock(double jd) {
    const astro::StartInstant ut = astro::start_at_juldate(jd);
    // The clock globals hold whole seconds, so the rest of the second travels separately.
    astro::second_fraction = second_fraction_of(jd);
    // The zone counts hours west, so it is taken off Universal Time, while war and savings hours
    // are added. run_positions must have set these globals already.
    const long local = (ut.hours - astro::TIMEZONE + astro::WAR + astro::SAVINGS) * 3600L +
                       ut.minutes * 60L + ut.seconds;
    const long day = 86400;
    // % keeps the sign of a negative number, hence the second step. 03:20 Universal Time in zone 5
    // gives -6000 seconds, then 80400, which is 22:20 of the day before.
    const long in_day = (local % day + day) % day;
    astro::hours = static_cast<std::int16_t>(in_day / 3600);
    astro::minutes = static_cast<std::int16_t>(in_day / 60 % 60);
    astro::seconds = static_cast<std::int16_t>(in_day % 60);
}

// Which values a line holds, in which form, with how many decimals for the longitudes.
struct Layout {
    // Pointers into the list of record fields. Each leads to where a value is kept, so the same
    // layout reads fresh values after every computation.
    std::vector<const astro::RecordField*> fields;
    bool csv;
    int digits;
    std::vector<int> speeds;  // the bodies whose speeds follow the record's values
    astro::Zodiac zodiac;
    std::optional<astro::HouseSystem> houses;  // cusps and houses after the record's values
};

Layout layout_of(const PositionsArgs& a) {
    if (a.format != "json" && a.format != "csv")
        throw InputError("--format: " + quote_value(a.format) + " is not one of json, csv");
    // The values stand in the order of the members of Layout, so a member added in the middle must
    // be added here too.
    Layout layout{{}, a.format == "csv", kShortestDigits, {}, resolve_zodiac(a.zodiac), {}};
    if (!a.houses.empty()) {
        layout.houses = astro::parse_house_system(a.houses);
        if (!layout.houses)
            throw InputError("--houses: " + quote_value(a.houses) +
                             " is not a house system (placidus, koch, ... whole-sign, or its "
                             "letter)");
    }
    if (!a.digits.empty()) layout.digits = parse_int("--digits", a.digits, 0, kMaxDigits);
    if (!a.fields.empty()) {
        layout.fields = parse_fields("--fields", a.fields);
    } else {
        // The addresses are kept beyond this loop, so the list behind record_fields() has to stay
        // in place.
        for (const astro::RecordField& f : astro::record_fields()) layout.fields.push_back(&f);
    }
    const std::vector<int> bodies =
        a.bodies.empty() ? all_bodies() : parse_bodies("--bodies", a.bodies);
    // A negative body number marks a field that belongs to no body; --bodies leaves those in.
    // Given with --fields, it narrows that choice further.
    std::erase_if(layout.fields, [&](const astro::RecordField* f) {
        const int b = body_of(*f);
        return b >= 0 && std::find(bodies.begin(), bodies.end(), b) == bodies.end();
    });
    // Speeds follow --bodies only; --fields neither adds nor removes them.
    if (a.speeds) {
        // In the record's digit order (speed1 ... speed9, speed0), as its own values go.
        for (int b : all_bodies())
            if (std::find(bodies.begin(), bodies.end(), b) != bodies.end())
                layout.speeds.push_back(b);
    }
    return layout;
}

// The CSV header and the JSON keys both take their names from here and from house_name, so the two
// formats agree.
std::string speed_name(int body) {
    return std::string("speed") + body_digit(body);
}
std::string house_name(int body) {
    return std::string("house") + body_digit(body);
}

// The columns must come in the same order as in the CSV branch of append_record: date, fields,
// speeds, twelve cusps, houses.
void append_header(std::string& buf, const Layout& layout) {
    CsvRow row(buf);
    row.text("juldate");
    for (const astro::RecordField* f : layout.fields) row.text(f->name);
    for (int b : layout.speeds) row.text(speed_name(b));
    if (layout.houses) {
        for (int n = 1; n <= 12; ++n) row.text("cusp" + std::to_string(n));
        for (int b : all_bodies()) row.text(house_name(b));
    }
    row.end();
}

// Straight into the buffer, not through a document: this is the bulk path.
void append_record(std::string& buf, double jd, const Layout& layout) {
    // The computation takes its date from this global, so it is set before either call below.
    astro::juldate = jd;
    double speeds[astro::kBodyCount];
    // Without --speeds the array stays unfilled. That does no harm, since it is read only through
    // layout.speeds, which is empty then.
    if (layout.speeds.empty()) {
        astro::planetscalc();
    } else {
        astro::planetscalc_with_speeds(speeds);
    }
    astro::apply_zodiac_to_record(layout.zodiac);
    astro::HouseCusps cusps{};
    int houses[astro::kBodyCount] = {};
    if (layout.houses) {
        // The cusps are put into the same zodiac as the record before house_of compares them with
        // the bodies' longitudes. With only one side converted, the two would count from different
        // zero points and bodies would land in wrong houses.
        cusps =
            astro::cusps_in_zodiac(astro::record_house_cusps(*layout.houses), layout.zodiac, jd);
        // Filled by body number; the output loops pick the values in the order of all_bodies().
        for (int b = 0; b < astro::kBodyCount; ++b)
            houses[b] = astro::house_of(cusps, *astro::kLongitudes[b]);
    }
    // --digits applies to the record's longitudes and, further down, to the cusps; other values
    // get the shortest form that reads back exactly.
    auto digits = [&](const astro::RecordField* f) {
        return f->unit == astro::Unit::longitude ? layout.digits : kShortestDigits;
    };
    if (layout.csv) {
        CsvRow row(buf);
        row.real(jd);
        // A field points either to a real value or to a whole-number flag; a null `real` means the
        // flag.
        for (const astro::RecordField* f : layout.fields)
            f->real ? row.real(*f->real, digits(f)) : row.integer(*f->flag);
        for (int b : layout.speeds) row.real(speeds[b]);
        if (layout.houses) {
            for (double c : cusps.cusp) row.real(c, layout.digits);
            for (int b : all_bodies()) row.integer(houses[b]);
        }
        row.end();
        return;
    }
    JsonWriter j(buf);
    j.begin_object().key("juldate").real(jd);
    for (const astro::RecordField* f : layout.fields) {
        j.key(f->name);
        f->real ? j.real(*f->real, digits(f)) : j.integer(*f->flag);
    }
    if (!layout.speeds.empty()) {
        // After the record's values, as they were added to it.
        for (int b : layout.speeds) j.key(speed_name(b)).real(speeds[b]);
    }
    if (layout.houses) {
        for (int n = 1; n <= 12; ++n)
            j.key("cusp" + std::to_string(n))
                .real(cusps.cusp[static_cast<std::size_t>(n - 1)], layout.digits);
        for (int b : all_bodies()) j.key(house_name(b)).integer(houses[b]);
    }
    j.end_object();
    buf += '\n';
}

int run_positions(const PositionsArgs& a, std::istream& in, std::ostream& out, std::ostream& err) {
    // Check every option before the first line of output.
    std::vector<double> jds;
    // Runs parallel to jds. The 0.0 stored for "-" only holds the place and is never computed.
    std::vector<bool> from_stdin;
    for (const std::string& j : a.jd) {
        from_stdin.push_back(j == "-");
        jds.push_back(j == "-" ? 0.0 : parse_jd("--jd", j));
    }
    const bool own_clock = a.clock.empty();
    // A clock taken from the instant already has its hour on the 24-hour day, so there is nothing
    // for --pm to shift.
    if (own_clock && a.pm) throw InputError("--pm: only with --clock");
    const ClockTime clock = own_clock ? ClockTime{0, 0, 0} : parse_clock("--clock", a.clock);
    const int zone = a.zone.empty() ? 0 : parse_int("--zone", a.zone, -14, 12);
    const astro::Place place = resolve_place(a.place);
    const Layout layout = layout_of(a);

    // Only the clock of the start matters here: the date is each Julian date's.
    astro::StartInstant start;
    start.hours = static_cast<std::int16_t>(clock.hours);
    start.minutes = static_cast<std::int16_t>(clock.minutes);
    start.seconds = static_cast<std::int16_t>(clock.seconds);
    start.morneve = a.pm ? 1 : 0;
    start.TIMEZONE = static_cast<std::int16_t>(zone);
    start.WAR = a.war ? 1 : 0;
    start.SAVINGS = a.savings ? 1 : 0;
    // The reset goes first so that it cannot undo what the next two calls set. All three come
    // before the first record, because set_own_clock reads the zone, war and savings hours each
    // time.
    astro::reset_start_globals();
    astro::set_start(start);
    astro::set_place(place);
    auto record = [&](std::string& buf, double jd) {
        // Must precede append_record, whose computation reads the clock. With --clock this step is
        // skipped and all dates share the one clock time.
        if (own_clock) set_own_clock(jd);
        append_record(buf, jd, layout);
    };

    int status = kExitOk;
    std::string buf;
    buf.reserve(1u << 20);
    if (layout.csv) append_header(buf, layout);
    auto flush_if_full = [&] {
        // Writes out once the buffer passes 1,044,480 bytes. The 4096 bytes left of the reserved
        // megabyte take the next record, mostly without the buffer growing.
        if (buf.size() > (1u << 20) - 4096) {
            out << buf;
            buf.clear();
        }
    };
    bool stdin_read = false;
    for (std::size_t i = 0; i < jds.size(); ++i) {
        if (!from_stdin[i]) {
            record(buf, jds[i]);
            flush_if_full();
            continue;
        }
        if (stdin_read) continue;  // standard input can be read once only
        stdin_read = true;
        std::string line;
        long number = 0;
        bool too_long = false;
        while (read_line(in, line, &too_long)) {
            // Bad lines count too, so the number in a message is the line's place in the input.
            ++number;
            double jd = 0;
            // An empty text means a good date in jd. A line that is too long is reported without
            // being parsed.
            const std::string what = too_long ? quote_value(line) + " is longer than " +
                                                    std::to_string(kMaxLine) + " characters"
                                              : check_jd(line, &jd);
            if (!what.empty()) {
                // The records so far go out before the message, so that on a shared terminal it
                // appears after the lines that came before it.
                out << buf;
                buf.clear();
                out.flush();
                err << kProgram << ": --jd -: standard input line " << number << ": " << what
                    << '\n';
                // The remaining lines are still computed, but the exit status keeps the failure.
                status = kExitBadInput;
                continue;
            }
            record(buf, jd);
            flush_if_full();
        }
    }
    out << buf;
    return status;
}

}  // namespace

Command add_positions(CLI::App& app) {
    // Shared with the returned callback, because CLI11 fills these members only when it parses,
    // after this function has ended.
    auto a = std::make_shared<PositionsArgs>();
    CLI::App* positions =
        app.add_subcommand("positions", "The position record for Julian dates, as JSON lines.");
    // An option bound to a vector would otherwise take all the values that follow it; here each
    // --jd takes exactly one.
    positions->add_option("--jd", a->jd, "Julian date; repeat, or - to read lines of stdin")
        ->type_name("X|-")
        ->required()
        ->allow_extra_args(false);
    positions
        ->add_option("--clock", a->clock,
                     "Local clock time HH:MM:SS the angles read (default: the instant's own, its "
                     "Universal Time less the zone, war and savings hours)")
        ->type_name("HH:MM:SS");
    positions->add_flag("--pm", a->pm, "Afternoon: 12 hours added to the --clock hour");
    positions
        ->add_option("--zone", a->zone,
                     "Hours WEST of Greenwich, added to local standard time to get Universal "
                     "Time, -14 to 12 (default 0)")
        ->type_name("N");
    positions->add_flag("--war", a->war, "War time in force");
    positions->add_flag("--savings", a->savings, "Daylight-saving time in force");
    add_place_options(positions, a->place);
    positions->add_flag("--speeds", a->speeds,
                        "Add speed1 ... speed0: each body's longitude speed, degrees per day");
    positions
        ->add_option("--houses", a->houses,
                     "Add cusp1 ... cusp12 of this house system and house1 ... house0, the "
                     "house of each body")
        ->type_name("NAME");
    add_zodiac_options(positions, a->zodiac);
    positions->add_option("--format", a->format, "json (default) or csv")->type_name("json|csv");
    positions
        ->add_option("--fields", a->fields,
                     "Values of the record to print, e.g. planet1,retro3,RP (default: all)")
        ->type_name("LIST");
    positions
        ->add_option("--bodies", a->bodies,
                     "Bodies whose values to print, e.g. sun,moon (default: all)")
        ->type_name("LIST");
    positions
        ->add_option("--digits", a->digits,
                     "Decimals of the longitudes, 0 to 17 (default: as many as read back exactly)")
        ->type_name("N");
    positions->footer(
        "Example: seq 2451545 2451600 | skyvane-ephem positions --jd - --clock 12:00:00");
    return {positions, [a](Io& io) { return run_positions(*a, io.in, io.out, io.err); }};
}

}  // namespace cli
