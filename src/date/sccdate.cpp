/*
 * Reads one clock, the system's or a function put in its place, and gives its instant, local date
 * or local time of day. Each getter takes its own reading through sccnow, so a date and a time
 * fetched by two calls come from two instants. The replacement is one process-wide function with
 * no lock, so set it before other threads read the clock.
 */
#include "date/sccdate.h"

#include <time.h>

#include <utility>

#include "astro/calendar.h"

namespace cal {
namespace {

// A static inside the function is built on first use, so it is ready even for calls made while
// globals are being initialised.
ClockSource& clock_source() {
    static ClockSource source;
    return source;
}

std::tm local(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

}  // namespace

std::timespec sccnow() {
    if (const ClockSource& source = clock_source()) return source();
    std::timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts;
}

int sccdileap(int year) {
    return astro::is_leap_year(year) ? 1 : 0;
}

void sccdiget(int* year, int* month, int* day, int* dayofweek) {
    const std::tm tm = local(sccnow().tv_sec);
    *year = tm.tm_year + 1900;
    *month = tm.tm_mon + 1;
    *day = tm.tm_mday;
    *dayofweek = tm.tm_wday;
}

void sccdiget(std::int16_t* year, std::int16_t* month, std::int16_t* day, std::int16_t* dayofweek) {
    int y, m, d, w;
    sccdiget(&y, &m, &d, &w);
    *year = static_cast<std::int16_t>(y);
    *month = static_cast<std::int16_t>(m);
    *day = static_cast<std::int16_t>(d);
    *dayofweek = static_cast<std::int16_t>(w);
}

void scctiget(int* hour, int* minute, int* second, int* hundredths) {
    // One reading supplies both the seconds and the hundredths. The hundredths are cut, not
    // rounded: 987654321 ns gives 98.
    const std::timespec ts = sccnow();
    const std::tm tm = local(ts.tv_sec);
    *hour = tm.tm_hour;
    *minute = tm.tm_min;
    *second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second reads as :59
    *hundredths = static_cast<int>(ts.tv_nsec / 10000000L);
}

void scctiget(std::int16_t* hour, std::int16_t* minute, std::int16_t* second,
              std::int16_t* hundredths) {
    int h, m, s, c;
    scctiget(&h, &m, &s, &c);
    *hour = static_cast<std::int16_t>(h);
    *minute = static_cast<std::int16_t>(m);
    *second = static_cast<std::int16_t>(s);
    *hundredths = static_cast<std::int16_t>(c);
}

void set_clock_source(ClockSource source) {
    clock_source() = std::move(source);
}

ClockSource fixed_clock(std::time_t seconds, long nanoseconds) {
    return [seconds, nanoseconds] {
        std::timespec ts{};
        ts.tv_sec = seconds;
        ts.tv_nsec = nanoseconds;
        return ts;
    };
}

}  // namespace cal
