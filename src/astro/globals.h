// The start globals, the place globals and juldate, shared by the shell and the ephemeris core.
// The shell sets the start globals, caljuldt2 writes juldate, and planetscalc reads them.
// Defined once in globals.cpp.
#pragma once

#include <cstdint>

namespace astro {

// Start globals, 16-bit signed. All start at 0 except dayofmonth, which starts at 1.
extern std::int16_t month;
extern std::int16_t dayofmonth;
extern std::int16_t day;
extern std::int16_t year;
extern std::int16_t hours;
extern std::int16_t minutes;
extern std::int16_t seconds;
extern std::int16_t morneve;   // 1 = afternoon: 12 hours are added
extern std::int16_t TIMEZONE;  // hours added to local standard time to get Greenwich time
extern std::int16_t WAR;       // 1 = one hour subtracted
extern std::int16_t SAVINGS;   // 1 = one hour subtracted

// Place globals, 16-bit signed, north and west positive; nothing in the original sets them.
extern std::int16_t LATDEG;
extern std::int16_t LATMIN;
extern std::int16_t LATSEC;
extern std::int16_t LONGDEG;
extern std::int16_t LONGMIN;
extern std::int16_t LONGSEC;

// The Julian date (UT days) of the instant planetscalc computes.
extern double juldate;

// Puts every global of this header back to its initial value (tests, batch tool).
void reset_start_globals();

}  // namespace astro
