// The transits subcommand: when the moving bodies come within an orb of an aspect to the
// points of a natal chart, are exact, and leave it again.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "astro/aspects.h"
#include "astro/events.h"
#include "cli/cli.h"
#include "cli/columns.h"
#include "cli/command.h"
#include "cli/event_output.h"
#include "cli/natal.h"
#include "cli/parse.h"
#include "cli/quote.h"
#include "cli/zodiacopts.h"

namespace cli {

namespace {

// The widest orb: beyond it the windows of neighbouring aspects run into each other.
constexpr double kMaxOrb = 30;
// These pass through the same lookup as typed codes, so each must be spelled exactly as in
// kAspectCodes.
constexpr const char* kMajorAspects[] = {"CJN", "SXT", "SQU", "TRI", "OPP"};

// The defaults are written as a user would type them and go through the same parsing.
struct TransitArgs {
    NatalOptions natal;
    std::string from, to, bodies, points, aspects = "major", orb = "1", format = "text", houses;
    StartOptions zone;
    ZodiacOptions zodiac;
};

// The aspects of --aspects, as indices into kAspectCodes.
std::vector<int> parse_aspects(const std::string& text) {
    std::vector<int> found;
    // Looks a code up and appends its index. A code listed twice is refused, since it would report
    // each of its events twice; an unknown one throws with the list of accepted codes.
    auto add = [&](const std::string& code) {
        // The search starts at 1, so entry 0 of kAspectCodes can be neither chosen nor offered in
        // the message.
        for (int i = 1; i < 12; ++i)
            if (code == astro::kAspectCodes[i]) {
                for (int f : found)
                    if (f == i)
                        throw InputError("--aspects: " + quote_value(code) + " is listed twice");
                found.push_back(i);
                return;
            }
        std::string codes;
        for (int i = 1; i < 12; ++i)
            codes += std::string(i > 1 ? "," : "") + astro::kAspectCodes[i];
        throw InputError("--aspects: " + quote_value(code) + " is not major, all or a list of " +
                         codes);
    };
    // Only the two keywords are compared in lower case; a list is split from the text as typed.
    const std::string key = lower(text);
    if (key == "major") {
        for (const char* c : kMajorAspects) add(c);
        return found;
    }
    if (key == "all") {
        for (int i = 1; i < 12; ++i) found.push_back(i);
        return found;
    }
    std::size_t start = 0;
    for (;;) {
        // For "cjn,opp" the first pass takes 3 characters and sets start to 4. The second finds no
        // comma, so the oversized length makes substr take the rest, and the function returns
        // after adding it. Blanks around a comma are not trimmed.
        const std::size_t comma = text.find(',', start);
        std::string code = text.substr(start, comma - start);
        // Raises ASCII letters only, whatever the locale: 'c' is 99 and becomes 67, 'C'.
        for (char& c : code) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        add(code);
        if (comma == std::string::npos) return found;
        start = comma + 1;
    }
}

// What each target of a crossing stands for.
struct Target {
    int aspect;  // index into kAspectCodes
    int edge;    // 0 exact; -1 or +1 the side of the window's edge
};

const char* motion_name(astro::Motion m) {
    return m == astro::Motion::retrograde ? "retrograde" : "direct";
}

int run_transits(const TransitArgs& a, std::ostream& out) {
    const Format format = parse_format(a.format);
    const DayRange range = day_range(a.from, a.to, a.zone);
    std::vector<int> moving;
    if (a.bodies.empty())
        for (int m = 0; m < astro::kMovingCount; ++m) moving.push_back(m);
    else
        moving =
            parse_points("--bodies", a.bodies, point_keys(astro::kMovingCount), "a moving point");
    // The default stops at kAnglePointCount, so house cusps are used only when named in --points.
    std::vector<int> points;
    if (a.points.empty())
        for (int p = 0; p < kAnglePointCount; ++p) points.push_back(p);
    else
        points = parse_points("--points", a.points, natal_point_keys(), "a natal point");
    const std::vector<int> aspects = parse_aspects(a.aspects);
    const double orb = parse_real("--orb", a.orb);
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // as well.
    if (!(orb >= 0 && orb <= kMaxOrb))
        throw InputError("--orb: " + quote_value(a.orb) + " is not within 0 to 30 degrees");
    const StartOptions* zone = zone_given(a.zone) ? &a.zone : nullptr;
    const astro::Zodiac zodiac = resolve_zodiac(a.zodiac);
    // The natal chart uses the same zodiac as the crossings below, so that the differences between
    // moving and natal longitudes are true angles.
    const Natal natal = resolve_natal(a.natal, resolve_houses(a.houses), zodiac);

    // One crossing for each moving body and natal point; its targets the exact aspects both
    // ways round and, with an orb, the two edges of each one's window.
    astro::EventQuery q;
    q.from_jd = range.from_jd;
    q.to_jd = range.to_jd;
    // Runs parallel to the query: meaning[i][j] describes target j of crossing i, and natal_of[i]
    // is that crossing's natal point. Events come back with these two indices only, so the lists
    // must grow in step.
    std::vector<std::vector<Target>> meaning;
    std::vector<int> natal_of;
    for (int m : moving)
        for (int p : points) {
            astro::Crossing c;
            c.point = m;
            c.fixed = natal.longitude[p];
            c.zodiac = zodiac;
            std::vector<Target> t;
            for (int asp : aspects) {
                const double angle = astro::kAspectAngles[asp];
                // A square with orb 1 gives six targets: 90, 89 and 91 on one side, then -90, -91
                // and -89 on the other. The edge is the sign of the shift along the zodiac, not of
                // the distance from the natal point.
                for (double side : {1.0, -1.0}) {
                    // At 0 and 180 degrees both sides are the same place, and a second target
                    // would report each event twice.
                    if (side < 0 && (angle == 0 || angle == 180)) continue;
                    c.targets.push_back(side * angle);
                    t.push_back({asp, 0});
                    // With no orb both edges would fall on the exact aspect itself, so only
                    // "exact" events remain.
                    if (orb == 0) continue;
                    for (int edge : {-1, 1}) {
                        c.targets.push_back(side * angle + edge * orb);
                        t.push_back({asp, edge});
                    }
                }
            }
            // c and t are built afresh for each pair, so moving them out here is harmless.
            q.crossings.push_back(std::move(c));
            meaning.push_back(std::move(t));
            natal_of.push_back(p);
        }

    // The names follow the order of the fields built in the loop, with "local" present under the
    // same condition.
    std::vector<const char*> keys = {"event", "moving", "aspect", "natal", "jd", "utc"};
    if (zone) keys.push_back("local");
    for (const char* k : {"moving_longitude", "natal_longitude", "motion"}) keys.push_back(k);
    EventWriter writer(out, format, keys);
    // The query is given away here; from now on only meaning and natal_of can explain an event.
    astro::EventStream stream(std::move(q));
    while (const std::optional<astro::Event> e = stream.next()) {
        const Target& t =
            meaning[static_cast<std::size_t>(e->crossing)][static_cast<std::size_t>(e->target)];
        const int p = natal_of[static_cast<std::size_t>(e->crossing)];
        // Past an edge the body is inside the window when it moved toward the exact aspect.
        const bool toward = (e->increasing ? 1 : -1) * t.edge < 0;
        const char* event = t.edge == 0 ? "exact" : toward ? "enter" : "leave";
        const char* code = astro::kAspectCodes[t.aspect];
        std::vector<Field> fields = {
            text_field("event", event), text_field("moving", point_key(e->point)),
            text_field("aspect", code),
            text_field("natal", natal_point_keys()[static_cast<std::size_t>(p)]),
            real_field("jd", e->jd)};
        add_instant_fields(fields, e->jd, zone);
        fields.push_back(real_field("moving_longitude", e->longitude));
        fields.push_back(real_field("natal_longitude", natal.longitude[p]));
        fields.push_back(text_field("motion", motion_name(e->motion)));
        char line[200];
        // The temporary strings live until the call ends, so their c_str() pointers hold. snprintf
        // cuts a line that would not fit instead of overrunning the buffer.
        std::snprintf(line, sizeof line, "%s  %-5s  %-7s  %s  %-9s  %-10s  %s",
                      instant_text(e->jd, zone).c_str(), event, astro::kPointNames[e->point], code,
                      natal_point_name(p).c_str(), motion_name(e->motion),
                      sign_form(e->longitude).c_str());
        writer.write(fields, line);
    }
    writer.flush();
    return kExitOk;
}

}  // namespace

// The options are bound to fields of *a, which the lambda keeps alive until the command is run.
Command add_transits(CLI::App& app) {
    auto a = std::make_shared<TransitArgs>();
    CLI::App* cmd = app.add_subcommand(
        "transits",
        "When the moving bodies aspect the points of a natal chart, and within what orb.");
    add_natal_options(cmd, a->natal);
    add_range_options(cmd, a->from, a->to, a->format);
    cmd->add_option("--bodies", a->bodies,
                    "Moving bodies, comma-separated, any case (default Sun ... Pluto and the node)")
        ->type_name("NAME[,NAME...]");
    cmd->add_option("--points", a->points,
                    "Natal points, comma-separated: the bodies, node, ascendant, midheaven "
                    "(default all of these), cusp1 ... cusp12")
        ->type_name("NAME[,NAME...]");
    cmd->add_option("--aspects", a->aspects,
                    "major (CJN,SXT,SQU,TRI,OPP; default), all, or a list of codes")
        ->type_name("major|all|CODE[,CODE...]");
    cmd->add_option("--orb", a->orb,
                    "Degrees either side of exact for enter and leave, 0 to 30 (default 1)")
        ->type_name("DEG");
    add_houses_option(cmd, a->houses);
    add_zodiac_options(cmd, a->zodiac);
    add_output_zone_options(cmd, a->zone);
    cmd->footer(
        "Example: skyvane-ephem transits --natal-date 1990-04-12 --natal-time 08:30 --natal-tz "
        "Europe/Paris --natal-lat 48:52N --natal-lon 2:21E --from 2027-01-01 --to 2027-12-31 "
        "--bodies saturn --points sun");
    return {cmd, [a](Io& io) { return run_transits(*a, io.out); }};
}

}  // namespace cli
