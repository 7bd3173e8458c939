// The start instant and the place of a subcommand, as options. Register them when the
// subcommand is added, resolve them in its action (after parsing); a bad value throws
// InputError with one line that names the option:
//
//     auto start = std::make_shared<StartOptions>();
//     auto place = std::make_shared<PlaceOptions>();
//     auto b = std::make_shared<StartOptions>();
//     add_start_options(cmd, *start);          // --date --time --tz ... --savings
//     add_place_options(cmd, *place);          // --lat --lon --place
//     add_start_options(cmd, *b, "b-", true);  // --b-date ... --b-savings, and --b-jd
//     ...
//     const Start s = resolve_start(*start, *place);  // in the action
//     use_start(s);                                   // start globals, day and juldate
//     astro::set_place(resolve_place(*place));
//
// Without --date and --time the start is now (one reading of the clock); either one alone
// takes the other from now. Without a zone option the zone is the system's (TZ) for that date
// and time. --tz and --utc-offset exclude --zone, --war and --savings. Where whole hours cannot
// carry the zone (+05:30, local mean time, a half-hour summer time) the start is the same
// instant in Universal Time with zone 0.
#pragma once

#include <optional>
#include <string>

#include "astro/start.h"
#include "cli/options.h"
#include "cli/places.h"

namespace cli {

struct StartOptions {
    std::string prefix;  // "" or, say, "a-" for --a-date; set by add_start_options
    bool with_jd = false;
    std::string date, time, zone, tz, utc_offset, jd;
    bool war = false, savings = false;
};

// Registers --PREFIXdate, --PREFIXtime, --PREFIXtz, --PREFIXutc-offset, --PREFIXzone,
// --PREFIXwar and --PREFIXsavings (and --PREFIXjd with with_jd, in place of a date and time).
void add_start_options(Options app, StartOptions& o, const std::string& prefix = "",
                       bool with_jd = false);

// Only the zone options of the above (--PREFIXtz, --PREFIXutc-offset, --PREFIXzone,
// --PREFIXwar, --PREFIXsavings), for a command that reads instants of its own in a zone.
void add_zone_options(Options app, StartOptions& o, const std::string& prefix = "");

// Whether any zone option was given.
bool zone_given(const StartOptions& o);

// The local clock of an instant (seconds since 1970-01-01 0h UT) in the zone the options name
// (the system's when none), and that clock's offset from Universal Time in seconds, east
// positive. A bad zone option throws InputError as in resolve_start.
struct LocalClock {
    astro::CivilTime clock;
    long offset;
};
LocalClock local_clock_of(const StartOptions& o, long long t);

// The same minute on the zone's clock, with its offset: "2027-01-10T00:11+01:00" (iso) or
// "2027-01-10 00:11 +01:00"; "+00:19:32" where the offset has seconds. The minute is the
// exact local instant (Julian date jd plus the offset in force at it) rounded to the nearest
// minute, half a minute up.
std::string local_minute_text(const StartOptions& o, double jd, bool iso);

struct Start {
    astro::StartInstant instant;  // for the start globals
    double juldate;               // its Julian date (a given --jd exactly)
    std::string clock;            // "local mean time at 7:45E" where the place's own applies
    double second_fraction = 0;   // a Julian date's clock beyond its whole seconds
};

struct PlaceOptions;

Start resolve_start(const StartOptions& o);
// The same for the chart at a place: a --PREFIXplace gives the zone (and no zone option may
// be given with it), and where that zone kept its reference city's mean time the start is
// read in the mean time of the place's own longitude.
Start resolve_start(const StartOptions& o, const PlaceOptions& where);

// The seconds by which Julian date jd lies beyond astro::start_at_juldate(jd), its clock
// rounded to the second: -0.5 to 0.5, for astro::second_fraction.
double second_fraction_of(double jd);

// Sets the start globals from s, day from dayofmonth, and juldate (and second_fraction, so
// that a chart given by a Julian date reads its exact Universal Time).
void use_start(const Start& s);

struct PlaceOptions {
    std::string prefix;
    std::string lat, lon, place;
    mutable std::optional<Town> town;  // the --PREFIXplace looked up, once
};

// Registers --PREFIXlat and --PREFIXlon: [-]D[:M[:S]] or decimal degrees with north and west
// positive, or either followed by N, S, E or W; and --PREFIXplace, a town by name instead.
void add_place_options(Options app, PlaceOptions& o, const std::string& prefix = "");

// The town --PREFIXplace names, looked up once; none without one.
const Town* town_of(const PlaceOptions& o);

astro::Place resolve_place(const PlaceOptions& o);

}  // namespace cli
