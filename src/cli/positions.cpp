#include <CLI/CLI.hpp>
#include <charconv>
#include <cstring>
#include <istream>
#include <ostream>
#include <vector>

#include "astro/globals.h"
#include "astro/motion.h"
#include "astro/planets.h"
#include "astro/start.h"
#include "cli/cli.h"
#include "cli/command.h"
#include "cli/output.h"
#include "cli/quote.h"
#include "cli/zoneopts.h"

namespace cli {

namespace {

struct PositionsArgs {
    std::vector<std::string> jd;
    std::string clock, zone;
    bool pm = false, war = false, savings = false, speeds = false;
    PlaceOptions place;
};

// Without --clock the angles read the instant's own clock: its Universal Time of day, less
// the zone and the war and daylight-saving hours, so that the clock arithmetic of the angles
// gives back that Universal Time.
void set_own_clock(double jd) {
    const astro::StartInstant ut = astro::start_at_juldate(jd);
    const long local = (ut.hours - astro::TIMEZONE + astro::WAR + astro::SAVINGS) * 3600L +
                       ut.minutes * 60L + ut.seconds;
    const long day = 86400;
    const long in_day = (local % day + day) % day;
    astro::hours = static_cast<std::int16_t>(in_day / 3600);
    astro::minutes = static_cast<std::int16_t>(in_day / 60 % 60);
    astro::seconds = static_cast<std::int16_t>(in_day % 60);
}

// Written by hand rather than through a JSON document: this is the bulk path, and the
// names and numbers need no escaping.
void append_record(std::string& buf, double jd, bool speeds) {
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
    if (speeds) {
        // speed1 ... speed9, speed0: the record's digit order.
        static constexpr const char* kSpeedKeys[astro::kBodyCount] = {
            ",\"speed1\":", ",\"speed2\":", ",\"speed3\":", ",\"speed4\":", ",\"speed5\":",
            ",\"speed6\":", ",\"speed7\":", ",\"speed8\":", ",\"speed9\":", ",\"speed0\":"};
        double v[astro::kBodyCount];
        astro::longitude_speeds(jd, v);
        for (int b = 0; b < astro::kBodyCount; ++b) {
            const std::size_t n = std::strlen(kSpeedKeys[b]);
            std::memcpy(p, kSpeedKeys[b], n);
            p = std::to_chars(p + n, end, v[b]).ptr;
        }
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
    const bool own_clock = a.clock.empty();
    if (own_clock && a.pm) throw InputError("--pm: only with --clock");
    const ClockTime clock = own_clock ? ClockTime{0, 0, 0} : parse_clock("--clock", a.clock);
    const int zone = a.zone.empty() ? 0 : parse_int("--zone", a.zone, -14, 12);
    const astro::Place place = resolve_place(a.place);

    // Only the clock of the start matters here: the date is each Julian date's.
    astro::StartInstant start;
    start.hours = static_cast<std::int16_t>(clock.hours);
    start.minutes = static_cast<std::int16_t>(clock.minutes);
    start.seconds = static_cast<std::int16_t>(clock.seconds);
    start.morneve = a.pm ? 1 : 0;
    start.TIMEZONE = static_cast<std::int16_t>(zone);
    start.WAR = a.war ? 1 : 0;
    start.SAVINGS = a.savings ? 1 : 0;
    astro::reset_start_globals();
    astro::set_start(start);
    astro::set_place(place);
    auto record = [&](std::string& buf, double jd) {
        if (own_clock) set_own_clock(jd);
        append_record(buf, jd, a.speeds);
    };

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
            ++number;
            double jd = 0;
            const std::string what = too_long ? quote_value(line) + " is longer than " +
                                                    std::to_string(kMaxLine) + " characters"
                                              : check_jd(line, &jd);
            if (!what.empty()) {
                out << buf;
                buf.clear();
                out.flush();
                err << kProgram << ": --jd -: standard input line " << number << ": " << what
                    << '\n';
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
    auto a = std::make_shared<PositionsArgs>();
    CLI::App* positions =
        app.add_subcommand("positions", "The position record for Julian dates, as JSON lines.");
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
    positions->footer(
        "Example: seq 2451545 2451600 | skyvane-ephem positions --jd - --clock 12:00:00");
    return {positions, [a](Io& io) { return run_positions(*a, io.in, io.out, io.err); }};
}

}  // namespace cli
