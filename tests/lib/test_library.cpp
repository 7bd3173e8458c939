// The C++ and C interfaces against the batch tool, which reads the same engine through the
// program's globals: every value to the bit, the errors, and threads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "skyvane/skyvane.h"
#include "skyvane/skyvane.hpp"

namespace {

// The batch tool's output for a command line.
std::string run(const std::string& args) {
    // The command goes through the shell, which splits the arguments. If the pipe cannot be opened
    // the result is empty, and the callers then fail on finding no line or no JSON.
    const std::string command = std::string(SKYVANE_EPHEM) + " " + args;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return {};
    std::string out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // A bad exit status is recorded but the output is still returned; an ASSERT could not be used
    // in a function that returns a value.
    EXPECT_EQ(pclose(p), 0) << command;
    return out;
}

// Seventeen significant digits bring a double back to the same bits, so the tool works from
// exactly the instant given to the library.
std::string number(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

// Indexed by the library's body number: body 0 is "1" and body 9 is "0", hence "planet0" for the
// last.
const char kDigits[] = "1234567890";  // the record's body digits in display order

// The record's name of each library value, and the value.
std::vector<std::pair<std::string, double>> named_values(const skyvane::Positions& p) {
    // Body 0 gets no BETA entry, and bodies 0 and 1 no retro entry. Body 1, for example, gives
    // planet2, speed2 and BETA2.
    std::vector<std::pair<std::string, double>> v;
    for (int b = 0; b < skyvane::body_count; ++b) {
        const std::string d(1, kDigits[b]);
        v.emplace_back("planet" + d, p.longitude[b]);
        v.emplace_back("speed" + d, p.speed[b]);
        if (b >= 1) v.emplace_back("BETA" + d, p.latitude[b]);
        if (b >= 2) v.emplace_back("retro" + d, p.retrograde[b]);
    }
    v.emplace_back("nnode", p.node);
    v.emplace_back("RP", p.earth_sun_au);
    v.emplace_back("OB", p.obliquity_rad);
    v.emplace_back("LAT4", p.latitude_rad);
    v.emplace_back("RTASC4", p.sidereal_rad);
    v.emplace_back("ASCENDANT", p.ascendant);
    v.emplace_back("MIDHEAVEN", p.midheaven);
    v.emplace_back("VTX", p.vertex);
    v.emplace_back("EASTPOINT", p.east_point);
    return v;
}

// The tool takes places in whole seconds of arc, west positive, and forms the degrees as
// d + (m + s / 60) / 60: the library is given the same number, east positive.
struct PlaceCase {
    // Becomes part of a test's name, so it holds letters only, with no space in NewYork.
    const char* name;
    int lat[3], lon_west[3];  // degrees, minutes, seconds, all of one sign
    double latitude() const { return lat[0] + (lat[1] + lat[2] / 60.0) / 60; }
    // Sydney's -151, -12, -34 sum to -151.2094 west, which the minus turns into 151.2094 east.
    double longitude_east() const {
        return -(lon_west[0] + (lon_west[1] + lon_west[2] / 60.0) / 60);
    }
    std::string arguments() const {
        auto dms = [](const int* v) {
            // All three parts are looked at, since a place less than a degree from zero carries
            // its sign in the minutes or seconds alone. One minus then leads the absolute parts:
            // Sydney's latitude is "-33:52:8".
            const bool minus = v[0] < 0 || v[1] < 0 || v[2] < 0;
            return std::string(minus ? "-" : "") + std::to_string(std::abs(v[0])) + ":" +
                   std::to_string(std::abs(v[1])) + ":" + std::to_string(std::abs(v[2]));
        };
        return " --lat " + dms(lat) + " --lon " + dms(lon_west);
    }
};
const PlaceCase kPlaces[] = {
    {"Greenwich", {0, 0, 0}, {0, 0, 0}},          {"NewYork", {40, 42, 46}, {74, 0, 22}},
    {"Sydney", {-33, -52, -8}, {-151, -12, -34}}, {"Tromso", {69, 38, 57}, {-18, -57, -19}},
    {"Honolulu", {21, 18, 25}, {157, 51, 30}},
};

class LibraryAgainstBatchTool : public ::testing::TestWithParam<PlaceCase> {};

// One run of the tool covers all the dates for a place and prints one JSON line per date, in the
// order asked. The loop walks those lines in step with jds and computes each date again through
// both interfaces.
TEST_P(LibraryAgainstBatchTool, EveryValueToTheBit) {
    const PlaceCase& c = GetParam();
    std::vector<double> jds;
    // Steps of nearly 27 years give 31 dates, and the fractions vary the time of day.
    for (double jd = 2305447.123; jd < 2597640.5; jd += 9737.31) jds.push_back(jd);
    jds.push_back(2451545.0);
    std::string args = "positions --speeds" + c.arguments();
    for (double jd : jds) args += " --jd " + number(jd);
    const std::string out = run(args);
    std::size_t at = 0;
    for (double jd : jds) {
        const std::size_t eol = out.find('\n', at);
        // Fatal, because without a line end the positions used to cut out the record would be
        // meaningless.
        ASSERT_NE(eol, std::string::npos);
        const nlohmann::json line = nlohmann::json::parse(out.substr(at, eol - at));
        at = eol + 1;
        const skyvane::Positions p =
            skyvane::positions(jd, {c.latitude(), c.longitude_east()}, true);
        skyvane_positions q;
        const skyvane_place place{c.latitude(), c.longitude_east()};
        ASSERT_EQ(skyvane_compute(jd, &place, 1, &q), SKYVANE_OK);
        // Comparing bytes also tells 0 from -0 and lets identical NaNs match, which == would not.
        EXPECT_EQ(std::memcmp(&p, &q, sizeof p), 0) << "C and C++ differ at " << jd;
        EXPECT_EQ(line["juldate"].get<double>(), p.jd);
        for (const auto& [name, value] : named_values(p))
            EXPECT_EQ(line[name].get<double>(), value) << name << " at " << number(jd);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, LibraryAgainstBatchTool, ::testing::ValuesIn(kPlaces),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(LibraryAspects, GridEqualsTheBatchTool) {
    const double a_jd = 2451545.25, b_jd = 2447000.7;
    const nlohmann::json grid = nlohmann::json::parse(
        run("aspects --format json --sunorb 8 --plnorb 6 --a-jd 2451545.25 --a-lat 40 --a-lon 74 "
            "--b-jd 2447000.7 --b-lat -33 --b-lon -151"))["grid"];
    // The tool was given longitudes 74 and -151, west positive; the library takes the same places
    // east positive, so the signs turn.
    const skyvane::Positions a = skyvane::positions(a_jd, {40, -74});
    const skyvane::Positions b = skyvane::positions(b_jd, {-33, 151});
    const skyvane::AspectGrid g = skyvane::aspect_grid(a, b, 8, 6);
    // The C interface fills a flat array row by row: cell (i, j) is at point_count * i + j.
    int c_grid[skyvane::point_count * skyvane::point_count];
    ASSERT_EQ(skyvane_aspect_grid(&a, &b, 8, 6, c_grid), SKYVANE_OK);
    int aspects = 0;
    for (int i = 0; i < skyvane::point_count; ++i) {
        for (int j = 0; j < skyvane::point_count; ++j) {
            EXPECT_EQ(skyvane::aspect_code(g[i][j]), grid[i][j].get<std::string>())
                << i << "," << j;
            EXPECT_EQ(c_grid[skyvane::point_count * i + j], g[i][j]);
            aspects += g[i][j] != 0;
        }
    }
    // Two grids empty of aspects would also agree, so a fair number of non-zero cells is required.
    EXPECT_GT(aspects, 20);
}

// From 355 through 0 to 115.5 is 120.5 degrees, half a degree off a trine and inside the orb of 1.
// From 10 to 47 is 37 degrees.
TEST(LibraryAspects, OneAspectByItsDefinition) {
    // Within orb of 120 degrees, across 0 degrees; outside every orb; an orb too wide.
    EXPECT_EQ(skyvane::aspect_code(skyvane::aspect(355, 115.5, 1)), "TRI");
    EXPECT_EQ(skyvane::aspect_code(skyvane::aspect(10, 47, 1)), "---");
    EXPECT_THROW(skyvane::aspect(10, 47, 31), skyvane::Error);
    int a = -1;
    EXPECT_EQ(skyvane_aspect(10, 190.5, 1, &a), SKYVANE_OK);
    EXPECT_STREQ(skyvane_aspect_code(a), "OPP");
    EXPECT_EQ(skyvane_aspect_angle(a), 180);
}

// A sign includes its first degree and not its last, so 30 is already sign 1. Negative longitudes
// wrap: -15 is 345, in sign 11. For input with no sign, the C functions return a null pointer or
// -1.
TEST(LibrarySigns, ByTheirThirtyDegrees) {
    EXPECT_EQ(skyvane::sign_of(0), 0);
    EXPECT_EQ(skyvane::sign_of(29.999), 0);
    EXPECT_EQ(skyvane::sign_of(30), 1);
    EXPECT_EQ(skyvane::sign_of(359.5), 11);
    EXPECT_EQ(skyvane::sign_of(-15), 11);
    EXPECT_EQ(skyvane::sign_code(3), "CN");
    EXPECT_STREQ(skyvane_sign_code(11), "PI");
    EXPECT_EQ(skyvane_sign_code(12), nullptr);
    EXPECT_EQ(skyvane_sign_of(std::nan("")), -1);
    EXPECT_EQ(skyvane::point_name(skyvane::east_point), "East Point");
    EXPECT_STREQ(skyvane_point_name(0), "Sun");
}

struct BadJd {
    const char* name;
    double jd;
    // The start of the expected message; the text may go on after it.
    const char* message;
};
const BadJd kBadJds[] = {
    {"NaN", std::numeric_limits<double>::quiet_NaN(), "jd: not a number"},
    {"Infinity", std::numeric_limits<double>::infinity(), "jd: inf is outside"},
    {"MinusInfinity", -std::numeric_limits<double>::infinity(), "jd: -inf is outside"},
    {"JustBeyond", 10000000.5, "jd: 10000000.5 is outside -10000000 to 10000000"},
    {"JustBefore", -10000001, "jd: -10000001 is outside"},
};

class LibraryBadJd : public ::testing::TestWithParam<BadJd> {};

TEST_P(LibraryBadJd, IsAnErrorWithItsMessageInBoth) {
    const BadJd& c = GetParam();
    try {
        skyvane::positions(c.jd);
        // Reached only if the call returns normally, which would otherwise pass unnoticed.
        ADD_FAILURE() << "no exception";
    } catch (const skyvane::Error& e) {
        // rfind from position 0 can match only at the start, so this asks whether the message
        // begins with the expected text.
        EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
    skyvane_positions out;
    // A recognisable fill, so that even zeroing the output on failure would show as a change.
    std::memset(&out, 0x5a, sizeof out);
    const skyvane_positions before = out;
    EXPECT_EQ(skyvane_compute(c.jd, nullptr, 0, &out), SKYVANE_BAD_ARGUMENT);
    EXPECT_EQ(std::string(skyvane_last_error()).rfind(c.message, 0), 0u) << skyvane_last_error();
    EXPECT_EQ(std::memcmp(&out, &before, sizeof out), 0) << "the output was written";
}

INSTANTIATE_TEST_SUITE_P(Dates, LibraryBadJd, ::testing::ValuesIn(kBadJds),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(LibraryErrors, BadPlacesAndNullPointers) {
    EXPECT_THROW(skyvane::positions(2451545, {91, 0}), skyvane::Error);
    EXPECT_THROW(skyvane::positions(2451545, {0, std::nan("")}), skyvane::Error);
    const skyvane_place pole{-90.5, 0};
    skyvane_positions out;
    EXPECT_EQ(skyvane_compute(2451545, &pole, 0, &out), SKYVANE_BAD_ARGUMENT);
    EXPECT_NE(std::string(skyvane_last_error()).find("latitude"), std::string::npos);
    // The last failure on this thread, so its message, about a null pointer, is the one that must
    // still stand after the other thread has failed too.
    EXPECT_EQ(skyvane_compute(2451545, nullptr, 0, nullptr), SKYVANE_BAD_ARGUMENT);
    // The message is the calling thread's own: another thread's failure leaves it alone.
    std::thread([] {
        skyvane_positions mine;
        EXPECT_EQ(skyvane_compute(std::nan(""), nullptr, 0, &mine), SKYVANE_BAD_ARGUMENT);
        EXPECT_STREQ(skyvane_last_error(), "jd: not a number");
    }).join();
    EXPECT_NE(std::string(skyvane_last_error()).find("null"), std::string::npos);
}

TEST(LibraryThreads, EightAtOnceEqualOne) {
    constexpr int kThreads = 8, kEach = 400;
    // Numbers the instants straight through the threads, so no two share one: thread 1 starts 400
    // steps in, 14644 days after thread 0.
    auto jd_of = [](int t, int i) { return 2378496.5 + 36.61 * (t * kEach + i); };
    // Sized in full beforehand: the threads write separate elements and nothing reallocates, so no
    // lock is needed around the results.
    std::vector<skyvane::Positions> alone(kThreads * kEach), together(kThreads * kEach);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kEach; ++i)
            alone[t * kEach + i] = skyvane::positions(jd_of(t, i), {51.5, -0.1 * t}, true);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The thread number is captured by value because the loop goes on changing it; the rest is
        // captured by reference and outlives the threads, which are joined below.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                together[t * kEach + i] = skyvane::positions(jd_of(t, i), {51.5, -0.1 * t}, true);
        });
    }
    // Every thread must have finished before the results are read.
    for (std::thread& th : threads) th.join();
    EXPECT_EQ(std::memcmp(alone.data(), together.data(), alone.size() * sizeof alone[0]), 0);
}

}  // namespace
