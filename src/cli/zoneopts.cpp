#include "cli/zoneopts.h"

#include <date/tz.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>

#include "astro/globals.h"
#include "cli/command.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/parse.h"
#include "cli/quote.h"
#include "date/now.h"
#include "date/sccdate.h"

namespace cli {

namespace {

using astro::CivilTime;
using astro::kSecondsPerHour;
using astro::StartInstant;

// Where the date library looks for the system's compiled zone files.
constexpr char kZoneDatabase[] = "/usr/share/zoneinfo";

std::string opt(const StartOptions& o, const char* name) {
    return "--" + o.prefix + name;
}

// The zone a start is read in, once the options have been checked.
struct Zone {
    enum Kind { system, named, fixed, hours_west } kind = system;
    const date::time_zone* tz = nullptr;  // named
    long offset = 0;                      // fixed: seconds east
    int zone = 0, war = 0, savings = 0;   // hours_west; war and savings also with system
    std::string name;                     // for messages
};

Zone zone_of(const StartOptions& o) {
    Zone z;
    const bool numeric = !o.zone.empty() || o.war || o.savings;
    for (const auto& [given, name] :
         {std::pair{!o.tz.empty(), "tz"}, std::pair{!o.utc_offset.empty(), "utc-offset"}}) {
        if (!given) continue;
        if (numeric)
            throw InputError(opt(o, name) + ": cannot be combined with " + opt(o, "zone") + ", " +
                             opt(o, "war") + " or " + opt(o, "savings"));
    }
    if (!o.tz.empty() && !o.utc_offset.empty())
        throw InputError(opt(o, "tz") + ": cannot be combined with " + opt(o, "utc-offset"));
    if (!o.tz.empty()) {
        z.kind = Zone::named;
        z.name = o.tz;
        // Without the database no name is known: the system is at fault, not the name.
        const date::tzdb* db = nullptr;
        try {
            db = &date::get_tzdb();
        } catch (const std::exception&) {
        }
        if (!db || db->zones.empty())
            throw SystemError(std::string("the time-zone database in ") + kZoneDatabase +
                              " is missing or empty");
        try {
            z.tz = date::locate_zone(o.tz);
        } catch (const std::exception&) {
            throw InputError(opt(o, "tz") + ": " + quote_value(o.tz) +
                             " is not a time zone of the system's database (a name such as "
                             "Europe/Paris)");
        }
        return z;
    }
    if (!o.utc_offset.empty()) {
        z.kind = Zone::fixed;
        z.offset = parse_utc_offset(opt(o, "utc-offset"), o.utc_offset);
        return z;
    }
    z.war = o.war ? 1 : 0;
    z.savings = o.savings ? 1 : 0;
    if (!o.zone.empty()) {
        z.kind = Zone::hours_west;
        z.zone = parse_int(opt(o, "zone"), o.zone, -14, 12);
    }
    return z;
}

long long unix_seconds(const CivilTime& c) {
    return astro::days_from_civil(c.year, c.month, c.day) * 86400LL + c.hours * 3600LL +
           c.minutes * 60LL + c.seconds;
}

date::local_seconds local_seconds_of(const CivilTime& c) {
    return date::local_seconds{std::chrono::seconds{unix_seconds(c)}};
}

// The start the program's own globals give for this local clock: nothing is converted.
StartInstant as_typed(const CivilTime& c, const Zone& z) {
    StartInstant s = astro::start_for_offset(c, 0, 0);
    s.TIMEZONE = static_cast<std::int16_t>(z.zone);
    s.WAR = static_cast<std::int16_t>(z.war);
    s.SAVINGS = static_cast<std::int16_t>(z.savings);
    return s;
}

// The system zone's start, with war time or daylight saving asked for on top of it.
StartInstant with_flags(StartInstant s, const Zone& z) {
    if (z.war) s.WAR = 1;
    if (z.savings) s.SAVINGS = 1;
    return s;
}

// The daylight saving in force during period i, in seconds. The system's compiled zone files
// record only whether a period is daylight time (the library then gives a save of one
// minute), not by how much, so the amount is measured against the latest standard-time
// period before it.
long save_seconds(const date::time_zone* tz, const date::sys_info& i) {
    if (i.save == std::chrono::minutes{0}) return 0;
    date::sys_info before = i;
    for (int step = 0; step < 16; ++step) {
        before = tz->get_info(before.begin - std::chrono::seconds{1});
        if (before.save == std::chrono::minutes{0})
            return static_cast<long>((i.offset - before.offset).count());
    }
    return -1;  // no standard time found: taken as a zone whole hours cannot carry
}

// The start of local clock c in period i of the named zone.
StartInstant start_in_period(const CivilTime& c, const Zone& z, const date::sys_info& i) {
    return astro::start_for_offset(c, static_cast<long>(i.offset.count()), save_seconds(z.tz, i));
}

// The local clock of instant t (Unix seconds) in the zone.
CivilTime local_clock(long long t, const Zone& z) {
    switch (z.kind) {
        case Zone::system: {
            std::tm tm{};
            const auto tt = static_cast<std::time_t>(t);
            localtime_r(&tt, &tm);
            return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                    tm.tm_hour,        tm.tm_min,     tm.tm_sec > 59 ? 59 : tm.tm_sec};
        }
        case Zone::named: {
            const date::sys_seconds st{std::chrono::seconds{t}};
            const date::sys_info i = z.tz->get_info(st);
            return astro::civil_from_seconds(t + i.offset.count());
        }
        case Zone::fixed:
            return astro::civil_from_seconds(t + z.offset);
        case Zone::hours_west:
            break;
    }
    return astro::civil_from_seconds(t - (z.zone - z.war - z.savings) * kSecondsPerHour);
}

// The start of instant t, read in the zone.
StartInstant start_of_instant(long long t, const Zone& z) {
    switch (z.kind) {
        case Zone::system:
            return with_flags(cal::start_at(static_cast<std::time_t>(t)), z);
        case Zone::named: {
            const date::sys_info i = z.tz->get_info(date::sys_seconds{std::chrono::seconds{t}});
            return start_in_period(astro::civil_from_seconds(t + i.offset.count()), z, i);
        }
        case Zone::fixed:
            return astro::start_for_offset(astro::civil_from_seconds(t + z.offset), z.offset, 0);
        case Zone::hours_west:
            break;
    }
    return as_typed(local_clock(t, z), z);
}

[[noreturn]] void skipped(const StartOptions& o, const CivilTime& c, const std::string& where) {
    throw InputError(opt(o, "time") + ": " + clock_text(c.hours, c.minutes, c.seconds) + " on " +
                     iso_date(c.year, c.month, c.day) + " does not exist in " + where +
                     " (the clock skips it at a change of daylight saving)");
}

// The start of a local date and time in the zone.
StartInstant start_of_local(const CivilTime& c, const Zone& z, const StartOptions& o) {
    switch (z.kind) {
        case Zone::system: {
            const std::optional<std::time_t> t = cal::system_instant(c);
            if (!t) skipped(o, c, "the system's time zone");
            return with_flags(cal::start_at(*t), z);
        }
        case Zone::named: {
            const date::local_info li = z.tz->get_info(local_seconds_of(c));
            if (li.result == date::local_info::nonexistent) skipped(o, c, z.name);
            // Shown twice: the first, earlier instant.
            return start_in_period(c, z, li.first);
        }
        case Zone::fixed:
            return astro::start_for_offset(c, z.offset, 0);
        case Zone::hours_west:
            break;
    }
    return as_typed(c, z);
}

}  // namespace

void add_zone_options(Options app, StartOptions& o, const std::string& prefix) {
    o.prefix = prefix;
    const std::string p = "--" + prefix;
    app->add_option(p + "tz", o.tz,
                    "Time zone by name, such as Europe/Paris or America/New_York, from the "
                    "system's database; its offset and daylight saving for that date and time")
        ->type_name("NAME");
    app->add_option(p + "utc-offset", o.utc_offset,
                    "Offset from Universal Time, east positive: +01:00 for Paris in winter, "
                    "+05:30 for India, -05:00 for New York in winter")
        ->type_name("+HH:MM");
    app->add_option(p + "zone", o.zone,
                    "Hours WEST of Greenwich, added to local standard time to get Universal "
                    "Time, -14 to 12 (5 for New York, -1 for Paris); default: the system's zone "
                    "(TZ) and daylight saving for that date and time")
        ->type_name("N");
    app->add_flag(p + "war", o.war, "War time in force: one hour subtracted");
    app->add_flag(p + "savings", o.savings, "Daylight-saving time in force: one hour subtracted");
}

bool zone_given(const StartOptions& o) {
    return !o.tz.empty() || !o.utc_offset.empty() || !o.zone.empty() || o.war || o.savings;
}

LocalClock local_clock_of(const StartOptions& o, long long t) {
    const CivilTime c = local_clock(t, zone_of(o));
    return {c, static_cast<long>(unix_seconds(c) - t)};
}

void add_start_options(Options app, StartOptions& o, const std::string& prefix, bool with_jd) {
    o.prefix = prefix;
    o.with_jd = with_jd;
    const std::string p = "--" + prefix;
    app->add_option(p + "date", o.date, "Date, YYYY-MM-DD (default: today)")
        ->type_name("YYYY-MM-DD");
    app->add_option(p + "time", o.time, "24-hour local clock time HH:MM[:SS] (default: now)")
        ->type_name("HH:MM[:SS]");
    add_zone_options(app, o, prefix);
    if (with_jd)
        app->add_option(p + "jd", o.jd, "Julian date (UT days) instead of a date, time and zone")
            ->type_name("X");
}

Start resolve_start(const StartOptions& o) {
    if (o.with_jd && !o.jd.empty()) {
        if (!o.date.empty() || !o.time.empty() || !o.zone.empty() || !o.tz.empty() ||
            !o.utc_offset.empty() || o.war || o.savings)
            throw InputError(opt(o, "jd") + ": give either a Julian date or a date, time and zone");
        const double jd = parse_jd(opt(o, "jd"), o.jd);
        return {astro::start_at_juldate(jd), jd};
    }
    const Zone z = zone_of(o);
    std::optional<Date> date;
    std::optional<ClockTime> time;
    if (!o.date.empty()) date = parse_date(opt(o, "date"), o.date);
    if (!o.time.empty()) time = parse_clock(opt(o, "time"), o.time);

    StartInstant s;
    if (!date && !time) {
        s = start_of_instant(cal::sccnow().tv_sec, z);
    } else {
        CivilTime c{};
        if (!date || !time) {
            // One part given: the other is now's, on the clock of the same zone.
            c = local_clock(cal::sccnow().tv_sec, z);
        }
        if (date) c.year = date->year, c.month = date->month, c.day = date->day;
        if (time) c.hours = time->hours, c.minutes = time->minutes, c.seconds = time->seconds;
        s = start_of_local(c, z, o);
    }
    return {s, astro::juldate_of(s)};
}

void use_start(const Start& s) {
    astro::set_start(s.instant);
    astro::day = astro::dayofmonth;
    astro::juldate = s.juldate;
}

void add_place_options(Options app, PlaceOptions& o, const std::string& prefix) {
    o.prefix = prefix;
    app->add_option("--" + prefix + "lat", o.lat,
                    "Latitude: 40:43N or 33:52S, or [-]D:M:S with north positive (default 0)")
        ->type_name("D:M:S[N|S]");
    app->add_option("--" + prefix + "lon", o.lon,
                    "Longitude: 74:00W or 151:12E, or [-]D:M:S with WEST positive (default 0)")
        ->type_name("D:M:S[W|E]");
}

astro::Place resolve_place(const PlaceOptions& o) {
    const Dms lat = o.lat.empty() ? Dms{0, 0, 0}
                                  : parse_place_angle("--" + o.prefix + "lat", o.lat, 90, 'N', 'S');
    const Dms lon = o.lon.empty()
                        ? Dms{0, 0, 0}
                        : parse_place_angle("--" + o.prefix + "lon", o.lon, 180, 'W', 'E');
    astro::Place p;
    p.LATDEG = static_cast<std::int16_t>(lat.deg);
    p.LATMIN = static_cast<std::int16_t>(lat.min);
    p.LATSEC = static_cast<std::int16_t>(lat.sec);
    p.LONGDEG = static_cast<std::int16_t>(lon.deg);
    p.LONGMIN = static_cast<std::int16_t>(lon.min);
    p.LONGSEC = static_cast<std::int16_t>(lon.sec);
    return p;
}

}  // namespace cli
