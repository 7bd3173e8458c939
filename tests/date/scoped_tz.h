// Zones and instants for the tests of local time. ScopedTz sets TZ (and tzset) for the life of
// the object and puts the old value back, so that no test
// depends on the machine's own zone or leaks its zone into the next.
#pragma once

#include <time.h>

#include <cstdlib>
#include <ctime>
#include <string>

class ScopedTz {
  public:
    explicit ScopedTz(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old, had_ = true;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTz() {
        if (had_)
            setenv("TZ", old_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    ScopedTz(const ScopedTz&) = delete;
    ScopedTz& operator=(const ScopedTz&) = delete;

  private:
    std::string old_;
    bool had_ = false;
};

// The Unix time of a Universal Time.
inline std::time_t utc_time(int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    return timegm(&tm);
}

// The Julian date (UT days) of an instant; the Unix epoch is JD 2440587.5.
inline double julian_of(std::time_t t) {
    return static_cast<double>(t) / 86400.0 + 2440587.5;
}

inline double jd_of_utc(int y, int mo, int d, int h, int mi, int s) {
    return julian_of(utc_time(y, mo, d, h, mi, s));
}
