// Julian date from civil date and time.
#pragma once

namespace astro {

// Returns the Julian date of the given local civil date and clock time, and stores it in the
// global juldate. Validates nothing: out-of-range values carry through the arithmetic.
double caljuldt2(double month, double day, double year, int hours, int minutes, int seconds,
                 int morneve, int TIMEZONE, int WAR, int SAVINGS);

}  // namespace astro
