// The stations and ingresses subcommands: when the planets turn retrograde or direct, and when
// the bodies enter a sign, over a range of dates.
#include "astro/motion.h"

#include <date/date.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "astro/zodiac.h"
#include "cli/cli.h"
#include "cli/command.h"
#include "cli/output.h"
#include "cli/quote.h"

namespace cli {

namespace {

// The Julian date of 1970-01-01 0h UT, where the system clock counts from.
constexpr double kUnixEpochJd = 2440587.5;

enum class Search { stations, ingresses };

struct MotionArgs {
    Search search;
    std::string from, to, body, format = "text";
};

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

double jd_of(const Date& d) {
    const date::sys_days day = date::year{d.year} / d.month / d.day;
    return kUnixEpochJd + day.time_since_epoch().count();
}

// The instant to the nearest minute, in UT: "2027-01-09T23:11Z" (iso) or "2027-01-09 23:11".
std::string minute_text(double jd, bool iso) {
    using namespace std::chrono;
    const auto m = sys_time<minutes>(minutes(std::llround((jd - kUnixEpochJd) * 1440)));
    return date::format(iso ? "%Y-%m-%dT%H:%MZ" : "%Y-%m-%d %H:%M UT", m);
}

const char* kind_name(astro::Motion k) {
    return k == astro::Motion::retrograde ? "retrograde" : "direct";
}

std::string all_body_names() {
    std::string names;
    for (const char* n : kBodyNames) names += (names.empty() ? "" : ", ") + std::string(n);
    return names;
}

// The bodies named in --body (any case, comma-separated), display order numbers.
std::vector<int> parse_bodies(const MotionArgs& a) {
    const int first = a.search == Search::stations ? 2 : 0;
    std::vector<int> bodies;
    if (a.body.empty()) {
        for (int b = first; b < astro::kBodyCount; ++b) bodies.push_back(b);
        return bodies;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = a.body.find(',', start);
        const std::string name = a.body.substr(start, comma - start);
        int found = -1;
        for (int b = 0; b < astro::kBodyCount; ++b)
            if (lower(name) == lower(kBodyNames[b])) found = b;
        if (found < 0) throw InputError("--body: '" + name + "' is not one of " + all_body_names());
        if (found < first)
            throw InputError("--body: the " + std::string(kBodyNames[found]) +
                             " never turns retrograde, so it has no stations");
        bool seen = false;
        for (int b : bodies) seen = seen || b == found;
        if (!seen) bodies.push_back(found);
        if (comma == std::string::npos) return bodies;
        start = comma + 1;
    }
}

// The sign form of a longitude as the table prints it: degrees, sign code, minutes ("29CP30").
std::string sign_form(double longitude) {
    astro::convpl(longitude);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%2d%s%02d", astro::PLDEG, astro::PLSGN, astro::PLMIN);
    return buf;
}

void write_book(std::ostream& out, Search search, const std::vector<astro::MotionEvent>& events) {
    std::string buf;
    for (const astro::MotionEvent& e : events) {
        char line[128];
        const std::string where = search == Search::stations
                                      ? sign_form(e.longitude)
                                      : std::string("enters ") + astro::kSignCodes[e.sign];
        std::snprintf(line, sizeof line, "%s  %-7s  %-10s  %s\n", minute_text(e.jd, false).c_str(),
                      kBodyNames[e.body], kind_name(e.kind), where.c_str());
        buf += line;
    }
    write_text(out, buf);
}

void write_csv(std::ostream& out, const std::vector<astro::MotionEvent>& events) {
    std::string buf;
    CsvRow header(buf);
    for (const char* column : {"body", "kind", "jd", "utc", "longitude", "sign"})
        header.text(column);
    header.end();
    for (const astro::MotionEvent& e : events) {
        CsvRow(buf)
            .text(lower(kBodyNames[e.body]))
            .text(kind_name(e.kind))
            .real(e.jd)
            .text(minute_text(e.jd, true))
            .real(e.longitude)
            .text(astro::kSignCodes[e.sign])
            .end();
    }
    write_text(out, buf);
}

void write_json(std::ostream& out, const std::vector<astro::MotionEvent>& events) {
    std::string buf;
    for (const astro::MotionEvent& e : events) {
        JsonWriter(buf)
            .begin_object()
            .key("body")
            .text(lower(kBodyNames[e.body]))
            .key("kind")
            .text(kind_name(e.kind))
            .key("jd")
            .real(e.jd)
            .key("utc")
            .text(minute_text(e.jd, true))
            .key("longitude")
            .real(e.longitude)
            .key("sign")
            .text(astro::kSignCodes[e.sign])
            .end_object();
        buf += '\n';
    }
    write_text(out, buf);
}

int run_motion(const MotionArgs& a, std::ostream& out) {
    if (a.format != "text" && a.format != "csv" && a.format != "json")
        throw InputError("--format: " + quote_value(a.format) + " is not one of text, csv, json");
    const Date from = parse_date("--from", a.from);
    const Date to = parse_date("--to", a.to);
    const double from_jd = jd_of(from);
    const double to_jd = jd_of(to) + 1;  // through the end of the last day
    if (to_jd <= from_jd)
        throw InputError("--to: " + quote_value(a.to) + " is before --from " + quote_value(a.from));
    const std::vector<int> bodies = parse_bodies(a);

    const std::vector<astro::MotionEvent> events =
        a.search == Search::stations ? astro::find_stations(from_jd, to_jd, bodies)
                                     : astro::find_ingresses(from_jd, to_jd, bodies);
    if (a.format == "text") {
        write_book(out, a.search, events);
    } else if (a.format == "csv") {
        write_csv(out, events);
    } else {
        write_json(out, events);
    }
    return kExitOk;
}

Command add_motion(CLI::App& app, Search search) {
    auto a = std::make_shared<MotionArgs>();
    a->search = search;
    const bool stations = search == Search::stations;
    CLI::App* cmd =
        stations ? app.add_subcommand("stations", "When the planets turn retrograde or direct.")
                 : app.add_subcommand("ingresses", "When the bodies enter a sign.");
    cmd->add_option("--from", a->from, "First day, YYYY-MM-DD (from 0h UT)")
        ->type_name("YYYY-MM-DD")
        ->required();
    cmd->add_option("--to", a->to, "Last day, YYYY-MM-DD (to its end)")
        ->type_name("YYYY-MM-DD")
        ->required();
    cmd->add_option("--body", a->body,
                    stations ? "Planets, comma-separated, any case (default Mercury ... Pluto)"
                             : "Bodies, comma-separated, any case (default Sun ... Pluto)")
        ->type_name("NAME[,NAME...]");
    cmd->add_option("--format", a->format, "text (default), csv or json")
        ->type_name("text|csv|json");
    cmd->footer(stations
                    ? "Example: skyvane-ephem stations --from 2027-01-01 --to 2027-12-31 --body "
                      "mercury"
                    : "Example: skyvane-ephem ingresses --from 2027-01-01 --to 2027-12-31 --body "
                      "sun,mars");
    return {cmd, [a](Io& io) { return run_motion(*a, io.out); }};
}

}  // namespace

Command add_stations(CLI::App& app) {
    return add_motion(app, Search::stations);
}

Command add_ingresses(CLI::App& app) {
    return add_motion(app, Search::ingresses);
}

}  // namespace cli
