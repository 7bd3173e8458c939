// Time zones, offsets, places and the clock of the batch tool: named zones and ISO offsets
// against the tables of the numeric options and against Universal Time instants worked out by
// hand; bad zones; one reading of now; the angles of a Julian date; hemispheres.
#include <gtest/gtest.h>

#include <ctime>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../date/scoped_tz.h"
#include "astro/start.h"
#include "cli/cli.h"
#include "date/sccdate.h"
#include "tool_run.h"

namespace {

using clitest::Result;
using clitest::run_tool;
using clitest::with;

// Each row states one start in two ways. The plain form has a --zone in every row, so it does not
// depend on TZ; a zoned form with no zone option is resolved through tz.
struct ZoneCase {
    const char* what;
    const char* tz;                  // TZ while the tool runs
    std::vector<std::string> zoned;  // table options with a named zone or an offset
    std::vector<std::string> plain;  // the same start with the numeric options
    // As a Julian date from jd_of_utc, independent of the tool's own zone arithmetic.
    double ut;                       // the start instant, worked out by hand
};

// The numeric zone counts hours west of Greenwich, so UT is local time + zone - savings: Paris in
// July is 12:00 - 1 - 1 = 10:00. Where whole hours cannot carry the offset, the plain form is the
// same instant in Universal Time with zone 0: Kathmandu's 00:10 less 5:45 is 18:25 on the day
// before.
TEST(CliZones, NamedZonesAndOffsetsGiveTheTablesOfTheNumericOptions) {
    // Lord Howe stands at a whole +11 hours in January, but half an hour of that is summer time,
    // which --savings cannot express; 12:00 there is therefore matched with 01:00 UT and zone 0.
    // New York in 1850 is 4:56:02 behind Greenwich, so its noon is 16:56:02 UT.
    const ZoneCase cases[] = {
        {"New York 1949, standard time",
         "UTC",
         {"--date", "1949-03-02", "--time", "20:06", "--tz", "America/New_York"},
         {"--date", "1949-03-02", "--time", "20:06", "--zone", "5"},
         jd_of_utc(1949, 3, 3, 1, 6, 0)},
        {"Paris in July",
         "UTC",
         {"--date", "2024-07-14", "--time", "12:00", "--tz", "Europe/Paris"},
         {"--date", "2024-07-14", "--time", "12:00", "--zone", "-1", "--savings"},
         jd_of_utc(2024, 7, 14, 10, 0, 0)},
        {"Paris in January",
         "America/New_York",
         {"--date", "2024-01-14", "--time", "12:00", "--tz", "Europe/Paris"},
         {"--date", "2024-01-14", "--time", "12:00", "--zone", "-1"},
         jd_of_utc(2024, 1, 14, 11, 0, 0)},
        {"New York, June 1943 (war time)",
         "UTC",
         {"--date", "1943-06-15", "--time", "12:00", "--tz", "America/New_York"},
         {"--date", "1943-06-15", "--time", "12:00", "--zone", "5", "--savings"},
         jd_of_utc(1943, 6, 15, 16, 0, 0)},
        {"Kolkata 17:30 is 12:00 UT",
         "UTC",
         {"--date", "2000-01-15", "--time", "17:30", "--tz", "Asia/Kolkata"},
         {"--date", "2000-01-15", "--time", "12:00", "--zone", "0"},
         jd_of_utc(2000, 1, 15, 12, 0, 0)},
        {"+05:30",
         "UTC",
         {"--date", "2000-01-15", "--time", "17:30", "--utc-offset", "+05:30"},
         {"--date", "2000-01-15", "--time", "12:00", "--zone", "0"},
         jd_of_utc(2000, 1, 15, 12, 0, 0)},
        {"-05:00",
         "UTC",
         {"--date", "2000-01-01", "--time", "07:00", "--utc-offset", "-05:00"},
         {"--date", "2000-01-01", "--time", "07:00", "--zone", "5"},
         jd_of_utc(2000, 1, 1, 12, 0, 0)},
        {"+0100",
         "UTC",
         {"--date", "2000-01-01", "--time", "13:00", "--utc-offset", "+0100"},
         {"--date", "2000-01-01", "--time", "13:00", "--zone", "-1"},
         jd_of_utc(2000, 1, 1, 12, 0, 0)},
        {"Kathmandu +5:45 across midnight",
         "UTC",
         {"--date", "2000-06-15", "--time", "00:10", "--tz", "Asia/Kathmandu"},
         {"--date", "2000-06-14", "--time", "18:25", "--zone", "0"},
         jd_of_utc(2000, 6, 14, 18, 25, 0)},
        {"Lord Howe's half-hour summer time",
         "UTC",
         {"--date", "2001-01-01", "--time", "12:00", "--tz", "Australia/Lord_Howe"},
         {"--date", "2001-01-01", "--time", "01:00", "--zone", "0"},
         jd_of_utc(2001, 1, 1, 1, 0, 0)},
        {"New York's local mean time, 1850",
         "UTC",
         {"--date", "1850-06-15", "--time", "12:00", "--tz", "America/New_York"},
         {"--date", "1850-06-15", "--time", "16:56:02", "--zone", "0"},
         jd_of_utc(1850, 6, 15, 16, 56, 2)},
        {"repeated hour: the first, daylight time",
         "UTC",
         {"--date", "2021-11-07", "--time", "01:30", "--tz", "America/New_York"},
         {"--date", "2021-11-07", "--time", "01:30", "--zone", "5", "--savings"},
         jd_of_utc(2021, 11, 7, 5, 30, 0)},
        {"Kiritimati +14",
         "UTC",
         {"--date", "2010-05-01", "--time", "14:00", "--tz", "Pacific/Kiritimati"},
         {"--date", "2010-05-01", "--time", "14:00", "--zone", "-14"},
         jd_of_utc(2010, 5, 1, 0, 0, 0)},
        // No zone option: the system's zone for that date and time.
        {"system zone Kolkata",
         "Asia/Kolkata",
         {"--date", "2000-01-15", "--time", "17:30"},
         {"--date", "2000-01-15", "--time", "12:00", "--zone", "0"},
         jd_of_utc(2000, 1, 15, 12, 0, 0)},
        {"system zone Paris in July",
         "Europe/Paris",
         {"--date", "2024-07-14", "--time", "12:00"},
         {"--date", "2024-07-14", "--time", "12:00", "--zone", "-1", "--savings"},
         jd_of_utc(2024, 7, 14, 10, 0, 0)},
        {"system zone EST5EDT",
         "EST5EDT",
         {"--date", "2000-07-01", "--time", "12:00"},
         {"--date", "2000-07-01", "--time", "12:00", "--zone", "5", "--savings"},
         jd_of_utc(2000, 7, 1, 16, 0, 0)},
        {"system repeated hour",
         "America/New_York",
         {"--date", "2021-11-07", "--time", "01:30"},
         {"--date", "2021-11-07", "--time", "01:30", "--zone", "5", "--savings"},
         jd_of_utc(2021, 11, 7, 5, 30, 0)},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the runs and put back at the end of each pass. The January row for Paris runs
        // under New York's TZ to show that --tz wins over the system's zone.
        ScopedTz tz(c.tz);
        const Result zoned = run_tool(with({"table"}, c.zoned));
        const Result plain = run_tool(with({"table"}, c.plain));
        ASSERT_EQ(zoned.status, 0) << zoned.err;
        ASSERT_EQ(plain.status, 0) << plain.err;
        // Even a repeated hour, where the first showing is taken, is resolved without a message.
        EXPECT_EQ(zoned.err, "");
        // The whole text is compared, so the two forms must agree in everything the table prints,
        // not just in the instant.
        EXPECT_EQ(zoned.out, plain.out);
        // Two equal tables could still share one wrong instant, so a further run checks the start
        // against the value worked out by hand.
        const Result json = run_tool(with({"table", "--days", "1", "--format", "json"}, c.zoned));
        ASSERT_EQ(json.status, 0) << json.err;
        const auto doc = nlohmann::json::parse(json.out);
        // 1e-8 day is just under a millisecond, so an error of even one second in the offset
        // fails.
        EXPECT_NEAR(doc["start"]["juldate"].get<double>(), c.ut, 1e-8);
    }
}

// Covers unknown zones, local times skipped when clocks go forward, options that exclude each
// other, and malformed or out-of-range offsets and angles. All must end the same way: the
// bad-input status, no output and one line of explanation.
TEST(CliZones, BadZonesAndPlacesAreOneLineOfBadInput) {
    const struct {
        const char* tz;
        std::vector<std::string> args;
        // The option the message must name. When two options conflict it is a particular one of
        // them: --tz with --zone is reported under --tz.
        const char* option;
        // A fragment of the message, so the wording around it may change without breaking the row.
        const char* what;
    } cases[] = {
        {"UTC", {"table", "--tz", "Europe/Pariss"}, "--tz", "'Europe/Pariss' is not a time zone"},
        {"UTC", {"table", "--tz", "EST5EDT,M3"}, "--tz", "not a time zone"},
        {"UTC",
         {"table", "--date", "2021-03-14", "--time", "02:30", "--tz", "America/New_York"},
         "--time",
         "02:30:00 on 2021-03-14 does not exist in America/New_York"},
        {"UTC",
         {"table", "--date", "2024-03-31", "--time", "02:15", "--tz", "Europe/Paris"},
         "--time",
         "does not exist"},
        {"America/New_York",
         {"table", "--date", "2021-03-14", "--time", "02:30"},
         "--time",
         "does not exist in the system's time zone"},
        {"UTC", {"table", "--tz", "Europe/Paris", "--zone", "-1"}, "--tz", "cannot be combined"},
        {"UTC", {"table", "--tz", "Europe/Paris", "--savings"}, "--tz", "cannot be combined"},
        {"UTC", {"table", "--utc-offset", "+01:00", "--war"}, "--utc-offset", "cannot be combined"},
        {"UTC",
         {"table", "--utc-offset", "+01:00", "--tz", "Europe/Paris"},
         "--tz",
         "cannot be combined with --utc-offset"},
        {"UTC", {"table", "--utc-offset", "05:30"}, "--utc-offset", "not an offset"},
        {"UTC", {"table", "--utc-offset", "+5:30"}, "--utc-offset", "not an offset"},
        {"UTC", {"table", "--utc-offset", "+05:60"}, "--utc-offset", "minutes 60"},
        {"UTC", {"table", "--utc-offset", "+14:30"}, "--utc-offset", "beyond 14 hours"},
        {"UTC", {"aspects", "--b-tz", "Nowhere/At_All"}, "--b-tz", "not a time zone"},
        {"UTC", {"aspects", "--a-tz", "Europe/Paris", "--a-zone", "1"}, "--a-tz", "cannot be"},
        {"UTC", {"aspects", "--a-jd", "2451545", "--a-tz", "Europe/Paris"}, "--a-jd", "either"},
        {"UTC", {"aspects", "--b-lat", "40:43E"}, "--b-lat", "not an angle"},
        {"UTC", {"positions", "--jd", "1", "--lat", "-40:43N"}, "--lat", "not an angle"},
        {"UTC", {"positions", "--jd", "1", "--lon", "181:00W"}, "--lon", "beyond 180"},
        {"UTC", {"positions", "--jd", "1", "--pm"}, "--pm", "only with --clock"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[1]);
        // Decides the outcome only where a row leaves the zone to the system, as with 02:30 on
        // 2021-03-14 under New York's TZ.
        ScopedTz tz(c.tz);
        const Result r = run_tool(c.args);
        EXPECT_EQ(r.status, cli::kExitBadInput);
        // Bad input must be found before any part of a table is written.
        EXPECT_EQ(r.out, "");
        // Must stop here on an empty string: size() - 1 would wrap round to npos, which is also
        // what find returns, and the next check would pass.
        ASSERT_FALSE(r.err.empty());
        // The first newline is also the last character, so the message is exactly one finished
        // line.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_NE(r.err.find(c.option), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.what), std::string::npos) << r.err;
    }
}

// A clock that moves on one second each time it is read, from 23:59:59 on 31 December 1999 in
// Berlin: a table without --date and --time is one reading alone.
class FakeClock : public ::testing::Test {
  protected:
    // The lambda holds this, so the source must not outlive the fixture; TearDown removes it. The
    // count goes up after use, so the first reading is kStart itself and the second is one second
    // later.
    void SetUp() override {
        cal::set_clock_source([this] {
            std::timespec ts{};
            ts.tv_sec = kStart + static_cast<std::time_t>(readings++);
            // Close to the next second on purpose: the tests expect 23:59:59, so the fraction has
            // to be dropped, not rounded up into the new year.
            ts.tv_nsec = 990000000;
            return ts;
        });
    }
    void TearDown() override { cal::set_clock_source({}); }

    // Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed
    // run, parse throws if the output is not JSON, which also fails the test.
    static nlohmann::json start_of(const Result& r) {
        EXPECT_EQ(r.status, 0) << r.err;
        return nlohmann::json::parse(r.out)["start"];
    }

    // 946684799 is 23:59:59 UT on 31 December 1999; one hour less reads as 23:59:59 in Berlin,
    // which is an hour ahead in winter.
    static constexpr std::time_t kStart = 946684799 - 3600;  // 22:59:59 UT
    // Starts at 0 in each test, since gtest builds a new fixture object for every one.
    int readings = 0;
    ScopedTz tz{"Europe/Berlin"};
};

// A second reading would fall at 00:00:00 on 1 January. Taking the date from one reading and the
// time from the other would put the start about a day out.
TEST_F(FakeClock, NowIsOneReadingAcrossMidnight) {
    const auto s = start_of(run_tool({"table", "--days", "1", "--format", "json"}));
    EXPECT_EQ(readings, 1);
    EXPECT_EQ(s["date"], "1999-12-31");
    EXPECT_EQ(s["time"], "23:59:59");
    EXPECT_EQ(s["zone"], -1);
    EXPECT_NEAR(s["juldate"].get<double>(), jd_of_utc(1999, 12, 31, 22, 59, 59), 1e-8);
}

// The three runs read the clock at 22:59:59, 23:00:00 and 23:00:01 UT, so each expected time is
// one second further on besides its change of zone.
TEST_F(FakeClock, NowInAnotherZoneIsTheSameInstant) {
    const auto tokyo =
        start_of(run_tool({"table", "--days", "1", "--format", "json", "--tz", "Asia/Tokyo"}));
    // 22:59:59 UT plus nine hours passes midnight, so the date moves on as well.
    EXPECT_EQ(tokyo["date"], "2000-01-01");
    EXPECT_EQ(tokyo["time"], "07:59:59");
    EXPECT_EQ(tokyo["zone"], -9);
    const auto india =
        start_of(run_tool({"table", "--days", "1", "--format", "json", "--utc-offset", "+05:30"}));
    EXPECT_EQ(india["time"], "23:00:00");  // one second on, in Universal Time with zone 0
    EXPECT_EQ(india["zone"], 0);
    const auto numeric =
        start_of(run_tool({"table", "--days", "1", "--format", "json", "--zone", "5"}));
    // The third reading, 23:00:01 UT, less five hours.
    EXPECT_EQ(numeric["date"], "1999-12-31");
    EXPECT_EQ(numeric["time"], "18:00:01");
    // One reading per run, each the start's instant.
    EXPECT_EQ(readings, 3);
    // Runs on to 60 and 61; timegm carries these over, so 22:59:60 becomes 23:00:00. The list
    // below must keep the order of the runs.
    int second = 59;
    for (const auto& s : {tokyo, india, numeric})
        EXPECT_NEAR(s["juldate"].get<double>(), jd_of_utc(1999, 12, 31, 22, 59, second++), 1e-8);
}

// The time comes from the clock, but the zone's state comes from the date given: the clock stands
// in December, yet June in Berlin has summer time, hence savings 1.
TEST_F(FakeClock, ADateAloneTakesTheTimeOfNow) {
    const auto s =
        start_of(run_tool({"table", "--days", "1", "--format", "json", "--date", "2000-06-01"}));
    EXPECT_EQ(readings, 1);
    EXPECT_EQ(s["date"], "2000-06-01");
    EXPECT_EQ(s["time"], "23:59:59");
    EXPECT_EQ(s["savings"], 1);
}

// Runs the positions command and parses its whole output as one JSON value, so that tests can
// compare complete records as well as single angles.
nlohmann::json record(std::vector<std::string> args) {
    const Result r = run_tool(with({"positions"}, args));
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
}

// Without --clock the angles are those of the Julian date's own time of day: the values
// worked out for 1 January 2000 12:00 UT and for 15 June 1992, 8:30 PM daylight time in New
// York (0:30 UT on the 16th).
TEST(CliPositions, WithoutAClockTheAnglesFollowTheInstant) {
    const auto noon = record({"--jd", "2451545.0"});
    EXPECT_NEAR(noon["ASCENDANT"].get<double>(), 11.37863, 5e-6);
    EXPECT_NEAR(noon["MIDHEAVEN"].get<double>(), 279.61446, 5e-6);
    EXPECT_NEAR(noon["RTASC4"].get<double>(), 4.89497, 5e-6);
    // A zone changes the clock, not the instant.
    EXPECT_EQ(record({"--jd", "2451545.0", "--zone", "5", "--savings"}), noon);
    // Noon is the time of day this Julian date already has, so naming it changes nothing;
    // midnight, in the next check, must move the Ascendant.
    EXPECT_EQ(record({"--jd", "2451545.0", "--clock", "12:00:00"}), noon);
    EXPECT_NE(record({"--jd", "2451545.0", "--clock", "00:00:00"})["ASCENDANT"], noon["ASCENDANT"]);

    // The fraction .5208333 is .0208333 of a day, or 30 minutes, past midnight UT, as Julian days
    // begin at noon.
    const auto ny = record({"--jd", "2448789.5208333", "--zone", "5", "--savings", "--lat",
                            "40:45N", "--lon", "73:59W"});
    // The tolerance is wider than at noon because the date is cut to seven decimals. The missing
    // 3.3e-8 day turns the sky by about 1.2e-5 degrees, more than the 5e-6 allowed above.
    EXPECT_NEAR(ny["ASCENDANT"].get<double>(), 266.47722, 5e-5);
    EXPECT_NEAR(ny["MIDHEAVEN"].get<double>(), 199.55140, 5e-5);
    EXPECT_NEAR(ny["VTX"].get<double>(), 128.11352, 5e-5);
    EXPECT_NEAR(ny["EASTPOINT"].get<double>(), 286.64315, 5e-5);
}

// North and west are the positive directions, so S and E stand for a minus sign. The rows also try
// small letters, a minus that must survive zero degrees (-0:00:05), and the limit of 180 degrees.
TEST(CliPlaces, HemisphereLettersAreTheOldSigns) {
    const struct {
        std::vector<std::string> letters, signs;
    } cases[] = {
        {{"--lat", "40:43N", "--lon", "74:00W"}, {"--lat", "40:43", "--lon", "74:00"}},
        {{"--lat", "33:52S", "--lon", "151:12E"}, {"--lat", "-33:52", "--lon", "-151:12"}},
        {{"--lat", "51:28:38n", "--lon", "0:00:05e"}, {"--lat", "51:28:38", "--lon", "-0:00:05"}},
        {{"--lat", "0S", "--lon", "180E"}, {"--lat", "0", "--lon", "-180"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letters[1] + " " + c.letters[3]);
        const auto a = record(with({"--jd", "2451545.25"}, c.letters));
        const auto b = record(with({"--jd", "2451545.25"}, c.signs));
        EXPECT_EQ(a, b);
        // If the place were ignored, both spellings would still agree; differing from the record
        // without a place shows that it is used.
        EXPECT_NE(a, record({"--jd", "2451545.25"}));
    }
}

}  // namespace
