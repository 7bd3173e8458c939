// The start globals, the place globals and juldate, shared by the shell and the ephemeris core.
// The shell sets the start globals, caljuldt2 writes juldate, and planetscalc reads them.
// Each list below names its globals once; the declarations here, the definitions in
// globals.cpp and the records of astro/start.h are all expanded from it.
#pragma once

#include <cstdint>

// The start instant: X(name, initial value), 16-bit signed, in the record's order.
#define ASTRO_START_GLOBALS(X)                                                    \
    X(month, 0)                                                                   \
    X(dayofmonth, 1)                                                              \
    X(year, 0)                                                                    \
    X(hours, 0)                                                                   \
    X(minutes, 0)                                                                 \
    X(seconds, 0)                                                                 \
    X(morneve, 0)  /* 1 = afternoon: 12 hours are added */                        \
    X(TIMEZONE, 0) /* hours added to local standard time to get Greenwich time */ \
    X(WAR, 0)      /* 1 = one hour subtracted */                                  \
    X(SAVINGS, 0)  /* 1 = one hour subtracted */

// The place: X(name, initial value), 16-bit signed, north and west positive. Nothing in the
// interactive program's own start-date form sets them.
#define ASTRO_PLACE_GLOBALS(X) \
    X(LATDEG, 0)               \
    X(LATMIN, 0)               \
    X(LATSEC, 0)               \
    X(LONGDEG, 0)              \
    X(LONGMIN, 0)              \
    X(LONGSEC, 0)

namespace astro {

#define ASTRO_DECLARE_GLOBAL(name, initial) extern std::int16_t name;
ASTRO_START_GLOBALS(ASTRO_DECLARE_GLOBAL)
ASTRO_PLACE_GLOBALS(ASTRO_DECLARE_GLOBAL)
#undef ASTRO_DECLARE_GLOBAL

// The day the table run steps from; it starts each run as dayofmonth.
extern std::int16_t day;

// How the start hour is to be read when it is shown.
enum class HourClock {
    // hours is a 24-hour clock hour (0 to 23), as the system clock gives it; morneve is 0.
    system24,
    // hours is the 12-hour hour typed on the entry form; the afternoon is in morneve.
    typed12,
};

// How the header of the next table shows the start hour; set with the start globals.
extern HourClock startClock;

// The Julian date (UT days) of the instant planetscalc computes.
extern double juldate;

// The start's clock beyond its whole seconds, -1 to 1 seconds: the exact Universal Time of a
// chart given by a Julian date, so that its angles do not step from second to second. No form
// sets it; set_start puts it back to 0.
extern double second_fraction;

// Puts every global of this header back to its initial value (tests, batch tool).
void reset_start_globals();

}  // namespace astro
