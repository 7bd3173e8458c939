// The start and place records: one set and one read-back over the globals' lists, the start of
// a local time for a zone's offset, and the start of a Julian date.
#include <gtest/gtest.h>

#include <stdexcept>

#include "astro/calendar.h"
#include "astro/globals.h"
#include "astro/start.h"

namespace {

using astro::CivilTime;
using astro::StartInstant;

class Start : public ::testing::Test {
  protected:
    void TearDown() override { astro::reset_start_globals(); }
};

TEST_F(Start, SetAndReadBackEveryGlobalOfTheLists) {
    // A distinct value per field, so that two fields swapped in a list would show.
    StartInstant s;
    std::int16_t v = 101;
#define SET_FIELD(name, initial) s.name = v++;
    ASTRO_START_GLOBALS(SET_FIELD)
#undef SET_FIELD
    s.clock = astro::HourClock::system24;
    astro::set_start(s);
    EXPECT_EQ(astro::month, 101);
    EXPECT_EQ(astro::dayofmonth, 102);
    EXPECT_EQ(astro::SAVINGS, 110);
    EXPECT_EQ(astro::startClock, astro::HourClock::system24);
    EXPECT_EQ(astro::current_start(), s);

    astro::Place p;
#define SET_FIELD(name, initial) p.name = v++;
    ASTRO_PLACE_GLOBALS(SET_FIELD)
#undef SET_FIELD
    astro::set_place(p);
    EXPECT_EQ(astro::LATDEG, 111);
    EXPECT_EQ(astro::LONGSEC, 116);
    EXPECT_EQ(astro::current_place(), p);

    // A default record is the state the globals start in.
    astro::reset_start_globals();
    EXPECT_EQ(astro::current_start(), StartInstant{});
    EXPECT_EQ(astro::current_place(), astro::Place{});
    EXPECT_EQ(astro::dayofmonth, 1);
    EXPECT_EQ(astro::startClock, astro::HourClock::typed12);
}

TEST_F(Start, AGuardPutsEveryGlobalBackAlsoWhenLeftByAnException) {
    astro::month = 3, astro::dayofmonth = 2, astro::year = 1949, astro::TIMEZONE = 5;
    astro::LATDEG = 40, astro::LONGDEG = 74, astro::day = 2, astro::juldate = 2432978.5;
    const StartInstant start = astro::current_start();
    const astro::Place place = astro::current_place();
    const auto change_everything = [] {
        astro::set_start(astro::start_at_juldate(2451545.0));
        astro::set_place(astro::Place{});
        astro::day = 9, astro::juldate = 2451545.0;
    };
    {
        const astro::StartGuard keep;
        change_everything();
        EXPECT_EQ(astro::year, 2000);
    }
    try {
        const astro::StartGuard keep;
        change_everything();
        throw std::runtime_error("on the side");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(astro::current_start(), start);
    EXPECT_EQ(astro::current_place(), place);
    EXPECT_EQ(astro::year, 1949);
    EXPECT_EQ(astro::LATDEG, 40);
    EXPECT_EQ(astro::day, 2);
    EXPECT_EQ(astro::juldate, 2432978.5);
}

TEST_F(Start, ForAnOffset) {
    const struct {
        CivilTime local;
        long offset, save;
        CivilTime want;
        int zone, savings;
    } cases[] = {
        {{1949, 3, 2, 20, 6, 0}, -5 * 3600, 0, {1949, 3, 2, 20, 6, 0}, 5, 0},
        {{2024, 7, 14, 12, 0, 0}, 2 * 3600, 3600, {2024, 7, 14, 12, 0, 0}, -1, 1},
        {{2010, 5, 1, 14, 0, 0}, 14 * 3600, 0, {2010, 5, 1, 14, 0, 0}, -14, 0},
        // Kolkata 17:30 is 12:00 UT.
        {{2000, 1, 15, 17, 30, 0}, 19800, 0, {2000, 1, 15, 12, 0, 0}, 0, 0},
        // Kathmandu 00:10 on 1 January 2000 is 18:25 UT on the last day of 1999.
        {{2000, 1, 1, 0, 10, 0}, 20700, 0, {1999, 12, 31, 18, 25, 0}, 0, 0},
        // Lord Howe in summer: +11 of which half an hour is saving.
        {{2001, 1, 1, 12, 0, 0}, 11 * 3600, 1800, {2001, 1, 1, 1, 0, 0}, 0, 0},
        // Two hours of saving (double summer time): Universal Time too.
        {{1941, 6, 15, 12, 0, 0}, 2 * 3600, 7200, {1941, 6, 15, 10, 0, 0}, 0, 0},
        // Local mean time of New York, -4:56:02, across the end of February of a leap year.
        {{1852, 2, 29, 22, 0, 0}, -17762, 0, {1852, 3, 1, 2, 56, 2}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        const StartInstant s = astro::start_for_offset(c.local, c.offset, c.save);
        StartInstant want;
        want.year = static_cast<std::int16_t>(c.want.year);
        want.month = static_cast<std::int16_t>(c.want.month);
        want.dayofmonth = static_cast<std::int16_t>(c.want.day);
        want.hours = static_cast<std::int16_t>(c.want.hours);
        want.minutes = static_cast<std::int16_t>(c.want.minutes);
        want.seconds = static_cast<std::int16_t>(c.want.seconds);
        want.TIMEZONE = static_cast<std::int16_t>(c.zone);
        want.SAVINGS = static_cast<std::int16_t>(c.savings);
        want.clock = astro::HourClock::system24;
        EXPECT_EQ(s, want);
        // The same instant whichever way it is written.
        const double local_jd =
            astro::caljuldt2(c.local.month, c.local.day, c.local.year, c.local.hours,
                             c.local.minutes, c.local.seconds, 0, 0, 0, 0) -
            static_cast<double>(c.offset) / 86400.0;
        EXPECT_NEAR(astro::juldate_of(s), local_jd, 1e-8);
    }
}

TEST_F(Start, OfAJulianDate) {
    astro::juldate = 123.25;
    const struct {
        double jd;
        CivilTime ut;
    } cases[] = {
        {2451545.0, {2000, 1, 1, 12, 0, 0}},
        {2451544.5, {2000, 1, 1, 0, 0, 0}},
        {2448789.5208333, {1992, 6, 16, 0, 30, 0}},  // to the nearest second
        {2299160.5, {1582, 10, 15, 0, 0, 0}},
        {2451544.4999999, {2000, 1, 1, 0, 0, 0}},  // 8.6 ms before midnight
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.jd);
        const StartInstant s = astro::start_at_juldate(c.jd);
        EXPECT_EQ(s.year, c.ut.year);
        EXPECT_EQ(s.month, c.ut.month);
        EXPECT_EQ(s.dayofmonth, c.ut.day);
        EXPECT_EQ(s.hours, c.ut.hours);
        EXPECT_EQ(s.minutes, c.ut.minutes);
        EXPECT_EQ(s.seconds, c.ut.seconds);
        EXPECT_EQ(s.TIMEZONE, 0);
        EXPECT_NEAR(astro::juldate_of(s), c.jd, 0.5 / 86400);
    }
    // juldate_of leaves juldate alone.
    EXPECT_EQ(astro::juldate, 123.25);
}

TEST(CivilDays, AgreeWithTheJulianDateAcrossCenturiesAndLeapDays) {
    for (int y : {1582, 1600, 1899, 1900, 1970, 1999, 2000, 2024, 2100, 9999}) {
        for (int m : {1, 2, 3, 12}) {
            const int last = m == 2 ? (astro::is_leap_year(y) ? 29 : 28) : 31;
            for (int d : {1, last}) {
                SCOPED_TRACE(y * 10000 + m * 100 + d);
                const long long days = astro::days_from_civil(y, m, d);
                EXPECT_EQ(static_cast<double>(days) + 2440587.5,
                          astro::caljuldt2(m, d, y, 0, 0, 0, 0, 0, 0, 0));
                const CivilTime back = astro::civil_from_seconds(days * 86400 + 3723);
                EXPECT_EQ(back.year, y);
                EXPECT_EQ(back.month, m);
                EXPECT_EQ(back.day, d);
                EXPECT_EQ(back.hours * 3600 + back.minutes * 60 + back.seconds, 3723);
            }
        }
    }
}

}  // namespace
