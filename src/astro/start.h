// The start globals and the place globals as records: what a table, a chart or an aspect grid
// starts from, set in one call and read back in one call. Also the two pure ways of forming a
// start: from a local civil time and its zone's offset, and from a Julian date.
#pragma once

#include <cstdint>

#include "astro/globals.h"

namespace astro {

// Everything caljuldt2 and the chart angles read of the start globals, and how the hour is
// shown. A default record is the globals' initial state.
struct StartInstant {
#define ASTRO_START_FIELD(name, initial) std::int16_t name = initial;
    ASTRO_START_GLOBALS(ASTRO_START_FIELD)
#undef ASTRO_START_FIELD
    HourClock clock = HourClock::typed12;
    bool operator==(const StartInstant&) const = default;
};

// The place globals as one record.
struct Place {
#define ASTRO_PLACE_FIELD(name, initial) std::int16_t name = initial;
    ASTRO_PLACE_GLOBALS(ASTRO_PLACE_FIELD)
#undef ASTRO_PLACE_FIELD
    bool operator==(const Place&) const = default;
};

// Sets the start globals (and startClock) from the record; reads them back.
void set_start(const StartInstant& s);
StartInstant current_start();

// Sets the place globals from the record; reads them back.
void set_place(const Place& p);
Place current_place();

// Keeps the start and place globals, day and juldate as they are when it is made and puts them
// back when it goes: for a chart computed on the side of the one the screens show.
class StartGuard {
  public:
    StartGuard() : start_(current_start()), place_(current_place()), day_(day), juldate_(juldate) {}
    ~StartGuard() {
        set_start(start_);
        set_place(place_);
        day = day_;
        juldate = juldate_;
    }
    StartGuard(const StartGuard&) = delete;
    StartGuard& operator=(const StartGuard&) = delete;

  private:
    StartInstant start_;
    Place place_;
    std::int16_t day_;
    double juldate_;
};

// The Julian date caljuldt2 gives for the record, leaving every global as it was.
double juldate_of(const StartInstant& s);

// A civil date and 24-hour clock time.
struct CivilTime {
    int year, month, day, hours, minutes, seconds;
};

// Seconds in an hour, the unit of TIMEZONE, WAR and SAVINGS.
inline constexpr long kSecondsPerHour = 3600;

// The start for a local date and time whose zone is `offset` seconds east of Greenwich at that
// moment, `save` of them daylight saving. A whole-hour standard offset with no saving or one
// hour of it maps onto TIMEZONE (hours west) and SAVINGS; anything else is the same instant
// given in Universal Time with TIMEZONE 0. The hour is a 24-hour hour (clock system24).
StartInstant start_for_offset(const CivilTime& local, long offset, long save);

// The start of the instant `jd` (UT days): its Universal Time date and clock, to the nearest
// second, with TIMEZONE 0 and the 24-hour clock.
StartInstant start_at_juldate(double jd);

// The Julian date of 1970-01-01 00:00 UT, where the system clock counts from.
inline constexpr double kUnixEpochJd = 2440587.5;

// Days from 1970-01-01 of a proleptic Gregorian date, and back.
long long days_from_civil(int civil_year, int civil_month, int civil_day);
CivilTime civil_from_seconds(long long unix_seconds);  // from 1970-01-01 00:00

}  // namespace astro
