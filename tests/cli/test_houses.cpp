// skyvane-ephem houses, positions --houses and the zodiac options, against the position record
// the tool prints, the house rule written here and the reference ayanamsa.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tool_run.h"

namespace {

using clitest::lines_of;
using clitest::run_tool;
using clitest::with;
using Json = nlohmann::json;

// A zone of 5 goes with a longitude of 74 degrees west, so zones count hours west of Greenwich as
// positive.
const std::vector<std::string> kNewYork1949 = {"--date", "1949-03-02", "--time", "20:06", "--zone",
                                               "5",      "--lat",      "40:43N", "--lon", "74:00W"};
// Keys of the houses object, in step with kRecordNames below: the same index must name the same
// body in both, as the loops pair them by position. Pluto, at index 9, is planet0 in the record.
const char* kBodies[] = {"sun",    "moon",   "mercury", "venus", "mars", "jupiter",
                         "saturn", "uranus", "neptune", "pluto", "node"};
const char* kRecordNames[] = {"planet1", "planet2", "planet3", "planet4", "planet5", "planet6",
                              "planet7", "planet8", "planet9", "planet0", "nnode"};

// These checks are EXPECT because ASSERT can't be used in a function that returns a value. After a
// failed run the parse still goes ahead, and throws if the output isn't JSON, which fails the
// calling test.
Json houses_json(const std::vector<std::string>& extra) {
    const auto r = run_tool(with({"houses", "--format", "json"}, extra));
    EXPECT_EQ(r.status, 0) << r.err;
    return Json::parse(r.out);
}

// The record of the same instant and place, through positions.
Json record_of(const std::string& jd, const std::string& lat, const std::string& lon,
               const std::vector<std::string>& extra = {}) {
    const auto r = run_tool(with({"positions", "--jd", jd, "--lat", lat, "--lon", lon}, extra));
    EXPECT_EQ(r.status, 0) << r.err;
    return Json::parse(r.out);
}

// Degrees travelled from one longitude to the other in the increasing direction. Adding 720 keeps
// fmod's argument positive for longitudes within 0 to 360: from 350 to 10 gives 380, and so 20.
double forward(double from, double to) {
    const double d = std::fmod(to - from + 720, 360);
    return d >= 360 ? d - 360 : d;
}

// The house of a longitude from twelve increasing cusps: the cusp it is at or past, before the
// next one.
int house_by_arcs(const Json& cusps, double lon) {
    for (int i = 0; i < 12; ++i) {
        const double c = cusps[i], next = cusps[(i + 1) % 12];
        // Comparing arcs from the cusp, not raw longitudes, handles a house that crosses 0
        // degrees: with cusps at 350 and 20, longitude 5 is 15 along an arc of 30. The strict
        // comparison puts a body exactly on a cusp into the house that begins there.
        if (forward(c, lon) < forward(c, next)) return i + 1;
    }
    // Not a house number, so a longitude that fits no arc shows up as a mismatch in the caller.
    return 0;
}

TEST(HousesCommand, CuspsAndHousesAgreeWithTheRecord) {
    // Full names are mixed with one-letter codes in both cases, so the parsing of each form is
    // exercised too.
    for (const char* system : {"placidus", "koch", "R", "c", "porphyry", "alcabitius", "T",
                               "meridian", "morinus", "equal", "whole-sign"}) {
        SCOPED_TRACE(system);
        const Json h = houses_json(with(kNewYork1949, {"--system", system}));
        ASSERT_EQ(h["cusps"].size(), 12u);
        EXPECT_EQ(h["used"], h["system"]);
        // dump writes a number with enough digits to read back as the same double. The second run
        // therefore gets the identical instant, and the comparisons below can be exact.
        const Json rec = record_of(h["juldate"].dump(), "40:43N", "74:00W",
                                   {"--clock", "20:06:00", "--zone", "5"});
        EXPECT_EQ(h["ascendant"].get<double>(), rec["ASCENDANT"].get<double>());
        EXPECT_EQ(h["midheaven"].get<double>(), rec["MIDHEAVEN"].get<double>());
        // The name the tool reports, not the loop's spelling, since that may be only a letter such
        // as R.
        const std::string key = h["system"];
        // These three don't start from the ascendant; whole-sign, for one, starts at the beginning
        // of a sign.
        if (key != "meridian" && key != "morinus" && key != "whole-sign") {
            EXPECT_EQ(h["cusps"][0].get<double>(), rec["ASCENDANT"].get<double>());
        }
        // Cusp 10 is the midheaven except in these systems. Equal houses put it 270 degrees on
        // from the ascendant, wherever the midheaven falls. Meridian is exempt above but not here.
        if (key != "morinus" && key != "equal" && key != "whole-sign") {
            EXPECT_EQ(h["cusps"][9].get<double>(), rec["MIDHEAVEN"].get<double>());
        }
        for (int b = 0; b < 11; ++b) {
            EXPECT_EQ(h["houses"][kBodies[b]].get<int>(),
                      house_by_arcs(h["cusps"], rec[kRecordNames[b]].get<double>()))
                << kBodies[b];
        }
    }
}

TEST(HousesCommand, TextLinesAndThePolarFallback) {
    const auto r = run_tool(with({"houses", "--jd", "2451545", "--lat", "70N"}, {}));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = lines_of(r.out);
    // Two heading lines, twelve cusps, then eleven bodies: the cusps are at indices 2 to 13 and
    // the bodies at 14 to 24.
    ASSERT_EQ(lines.size(), 2u + 12u + 11u);
    EXPECT_EQ(lines[0], "Placidus houses, tropical");
    EXPECT_EQ(lines[1], "Placidus is undefined at this latitude: the cusps are Porphyry's");
    const Json h = houses_json({"--jd", "2451545", "--lat", "70N"});
    EXPECT_EQ(h["system"], "placidus");
    EXPECT_EQ(h["used"], "porphyry");
    // "1   16LI27": the cusp's degrees in its sign, the sign, the minutes.
    const char* signs[] = {"AR", "TA", "GE", "CN", "LE", "VI", "LI", "SC", "SG", "CP", "AQ", "PI"};
    for (int n = 1; n <= 12; ++n) {
        const double c = h["cusps"][n - 1];
        char want[32];
        // Minutes are cut off, not rounded. A cusp at 196.46 gives sign index 6, LI, then 196 % 30
        // = 16 degrees and 27 whole minutes.
        std::snprintf(want, sizeof want, "%-3d %2d%s%02d", n, static_cast<int>(c) % 30,
                      signs[static_cast<int>(c / 30)], static_cast<int>((c - std::floor(c)) * 60));
        EXPECT_EQ(lines[static_cast<std::size_t>(n + 1)], want);
    }
    EXPECT_EQ(lines[14].substr(0, 3), "Sun");
    EXPECT_EQ(lines[24].substr(0, 4), "Node");
    // Regiomontanus is defined there.
    EXPECT_EQ(houses_json({"--jd", "2451545", "--lat", "70N", "--system", "R"})["used"],
              "regiomontanus");
}

TEST(HousesCommand, SiderealCuspsAreTheTropicalLessTheAyanamsa) {
    // The reference's Fagan-Bradley ayanamsa at 2000-01-01 12:00 is 24.740300 degrees.
    const std::vector<std::string> at = {"--jd", "2451545", "--lat", "51:30N"};
    const Json tropical = houses_json(at);
    const Json sidereal = houses_json(with(at, {"--ayanamsa", "fagan-bradley"}));
    EXPECT_EQ(sidereal["zodiac"], "sidereal (Fagan-Bradley)");
    // Measured from sidereal up to tropical, so the arc stays positive across 0 degrees: tropical
    // 10 has sidereal 345.26, and the arc is 24.74. The tolerance is 3 arcseconds.
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(forward(sidereal["cusps"][i], tropical["cusps"][i]), 24.740300, 3.0 / 3600);
    // Cusps and bodies shift by the same amount, so no body changes house.
    EXPECT_EQ(sidereal["houses"], tropical["houses"]);
    EXPECT_EQ(sidereal["armc"], tropical["armc"]);
    // Whole signs are whole sidereal signs.
    const Json whole = houses_json(with(at, {"--zodiac", "sidereal", "--system", "W"}));
    // An exact zero shows the ayanamsa comes off before the sign is chosen. Taking 24.74 from
    // tropical sign starts would leave a remainder of about 5.26.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(std::fmod(whole["cusps"][i].get<double>(), 30), 0);
}

TEST(HousesCommand, PositionsGiveTheSameCuspsAndHouses) {
    const auto r = run_tool({"positions", "--jd", "2448000.5", "--lat", "33:52S", "--lon",
                             "151:12E", "--houses", "campanus", "--ayanamsa", "lahiri"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Json p = Json::parse(r.out);
    const Json h = houses_json({"--jd", "2448000.5", "--lat", "33:52S", "--lon", "151:12E",
                                "--system", "campanus", "--ayanamsa", "lahiri"});
    // The record numbers its cusps from 1 in flat keys, while the houses output holds them in an
    // array from 0.
    for (int n = 1; n <= 12; ++n) EXPECT_EQ(p["cusp" + std::to_string(n)], h["cusps"][n - 1]);
    const char* digits = "1234567890";
    // The digits follow the order of kBodies, with 0 for Pluto; the node has no digit and is left
    // out.
    for (int b = 0; b < 10; ++b)
        EXPECT_EQ(p[std::string("house") + digits[b]], h["houses"][kBodies[b]]);
    // The record's longitudes are sidereal too: the Sun less Lahiri's 23.7956 (1990-04-19).
    const Json tropical = record_of("2448000.5", "33:52S", "151:12E");
    EXPECT_NEAR(forward(p["planet1"], tropical["planet1"]), 23.77, 0.05);
    EXPECT_EQ(p["retro7"], tropical["retro7"]);
}

TEST(HousesCommand, TheTableAndTheGridInTheSiderealZodiac) {
    const auto trop = run_tool({"table", "--date", "2000-01-01", "--time", "0:00", "--zone", "0",
                                "--days", "1", "--format", "json"});
    const auto sid = run_tool({"table", "--date", "2000-01-01", "--time", "0:00", "--zone", "0",
                               "--days", "1", "--format", "json", "--zodiac", "sidereal"});
    ASSERT_EQ(trop.status, 0);
    ASSERT_EQ(sid.status, 0);
    // Without this, a zodiac option that did nothing would pass the next check.
    EXPECT_NE(trop.out, sid.out);
    // The same command again is tropical: the zodiac is the command's, not left behind.
    EXPECT_EQ(run_tool({"table", "--date", "2000-01-01", "--time", "0:00", "--zone", "0", "--days",
                        "1", "--format", "json"})
                  .out,
              trop.out);
    // Aspects do not move.
    const auto a = run_tool({"aspects", "--a-jd", "2451545", "--b-jd", "2448000.5"});
    // The ayanamsa is given here as a number of degrees instead of a name.
    const auto b = run_tool({"aspects", "--a-jd", "2451545", "--b-jd", "2448000.5", "--zodiac",
                             "sidereal", "--ayanamsa", "25.5"});
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
}

TEST(HousesCommand, SiderealStationsKeepTheirInstants) {
    const std::vector<std::string> range = {"stations",   "--from",   "2027-01-01", "--to",
                                            "2027-12-31", "--format", "json"};
    const auto trop = run_tool(range);
    const auto sid = run_tool(with(range, {"--ayanamsa", "fagan-bradley"}));
    ASSERT_EQ(trop.status, 0);
    ASSERT_EQ(sid.status, 0);
    const auto a = lines_of(trop.out), b = lines_of(sid.out);
    // The loop indexes both lists together, so unequal lengths must stop the test here.
    ASSERT_EQ(a.size(), b.size());
    // Keeps the loop from passing on an empty or nearly empty list.
    ASSERT_GT(a.size(), 10u);
    const char* signs[] = {"AR", "TA", "GE", "CN", "LE", "VI", "LI", "SC", "SG", "CP", "AQ", "PI"};
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Json t = Json::parse(a[i]), s = Json::parse(b[i]);
        EXPECT_EQ(t["jd"], s["jd"]);
        EXPECT_EQ(t["kind"], s["kind"]);
        // Fagan-Bradley: the reference's 24.740300 at 2000, and 50.29" a year since.
        const double years = (s["jd"].get<double>() - 2451545.0) / 365.25;
        // At the start of 2027 years is about 27, which adds 0.377 degrees and makes the expected
        // arc about 25.118.
        EXPECT_NEAR(forward(s["longitude"], t["longitude"]), 24.7403 + years * 50.29 / 3600, 0.001);
        // The sign must come from the shifted longitude: a station at tropical 5, in AR, falls
        // near sidereal 339.9, which is index 11, PI.
        EXPECT_EQ(s["sign"], signs[static_cast<int>(s["longitude"].get<double>() / 30)]);
    }
}

TEST(HousesCommand, BadValues) {
    // Shortened names such as placid and fagan must be refused, not completed, and an ayanamsa
    // contradicts an explicit tropical zodiac.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"houses", "--system", "placid"},
          {"houses", "--zodiac", "draconic"},
          {"houses", "--zodiac", "tropical", "--ayanamsa", "lahiri"},
          {"houses", "--ayanamsa", "400"},
          {"houses", "--format", "xml"},
          {"positions", "--jd", "2451545", "--houses", "xx"},
          {"table", "--ayanamsa", "fagan"}}) {
        const auto r = run_tool(args);
        // The message reads args[2], so each case needs at least three arguments.
        EXPECT_EQ(r.status, 2) << args[1] << " " << args[2];
        EXPECT_EQ(lines_of(r.err).size(), 1u);
    }
}

}  // namespace
