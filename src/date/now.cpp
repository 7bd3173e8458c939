#include "date/now.h"

#include <time.h>

#include "date/sccdate.h"

namespace cal {

namespace {

std::tm local_tm(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

astro::CivilTime civil_of(const std::tm& tm) {
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
            tm.tm_hour,        tm.tm_min,     tm.tm_sec > 59 ? 59 : tm.tm_sec};
}

bool same_clock(const std::tm& tm, const astro::CivilTime& c) {
    return tm.tm_year + 1900 == c.year && tm.tm_mon + 1 == c.month && tm.tm_mday == c.day &&
           tm.tm_hour == c.hours && tm.tm_min == c.minutes && tm.tm_sec == c.seconds;
}

}  // namespace

astro::StartInstant start_at(std::time_t t) {
    const std::tm tm = local_tm(t);
    long save = 0;
    if (tm.tm_isdst > 0) {
        // The same wall-clock time read as standard time lies later by the seasonal shift.
        std::tm standard = tm;
        standard.tm_isdst = 0;
        save = static_cast<long>(mktime(&standard) - t);
    }
    return astro::start_for_offset(civil_of(tm), tm.tm_gmtoff, save);
}

astro::StartInstant now_start() {
    return start_at(sccnow().tv_sec);
}

std::optional<std::time_t> system_instant(const astro::CivilTime& local) {
    // Ask for the time once as standard and once as daylight time, and keep each answer that
    // the clock really shows as that local time.
    std::optional<std::time_t> best;
    for (int isdst : {0, 1}) {
        std::tm tm{};
        tm.tm_year = local.year - 1900;
        tm.tm_mon = local.month - 1;
        tm.tm_mday = local.day;
        tm.tm_hour = local.hours;
        tm.tm_min = local.minutes;
        tm.tm_sec = local.seconds;
        tm.tm_isdst = isdst;
        const std::time_t t = mktime(&tm);
        if (!same_clock(local_tm(t), local)) continue;
        if (!best || t < *best) best = t;
    }
    return best;
}

}  // namespace cal
