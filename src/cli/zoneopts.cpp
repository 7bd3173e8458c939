#include "cli/zoneopts.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <optional>

#include "astro/globals.h"
#include "astro/positions.h"
#include "cli/command.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/parse.h"
#include "cli/quote.h"
#include "date/now.h"
#include "date/sccdate.h"
#include "date/zonerules.h"

namespace cli {

namespace {

using astro::CivilTime;
using astro::kSecondsPerHour;
using astro::StartInstant;

std::string opt(const StartOptions& o, const char* name) {
    return "--" + o.prefix + name;
}

// The zone a start is read in, once the options have been checked.
struct Zone {
    enum Kind { system, named, fixed, hours_west } kind = system;
    std::shared_ptr<const cal::ZoneRules> rules;  // named
    long offset = 0;                              // fixed: seconds east
    int zone = 0, war = 0, savings = 0;           // hours_west; war and savings also with system
    std::string name;                             // for messages
    // A place's longitude (degrees east): its own mean time where the zone keeps the mean
    // time of its reference city.
    std::optional<double> mean_lon;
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
        std::string why;
        z.rules = cal::ZoneRules::load(o.tz, &why);
        if (!z.rules) {
            // Without the database no name is known: the system is at fault, not the name.
            const std::string dir = cal::zone_directory();
            std::error_code ec;
            if (!std::filesystem::is_directory(dir, ec) ||
                std::filesystem::directory_iterator(dir, ec) ==
                    std::filesystem::directory_iterator())
                throw SystemError("the time-zone database in " + dir + " is missing or empty");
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

// The mean time of a longitude: four minutes of clock for each degree east, to the second.
long mean_time_offset(double lon_east) {
    return std::lround(lon_east * 240);
}

// The named zone's period at instant t, the place's own mean time in the zone's mean time.
cal::ZonePeriod period_at(const Zone& z, long long t) {
    cal::ZonePeriod p = z.rules->at(t);
    if (p.mean_time && z.mean_lon) p.offset = mean_time_offset(*z.mean_lon), p.save = 0;
    return p;
}

// A zone's clock against Universal Time: the offset (seconds east) and the daylight saving
// within it. typed: the start keeps the zone, war and savings as given, whatever they add up
// to, as the program's own globals would.
struct Offset {
    long offset = 0, save = 0;
    bool typed = false;
};

// The offset of the zone at instant t: the one place that says what each kind of zone means.
// None for the system's zone, which the C library reads whole (leap seconds included).
std::optional<Offset> offset_at(const Zone& z, long long t) {
    switch (z.kind) {
        case Zone::system:
            return std::nullopt;
        case Zone::named: {
            const cal::ZonePeriod p = period_at(z, t);
            return Offset{p.offset, p.save};
        }
        case Zone::fixed:
            return Offset{z.offset, 0};
        case Zone::hours_west:
            return Offset{-(z.zone - z.war - z.savings) * kSecondsPerHour, 0, true};
    }
    return std::nullopt;
}

// The start of local clock c under offset off of zone z.
StartInstant start_with(const CivilTime& c, const Zone& z, const Offset& off) {
    return off.typed ? as_typed(c, z) : astro::start_for_offset(c, off.offset, off.save);
}

// The local clock of instant t (Unix seconds) in the zone.
CivilTime local_clock(long long t, const Zone& z) {
    if (const std::optional<Offset> off = offset_at(z, t))
        return astro::civil_from_seconds(t + off->offset);
    std::tm tm{};
    const auto tt = static_cast<std::time_t>(t);
    localtime_r(&tt, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
            tm.tm_hour,        tm.tm_min,     tm.tm_sec > 59 ? 59 : tm.tm_sec};
}

// The start of instant t, read in the zone.
StartInstant start_of_instant(long long t, const Zone& z) {
    if (const std::optional<Offset> off = offset_at(z, t))
        return start_with(astro::civil_from_seconds(t + off->offset), z, *off);
    return with_flags(cal::start_at(static_cast<std::time_t>(t)), z);
}

// Why the clock skips a time, from the periods on either side of the gap (their offsets,
// daylight-saving flags and standard offsets) and the instant of the change.
std::string skip_cause(long long change, long before, bool dst_before, long std_before, long after,
                       bool dst_after, long std_after) {
    if (std_before != std_after || dst_before == dst_after) {
        const bool known = std_before != std_after;
        const CivilTime d = astro::civil_from_seconds(change + before);
        return "the zone's standard offset changes from " +
               cal::offset_text(known ? std_before : before) + " to " +
               cal::offset_text(known ? std_after : after) + " on " +
               iso_date(d.year, d.month, d.day);
    }
    return std::string("daylight saving ") + (dst_after ? "begins" : "ends") + ", from " +
           cal::offset_text(before) + " to " + cal::offset_text(after);
}

[[noreturn]] void skipped(const StartOptions& o, const CivilTime& c, const std::string& where,
                          const std::string& cause) {
    throw InputError(opt(o, "time") + ": " + clock_text(c.hours, c.minutes, c.seconds) + " on " +
                     iso_date(c.year, c.month, c.day) + " does not exist in " + where +
                     " (the clock skips it: " + cause + ")");
}

// The cause of a skip in the system's zone, read from the C library's clock around it.
std::string system_skip_cause(long long local) {
    constexpr long long kStep = 900, kReach = 27 * 3600;
    auto at = [](long long t) {
        std::tm tm{};
        const auto tt = static_cast<std::time_t>(t);
        localtime_r(&tt, &tm);
        return tm;
    };
    std::tm before = at(local - kReach);
    for (long long t = local - kReach; t <= local + kReach; t += kStep) {
        const std::tm now = at(t);
        if (t + now.tm_gmtoff > local) {
            // Between two samples a quarter of an hour apart: the change lies at t at the latest.
            const long std_before = before.tm_isdst > 0 ? LONG_MIN : before.tm_gmtoff;
            const long std_after = now.tm_isdst > 0 ? LONG_MIN : now.tm_gmtoff;
            const bool both_known = std_before != LONG_MIN && std_after != LONG_MIN;
            return skip_cause(t, before.tm_gmtoff, before.tm_isdst > 0, both_known ? std_before : 0,
                              now.tm_gmtoff, now.tm_isdst > 0, both_known ? std_after : 0);
        }
        before = now;
    }
    return "a change of the zone's offset";
}

// The offset in force at local clock c, as offset_at gives it for an instant: a named zone's
// clock may be skipped (an InputError) or shown twice (the earlier instant's offset).
std::optional<Offset> offset_of_local(const CivilTime& c, const Zone& z, const StartOptions& o) {
    const long long local = unix_seconds(c);
    // The others keep one offset through time (or none here, the system's).
    if (z.kind != Zone::named) return offset_at(z, local);
    if (z.mean_lon) {
        const cal::ZonePeriod p = period_at(z, local - mean_time_offset(*z.mean_lon));
        if (p.mean_time) return Offset{p.offset, p.save};
    }
    const cal::ZoneRules::Local li = z.rules->at_local(local);
    if (li.kind == cal::ZoneRules::Local::skipped)
        skipped(o, c, z.name,
                skip_cause(li.second.begin, li.first.offset, li.first.dst, li.first.standard(),
                           li.second.offset, li.second.dst, li.second.standard()));
    return Offset{li.first.offset, li.first.save};
}

// The start of a local date and time in the zone.
StartInstant start_of_local(const CivilTime& c, const Zone& z, const StartOptions& o) {
    if (const std::optional<Offset> off = offset_of_local(c, z, o)) return start_with(c, z, *off);
    const std::optional<std::time_t> t = cal::system_instant(c);
    if (!t) skipped(o, c, "the system's time zone", system_skip_cause(unix_seconds(c)));
    return with_flags(cal::start_at(*t), z);
}

LocalClock local_clock_of_zone(const Zone& z, long long t) {
    const CivilTime c = local_clock(t, z);
    return {c, static_cast<long>(unix_seconds(c) - t)};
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
    return local_clock_of_zone(zone_of(o), t);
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

std::string local_minute_text(const StartOptions& o, double jd, bool iso) {
    const Zone z = zone_of(o);
    const double t = (jd - astro::kUnixEpochJd) * 86400;
    const auto whole = static_cast<long long>(std::floor(t));
    const LocalClock at = local_clock_of_zone(z, whole);
    const long long minute =
        static_cast<long long>(std::floor((t + static_cast<double>(at.offset)) / 60 + 0.5));
    const CivilTime c = astro::civil_from_seconds(minute * 60);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d%s%02d:%02d%s", c.year, c.month, c.day,
                  iso ? "T" : " ", c.hours, c.minutes, iso ? "" : " ");
    return buf + cal::offset_text(at.offset);
}

namespace {

Start start_in_zone(const StartOptions& o, const Zone& z);

}  // namespace

Start resolve_start(const StartOptions& o) {
    if (o.with_jd && !o.jd.empty()) {
        if (!o.date.empty() || !o.time.empty() || !o.zone.empty() || !o.tz.empty() ||
            !o.utc_offset.empty() || o.war || o.savings)
            throw InputError(opt(o, "jd") + ": give either a Julian date or a date, time and zone");
        const double jd = parse_jd(opt(o, "jd"), o.jd);
        return {astro::start_at_juldate(jd), jd, {}, second_fraction_of(jd)};
    }
    return start_in_zone(o, zone_of(o));
}

Start resolve_start(const StartOptions& o, const PlaceOptions& where) {
    const Town* town = town_of(where);
    if (!town) return resolve_start(o);
    if (o.with_jd && !o.jd.empty()) return resolve_start(o);
    if (zone_given(o))
        throw InputError("--" + where.prefix + "place: cannot be combined with a zone option (" +
                         opt(o, "tz") + ", " + opt(o, "utc-offset") + ", " + opt(o, "zone") + ", " +
                         opt(o, "war") + ", " + opt(o, "savings") + "): the place gives the zone");
    StartOptions named = o;
    named.tz = town->zone;
    Zone z = zone_of(named);
    z.mean_lon = town->lon;
    Start s = start_in_zone(named, z);
    // Said where the place's own mean time was used.
    const double t = (s.juldate - astro::kUnixEpochJd) * 86400;
    if (z.rules->at(static_cast<long long>(std::floor(t))).mean_time)
        s.clock = "local mean time at " + longitude_text(town->lon);
    return s;
}

namespace {

Start start_in_zone(const StartOptions& o, const Zone& z) {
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
    return {s, astro::juldate_of(s), {}};
}

}  // namespace

double second_fraction_of(double jd) {
    return astro::second_fraction_at(jd);
}

void use_start(const Start& s) {
    astro::set_start(s.instant);
    astro::day = astro::dayofmonth;
    astro::juldate = s.juldate;
    astro::second_fraction = s.second_fraction;
}

void add_place_options(Options app, PlaceOptions& o, const std::string& prefix) {
    o.prefix = prefix;
    app->add_option("--" + prefix + "lat", o.lat,
                    "Latitude: 40:43N, 33:52S or 33.87S, or [-]D:M:S or decimal degrees with "
                    "north positive (default 0)")
        ->type_name("D:M:S[N|S]");
    app->add_option("--" + prefix + "lon", o.lon,
                    "Longitude: 74:00W, 151:12E or 151.21E, or [-]D:M:S or decimal degrees with "
                    "WEST positive (default 0)")
        ->type_name("D:M:S[W|E]");
    app->add_option("--" + prefix + "place", o.place,
                    "A town of over 15,000 people by name, such as \"Paris, FR\" or "
                    "\"Springfield, IL, US\": its latitude, longitude and time zone, in place of "
                    "--" +
                        prefix + "lat, --" + prefix + "lon and a zone option")
        ->type_name("NAME");
}

const Town* town_of(const PlaceOptions& o) {
    if (o.place.empty()) return nullptr;
    if (!o.town) o.town = pick_town("--" + o.prefix + "place", o.place);
    return &*o.town;
}

namespace {

// Degrees as whole degrees, minutes and seconds of arc, all of the angle's sign.
Dms dms_of(double degrees) {
    const long total = std::lround(std::fabs(degrees) * 3600);
    const int sign = degrees < 0 ? -1 : 1;
    return {sign * static_cast<int>(total / 3600), sign * static_cast<int>(total / 60 % 60),
            sign * static_cast<int>(total % 60)};
}

}  // namespace

astro::Place resolve_place(const PlaceOptions& o) {
    Dms lat{0, 0, 0}, lon{0, 0, 0};
    if (const Town* town = town_of(o)) {
        if (!o.lat.empty() || !o.lon.empty())
            throw InputError("--" + o.prefix + "place: cannot be combined with --" + o.prefix +
                             "lat or --" + o.prefix + "lon: the place gives them");
        lat = dms_of(town->lat);
        lon = dms_of(-town->lon);  // west positive
    } else {
        if (!o.lat.empty()) lat = parse_place_angle("--" + o.prefix + "lat", o.lat, 90, 'N', 'S');
        if (!o.lon.empty()) lon = parse_place_angle("--" + o.prefix + "lon", o.lon, 180, 'W', 'E');
    }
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
