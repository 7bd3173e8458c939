// The date helpers: sccdileap, sccnow, sccdiget and scctiget with a substituted clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "date/sccdate.h"
#include "scoped_tz.h"

namespace {

// Century years are the trap: 1600 and 2000 divide by 400 and are leap years, 1900 and 2100 do not
// and are not.
TEST(Sccdate, LeapYears) {
    EXPECT_EQ(cal::sccdileap(1900), 0);
    EXPECT_EQ(cal::sccdileap(2000), 1);
    EXPECT_EQ(cal::sccdileap(2024), 1);
    EXPECT_EQ(cal::sccdileap(2023), 0);
    EXPECT_EQ(cal::sccdileap(1600), 1);
    EXPECT_EQ(cal::sccdileap(2100), 0);
    EXPECT_EQ(cal::sccdileap(1996), 1);
    EXPECT_EQ(cal::sccdileap(1949), 0);
}

// TZ set to `tz` for the test, and the system clock back afterwards.
class WithZone : public ScopedTz {
  public:
    using ScopedTz::ScopedTz;
    // Runs before the base destructor, so the clock goes back first and TZ second, even when a
    // test leaves early.
    ~WithZone() { cal::set_clock_source({}); }
};

TEST(Sccdate, SubstitutedClockInUtc) {
    WithZone zone("UTC0");
    // 1949-02-08 20:06:07.89 UTC, a Tuesday.
    cal::set_clock_source(cal::fixed_clock(-659332433, 890000000));
    // The seconds are negative because the instant is before 1970; date and time must still come
    // out right.
    int y, m, d, w;
    cal::sccdiget(&y, &m, &d, &w);
    EXPECT_EQ(y, 1949);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(d, 8);
    // Weekdays count from Sunday as 0.
    EXPECT_EQ(w, 2);
    int h, mi, s, c;
    cal::scctiget(&h, &mi, &s, &c);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(mi, 6);
    EXPECT_EQ(s, 7);
    // Hundredths of a second: 890000000 ns / 10000000 = 89.
    EXPECT_EQ(c, 89);
}

TEST(Sccdate, NowIsTheSubstitutedInstant) {
    WithZone zone("EST5");
    cal::set_clock_source(cal::fixed_clock(-659332433, 890000000));
    const std::timespec ts = cal::sccnow();
    EXPECT_EQ(ts.tv_sec, -659332433);
    EXPECT_EQ(ts.tv_nsec, 890000000);
    // The zone changes how the instant reads, never the instant.
    setenv("TZ", "UTC0", 1);
    // Makes the C library take up the new TZ. The zone object still puts back the value from
    // before the test.
    tzset();
    EXPECT_EQ(cal::sccnow().tv_sec, -659332433);
    // Back on the system clock, the instant is a real one.
    cal::set_clock_source({});
    const std::timespec real = cal::sccnow();
    EXPECT_GE(real.tv_sec, 1577836800);  // 2020-01-01
    EXPECT_GE(real.tv_nsec, 0);
    EXPECT_LT(real.tv_nsec, 1000000000);
}

// The last nanosecond of 1999 must be cut to 99 hundredths; rounding up would give 100 or carry
// into 2000.
TEST(Sccdate, SixteenBitOverloads) {
    WithZone zone("UTC0");
    cal::set_clock_source(cal::fixed_clock(946684799, 999999999));  // 1999-12-31 23:59:59.99
    // The pointer type selects the overloads under test.
    std::int16_t y, m, d, w, h, mi, s, c;
    cal::sccdiget(&y, &m, &d, &w);
    cal::scctiget(&h, &mi, &s, &c);
    EXPECT_EQ(y, 1999);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 31);
    EXPECT_EQ(w, 5);  // a Friday
    EXPECT_EQ(h, 23);
    EXPECT_EQ(mi, 59);
    EXPECT_EQ(s, 59);
    EXPECT_EQ(c, 99);
}

// Midnight UTC less five hours is 19:00 on the day before, so the date and year must change along
// with the hour.
TEST(Sccdate, LocalTimeFollowsTheZone) {
    WithZone zone("EST5");
    cal::set_clock_source(cal::fixed_clock(946684800));  // 2000-01-01 00:00:00 UTC
    int y, m, d, w, h, mi, s, c;
    cal::sccdiget(&y, &m, &d, &w);
    cal::scctiget(&h, &mi, &s, &c);
    EXPECT_EQ(y, 1999);
    EXPECT_EQ(m, 12);
    EXPECT_EQ(d, 31);
    EXPECT_EQ(h, 19);
    EXPECT_EQ(mi, 0);
    EXPECT_EQ(c, 0);
}

// Only ranges are checked, since the real time and zone are unknown. The date and time come from
// separate calls, and these bounds hold even if midnight falls between them.
TEST(Sccdate, SystemClockIsPlausible) {
    cal::set_clock_source({});
    int y, m, d, w, h, mi, s, c;
    cal::sccdiget(&y, &m, &d, &w);
    cal::scctiget(&h, &mi, &s, &c);
    EXPECT_GE(y, 2020);
    EXPECT_GE(m, 1);
    EXPECT_LE(m, 12);
    EXPECT_GE(d, 1);
    EXPECT_LE(d, 31);
    EXPECT_GE(w, 0);
    EXPECT_LE(w, 6);
    EXPECT_GE(h, 0);
    EXPECT_LE(h, 23);
    EXPECT_GE(mi, 0);
    EXPECT_LE(mi, 59);
    EXPECT_GE(s, 0);
    EXPECT_LE(s, 59);
    EXPECT_GE(c, 0);
    EXPECT_LE(c, 99);
}

}  // namespace
