// caljuldt2.
#include <gtest/gtest.h>

#include "astro/calendar.h"
#include "astro/globals.h"
#include "reference_value.h"

namespace {

struct JulianCase {
    double month, day, year;
    int hours, minutes, seconds, morneve;
    int zone, war, savings;
    const char* juldate;  // reference value
};

// The edge cases worth testing, row by row.
const JulianCase kJulianCases[] = {
    {1, 1, 2000, 12, 0, 0, 0, 0, 0, 0, "2451545.0"},
    {1, 1, 2000, 0, 0, 0, 0, 0, 0, 0, "2451544.5"},
    {2, 29, 2000, 0, 0, 0, 0, 0, 0, 0, "2451603.5"},
    {3, 1, 2000, 0, 0, 0, 0, 0, 0, 0, "2451604.5"},
    {12, 31, 1999, 11, 0, 0, 1, 5, 0, 0, "2451544.6666667"},
    {1, 1, 2000, 12, 0, 0, 1, 0, 0, 0, "2451545.5"},
    {1, 1, 2000, 0, 30, 0, 0, 0, 1, 1, "2451544.4375"},
    {1, 1, 2000, 0, 0, 30, 0, 0, 0, 0, "2451544.5003472"},
    {2, 8, 1949, 8, 6, 0, 1, 5, 0, 0, "2432956.5458333"},
    {10, 15, 1582, 0, 0, 0, 0, 0, 0, 0, "2299160.5"},
};

TEST(Calendar, ReferenceJulianDates) {
    for (const JulianCase& c : kJulianCases) {
        SCOPED_TRACE(testing::Message() << c.month << "/" << c.day << "/" << c.year << " "
                                        << c.hours << ":" << c.minutes << ":" << c.seconds
                                        << " morneve " << c.morneve << " zone " << c.zone);
        astro::juldate = 0;
        const double r = astro::caljuldt2(c.month, c.day, c.year, c.hours, c.minutes, c.seconds,
                                          c.morneve, c.zone, c.war, c.savings);
        EXPECT_REFERENCE(r, c.juldate);
        EXPECT_EQ(r, astro::juldate) << "the result is also stored in juldate";
    }
}

TEST(Calendar, WholeDayValuesAreExact) {
    EXPECT_EQ(astro::caljuldt2(1, 1, 2000, 12, 0, 0, 0, 0, 0, 0), 2451545.0);
    EXPECT_EQ(astro::caljuldt2(10, 15, 1582, 0, 0, 0, 0, 0, 0, 0), 2299160.5);
}

int days_in(int month, int year) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Consecutive calendar days are exactly 1.0 apart, across month and year ends and February in
// leap and common years (1600 to 2400, with 1700, 1800, 1900 and 2100 common).
TEST(Calendar, ConsecutiveDaysAreOneApart) {
    for (int year : {1600, 1700, 1800, 1899, 1900, 1949, 1999, 2000, 2023, 2024, 2100, 2400}) {
        double previous = astro::caljuldt2(12, 31, year - 1, 0, 0, 0, 0, 0, 0, 0);
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= days_in(month, year); ++day) {
                const double jd = astro::caljuldt2(month, day, year, 0, 0, 0, 0, 0, 0, 0);
                ASSERT_EQ(jd - previous, 1.0) << month << "/" << day << "/" << year;
                previous = jd;
            }
        }
    }
}

TEST(Calendar, OutOfRangeValuesCarry) {
    // Day 0 is the last day of the month before; day 32 of January is 1 February.
    EXPECT_EQ(astro::caljuldt2(3, 0, 2000, 0, 0, 0, 0, 0, 0, 0),
              astro::caljuldt2(2, 29, 2000, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(astro::caljuldt2(1, 32, 2001, 0, 0, 0, 0, 0, 0, 0),
              astro::caljuldt2(2, 1, 2001, 0, 0, 0, 0, 0, 0, 0));
    // An hour pushed below 0 moves into the day before.
    EXPECT_EQ(astro::caljuldt2(1, 1, 2000, 0, 0, 0, 0, -1, 0, 0),
              astro::caljuldt2(12, 31, 1999, 23, 0, 0, 0, 0, 0, 0));
}

TEST(Calendar, AfternoonFlag) {
    // 12 without the flag is noon; 12 with it is the midnight that ends the day.
    EXPECT_EQ(astro::caljuldt2(1, 1, 2000, 12, 0, 0, 0, 0, 0, 0), 2451545.0);
    EXPECT_EQ(astro::caljuldt2(1, 1, 2000, 12, 0, 0, 1, 0, 0, 0), 2451545.5);
    // Any morneve other than 1 changes nothing.
    EXPECT_EQ(astro::caljuldt2(1, 1, 2000, 12, 0, 0, 2, 0, 0, 0), 2451545.0);
}

}  // namespace
