// The lunar subcommand: the Moon's four phases, its sign entries and, on request, the periods
// in which it is void of course: from its last major aspect to the Sun or a planet in a sign
// until it enters the next.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "astro/events.h"
#include "astro/zodiac.h"
#include "cli/cli.h"
#include "cli/columns.h"
#include "cli/command.h"
#include "cli/event_output.h"
#include "cli/zodiacopts.h"

namespace cli {

namespace {

constexpr int kSun = 0, kMoon = 1;
// The Moon stays under three days in a sign: looking this far beyond the range finds the
// aspects and the entry that decide a void period reaching over its ends.
constexpr double kLookBeyond = 3;

constexpr const char* kPhaseNames[4] = {"new", "first-quarter", "full", "last-quarter"};
constexpr const char* kPhaseAspects[4] = {"CJN", "SQU", "OPP", "SQU"};
// The major aspects other than the phases' (to the Sun) and all of them (to a planet), as the
// Moon's longitude less the other's, with their codes.
constexpr double kSunAspectAngles[] = {60, 120, 240, 300};
constexpr const char* kSunAspectCodes[] = {"SXT", "TRI", "TRI", "SXT"};
constexpr double kAspectAnglesAround[] = {0, 60, 90, 120, 180, 240, 270, 300};
constexpr const char* kAspectCodesAround[] = {"CJN", "SXT", "SQU", "TRI",
                                              "OPP", "TRI", "SQU", "SXT"};

struct LunarArgs {
    std::string from, to, format = "text";
    bool void_periods = false;
    StartOptions zone;
    ZodiacOptions zodiac;
};

struct Aspect {
    double jd, longitude;
    const char* code;
    int body;
};

int run_lunar(const LunarArgs& a, std::ostream& out) {
    const Format format = parse_format(a.format);
    const DayRange range = day_range(a.from, a.to, a.zone);
    const StartOptions* zone = zone_given(a.zone) ? &a.zone : nullptr;
    const astro::Zodiac zodiac = resolve_zodiac(a.zodiac);

    // Crossings: 0 the phases, 1 the sign entries, then (void) the other aspects to the Sun and
    // those to each planet.
    astro::EventQuery q;
    q.from_jd = range.from_jd - (a.void_periods ? kLookBeyond : 0);
    q.to_jd = range.to_jd + (a.void_periods ? kLookBeyond : 0);
    q.crossings.push_back({kMoon, kSun, 0, {0, 90, 180, 270}});
    astro::Crossing signs{kMoon, -1, 0, {}};
    for (int s = 0; s < 12; ++s) signs.targets.push_back(30.0 * s);
    q.crossings.push_back(signs);
    if (a.void_periods) {
        q.crossings.push_back(
            {kMoon, kSun, 0, {std::begin(kSunAspectAngles), std::end(kSunAspectAngles)}});
        for (int p = 2; p < astro::kBodyCount; ++p)
            q.crossings.push_back(
                {kMoon, p, 0, {std::begin(kAspectAnglesAround), std::end(kAspectAnglesAround)}});
    }

    // The signs, and the longitudes printed, are the zodiac's; the aspects are not affected.
    for (astro::Crossing& c : q.crossings) c.zodiac = zodiac;

    std::vector<const char*> keys = {"event", "jd", "utc"};
    if (zone) keys.push_back("local");
    for (const char* k : {"longitude", "sign", "aspect", "body"}) keys.push_back(k);
    EventWriter writer(out, format, keys);
    auto write = [&](const char* event, double jd, double longitude, int sign, const Aspect* with) {
        if (jd < range.from_jd || jd >= range.to_jd) return;
        std::vector<Field> fields = {text_field("event", event), real_field("jd", jd)};
        add_instant_fields(fields, jd, zone);
        fields.push_back(real_field("longitude", longitude));
        fields.push_back(text_field("sign", astro::kSignCodes[sign]));
        fields.push_back(with ? text_field("aspect", with->code) : absent_field("aspect"));
        fields.push_back(with ? text_field("body", body_key(with->body)) : absent_field("body"));
        std::string line = instant_text(jd, zone) + "  ";
        char rest[96];
        std::snprintf(rest, sizeof rest, "%-13s  Moon %s", event, sign_form(longitude).c_str());
        line += rest;
        if (with)
            line += std::string("  after ") + with->code + " " + astro::kBodyNames[with->body];
        writer.write(fields, line);
    };

    std::optional<Aspect> last_aspect;
    std::optional<double> last_entry;
    astro::EventStream stream(std::move(q));
    while (const std::optional<astro::Event> e = stream.next()) {
        const int sign = astro::sign_of(e->longitude);
        if (e->crossing == 1) {
            if (a.void_periods) {
                // A sign without an aspect is void from its entry (the sign below the one
                // entered now).
                const int left = (sign + 11) % 12;
                if (last_aspect && (!last_entry || last_aspect->jd > *last_entry))
                    write("void-begin", last_aspect->jd, last_aspect->longitude,
                          astro::sign_of(last_aspect->longitude), &*last_aspect);
                else if (last_entry)
                    write("void-begin", *last_entry, 30.0 * left, left, nullptr);
            }
            write("ingress", e->jd, e->longitude, sign, nullptr);
            if (a.void_periods) write("void-end", e->jd, e->longitude, sign, nullptr);
            last_entry = e->jd;
            continue;
        }
        const Aspect aspect{e->jd, e->longitude,
                            e->crossing == 0   ? kPhaseAspects[e->target]
                            : e->crossing == 2 ? kSunAspectCodes[e->target]
                                               : kAspectCodesAround[e->target],
                            e->crossing <= 2 ? kSun : e->crossing - 1};
        if (e->crossing == 0) write(kPhaseNames[e->target], e->jd, e->longitude, sign, nullptr);
        last_aspect = aspect;
    }
    writer.flush();
    return kExitOk;
}

}  // namespace

Command add_lunar(CLI::App& app) {
    auto a = std::make_shared<LunarArgs>();
    CLI::App* cmd = app.add_subcommand(
        "lunar",
        "The Moon's phases and sign entries and, with --void, its void-of-course periods.");
    add_range_options(cmd, a->from, a->to, a->format);
    cmd->add_flag("--void", a->void_periods,
                  "Also the void-of-course periods: from the Moon's last major aspect to the Sun "
                  "or a planet in a sign until it enters the next");
    add_zodiac_options(cmd, a->zodiac);
    add_output_zone_options(cmd, a->zone);
    cmd->footer(
        "Example: skyvane-ephem lunar --from 2027-03-01 --to 2027-03-07 --void --tz Europe/Paris");
    return {cmd, [a](Io& io) { return run_lunar(*a, io.out); }};
}

}  // namespace cli
