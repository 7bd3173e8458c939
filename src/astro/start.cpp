/*
 * Copies the start and place globals to and from records, and forms start records from local civil
 * times and from Julian dates. The copying runs over the macro lists that also declare the record
 * fields, so a global added to a list is carried both ways. The conversions that cannot keep local
 * time count whole seconds from 1970, split them in civil_from_seconds and finish in start_of with
 * zone 0; they touch no globals.
 */
#include "astro/start.h"

#include <cmath>

#include "astro/calendar.h"

namespace astro {

namespace {

constexpr long long kSecondsPerDay = 86400;

// Rounds down where plain division rounds toward zero, so times before 1970 split properly: second
// -1 is day -1 with 86399 seconds left over, not day 0 with -1.
long long floor_div(long long a, long long b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

std::int16_t to16(long long v) {
    return static_cast<std::int16_t>(v);
}

StartInstant start_of(const CivilTime& t, long zone_west, long savings) {
    StartInstant s{};
    s.year = to16(t.year);
    s.month = to16(t.month);
    s.dayofmonth = to16(t.day);
    s.hours = to16(t.hours);
    s.minutes = to16(t.minutes);
    s.seconds = to16(t.seconds);
    s.morneve = 0;
    s.TIMEZONE = to16(zone_west);
    s.WAR = 0;
    s.SAVINGS = to16(savings);
    s.clock = HourClock::system24;
    return s;
}

}  // namespace

void set_start(const StartInstant& s) {
#define ASTRO_SET_GLOBAL(name, initial) name = s.name;
    ASTRO_START_GLOBALS(ASTRO_SET_GLOBAL)
#undef ASTRO_SET_GLOBAL
    startClock = s.clock;
    // The record holds whole seconds only, so a fraction left by an earlier start must not carry
    // over.
    second_fraction = 0;
}

StartInstant current_start() {
    StartInstant s;
#define ASTRO_GET_GLOBAL(name, initial) s.name = name;
    ASTRO_START_GLOBALS(ASTRO_GET_GLOBAL)
#undef ASTRO_GET_GLOBAL
    s.clock = startClock;
    return s;
}

void set_place(const Place& p) {
#define ASTRO_SET_GLOBAL(name, initial) name = p.name;
    ASTRO_PLACE_GLOBALS(ASTRO_SET_GLOBAL)
#undef ASTRO_SET_GLOBAL
}

Place current_place() {
    Place p;
#define ASTRO_GET_GLOBAL(name, initial) p.name = name;
    ASTRO_PLACE_GLOBALS(ASTRO_GET_GLOBAL)
#undef ASTRO_GET_GLOBAL
    return p;
}

double juldate_of(const StartInstant& s) {
    const double saved = juldate;
    const double jd = caljuldt2(static_cast<double>(s.month), static_cast<double>(s.dayofmonth),
                                static_cast<double>(s.year), s.hours, s.minutes, s.seconds,
                                s.morneve, s.TIMEZONE, s.WAR, s.SAVINGS);
    juldate = saved;
    return jd;
}

long long days_from_civil(int civil_year, int civil_month, int civil_day) {
    // Years are counted from March, which puts the leap day last. For 1970-01-01 y is 1969, era 4,
    // yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 is 719468, which the final subtraction
    // brings to 0.
    const long long y = civil_year - (civil_month <= 2 ? 1 : 0);
    const long long era = floor_div(y, 400);
    const long long yoe = y - era * 400;
    const long long doy =
        (153 * (civil_month + (civil_month > 2 ? -3 : 9)) + 2) / 5 + civil_day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilTime civil_from_seconds(long long unix_seconds) {
    const long long days = floor_div(unix_seconds, kSecondsPerDay);
    const long long sod = unix_seconds - days * kSecondsPerDay;
    const long long z = days + 719468;
    const long long era = floor_div(z, 146097);
    const long long doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters only on the era's
    // final day: doe 146096 gives 145999 / 365 = 399, where 146000 would give year 400.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    return {y,
            m,
            d,
            static_cast<int>(sod / kSecondsPerHour),
            static_cast<int>(sod % kSecondsPerHour / 60),
            static_cast<int>(sod % 60)};
}

StartInstant start_for_offset(const CivilTime& local, long offset, long save) {
    // With offset 7200 and save 3600 the standard offset is 3600, giving TIMEZONE -1 and SAVINGS
    // 1. An offset of 19800 leaves a remainder of 1800 and takes the Universal Time path.
    const long standard = offset - save;
    if (standard % kSecondsPerHour == 0 && (save == 0 || save == kSecondsPerHour))
        return start_of(local, -standard / kSecondsPerHour, save / kSecondsPerHour);
    // Whole hours cannot carry this zone: the same instant in Universal Time.
    const long long local_seconds =
        days_from_civil(local.year, local.month, local.day) * kSecondsPerDay +
        local.hours * kSecondsPerHour + local.minutes * 60LL + local.seconds;
    return start_of(civil_from_seconds(local_seconds - offset), 0, 0);
}

StartInstant start_at_juldate(double jd) {
    // Rounding the whole count first lets 59.9 seconds carry into the minute, hour or date.
    const auto t = static_cast<long long>(std::llround((jd - kUnixEpochJd) * kSecondsPerDay));
    return start_of(civil_from_seconds(t), 0, 0);
}

}  // namespace astro
