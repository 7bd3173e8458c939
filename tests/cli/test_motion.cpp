// The stations, ingresses and positions --speeds output of the batch tool, and the aspects
// command's use of the Vertex.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "astro/motion.h"
#include "cli/cli.h"
#include "tool_run.h"

namespace {

using clitest::lines_of;
using clitest::Result;
using clitest::with;

Result run(const std::vector<std::string>& args) {
    return clitest::run_tool(args);
}

// The argument list the Mercury tests share. It names neither a format nor a zone, because callers
// append those with with(); run as it stands, it gives the text form in UT.
const std::vector<std::string> kMercury2027 = {"stations",   "--from", "2027-01-01", "--to",
                                               "2027-12-31", "--body", "mercury"};

// The UT minute of a Julian date, worked out here from the day count.
std::string utc_of(double jd) {
    // 2440587.5 is the Julian date of 1970-01-01 00:00 UT. Rounding to the minute comes before the
    // split into day and time, so 23:59:40 carries into 00:00 of the next day instead of giving
    // minute 1440.
    const long long minutes = std::llround((jd - 2440587.5) * 1440);
    long long days = minutes / 1440;
    // The division and remainder truncate toward zero, so this split holds for instants from 1970
    // on.
    const int hm = static_cast<int>(minutes % 1440);
    // Civil date from days since 1970-01-01 (proleptic Gregorian).
    days += 719468;
    // The shift just made counts days from 1 March of year 0, which puts a leap day at the end of
    // its year. 146097 days are one full cycle of 400 Gregorian years.
    const long long era = days / 146097;
    const long long doe = days - era * 146097;
    // Takes out the leap days before dividing by 365. On the last day of a cycle, doe = 146096,
    // this is (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400, a year
    // too many.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are counted from March = 0, and 153 is the length of five months in a row from March.
    // For 9 February doy is 345, so mp = 1727 / 153 = 11, d = 345 - 337 + 1 = 9 and m = 11 - 9 =
    // 2.
    const long long mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to a March-based year that began the year before, so they take
    // one more: February 2027 has yoe 26 in the cycle from 2000.
    const long long y = yoe + era * 400 + (m <= 2);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02dT%02d:%02dZ", y, m, d, hm / 60, hm % 60);
    return buf;
}

// When is Mercury retrograde in 2027: three retrograde arcs, each a pair of lines in the
// book form, in time order, the instants those of the search.
TEST(Stations, MercuryIn2027AsText) {
    const Result r = run(kMercury2027);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = lines_of(r.out);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "2027-02-09 17:21 UT  Mercury  retrograde   5PI58");
    EXPECT_EQ(lines[1], "2027-03-03 12:25 UT  Mercury  direct      20AQ55");
    const int mercury[] = {2};
    // The bounds are 2027-01-01 and 2028-01-01 at 00:00 UT, 365 days apart: --to takes in the
    // whole of its day, so the search has to run to the midnight after it.
    const auto events = astro::find_stations(2461406.5, 2461771.5, mercury);
    ASSERT_EQ(events.size(), 6u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        std::string utc = utc_of(events[i].jd);
        // utc_of puts a T at index 10 where the text form has a space. The first 16 characters
        // then leave out the final Z.
        utc[10] = ' ';
        EXPECT_EQ(lines[i].substr(0, 19), utc.substr(0, 16) + " UT");
        // The kind begins at column 30 and is padded to ten characters, so "direct" is compared
        // with its four blanks. Even lines are retrograde because Mercury enters 2027 moving
        // direct.
        EXPECT_EQ(lines[i].substr(30, 10), i % 2 == 0 ? "retrograde" : "direct    ");
    }
}

TEST(Stations, JsonAndCsvCarryTheSameEvents) {
    const Result json = run(with(kMercury2027, {"--format", "json"}));
    const Result csv = run(with(kMercury2027, {"--format", "csv"}));
    ASSERT_EQ(json.status, 0) << json.err;
    ASSERT_EQ(csv.status, 0) << csv.err;
    const auto jl = lines_of(json.out);
    const auto cl = lines_of(csv.out);
    ASSERT_EQ(jl.size(), 6u);
    ASSERT_EQ(cl.size(), 7u);
    // The header makes the csv one line longer than the JSON, hence cl[i + 1] below. The \r is
    // part of the expected text because rows end in CR LF and lines_of leaves the CR on.
    EXPECT_EQ(cl[0], "body,kind,jd,utc,longitude,sign\r");
    for (std::size_t i = 0; i < jl.size(); ++i) {
        SCOPED_TRACE(jl[i]);
        // An ordered_json keeps the keys as they were printed, so the comparison below checks
        // their order as well as their names.
        const auto j = nlohmann::ordered_json::parse(jl[i]);
        std::vector<std::string> keys;
        for (const auto& [k, v] : j.items()) keys.push_back(k);
        EXPECT_EQ(keys,
                  (std::vector<std::string>{"body", "kind", "jd", "utc", "longitude", "sign"}));
        EXPECT_EQ(j["body"], "mercury");
        EXPECT_EQ(j["kind"], i % 2 == 0 ? "retrograde" : "direct");
        EXPECT_EQ(j["utc"], utc_of(j["jd"].get<double>()));
        const double lon = j["longitude"].get<double>();
        static const char* const kSigns[] = {"AR", "TA", "GE", "CN", "LE", "VI",
                                             "LI", "SC", "SG", "CP", "AQ", "PI"};
        // Each sign is 30 degrees wide: 5PI58 is longitude 335.97, and 335.97 / 30 truncates to
        // 11, PI. The longitude must be below 360, or the index would run past the table.
        EXPECT_EQ(j["sign"], kSigns[static_cast<int>(lon / 30)]);
        std::ostringstream row;
        // The row is built from numbers parsed out of the JSON and printed again by
        // cli::real_text. It matches the csv only if the JSON digits read back to the same
        // doubles.
        row << "mercury," << j["kind"].get<std::string>() << ',' << cli::real_text(j["jd"]) << ','
            << j["utc"].get<std::string>() << ',' << cli::real_text(lon) << ','
            << j["sign"].get<std::string>();
        EXPECT_EQ(cl[i + 1], row.str() + "\r");
    }
}

TEST(Stations, BodiesInAnyCaseAndTheDefaultSet) {
    const Result lower = run(kMercury2027);
    const Result upper =
        run({"stations", "--from", "2027-01-01", "--to", "2027-12-31", "--body", "MERCURY"});
    EXPECT_EQ(lower.out, upper.out);
    // A comma-separated list in mixed case. The eight lines expected are Mercury's six and
    // Saturn's two, one retrograde and one direct.
    const Result two =
        run({"stations", "--from", "2027-01-01", "--to", "2027-12-31", "--body", "Saturn,mercury"});
    ASSERT_EQ(two.status, 0) << two.err;
    const Result all = run({"stations", "--from", "2027-01-01", "--to", "2027-12-31"});
    ASSERT_EQ(all.status, 0) << all.err;
    int saturn = 0;
    for (const std::string& l : lines_of(two.out)) saturn += l.find("Saturn") != std::string::npos;
    EXPECT_EQ(saturn, 2);
    EXPECT_EQ(lines_of(two.out).size(), 8u);
    // Every planet but Venus (which turns every nineteen months, not in 2027) has a station.
    for (const char* name : {"Mercury", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"})
        EXPECT_NE(all.out.find(name), std::string::npos) << name;
    EXPECT_EQ(all.out.find("Venus"), std::string::npos);
}

// A range with no station in it is empty output, not an error; a single day is a range.
TEST(Stations, EmptyRangeAndOneDay) {
    const Result text =
        run({"stations", "--from", "2027-02-01", "--to", "2027-02-05", "--body", "mercury"});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, "");
    const Result csv = run({"stations", "--from", "2027-02-01", "--to", "2027-02-05", "--body",
                            "mercury", "--format", "csv"});
    // With no events the csv form still prints its header, while the text form above prints
    // nothing.
    EXPECT_EQ(csv.out, "body,kind,jd,utc,longitude,sign\r\n");
    // The station is at 17:21 UT, so finding it shows that a range with equal ends covers the
    // whole day and not just its midnight.
    const Result day =
        run({"stations", "--from", "2027-02-09", "--to", "2027-02-09", "--body", "mercury"});
    EXPECT_EQ(lines_of(day.out).size(), 1u);
}

// Each case must end with the bad-input status, leave standard output empty, and name both the
// option at fault and the reason. The empty name after the comma in "mars," counts as an unknown
// body, while "sun" is a known one with a message of its own.
TEST(Stations, BadInput) {
    struct Case {
        std::vector<std::string> args;
        const char* option;
        const char* what;
    };
    const Case cases[] = {
        {{"stations", "--from", "2027-12-31", "--to", "2027-01-01"}, "--to", "before"},
        {{"stations", "--from", "2027-01-01", "--to", "2027-12-31", "--body", "vulcan"},
         "--body",
         "not one of"},
        {{"stations", "--from", "2027-01-01", "--to", "2027-12-31", "--body", "mars,"},
         "--body",
         "not one of"},
        {{"stations", "--from", "2027-01-01", "--to", "2027-12-31", "--body", "sun"},
         "--body",
         "no stations"},
        {{"stations", "--from", "2027-13-01", "--to", "2027-12-31"}, "--from", "month"},
        {{"stations", "--from", "2027-01-01"}, "--to", "required"},
        {{"ingresses", "--from", "2027-01-01", "--to", "2027-12-31", "--format", "xml"},
         "--format",
         "not one of"},
    };
    for (const Case& c : cases) {
        const Result r = run(c.args);
        SCOPED_TRACE(r.err);
        EXPECT_EQ(r.status, cli::kExitBadInput);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.option), std::string::npos);
        EXPECT_NE(r.err.find(c.what), std::string::npos);
    }
}

// With a zone the dates are the zone's and each instant is also given on its clock. Mercury
// turns retrograde at 2027-02-09 17:21 UT, which is 2027-02-10 01:21 at +08:00.
TEST(Stations, ZoneGivesLocalDatesAndClocks) {
    const std::vector<std::string> day = {"stations",   "--from", "2027-02-10", "--to",
                                          "2027-02-10", "--body", "mercury"};
    // The UT day of 10 February starts after the station. At +08:00 the same date begins at 16:00
    // UT on the 9th, so 17:21 UT falls inside it.
    EXPECT_EQ(run(day).out, "");
    const Result east = run(with(day, {"--utc-offset", "+08:00"}));
    ASSERT_EQ(east.status, 0) << east.err;
    EXPECT_EQ(east.out,
              "2027-02-09 17:21 UT  2027-02-10 01:21 +08:00  Mercury  retrograde   5PI58\n");
    const Result json = run(with(kMercury2027, {"--tz", "America/New_York", "--format", "json"}));
    ASSERT_EQ(json.status, 0) << json.err;
    const auto lines = lines_of(json.out);
    ASSERT_EQ(lines.size(), 6u);
    const auto first = nlohmann::ordered_json::parse(lines[0]);
    // 17:21 UT less five hours. The third event falls in June, when New York is on summer time, so
    // its offset must be -04:00: the offset is worked out for each instant, not once for the
    // range.
    EXPECT_EQ(first["local"], "2027-02-09T12:21-05:00");
    EXPECT_EQ(nlohmann::ordered_json::parse(lines[2])["local"], "2027-06-10T14:03-04:00");
    const Result csv = run(with(kMercury2027, {"--zone", "5", "--format", "csv"}));
    EXPECT_EQ(lines_of(csv.out)[0], "body,kind,jd,utc,longitude,sign,local\r");
    const Result bad = run(with(kMercury2027, {"--tz", "Mars/Olympus"}));
    EXPECT_EQ(bad.status, cli::kExitBadInput);
    EXPECT_NE(bad.err.find("--tz"), std::string::npos);
    EXPECT_EQ(bad.out, "");
}

TEST(Ingresses, TheMoonOverAYearAndRetrogradeReentries) {
    const Result moon = run({"ingresses", "--from", "2027-01-01", "--to", "2027-12-31", "--body",
                             "moon", "--format", "json"});
    ASSERT_EQ(moon.status, 0) << moon.err;
    const auto lines = lines_of(moon.out);
    // The Moon goes round the zodiac in about 27.32 days: 365 / 27.32 x 12 gives about 160 sign
    // changes in the year.
    EXPECT_GE(lines.size(), 160u);
    EXPECT_LE(lines.size(), 170u);
    const Result mercury =
        run({"ingresses", "--from", "2027-01-01", "--to", "2027-03-31", "--body", "Mercury"});
    // Mercury turns retrograde at 5PI58 on 9 February and direct at 20AQ55 on 3 March, so in
    // between it goes back over the border into Aquarius. That entry must be listed and marked
    // retrograde.
    EXPECT_NE(mercury.out.find("2027-02-18 12:07 UT  Mercury  retrograde  enters AQ"),
              std::string::npos)
        << mercury.out;
}

TEST(Positions, SpeedsFollowTheRecordInDigitOrder) {
    const Result plain = run({"positions", "--jd", "2451545"});
    EXPECT_EQ(plain.out.find("speed"), std::string::npos);
    const Result r = run({"positions", "--jd", "2451545", "--speeds"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::ordered_json::parse(r.out);
    std::vector<std::string> keys;
    for (const auto& [k, v] : j.items()) keys.push_back(k);
    // The last eleven keys are EASTPOINT, which ends the plain record, and the ten speeds. The
    // digit 0 stands for the tenth body and so comes last, as in the digits string below.
    const std::vector<std::string> tail(keys.end() - 11, keys.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"EASTPOINT", "speed1", "speed2", "speed3", "speed4",
                                              "speed5", "speed6", "speed7", "speed8", "speed9",
                                              "speed0"}));
    double speeds[astro::kBodyCount];
    // The speeds are compared for exact equality, so the printed digits must read back to the very
    // doubles the library returns.
    astro::longitude_speeds(2451545, speeds);
    const char* const digits = "1234567890";
    for (int b = 0; b < astro::kBodyCount; ++b)
        EXPECT_EQ(j[std::string("speed") + digits[b]].get<double>(), speeds[b]) << b;
    // The record itself is unchanged by the speeds.
    const auto p = nlohmann::ordered_json::parse(plain.out);
    // Walks the keys of the plain record, so the added speeds do not matter here, but a key that
    // changed or went missing would fail.
    for (const auto& [k, v] : p.items()) EXPECT_EQ(j[k], v) << k;
}

// The aspects command takes the Vertex of the record. At 2451545.25 (18h UT) the sidereal time
// at the default place is about 10 degrees: the western equinox is Aries, where the Vertex
// formula alone gave Libra.
TEST(Aspects, VertexIsTheWesternPoint) {
    const Result r =
        run({"aspects", "--a-jd", "2451545.25", "--b-jd", "2448000.5", "--format", "json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    // Index 13 of the chart is the Vertex and index 11 the Ascendant. Taking the smaller of vertex
    // and 360 - vertex measures the distance from 0 Aries across the wrap: 359.99 counts as 0.01.
    const double vertex = j["chartA"][13].get<double>();
    EXPECT_LT(std::min(vertex, 360 - vertex), 0.015) << vertex;
    // The arc from the Ascendant forward to the Vertex, with 360 added so that fmod gets no
    // negative number. An Ascendant of 100 and a Vertex of 0 would give 260; between 90 and 270
    // the point lies on the western side.
    const double past = std::fmod(vertex - j["chartA"][11].get<double>() + 360, 360.0);
    EXPECT_GT(past, 90);
    EXPECT_LT(past, 270);
}

}  // namespace
