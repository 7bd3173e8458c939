// The date and time helpers the shell relies on (leap year, the instant now, today's date, the
// time of day), from the local system clock. The namespace is `cal`, not `date`, which the
// time-zone library of the batch tool uses.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace cal {

// 1 for a Gregorian leap year (astro::is_leap_year), else 0.
int sccdileap(int year);

// The instant now, seconds and nanoseconds since 1970-01-01 00:00 UT. The date and the time of
// day below are this instant read in local time; a caller that needs both reads it once here,
// so that they cannot fall on either side of midnight or of a clock change.
std::timespec sccnow();

// Today's local date: year in full, month 1-12, day 1-31, day of week 0 = Sunday.
void sccdiget(int* year, int* month, int* day, int* dayofweek);
void sccdiget(std::int16_t* year, std::int16_t* month, std::int16_t* day, std::int16_t* dayofweek);

// The local time of day: hour 0-23, minute, second, hundredths of a second.
void scctiget(int* hour, int* minute, int* second, int* hundredths);
void scctiget(std::int16_t* hour, std::int16_t* minute, std::int16_t* second,
              std::int16_t* hundredths);

// Test hook: the instant sccnow gives and the two local getters read (converted with localtime, so
// the TZ environment variable applies). An empty function restores the system clock
// (clock_gettime(CLOCK_REALTIME)).
using ClockSource = std::function<std::timespec()>;
void set_clock_source(ClockSource source);

// A clock source that always gives the same instant, for deterministic runs.
ClockSource fixed_clock(std::time_t seconds, long nanoseconds = 0);

}  // namespace cal
