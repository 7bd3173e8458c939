// The returns subcommand: when the Sun or the Moon comes back to its natal longitude, and the
// chart's angles then where the person is.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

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

// The strings stay empty when their option is not given, and run_returns reads emptiness as "use
// the default". Only format starts with a value.
struct ReturnArgs {
    NatalOptions natal;
    PlaceOptions place;  // where the person is at the return; the natal place when not given
    std::string body, from, to, format = "text", houses;
    StartOptions zone;
    ZodiacOptions zodiac;
};

// Every option is resolved before the writer is built, so a bad value throws InputError with
// nothing written to out.
int run_returns(const ReturnArgs& a, std::ostream& out) {
    const std::string key = lower(a.body);
    if (key != "sun" && key != "moon")
        throw InputError("--body: " + quote_value(a.body) + " is not one of sun, moon");
    // The index serves three tables at once: the query's moving point, natal.longitude and
    // kBodyNames.
    const int body = key == "sun" ? 0 : 1;
    const Format format = parse_format(a.format);
    const DayRange range = day_range(a.from, a.to, a.zone);
    // A null zone means that no zone option was given. The "local" key is then left out, and
    // add_instant_fields and instant_text get the same null, so header and rows agree.
    const StartOptions* zone = zone_given(a.zone) ? &a.zone : nullptr;
    const astro::Zodiac zodiac = resolve_zodiac(a.zodiac);
    const astro::HouseSystem houses = resolve_houses(a.houses);
    const Natal natal = resolve_natal(a.natal, houses, zodiac);
    // Any one of the three options makes resolve_place decide the whole place; with none of them
    // the natal place is taken as it is.
    const bool placed = !a.place.lat.empty() || !a.place.lon.empty() || !a.place.place.empty();
    const astro::Place place = placed ? resolve_place(a.place) : natal.place;

    astro::EventQuery q;
    q.from_jd = range.from_jd;
    q.to_jd = range.to_jd;
    // The single target 0.0 is the distance in degrees from the natal longitude, so a Sun born at
    // 22.5 gives an event each time it stands at 22.5 again. The natal longitude was computed in
    // the same zodiac as the crossing; mixing two would shift every return.
    q.crossings.push_back({body, -1, natal.longitude[body], {0.0}, zodiac});

    // The names must keep the order in which the loop below builds its fields: body, jd, utc,
    // perhaps local, the two angles, then the cusps.
    std::vector<const char*> keys = {"body", "jd", "utc"};
    if (zone) keys.push_back("local");
    static constexpr const char* kCusps[12] = {"cusp1", "cusp2",  "cusp3",  "cusp4",
                                               "cusp5", "cusp6",  "cusp7",  "cusp8",
                                               "cusp9", "cusp10", "cusp11", "cusp12"};
    for (const char* k : {"ascendant", "midheaven"}) keys.push_back(k);
    for (const char* k : kCusps) keys.push_back(k);
    EventWriter writer(out, format, keys);
    astro::EventStream stream(std::move(q));
    while (const std::optional<astro::Event> e = stream.next()) {
        // The chart is cast anew for the instant of each return, at the chosen place and not
        // necessarily the natal one.
        const astro::HouseCusps chart = chart_at(e->jd, place, houses, zodiac);
        std::vector<Field> fields = {text_field("body", body_key(body)), real_field("jd", e->jd)};
        add_instant_fields(fields, e->jd, zone);
        fields.push_back(real_field("ascendant", chart.ascendant));
        fields.push_back(real_field("midheaven", chart.midheaven));
        for (int c = 0; c < 12; ++c)
            fields.push_back(real_field(kCusps[c], chart.cusp[static_cast<std::size_t>(c)]));
        char line[200];
        std::snprintf(line, sizeof line, "%s  %-4s return  %s  Asc %s  MC %s",
                      instant_text(e->jd, zone).c_str(), astro::kBodyNames[body],
                      sign_form(e->longitude).c_str(), sign_form(chart.ascendant).c_str(),
                      sign_form(chart.midheaven).c_str());
        writer.write(fields, line);
    }
    writer.flush();
    return kExitOk;
}

}  // namespace

// CLI11 keeps references to the fields of *a and fills them while parsing, after this function has
// returned. The lambda's copy of the shared pointer keeps them alive until the command runs.
Command add_returns(CLI::App& app) {
    auto a = std::make_shared<ReturnArgs>();
    CLI::App* cmd = app.add_subcommand(
        "returns",
        "When the Sun or the Moon comes back to its natal place, with the chart's angles.");
    cmd->add_option("--body", a->body, "sun (solar returns) or moon (lunar returns)")
        ->type_name("sun|moon")
        ->required();
    add_natal_options(cmd, a->natal);
    add_range_options(cmd, a->from, a->to, a->format);
    add_place_options(cmd, a->place);
    // get_option throws when the option does not exist, so the new descriptions can only be set
    // after add_place_options.
    cmd->get_option("--lat")->description(
        "Latitude where the person is at the return (default the natal one), D[:M[:S]]N|S");
    cmd->get_option("--lon")->description(
        "Longitude where the person is at the return (default the natal one), D[:M[:S]]E|W");
    add_houses_option(cmd, a->houses);
    add_zodiac_options(cmd, a->zodiac);
    add_output_zone_options(cmd, a->zone);
    cmd->footer(
        "Example: skyvane-ephem returns --body sun --natal-date 1990-04-12 --natal-time 08:30 "
        "--natal-tz Europe/Paris --natal-lat 48:52N --natal-lon 2:21E --from 2027-01-01 --to "
        "2027-12-31 --lat 40:43N --lon 74:00W --tz America/New_York");
    return {cmd, [a](Io& io) { return run_returns(*a, io.out); }};
}

}  // namespace cli
