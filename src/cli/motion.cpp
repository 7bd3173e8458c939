// The stations and ingresses subcommands: when the planets turn retrograde or direct, and when
// the bodies enter a sign, over a range of dates.
#include "astro/motion.h"

#include <date/date.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "astro/start.h"
#include "astro/zodiac.h"
#include "cli/cli.h"
#include "cli/columns.h"
#include "cli/command.h"
#include "cli/event_output.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/quote.h"
#include "cli/zodiacopts.h"
#include "cli/zoneopts.h"

namespace cli {

namespace {

// One set of values serves both subcommands. search is no option: add_motion sets it when the
// subcommand is registered.
struct MotionArgs {
    astro::MotionSearch::Kind search;
    std::string from, to, body, format = "text";
    StartOptions zone;  // only its zone options are registered
    ZodiacOptions zodiac;
};

const char* kind_name(astro::Motion k) {
    return k == astro::Motion::retrograde ? "retrograde" : "direct";
}

std::string all_body_names() {
    std::string names;
    for (const char* n : kBodyNames) names += (names.empty() ? "" : ", ") + std::string(n);
    return names;
}

// The bodies named in --body (any case, comma-separated), display order numbers.
std::vector<int> chosen_bodies(const MotionArgs& a) {
    // Sun (0) and Moon (1) never turn retrograde, so stations start at index 2 and ingresses at 0.
    const int first = a.search == astro::MotionSearch::Kind::stations ? 2 : 0;
    std::vector<int> bodies;
    if (a.body.empty()) {
        for (int b = first; b < astro::kBodyCount; ++b) bodies.push_back(b);
        return bodies;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = a.body.find(',', start);
        // Without a further comma the count is npos - start, which substr cuts at the end of the
        // text: in "sun,mars" the second name starts at 4 and runs to the end. After a trailing
        // comma start equals the size, which substr allows, and the empty name is refused below.
        const std::string name = a.body.substr(start, comma - start);
        int found = -1;
        const std::string key = lower(name);
        for (int b = 0; b < astro::kBodyCount; ++b)
            if (key == body_key(b)) found = b;
        if (found < 0)
            throw InputError("--body: " + quote_value(name) + " is not one of " + all_body_names());
        // Checked apart from unknown names, so that the Sun or Moon in a stations search gets the
        // reason and not a list of names that includes it.
        if (found < first)
            throw InputError("--body: the " + std::string(kBodyNames[found]) +
                             " never turns retrograde, so it has no stations");
        bool seen = false;
        for (int b : bodies) seen = seen || b == found;
        // A repeated body is dropped and keeps its first place, unlike in parse_bodies, which
        // throws: "mars,sun,Mars" gives 4, 0.
        if (!seen) bodies.push_back(found);
        if (comma == std::string::npos) return bodies;
        start = comma + 1;
    }
}

// Format, dates and bodies are checked before the writer exists. The search then yields one event
// at a time, and each is written before the next is looked for.
int run_motion(const MotionArgs& a, std::ostream& out) {
    const Format format = parse_format(a.format);
    const DayRange range = day_range(a.from, a.to, a.zone);
    const std::vector<int> bodies = chosen_bodies(a);
    const StartOptions* zone = zone_given(a.zone) ? &a.zone : nullptr;
    const bool stations = a.search == astro::MotionSearch::Kind::stations;

    // This order must match the fields built in the loop. "local" comes last here and not after
    // "utc", which is why add_instant_fields is not used.
    std::vector<const char*> keys = {"body", "kind", "jd", "utc", "longitude", "sign"};
    if (zone) keys.push_back("local");
    EventWriter writer(out, format, keys);
    // If resolve_zodiac throws here, the csv header is still only in the writer's buffer and
    // nothing has been printed.
    astro::MotionSearch search(a.search, range.from_jd, range.to_jd, bodies,
                               resolve_zodiac(a.zodiac));
    // An empty optional marks the end of the search.
    while (const std::optional<astro::MotionEvent> e = search.next()) {
        std::vector<Field> fields = {text_field("body", body_key(e->body)),
                                     text_field("kind", kind_name(e->kind)),
                                     real_field("jd", e->jd),
                                     text_field("utc", minute_text(e->jd, true)),
                                     real_field("longitude", e->longitude),
                                     text_field("sign", astro::kSignCodes[e->sign])};
        if (zone) fields.push_back(text_field("local", local_minute_text(*zone, e->jd, true)));
        // A station is given by its place, such as "29CP30"; an ingress by the sign alone, such as
        // "enters CP", since its longitude lies on that sign's boundary.
        const std::string where = stations ? sign_form(e->longitude)
                                           : std::string("enters ") + astro::kSignCodes[e->sign];
        char line[160];
        // The widths fit the longest entries, "Mercury" or "Neptune" with 7 letters and
        // "retrograde" with 10, so the last column stays aligned.
        std::snprintf(line, sizeof line, "%s  %-7s  %-10s  %s", instant_text(e->jd, zone).c_str(),
                      kBodyNames[e->body], kind_name(e->kind), where.c_str());
        writer.write(fields, line);
    }
    // Events from the last quarter second may still be buffered, as may the header when nothing
    // was found.
    writer.flush();
    return kExitOk;
}

// Registers either subcommand: search picks the name, the help texts and the example, and through
// MotionArgs it later picks the default bodies and the kind of search.
Command add_motion(CLI::App& app, astro::MotionSearch::Kind search) {
    auto a = std::make_shared<MotionArgs>();
    a->search = search;
    const bool stations = search == astro::MotionSearch::Kind::stations;
    Options cmd = stations ? Options::subcommand(app, "stations",
                                                 "When the planets turn retrograde or direct.")
                           : Options::subcommand(app, "ingresses", "When the bodies enter a sign.");
    add_range_options(cmd, a->from, a->to, a->format);
    cmd->add_option("--body", a->body,
                    stations ? "Planets, comma-separated, any case (default Mercury ... Pluto)"
                             : "Bodies, comma-separated, any case (default Sun ... Pluto)")
        ->type_name("NAME[,NAME...]");
    add_zodiac_options(cmd, a->zodiac);
    add_output_zone_options(cmd, a->zone);
    cmd->footer(stations
                    ? "Example: skyvane-ephem stations --from 2027-01-01 --to 2027-12-31 --body "
                      "mercury"
                    : "Example: skyvane-ephem ingresses --from 2027-01-01 --to 2027-12-31 --body "
                      "sun,mars");
    // The shared pointer captured here keeps the strings that the options write into alive until
    // the action runs.
    return {cmd, [a](Io& io) { return run_motion(*a, io.out); }};
}

}  // namespace

Command add_stations(CLI::App& app) {
    return add_motion(app, astro::MotionSearch::Kind::stations);
}

Command add_ingresses(CLI::App& app) {
    return add_motion(app, astro::MotionSearch::Kind::ingresses);
}

}  // namespace cli
