// caljuldt2.
#include "astro/calendar.h"

#include <cmath>

#include "astro/globals.h"

namespace astro {

// The parameters carry the names of the start globals the callers fill them from, so that the
// formula reads as written; inside, the globals themselves are never used.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
double caljuldt2(double month, double day, double year, int hours, int minutes, int seconds,
                 int morneve, int TIMEZONE, int WAR, int SAVINGS) {
    // Time of day.
    double TIMEH1 = hours;
    if (morneve == 1) TIMEH1 = TIMEH1 + 12;
    const double TM1 = seconds / 60.0;
    const double TM2 = (minutes + TM1) / 60;
    const double TM3 = TIMEH1 + TM2 - WAR - SAVINGS;
    const double GMT1 = (TIMEZONE + TM3) / 24;
    // Day count.
    const double jd5 = GMT1 + day;
    const double jd1 = 367 * year;
    const double jd2 = std::floor(7 * (year + std::floor((month + 9) / 12)) / 4);
    const double X = std::trunc((month - 9) / 7);  // ceil below month 9, floor from it on
    const double C = std::floor((year + X) / 100);
    const double jd3 = std::floor(3 * (C + 1) / 4);
    const double jd4 = std::floor(275 * month / 9);
    const double jd6 = 1721028.5;
    juldate = jd1 - jd2 - jd3 + jd4 + jd5 + jd6;
    return juldate;
}
#pragma GCC diagnostic pop

}  // namespace astro
