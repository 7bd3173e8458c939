// getsysdate with a substituted clock: one reading, the zone and daylight-saving state of that
// instant (the zone rules themselves are tested with cal::start_at).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "../date/scoped_tz.h"
#include "app/app.h"
#include "astro/calendar.h"
#include "astro/globals.h"
#include "date/sccdate.h"
#include "harness.h"

namespace {

// The Julian date caljuldt2 makes of the start globals getsysdate left.
double juldate_of_start() {
    using namespace astro;
    caljuldt2(month, dayofmonth, year, hours, minutes, seconds, morneve, TIMEZONE, WAR, SAVINGS);
    return juldate;
}

class SysDate : public ::testing::Test {
  protected:
    void TearDown() override {
        cal::set_clock_source({});
        app::reset_state();
        apptest::set_tz("UTC");
    }
};

// Both readings of 1:30 on the morning clocks go back: the same wall-clock time, and each
// start still names its own instant.
TEST_F(SysDate, GetsysdateInTheRepeatedHour) {
    apptest::set_tz("America/New_York");
    const struct {
        std::time_t t;
        int savings;
    } cases[] = {
        {utc_time(2026, 11, 1, 5, 30, 0), 1},  // 1:30 EDT
        {utc_time(2026, 11, 1, 6, 30, 0), 0},  // 1:30 EST
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.savings);
        cal::set_clock_source(cal::fixed_clock(c.t, 250000000));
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
        EXPECT_NEAR(juldate_of_start(), julian_of(c.t), 1e-8);
    }
}

// A clock that moves on each time it is read, from just before local midnight to just after:
// the start is the first reading alone, the old day with its own time.
TEST_F(SysDate, GetsysdateAcrossMidnight) {
    apptest::set_tz("Europe/Berlin");
    const std::time_t before = utc_time(1999, 12, 31, 22, 59, 59);  // 23:59:59 CET
    std::vector<std::time_t> readings;
    cal::set_clock_source([&readings, before] {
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
    EXPECT_NEAR(juldate_of_start(), julian_of(before), 1e-8);

    // The next reading is the new day, whole.
    app::getsysdate();
    EXPECT_EQ(readings.size(), 2u);
    EXPECT_EQ(astro::year, 2000);
    EXPECT_EQ(astro::month, 1);
    EXPECT_EQ(astro::dayofmonth, 1);
    EXPECT_EQ(astro::hours, 0);
    EXPECT_EQ(astro::minutes, 0);
    EXPECT_EQ(astro::seconds, 0);
    EXPECT_NEAR(juldate_of_start(), julian_of(before + 1), 1e-8);
}

}  // namespace
