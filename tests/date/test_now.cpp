// The system-clock start: zone and daylight-saving state from the TZ rules, Universal Time
// where whole hours cannot carry the zone, and the instant a local time names.
#include <gtest/gtest.h>

#include <ctime>

#include "astro/start.h"
#include "date/now.h"
#include "scoped_tz.h"

namespace {

TEST(StartAt, ZoneAndSavingsFromTheSystem) {
    const struct {
        const char* tz;
        std::time_t t;
        int year, month, day, hours, minutes, seconds, zone, savings;
    } cases[] = {
        // New York in winter: the old fixed answer 5, 0.
        {"America/New_York", utc_time(1995, 3, 7, 19, 5, 9), 1995, 3, 7, 14, 5, 9, 5, 0},
        {"America/New_York", utc_time(1995, 7, 4, 16, 0, 0), 1995, 7, 4, 12, 0, 0, 5, 1},
        {"America/Los_Angeles", utc_time(2021, 1, 10, 3, 0, 0), 2021, 1, 9, 19, 0, 0, 8, 0},
        {"Europe/Berlin", utc_time(2000, 7, 1, 10, 15, 0), 2000, 7, 1, 12, 15, 0, -1, 1},
        {"Asia/Tokyo", utc_time(2000, 6, 15, 15, 0, 0), 2000, 6, 16, 0, 0, 0, -9, 0},
        {"Pacific/Kiritimati", utc_time(2010, 5, 1, 0, 0, 0), 2010, 5, 1, 14, 0, 0, -14, 0},
        {"UTC", utc_time(2000, 1, 1, 12, 0, 0), 2000, 1, 1, 12, 0, 0, 0, 0},
        {"EST5EDT", utc_time(2000, 7, 1, 12, 0, 0), 2000, 7, 1, 8, 0, 0, 5, 1},
        // Offsets that are not whole hours: the date and time in Universal Time.
        {"Asia/Kolkata", utc_time(2000, 6, 15, 20, 0, 1), 2000, 6, 15, 20, 0, 1, 0, 0},
        {"Asia/Kathmandu", utc_time(2000, 12, 31, 23, 59, 59), 2000, 12, 31, 23, 59, 59, 0, 0},
        {"America/St_Johns", utc_time(2001, 7, 1, 2, 0, 0), 2001, 7, 1, 2, 0, 0, 0, 0},
        // A whole-hour offset reached by a half-hour seasonal shift cannot be told apart
        // as standard time plus one hour: Universal Time again.
        {"Australia/Lord_Howe", utc_time(2001, 1, 1, 0, 0, 0), 2001, 1, 1, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        ScopedTz tz(c.tz);
        SCOPED_TRACE(c.tz);
        const astro::StartInstant s = cal::start_at(c.t);
        astro::StartInstant want;
        want.year = static_cast<std::int16_t>(c.year);
        want.month = static_cast<std::int16_t>(c.month);
        want.dayofmonth = static_cast<std::int16_t>(c.day);
        want.hours = static_cast<std::int16_t>(c.hours);
        want.minutes = static_cast<std::int16_t>(c.minutes);
        want.seconds = static_cast<std::int16_t>(c.seconds);
        want.TIMEZONE = static_cast<std::int16_t>(c.zone);
        want.SAVINGS = static_cast<std::int16_t>(c.savings);
        want.clock = astro::HourClock::system24;
        EXPECT_EQ(s, want);
        // Whatever the zone, local time + TIMEZONE - SAVINGS is Universal Time.
        std::tm ut{};
        gmtime_r(&c.t, &ut);
        const int local = s.hours * 3600 + s.minutes * 60 + s.seconds;
        const int shifted = local + (s.TIMEZONE - s.SAVINGS) * 3600;
        const int utc_seconds = ut.tm_hour * 3600 + ut.tm_min * 60 + ut.tm_sec;
        EXPECT_EQ(((shifted - utc_seconds) % 86400 + 86400) % 86400, 0);
    }
}

// The hour repeated when daylight-saving time ends: each instant keeps its own zone.
TEST(StartAt, RepeatedHourIsResolvedByTheClock) {
    ScopedTz tz("America/New_York");
    EXPECT_EQ(cal::start_at(utc_time(2021, 11, 7, 5, 30, 0)).SAVINGS, 1);  // 1:30 EDT
    EXPECT_EQ(cal::start_at(utc_time(2021, 11, 7, 6, 30, 0)).SAVINGS, 0);  // 1:30 EST
}

TEST(SystemInstant, LocalTimesAroundTheChangesOfDaylightSaving) {
    const struct {
        const char* tz;
        astro::CivilTime local;
        bool exists;
        std::time_t t;
    } cases[] = {
        {"America/New_York", {2021, 7, 1, 12, 0, 0}, true, utc_time(2021, 7, 1, 16, 0, 0)},
        {"America/New_York", {2021, 1, 1, 12, 0, 0}, true, utc_time(2021, 1, 1, 17, 0, 0)},
        // Skipped: 2:00 became 3:00 on 14 March 2021.
        {"America/New_York", {2021, 3, 14, 2, 30, 0}, false, 0},
        {"America/New_York", {2021, 3, 14, 3, 0, 0}, true, utc_time(2021, 3, 14, 7, 0, 0)},
        // Shown twice on 7 November 2021: the earlier, daylight-time one.
        {"America/New_York", {2021, 11, 7, 1, 30, 0}, true, utc_time(2021, 11, 7, 5, 30, 0)},
        {"Europe/Paris", {2024, 3, 31, 2, 15, 0}, false, 0},
        {"Europe/Paris", {2024, 10, 27, 2, 15, 0}, true, utc_time(2024, 10, 27, 0, 15, 0)},
        {"Asia/Kolkata", {2000, 1, 15, 17, 30, 0}, true, utc_time(2000, 1, 15, 12, 0, 0)},
        {"UTC", {1969, 12, 31, 23, 59, 59}, true, -1},
    };
    for (const auto& c : cases) {
        ScopedTz tz(c.tz);
        SCOPED_TRACE(std::string(c.tz) + " " + std::to_string(c.local.hours));
        const std::optional<std::time_t> t = cal::system_instant(c.local);
        ASSERT_EQ(t.has_value(), c.exists);
        if (c.exists) {
            EXPECT_EQ(*t, c.t);
        }
    }
}

}  // namespace
