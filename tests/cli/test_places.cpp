// Zones after 2037, skipped times and their causes, offsets with seconds, decimal degrees and
// towns by name: the tool's instants against the C library's mktime with TZ set to the zone,
// and towns against a small list in the format of the installed GeoNames files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "../date/scoped_tz.h"
#include "tool_run.h"

namespace {

using clitest::Result;
using clitest::run_tool;

// The places the tests read: the fixture, for the life of the object.
class FixturePlaces {
  public:
    // The last argument makes setenv replace a value already in the environment, so the fixture
    // wins over a list the user has set.
    FixturePlaces() { setenv("SKYVANE_PLACES", SKYVANE_TEST_PLACES, 1); }
    // Removes the variable and does not put an earlier value back, so code after the object's life
    // sees no setting at all.
    ~FixturePlaces() { unsetenv("SKYVANE_PLACES"); }
    // Not copyable: the destructor of a copy would unset the variable while the first object is
    // still in use.
    FixturePlaces(const FixturePlaces&) = delete;
    FixturePlaces& operator=(const FixturePlaces&) = delete;
};

// Chart A's Julian date and start record from aspects --format json.
nlohmann::json chart_a(const std::vector<std::string>& a_options) {
    // aspects compares two charts, so chart B gets a fixed Julian date and the caller's options
    // describe chart A alone.
    std::vector<std::string> args{"aspects", "--b-jd", "2451545", "--format", "json"};
    args.insert(args.end(), a_options.begin(), a_options.end());
    const Result r = run_tool(args);
    // An ASSERT returns without a value and cannot stand in a function that returns one. A failed
    // run is recorded here and gives a null JSON value, which callers can test with is_null before
    // they read fields.
    EXPECT_EQ(r.status, 0) << r.err;
    if (r.status != 0) return nullptr;
    return nlohmann::json::parse(r.out);
}

// mktime's instant of a local time in the zone TZ names: the earlier where it is shown
// twice, none where the clock skips it.
std::optional<std::time_t> mktime_oracle(int y, int mo, int d, int h, int mi) {
    std::optional<std::time_t> best;
    // Tries the time once as standard and once as summer time. A time shown twice then gives both
    // of its instants: 01:30 in New York on 6 November 2050 is 05:30 UT in summer time and 06:30
    // UT in standard time.
    for (int isdst : {0, 1}) {
        std::tm tm{};
        tm.tm_year = y - 1900, tm.tm_mon = mo - 1, tm.tm_mday = d, tm.tm_hour = h, tm.tm_min = mi,
        tm.tm_isdst = isdst;
        // mktime does not refuse a time the clock skips but moves it. For 02:30 in New York on 13
        // March 2050 the two guesses read back as 03:30 and 01:30, so neither passes the check
        // below and the result stays empty. The check uses the arguments because mktime may also
        // rewrite tm.
        const std::time_t t = mktime(&tm);
        std::tm back{};
        localtime_r(&t, &back);
        if (back.tm_year != y - 1900 || back.tm_mon != mo - 1 || back.tm_mday != d ||
            back.tm_hour != h || back.tm_min != mi)
            continue;
        // Of two instants that both read back correctly the earlier is kept, which is the tool's
        // rule for a repeated time.
        if (!best || t < *best) best = t;
    }
    return best;
}

// Takes each local time twice, through mktime and through the tool, and expects one instant or a
// refusal from both. The cases cover both hemispheres, a half-hour shift and a change at midnight.
TEST(CliZonesAfter2037, NamedZonesAgreeWithTheSystemClock) {
    const struct {
        const char* tz;
        int y, mo, d, h, mi;
    } cases[] = {
        {"America/New_York", 2050, 7, 1, 12, 0},     {"America/New_York", 2050, 1, 1, 12, 0},
        {"America/New_York", 2050, 11, 6, 1, 30},  // repeated: the earlier
        {"America/New_York", 2050, 3, 13, 2, 30},  // skipped
        {"Australia/Sydney", 2050, 6, 15, 12, 0},    {"Australia/Sydney", 2050, 12, 15, 12, 0},
        {"Australia/Sydney", 2050, 10, 2, 2, 30},  // skipped
        {"Australia/Sydney", 2050, 4, 3, 2, 30},   // repeated
        {"Australia/Lord_Howe", 2050, 1, 10, 9, 0},  {"Australia/Lord_Howe", 2050, 7, 10, 9, 0},
        {"Australia/Lord_Howe", 2050, 10, 2, 2, 10},  // skipped: half an hour
        {"America/Santiago", 2050, 1, 10, 9, 0},     {"America/Santiago", 2050, 7, 10, 9, 0},
        {"America/Santiago", 2050, 9, 4, 0, 30},   // skipped at midnight
        {"America/Santiago", 2050, 4, 2, 23, 30},  // repeated
        {"Europe/Berlin", 2100, 7, 1, 12, 0},        {"America/Havana", 2199, 7, 1, 0, 30},
    };
    for (const auto& c : cases) {
        char date[16], time[8];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", c.y, c.mo, c.d);
        std::snprintf(time, sizeof time, "%02d:%02d", c.h, c.mi);
        SCOPED_TRACE(std::string(c.tz) + " " + date + " " + time);
        std::optional<std::time_t> want;
        {
            // TZ holds the case's zone just for this block. The tool then runs with TZ set to UTC,
            // so its answer has to come from --a-tz and not from the zone of the process.
            ScopedTz tz(c.tz);
            want = mktime_oracle(c.y, c.mo, c.d, c.h, c.mi);
        }
        ScopedTz utc("UTC");
        const Result r = run_tool({"aspects", "--a-date", date, "--a-time", time, "--a-tz", c.tz,
                                   "--b-jd", "2451545", "--format", "json"});
        // An empty oracle result means the clock skips this time. The tool must then refuse it,
        // name the zone and give the start of summer time as the cause.
        if (!want) {
            EXPECT_EQ(r.status, 2);
            EXPECT_NE(r.err.find("does not exist in " + std::string(c.tz)), std::string::npos)
                << r.err;
            EXPECT_NE(r.err.find("daylight saving begins"), std::string::npos) << r.err;
            continue;
        }
        ASSERT_EQ(r.status, 0) << r.err;
        const double jd = nlohmann::json::parse(r.out)["a_jd"].get<double>();
        // Julian dates are in days, so the tolerance is half a second.
        EXPECT_NEAR(jd, julian_of(*want), 0.5 / 86400);
    }
}

TEST(CliZonesAfter2037, EventsReadTheZoneOfTheirYear) {
    // The June solstice of 2050 on Sydney's winter clock, +10:00 (not +11:00).
    const Result r = run_tool({"ingresses", "--from", "2050-06-01", "--to", "2050-06-30", "--body",
                               "sun", "--tz", "Australia/Sydney", "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The Sun changes sign once in June, so one event is expected. The closing quote in the
    // pattern ties the offset to the end of a JSON string.
    EXPECT_NE(r.out.find("+10:00\""), std::string::npos) << r.out;
}

TEST(CliSkippedTimes, TheMessageNamesAChangeOfStandardOffset) {
    // Samoa moved across the date line: 30 December 2011 never came.
    const Result r = run_tool({"table", "--date", "2011-12-30", "--time", "12:00", "--tz",
                               "Pacific/Apia", "--days", "1"});
    EXPECT_EQ(r.status, 2);
    // From -11:00 to +13:00 is a jump of 24 hours, which is why even noon of that day does not
    // exist. The message has to give this cause and not summer time, as the last check makes sure.
    EXPECT_NE(r.err.find("standard offset changes from -11:00 to +13:00 on 2011-12-30"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("daylight saving"), std::string::npos) << r.err;
}

TEST(CliOffsets, SecondsAreShownAndTheLocalMinuteIsRounded) {
    // Amsterdam kept the mean time of its meridian, +00:19:32 (+01:19:32 in summer), to 1937.
    const Result r = run_tool({"ingresses", "--from", "1930-01-01", "--to", "1930-12-31", "--body",
                               "sun", "--tz", "Europe/Amsterdam", "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    int seen = 0;
    for (const std::string& line : clitest::lines_of(r.out)) {
        const auto j = nlohmann::json::parse(line);
        const std::string local = j["local"];
        const bool summer = local.ends_with("+01:19:32");
        ASSERT_TRUE(summer || local.ends_with("+00:19:32")) << local;
        // The exact instant on that clock, to the nearest minute.
        const double t = (j["jd"].get<double>() - 2440587.5) * 86400 + (summer ? 4772 : 1172);
        // The offset is added before rounding, since its 32 seconds can change which minute is
        // nearest. floor is needed because instants in 1930 are negative, and a plain cast would
        // round them toward 1970.
        const auto minute = static_cast<std::time_t>(std::floor(t / 60 + 0.5) * 60);
        std::tm tm{};
        // The offset is already in the number, so gmtime_r is right here; localtime_r would add
        // the zone of the process.
        gmtime_r(&minute, &tm);
        char want[32];
        std::strftime(want, sizeof want, "%Y-%m-%dT%H:%M", &tm);
        EXPECT_EQ(local.substr(0, 16), want);
        ++seen;
    }
    // The Sun enters twelve signs in a year. The count also keeps the test from passing on empty
    // output, when the loop would not run.
    EXPECT_EQ(seen, 12);
}

TEST(CliPlaceAngles, DecimalDegreesAreTheSameAnglesAsTheirDms) {
    // Returns the raw output for fields that depend on the place, so two spellings of a place
    // agree only if the printed text is the same to the last digit.
    auto angles = [](const std::vector<std::string>& place) {
        std::vector<std::string> args{"positions", "--jd", "2451545.3", "--fields",
                                      "ASCENDANT,MIDHEAVEN,VTX"};
        args.insert(args.end(), place.begin(), place.end());
        const Result r = run_tool(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    };
    // 33.87 degrees are 33:52:12, 151.21 are 151:12:36.
    const std::string dms = angles({"--lat", "33:52:12S", "--lon", "151:12:36E"});
    // A sign can stand in for the letter: a minus means south for a latitude but east for a
    // longitude, so -151.21 is the same as 151.21E. Trailing zeros change nothing.
    for (const auto& [lat, lon] : {std::pair{"-33.87", "151.21E"}, std::pair{"33.87S", "-151.21"},
                                   std::pair{"-33.870", "151.2100E"}})
        EXPECT_EQ(angles({"--lat", lat, "--lon", lon}), dms) << lat << " " << lon;
    // The northern latitude must give other angles; otherwise the equalities above would hold even
    // if the place were ignored.
    EXPECT_NE(angles({"--lat", "33.87N", "--lon", "151.21E"}), dms);
    // Refused are angles out of range, a second decimal point, a sign together with a letter, a
    // point without digits, and decimals mixed with colons.
    for (const auto& [opt, bad] :
         {std::pair{"--lat", "90.5"}, std::pair{"--lat", "-90.01"}, std::pair{"--lon", "180.01E"},
          std::pair{"--lon", "1.2.3"}, std::pair{"--lat", "-33.87S"}, std::pair{"--lat", "."},
          std::pair{"--lon", "12.5:30"}}) {
        const Result r = run_tool({"positions", "--jd", "2451545", opt, bad});
        EXPECT_EQ(r.status, 2) << opt << " " << bad;
        EXPECT_NE(r.err.find(opt), std::string::npos) << r.err;
    }
}

// The places command's JSON lines for a query.
std::vector<nlohmann::json> places(const std::string& query) {
    const Result r = run_tool({"places", query, "--format", "json"});
    std::vector<nlohmann::json> out;
    // A failed query gives an empty list, the same as no match, so a caller must check the list
    // before it reads the first entry.
    if (r.status != 0) return out;
    for (const std::string& line : clitest::lines_of(r.out))
        out.push_back(nlohmann::json::parse(line));
    return out;
}

// A query is a name, optionally followed by a region, a country or both, separated by commas.
// Regions and countries match by full name or by code. Whole lists are compared, so an extra match
// or a wrong order fails; the Springfields come in order of population.
TEST(CliPlaces, NamesMatchWhateverTheirCaseAndAccents) {
    FixturePlaces fixture;
    const struct {
        const char* query;
        std::vector<std::string> want;  // name, region, country of each match in order
    } cases[] = {
        {"Paris", {"Paris Île-de-France FR", "Paris Texas US"}},
        {"PARIS, texas", {"Paris Texas US"}},
        {"paris, US", {"Paris Texas US"}},
        {"Paris, France", {"Paris Île-de-France FR"}},
        {"zurich", {"Zürich Zurich CH"}},
        {"Zuerich", {"Zürich Zurich CH"}},  // an alternate name
        {"ZÜRICH", {"Zürich Zurich CH"}},
        {"São Paulo", {"São Paulo São Paulo BR"}},
        {"sao-paulo", {"São Paulo São Paulo BR"}},
        {"Springfield, IL, US", {"Springfield Illinois US"}},
        {"Springfield, Massachusetts", {"Springfield Massachusetts US"}},
        {"Springfield",
         {"Springfield Missouri US", "Springfield Massachusetts US", "Springfield Illinois US"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        std::vector<std::string> got;
        for (const auto& j : places(c.query))
            got.push_back(j["name"].get<std::string>() + " " + j["region"].get<std::string>() +
                          " " + j["country"].get<std::string>());
        EXPECT_EQ(got, c.want);
    }
    const auto zurich = places("Zurich");
    ASSERT_EQ(zurich.size(), 1u);
    EXPECT_DOUBLE_EQ(zurich[0]["lat"].get<double>(), 47.36667);
    EXPECT_DOUBLE_EQ(zurich[0]["lon"].get<double>(), 8.55);
    EXPECT_EQ(zurich[0]["zone"], "Europe/Zurich");
    EXPECT_EQ(zurich[0]["population"], 341730);
}

TEST(CliPlaces, APlaceGivesTheChartsLatitudeLongitudeAndZone) {
    FixturePlaces fixture;
    // Paris, Texas has a hundredth of Paris, France's people: Paris is the French one.
    const auto by_name =
        chart_a({"--a-date", "2024-07-14", "--a-time", "12:00", "--a-place", "Paris"});
    const auto by_hand = chart_a({"--a-date", "2024-07-14", "--a-time", "12:00", "--a-tz",
                                  "Europe/Paris", "--a-lat", "48:51:12N", "--a-lon", "2:20:56E"});
    ASSERT_FALSE(by_name.is_null());
    ASSERT_FALSE(by_hand.is_null());
    // These comparisons are exact, so the coordinates found for Paris must come to the same angles
    // as the degrees, minutes and seconds typed in above.
    EXPECT_EQ(by_name["a_jd"], by_hand["a_jd"]);
    EXPECT_EQ(by_name["a_start"], by_hand["a_start"]);
    EXPECT_EQ(by_name["chartA"], by_hand["chartA"]);
    const auto texas =
        chart_a({"--a-date", "2024-07-14", "--a-time", "12:00", "--a-place", "Paris, TX"});
    // Noon in July in Paris, Texas is on summer time, five hours behind UT, hence 17:00.
    EXPECT_NEAR(texas["a_jd"].get<double>(), jd_of_utc(2024, 7, 14, 17, 0, 0), 1e-9);
}

// Covers names the list lacks, names that are not usable text, a command that takes no place, a
// name shared by towns of similar size, and a place given together with the latitude or zone it
// would supply.
TEST(CliPlaces, BadAndAmbiguousNamesAreBadInput) {
    FixturePlaces fixture;
    const struct {
        std::vector<std::string> args;
        const char* said;
    } cases[] = {
        {{"places", "Springfield, Ohio"}, "no town"},
        {{"places", "Atlantis"}, "no town"},
        {{"places", ""}, "empty"},
        {{"places", " , FR"}, "names no place"},
        {{"places", "Par\x1b[2Jis"}, "control characters"},
        {{"places", "Par\xff\xfeis"}, "not UTF-8"},
        {{"places", std::string(500, 'a')}, "longer than"},
        {{"places", "Paris", "--format", "xml"}, "--format"},
        {{"table", "--place", "Paris"}, "--place"},  // table takes no place
        {{"aspects", "--a-place", "Springfield", "--b-jd", "2451545"}, "none by far"},
        {{"aspects", "--a-place", "Paris", "--a-lat", "1N", "--b-jd", "2451545"},
         "cannot be combined"},
        {{"aspects", "--a-place", "Paris", "--a-zone", "5", "--b-jd", "2451545"},
         "cannot be combined"},
        {{"chart", "--place", "Paris", "--tz", "Europe/Paris", "--png", "-"}, "cannot be combined"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const Result r = run_tool(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty());
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        // Neither an escape byte nor an invalid UTF-8 byte from the query may reach the terminal
        // raw through the error message.
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos);
        EXPECT_EQ(r.err.find('\xff'), std::string::npos);
    }
    // The candidates, most populous first, on lines of their own.
    const Result r = run_tool({"aspects", "--a-place", "springfield", "--b-jd", "2451545"});
    const auto lines = clitest::lines_of(r.err);
    // One line of message and three candidates. The query is in lower case, but the names are
    // printed as the list spells them.
    ASSERT_EQ(lines.size(), 4u) << r.err;
    EXPECT_EQ(lines[1], "  Springfield, Missouri, US (population 159498)");
    EXPECT_EQ(lines[3], "  Springfield, Illinois, US (population 116250)");
}

TEST(CliPlaces, MissingFilesAreAFailureOfTheSystem) {
    setenv("SKYVANE_PLACES", "/nonexistent-places-directory", 1);
    const Result r = run_tool({"places", "Paris"});
    unsetenv("SKYVANE_PLACES");
    // Status 1 and not the 2 of bad input: the query is fine and the data is absent. The message
    // names the package that supplies it.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("libtimezonemap-data"), std::string::npos) << r.err;
}

TEST(CliPlaces, TheInstalledListHasTheTowns) {
    const std::string file = "/usr/share/libtimezonemap/ui/cities15000.txt";
    if (!std::ifstream(file)) GTEST_SKIP() << file << " is absent (install libtimezonemap-data)";
    // Without the variable the tool reads the installed list. A setting inherited from the
    // environment would otherwise send it elsewhere.
    unsetenv("SKYVANE_PLACES");
    const auto sydney = places("Sydney, AU");
    ASSERT_FALSE(sydney.empty());
    EXPECT_EQ(sydney[0]["zone"], "Australia/Sydney");
    // The tolerance of a twentieth of a degree leaves room for small differences between releases
    // of the installed list.
    EXPECT_NEAR(sydney[0]["lat"].get<double>(), -33.87, 0.05);
    EXPECT_NEAR(sydney[0]["lon"].get<double>(), 151.21, 0.05);
    EXPECT_EQ(places("München")[0]["zone"], "Europe/Berlin");
    EXPECT_EQ(places("Munich, DE")[0]["name"], "Munich");
}

TEST(CliPlaces, BeforeStandardTimeTheBirthplaceKeepsItsOwnMeanTime) {
    FixturePlaces fixture;
    // Strasbourg, 7.74553 degrees east: its clock ran 7.74553 x 4 minutes = 30 min 59 s
    // ahead of Greenwich, where France's zone gives Paris's 9 min 21 s.
    const auto own =
        chart_a({"--a-date", "1880-06-01", "--a-time", "12:00", "--a-place", "Strasbourg"});
    ASSERT_FALSE(own.is_null());
    // 12:00:00 less 30:59 is 11:29:01 UT.
    EXPECT_NEAR(own["a_jd"].get<double>(), jd_of_utc(1880, 6, 1, 11, 29, 1), 0.5 / 86400);
    // The label rounds the longitude to the minute: 7.74553 degrees are 7:44:44, shown as 7:45E.
    EXPECT_EQ(own["a_start"]["clock"], "local mean time at 7:45E");
    const auto paris = chart_a({"--a-date", "1880-06-01", "--a-time", "12:00", "--a-tz",
                                "Europe/Paris", "--a-lat", "48:35:02N", "--a-lon", "7:44:44E"});
    // The coordinates are the same, but the zone is named outright and therefore wins: 12:00:00
    // less 9:21 is 11:50:39 UT, and the record has no clock entry.
    EXPECT_NEAR(paris["a_jd"].get<double>(), jd_of_utc(1880, 6, 1, 11, 50, 39), 0.5 / 86400);
    EXPECT_FALSE(paris["a_start"].contains("clock"));
    // The Ascendant moves with the 21.6 minutes: by several degrees.
    EXPECT_GT(std::fabs(own["chartA"][11].get<double>() - paris["chartA"][11].get<double>()), 2.0);
    // After 1891 France's standard time holds, place or not.
    const auto later =
        chart_a({"--a-date", "1900-06-01", "--a-time", "12:00", "--a-place", "Strasbourg"});
    EXPECT_FALSE(later["a_start"].contains("clock"));
}

}  // namespace

namespace {

// The sidereal time (radians) positions gives for these Julian dates, without --clock.
std::vector<double> sidereal_times(const std::vector<double>& jds, const char* command) {
    std::vector<std::string> args{command};
    for (double jd : jds) {
        char buf[32];
        // Ten decimals of a day are about nine microseconds, far finer than the tenths of a second
        // the test below steps by.
        std::snprintf(buf, sizeof buf, "%.10f", jd);
        args.insert(args.end(), {"--jd", buf});
    }
    args.insert(args.end(), {"--fields", "RTASC4"});
    const clitest::Result r = clitest::run_tool(args);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<double> out;
    for (const std::string& line : clitest::lines_of(r.out))
        out.push_back(nlohmann::json::parse(line)["RTASC4"].get<double>());
    return out;
}

TEST(CliJulianDates, TheAnglesReadTheExactUniversalTime) {
    // Tenths of a second apart: sidereal time runs 366.2422 / 365.2422 times as fast as the
    // clock, 15.041 seconds of arc a second, so each step is 1.504 seconds of arc; a clock
    // rounded to the second would give steps of 0 and 15 seconds of arc instead.
    std::vector<double> jds;
    for (int k = 0; k <= 20; ++k) jds.push_back(2451545.3 + k * 0.1 / 86400);
    const std::vector<double> st = sidereal_times(jds, "positions");
    // If the run failed, the list would be empty and the loop below would check nothing, so the
    // sizes are compared first.
    ASSERT_EQ(st.size(), jds.size());
    const double arcsec = 3.14159265358979323846 / (180 * 3600);
    // The expected step in radians. The test subtracts neighbours directly, so the start date must
    // lie away from the point where sidereal time wraps to zero.
    const double want = 0.1 * 15 * 366.2422 / 365.2422 * arcsec;
    for (std::size_t k = 1; k < st.size(); ++k)
        EXPECT_NEAR(st[k] - st[k - 1], want, 0.02 * want) << k;
}

TEST(CliJulianDates, AChartGivenByAJulianDateReadsItsExactTime) {
    // aspects --a-jd: the Ascendant at 0.4 s after a whole second lies between those of the
    // whole seconds around it, in proportion.
    auto asc = [](const char* jd) {
        const auto j = chart_a({"--a-jd", jd, "--a-lat", "48:51N", "--a-lon", "2:21E"});
        return j.is_null() ? 0.0 : j["chartA"][11].get<double>();
    };
    const double t0 = 2451545.25, s = 1.0 / 86400;
    char a[32], b[32], c[32];
    std::snprintf(a, sizeof a, "%.12f", t0);
    std::snprintf(b, sizeof b, "%.12f", t0 + 0.4 * s);
    std::snprintf(c, sizeof c, "%.12f", t0 + s);
    const double x = asc(a), y = asc(b), z = asc(c);
    ASSERT_NE(x, z);
    // The fraction of the second's movement covered after 0.4 s. A time cut to the whole second
    // would give 0 instead.
    EXPECT_NEAR((y - x) / (z - x), 0.4, 0.02);
}

}  // namespace

namespace {

// Runs each command twice, with the town's name and with its zone and coordinates, and expects
// identical output. returns takes the place for the birth chart, so its options carry the natal
// prefix.
TEST(CliPlaces, EveryCommandWithAPlaceTakesItsZoneToo) {
    FixturePlaces fixture;
    // The place by name against its figures typed in: Paris, Texas is on Chicago's clock.
    const std::vector<std::string> by_hand = {"--tz",      "America/Chicago", "--lat",
                                              "33.66094N", "--lon",           "95.55551W"};
    const struct {
        std::vector<std::string> args, place, typed;
    } cases[] = {
        {{"houses", "--date", "2024-07-14", "--time", "12:00", "--format", "json"},
         {"--place", "Paris, TX"},
         by_hand},
        {{"returns", "--body", "sun", "--natal-date", "1990-04-12", "--natal-time", "08:30",
          "--from", "2027-01-01", "--to", "2027-12-31"},
         {"--natal-place", "Paris, Texas"},
         {"--natal-tz", "America/Chicago", "--natal-lat", "33.66094N", "--natal-lon", "95.55551W"}},
        {{"chart", "--date", "2024-07-14", "--time", "12:00", "--png", "-"},
         {"--place", "paris, us"},
         by_hand},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const Result named = run_tool(clitest::with(c.args, c.place));
        const Result typed = run_tool(clitest::with(c.args, c.typed));
        ASSERT_EQ(named.status, 0) << named.err;
        ASSERT_EQ(typed.status, 0) << typed.err;
        // Two empty outputs would also be equal, so one is checked for content first. For chart,
        // --png - sends the image to standard output, so the pictures are compared byte for byte.
        EXPECT_FALSE(named.out.empty());
        EXPECT_EQ(named.out, typed.out);
    }
}

}  // namespace
