// Julian date from civil date and time.
#pragma once

namespace astro {

// The Gregorian leap-year rule: divisible by 4 and not by 100, or divisible by 400.
constexpr bool is_leap_year(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Returns the Julian date of the given local civil date and clock time, and stores it in the
// global juldate. Validates nothing: out-of-range values carry through the arithmetic.
double caljuldt2(double month, double day, double year, int hours, int minutes, int seconds,
                 int morneve, int TIMEZONE, int WAR, int SAVINGS);

}  // namespace astro
