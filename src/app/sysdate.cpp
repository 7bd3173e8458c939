#include "app/sysdate.h"

#include <time.h>

#include <optional>

namespace app {

namespace {

std::tm local_tm(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

bool same_fields(const std::tm& tm, int year, int month, int day, int hour, int minute,
                 int second) {
    return tm.tm_year + 1900 == year && tm.tm_mon + 1 == month && tm.tm_mday == day &&
           tm.tm_hour == hour && tm.tm_min == minute && tm.tm_sec == second;
}

// mktime for the given fields read as standard (isdst 0) or daylight-saving (1) time, kept
// only when it really names that local time.
std::optional<std::time_t> resolve(int year, int month, int day, int hour, int minute, int second,
                                   int isdst) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = isdst;
    const std::time_t t = mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && tm.tm_year + 1900 != year) return std::nullopt;
    const std::tm back = local_tm(t);
    if (!same_fields(back, year, month, day, hour, minute, second)) return std::nullopt;
    if (isdst >= 0 && (back.tm_isdst > 0) != (isdst > 0)) return std::nullopt;
    return t;
}

ClockStart from_tm(const std::tm& tm, int timezone, int savings, bool universal) {
    ClockStart s{};
    s.year = static_cast<std::int16_t>(tm.tm_year + 1900);
    s.month = static_cast<std::int16_t>(tm.tm_mon + 1);
    s.dayofmonth = static_cast<std::int16_t>(tm.tm_mday);
    s.hours = static_cast<std::int16_t>(tm.tm_hour);
    s.minutes = static_cast<std::int16_t>(tm.tm_min);
    s.seconds = static_cast<std::int16_t>(tm.tm_sec > 59 ? 59 : tm.tm_sec);
    s.TIMEZONE = static_cast<std::int16_t>(timezone);
    s.SAVINGS = static_cast<std::int16_t>(savings);
    s.universal = universal;
    return s;
}

}  // namespace

ClockStart clock_start_at(std::time_t t) {
    const std::tm tm = local_tm(t);
    const long east = tm.tm_gmtoff;  // seconds east of Greenwich, daylight saving included
    if (east % 3600 == 0) {
        if (tm.tm_isdst <= 0) return from_tm(tm, static_cast<int>(-east / 3600), 0, false);
        // The same wall-clock time read as standard time lies later by the seasonal shift.
        std::tm standard = tm;
        standard.tm_isdst = 0;
        const std::time_t t_std = mktime(&standard);
        if (t_std - t == 3600) {
            return from_tm(tm, static_cast<int>(-(east - 3600) / 3600), 1, false);
        }
    }
    // Whole hours cannot carry this zone: give the instant in Universal Time instead.
    std::tm ut{};
    gmtime_r(&t, &ut);
    return from_tm(ut, 0, 0, true);
}

std::time_t instant_of_local(int year, int month, int day, int hour, int minute, int second,
                             std::time_t hint) {
    for (std::time_t t : {hint, hint + 1, hint - 1}) {
        if (same_fields(local_tm(t), year, month, day, hour, minute, second)) return t;
    }
    const auto standard = resolve(year, month, day, hour, minute, second, 0);
    const auto daylight = resolve(year, month, day, hour, minute, second, 1);
    if (standard && daylight) return *standard < *daylight ? *standard : *daylight;
    if (standard) return *standard;
    if (daylight) return *daylight;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return mktime(&tm);
}

}  // namespace app
