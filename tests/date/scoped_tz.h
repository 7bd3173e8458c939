// Sets TZ (and tzset) for the life of the object and puts the old value back, so that no test
// depends on the machine's own zone or leaks its zone into the next.
#pragma once

#include <time.h>

#include <cstdlib>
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
