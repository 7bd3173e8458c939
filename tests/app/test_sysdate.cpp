// The system-clock start: zone and daylight-saving state from the TZ rules, and Universal Time
// where whole hours cannot carry the zone; getsysdate with a substituted clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "app/app.h"
#include "app/sysdate.h"
#include "astro/calendar.h"
#include "astro/globals.h"
#include "harness.h"
#include "pc/sccdate.h"

namespace {

std::time_t utc(int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    return timegm(&tm);
}

// The Julian date (UT days) of an instant.
double julian(std::time_t t) {
    return static_cast<double>(t) / 86400.0 + 2440587.5;
}

// The Julian date caljuldt2 makes of the start globals getsysdate left.
double juldate_of_start() {
    using namespace astro;
    caljuldt2(month, dayofmonth, year, hours, minutes, seconds, morneve, TIMEZONE, WAR, SAVINGS);
    return juldate;
}

class SysDate : public ::testing::Test {
  protected:
    void TearDown() override {
        pc::set_clock_source({});
        app::reset_state();
        apptest::set_tz("UTC");
    }
};

TEST_F(SysDate, ZoneAndSavingsFromTheSystem) {
    const struct {
        const char* tz;
        std::time_t t;
        int year, month, day, hours, minutes, seconds, zone, savings;
        bool universal;
    } cases[] = {
        // New York in winter: the old fixed answer 5, 0.
        {"America/New_York", utc(1995, 3, 7, 19, 5, 9), 1995, 3, 7, 14, 5, 9, 5, 0, false},
        {"America/New_York", utc(1995, 7, 4, 16, 0, 0), 1995, 7, 4, 12, 0, 0, 5, 1, false},
        {"America/Los_Angeles", utc(2021, 1, 10, 3, 0, 0), 2021, 1, 9, 19, 0, 0, 8, 0, false},
        {"Europe/Berlin", utc(2000, 7, 1, 10, 15, 0), 2000, 7, 1, 12, 15, 0, -1, 1, false},
        {"Asia/Tokyo", utc(2000, 6, 15, 15, 0, 0), 2000, 6, 16, 0, 0, 0, -9, 0, false},
        {"Pacific/Kiritimati", utc(2010, 5, 1, 0, 0, 0), 2010, 5, 1, 14, 0, 0, -14, 0, false},
        {"UTC", utc(2000, 1, 1, 12, 0, 0), 2000, 1, 1, 12, 0, 0, 0, 0, false},
        // Offsets that are not whole hours: the date and time in Universal Time.
        {"Asia/Kolkata", utc(2000, 6, 15, 20, 0, 1), 2000, 6, 15, 20, 0, 1, 0, 0, true},
        {"Asia/Kathmandu", utc(2000, 12, 31, 23, 59, 59), 2000, 12, 31, 23, 59, 59, 0, 0, true},
        {"America/St_Johns", utc(2001, 7, 1, 2, 0, 0), 2001, 7, 1, 2, 0, 0, 0, 0, true},
        // A whole-hour offset reached by a half-hour seasonal shift cannot be told apart
        // as standard time plus one hour: Universal Time again.
        {"Australia/Lord_Howe", utc(2001, 1, 1, 0, 0, 0), 2001, 1, 1, 0, 0, 0, 0, 0, true},
    };
    for (const auto& c : cases) {
        apptest::set_tz(c.tz);
        const app::ClockStart s = app::clock_start_at(c.t);
        SCOPED_TRACE(c.tz);
        EXPECT_EQ(s.year, c.year);
        EXPECT_EQ(s.month, c.month);
        EXPECT_EQ(s.dayofmonth, c.day);
        EXPECT_EQ(s.hours, c.hours);
        EXPECT_EQ(s.minutes, c.minutes);
        EXPECT_EQ(s.seconds, c.seconds);
        EXPECT_EQ(s.TIMEZONE, c.zone);
        EXPECT_EQ(s.SAVINGS, c.savings);
        EXPECT_EQ(s.universal, c.universal);
        // Whatever the zone, local time + TIMEZONE - SAVINGS is Universal Time.
        std::tm ut{};
        gmtime_r(&c.t, &ut);
        const int local = s.hours * 3600 + s.minutes * 60 + s.seconds;
        const int shifted = local + (s.TIMEZONE - s.SAVINGS) * 3600;
        const int want = ut.tm_hour * 3600 + ut.tm_min * 60 + ut.tm_sec;
        EXPECT_EQ(((shifted - want) % 86400 + 86400) % 86400, 0);
    }
}

// The hour repeated when daylight-saving time ends: each instant keeps its own zone.
TEST_F(SysDate, RepeatedHourIsResolvedByTheClock) {
    apptest::set_tz("America/New_York");
    const std::time_t first = utc(2021, 11, 7, 5, 30, 0);   // 1:30 EDT
    const std::time_t second = utc(2021, 11, 7, 6, 30, 0);  // 1:30 EST
    EXPECT_EQ(app::clock_start_at(first).SAVINGS, 1);
    EXPECT_EQ(app::clock_start_at(second).SAVINGS, 0);
}

// Both readings of 1:30 on the morning clocks go back: the same wall-clock time, and each
// start still names its own instant.
TEST_F(SysDate, GetsysdateInTheRepeatedHour) {
    apptest::set_tz("America/New_York");
    const struct {
        std::time_t t;
        int savings;
    } cases[] = {
        {utc(2026, 11, 1, 5, 30, 0), 1},  // 1:30 EDT
        {utc(2026, 11, 1, 6, 30, 0), 0},  // 1:30 EST
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.savings);
        pc::set_clock_source(pc::fixed_clock(c.t, 250000000));
        app::reset_state();
        app::getsysdate();
        EXPECT_EQ(astro::year, 2026);
        EXPECT_EQ(astro::month, 11);
        EXPECT_EQ(astro::dayofmonth, 1);
        EXPECT_EQ(astro::hours, 1);
        EXPECT_EQ(astro::minutes, 30);
        EXPECT_EQ(astro::seconds, 0);
        EXPECT_EQ(astro::TIMEZONE, 5);
        EXPECT_EQ(astro::SAVINGS, c.savings);
        EXPECT_EQ(astro::WAR, 0);
        EXPECT_EQ(astro::morneve, 0);
        EXPECT_EQ(app::startClock, astro::HourClock::system24);
        EXPECT_NEAR(juldate_of_start(), julian(c.t), 1e-8);
    }
}

// A clock that moves on each time it is read, from just before local midnight to just after:
// the start is the first reading alone, the old day with its own time.
TEST_F(SysDate, GetsysdateAcrossMidnight) {
    apptest::set_tz("Europe/Berlin");
    const std::time_t before = utc(1999, 12, 31, 22, 59, 59);  // 23:59:59 CET
    std::vector<std::time_t> readings;
    pc::set_clock_source([&readings, before] {
        std::timespec ts{};
        ts.tv_sec = before + static_cast<std::time_t>(readings.size());
        ts.tv_nsec = 990000000;
        readings.push_back(ts.tv_sec);
        return ts;
    });
    app::getsysdate();
    EXPECT_EQ(readings.size(), 1u);
    EXPECT_EQ(astro::year, 1999);
    EXPECT_EQ(astro::month, 12);
    EXPECT_EQ(astro::dayofmonth, 31);
    EXPECT_EQ(astro::hours, 23);
    EXPECT_EQ(astro::minutes, 59);
    EXPECT_EQ(astro::seconds, 59);
    EXPECT_EQ(astro::TIMEZONE, -1);
    EXPECT_EQ(astro::SAVINGS, 0);
    EXPECT_NEAR(juldate_of_start(), julian(before), 1e-8);

    // The next reading is the new day, whole.
    app::getsysdate();
    EXPECT_EQ(readings.size(), 2u);
    EXPECT_EQ(astro::year, 2000);
    EXPECT_EQ(astro::month, 1);
    EXPECT_EQ(astro::dayofmonth, 1);
    EXPECT_EQ(astro::hours, 0);
    EXPECT_EQ(astro::minutes, 0);
    EXPECT_EQ(astro::seconds, 0);
    EXPECT_NEAR(juldate_of_start(), julian(before + 1), 1e-8);
}

}  // namespace
