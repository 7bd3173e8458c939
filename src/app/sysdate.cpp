#include "app/sysdate.h"

#include <time.h>

namespace app {

namespace {

std::tm local_tm(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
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

}  // namespace app
