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

#include "astro/start.h"
#include "astro/zodiac.h"
#include "cli/cli.h"
#include "cli/columns.h"
#include "cli/command.h"
#include "cli/output.h"
#include "cli/quote.h"
#include "cli/zoneopts.h"

namespace cli {

namespace {

using astro::kUnixEpochJd;

enum class Search { stations, ingresses };

struct MotionArgs {
    Search search;
    std::string from, to, body, format = "text";
    StartOptions zone;  // only its zone options are registered
};

// The zone the output also reads its instants in; none for Universal Time only.
struct Output {
    Search search;
    const StartOptions* zone;
};

double jd_of(const Date& d) {
    return kUnixEpochJd + static_cast<double>(astro::days_from_civil(d.year, d.month, d.day));
}

long long unix_minute(double jd) {
    return std::llround((jd - kUnixEpochJd) * 1440);
}

// The instant to the nearest minute, in UT: "2027-01-09T23:11Z" (iso) or "2027-01-09 23:11".
std::string minute_text(double jd, bool iso) {
    using namespace std::chrono;
    const auto m = sys_time<minutes>(minutes(unix_minute(jd)));
    return date::format(iso ? "%Y-%m-%dT%H:%MZ" : "%Y-%m-%d %H:%M UT", m);
}

// The instant at which a local date begins in the zone.
double local_midnight(const StartOptions& zone, const Date& d) {
    StartOptions o = zone;
    o.date = iso_date(d.year, d.month, d.day);
    o.time = "00:00";
    return resolve_start(o).juldate;
}

Date next_day(const Date& d) {
    const date::year_month_day n{date::sys_days{date::year{d.year} / d.month / d.day} +
                                 date::days{1}};
    return {static_cast<int>(n.year()), static_cast<int>(static_cast<unsigned>(n.month())),
            static_cast<int>(static_cast<unsigned>(n.day()))};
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
        const std::string key = lower(name);
        for (int b = 0; b < astro::kBodyCount; ++b)
            if (key == body_key(b)) found = b;
        if (found < 0)
            throw InputError("--body: " + quote_value(name) + " is not one of " + all_body_names());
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

void write_book(std::ostream& out, const Output& o, const std::vector<astro::MotionEvent>& events) {
    std::string buf;
    for (const astro::MotionEvent& e : events) {
        char line[160];
        const std::string when = minute_text(e.jd, false) +
                                 (o.zone ? "  " + local_minute_text(*o.zone, e.jd, false) : "");
        const std::string where = o.search == Search::stations
                                      ? sign_form(e.longitude)
                                      : std::string("enters ") + astro::kSignCodes[e.sign];
        std::snprintf(line, sizeof line, "%s  %-7s  %-10s  %s\n", when.c_str(), kBodyNames[e.body],
                      kind_name(e.kind), where.c_str());
        buf += line;
    }
    write_text(out, buf);
}

void write_csv(std::ostream& out, const Output& o, const std::vector<astro::MotionEvent>& events) {
    std::string buf;
    CsvRow header(buf);
    for (const char* column : {"body", "kind", "jd", "utc", "longitude", "sign"})
        header.text(column);
    if (o.zone) header.text("local");
    header.end();
    for (const astro::MotionEvent& e : events) {
        CsvRow row(buf);
        row.text(body_key(e.body))
            .text(kind_name(e.kind))
            .real(e.jd)
            .text(minute_text(e.jd, true))
            .real(e.longitude)
            .text(astro::kSignCodes[e.sign]);
        if (o.zone) row.text(local_minute_text(*o.zone, e.jd, true));
        row.end();
    }
    write_text(out, buf);
}

void write_json(std::ostream& out, const Output& o, const std::vector<astro::MotionEvent>& events) {
    std::string buf;
    for (const astro::MotionEvent& e : events) {
        JsonWriter j(buf);
        j.begin_object()
            .key("body")
            .text(body_key(e.body))
            .key("kind")
            .text(kind_name(e.kind))
            .key("jd")
            .real(e.jd)
            .key("utc")
            .text(minute_text(e.jd, true))
            .key("longitude")
            .real(e.longitude)
            .key("sign")
            .text(astro::kSignCodes[e.sign]);
        if (o.zone) j.key("local").text(local_minute_text(*o.zone, e.jd, true));
        j.end_object();
        buf += '\n';
    }
    write_text(out, buf);
}

int run_motion(const MotionArgs& a, std::ostream& out) {
    if (a.format != "text" && a.format != "csv" && a.format != "json")
        throw InputError("--format: " + quote_value(a.format) + " is not one of text, csv, json");
    const Date from = parse_date("--from", a.from);
    const Date to = parse_date("--to", a.to);
    if (jd_of(to) < jd_of(from))
        throw InputError("--to: " + quote_value(a.to) + " is before --from " + quote_value(a.from));
    const std::vector<int> bodies = parse_bodies(a);
    // The dates are Universal Time ones, or the zone's when one is given; the range runs
    // through the end of the last day.
    const bool zoned = zone_given(a.zone);
    const double from_jd = zoned ? local_midnight(a.zone, from) : jd_of(from);
    const double to_jd = zoned ? local_midnight(a.zone, next_day(to)) : jd_of(to) + 1;
    const Output o{a.search, zoned ? &a.zone : nullptr};

    const std::vector<astro::MotionEvent> events =
        a.search == Search::stations ? astro::find_stations(from_jd, to_jd, bodies)
                                     : astro::find_ingresses(from_jd, to_jd, bodies);
    if (a.format == "text") {
        write_book(out, o, events);
    } else if (a.format == "csv") {
        write_csv(out, o, events);
    } else {
        write_json(out, o, events);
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
    cmd->add_option("--from", a->from,
                    "First day, YYYY-MM-DD (from 0h UT, or 0h in the zone given)")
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
    // With a zone the dates are the zone's and every instant is also given on its clock.
    add_zone_options(cmd, a->zone);
    // Here no zone option means Universal Time, not the system's zone.
    cmd->get_option("--zone")->description(
        "Hours WEST of Greenwich, added to local standard time to get Universal Time, -14 to 12 "
        "(5 for New York, -1 for Paris); default: Universal Time");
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
