// The start instant and the place of a subcommand, as options. Register them when the
// subcommand is added, resolve them in its action (after parsing); a bad value throws
// InputError with one line that names the option:
//
//     auto start = std::make_shared<StartOptions>();
//     auto place = std::make_shared<PlaceOptions>();
//     add_start_options(cmd, *start);    // --date --time --tz --utc-offset --zone
//                                        // --war --savings
//     add_place_options(cmd, *place);    // --lat --lon
//     add_start_options(cmd, *b, "b-", true);  // --b-date ... --b-savings, and --b-jd
//     ...
//     const Start s = resolve_start(*start);  // in the action
//     use_start(s);                           // start globals, day and juldate
//     astro::set_place(resolve_place(*place));
//
// Without --date and --time the start is now (one reading of the clock); either one alone
// takes the other from now. Without a zone option the zone is the system's (TZ) for that date
// and time. --tz and --utc-offset exclude --zone, --war and --savings. Where whole hours cannot
// carry the zone (+05:30, local mean time, a half-hour summer time) the start is the same
// instant in Universal Time with zone 0.
#pragma once

#include <string>

#include "astro/start.h"
#include "cli/options.h"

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

struct Start {
    astro::StartInstant instant;  // for the start globals
    double juldate;               // its Julian date (a given --jd exactly)
};

Start resolve_start(const StartOptions& o);

// Sets the start globals from s, day from dayofmonth, and juldate.
void use_start(const Start& s);

struct PlaceOptions {
    std::string prefix;
    std::string lat, lon;
};

// Registers --PREFIXlat and --PREFIXlon: [-]D[:M[:S]] with north and west positive, or
// D[:M[:S]] followed by N, S, E or W.
void add_place_options(Options app, PlaceOptions& o, const std::string& prefix = "");

astro::Place resolve_place(const PlaceOptions& o);

}  // namespace cli
