#include <CLI/CLI.hpp>
#include <charconv>
#include <cstring>
#include <istream>
#include <ostream>
#include <vector>

#include "astro/globals.h"
#include "astro/planets.h"
#include "cli/cli.h"
#include "cli/command.h"
#include "cli/output.h"
#include "cli/quote.h"

namespace cli {

namespace {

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
            append_record(buf, jd);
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
    positions->add_option("--clock", a->clock, "Local clock time HH:MM:SS (default 0:00:00)")
        ->type_name("HH:MM:SS");
    positions->add_flag("--pm", a->pm, "Afternoon: 12 hours added to the clock hour");
    positions->add_option("--zone", a->zone, "Hours from local standard time to Greenwich")
        ->type_name("N");
    positions->add_flag("--war", a->war, "War time in force");
    positions->add_flag("--savings", a->savings, "Daylight-saving time in force");
    positions->add_option("--lat", a->lat, "Latitude [-]D:M:S, north positive")
        ->type_name("[-]D:M:S");
    positions->add_option("--lon", a->lon, "Longitude [-]D:M:S, west positive")
        ->type_name("[-]D:M:S");
    positions->footer(
        "Example: seq 2451545 2451600 | skyvane-ephem positions --jd - --clock 12:00:00");
    return {positions, [a](Io& io) { return run_positions(*a, io.in, io.out, io.err); }};
}

}  // namespace cli
