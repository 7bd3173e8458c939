// The batch tool's aspect grid is the program's aspect screen, cell for cell, for the same
// answers: a chart A from the start-date form, a chart B with daylight saving, both with a
// place, the form's orbs.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "harness.h"

namespace {

TEST(AspectsBatch, TheGridIsTheAspectScreens) {
    apptest::set_tz("UTC");
    // A table from the form as it opens (2 March 1949, 8:06 PM, zone 5) makes chart A.
    std::vector<std::string> keys = {"u", "Esc", "Space", "c"};
    // Chart B: 15 June 1992, 8:30 PM, zone 5, daylight saving.
    for (const char* k :
         {"0",   "6", "Tab", "1",   "5", "Tab", "1",   "9",   "9",   "2",   "Tab", "0",  "8",
          "Tab", "3", "0",   "Tab", "0", "0",   "Tab", "Tab", "Tab", "Tab", "Y",   "Tab"})
        keys.push_back(k);
    // Place A 40:45 N 73:59 W, place B 33:52 S 151:12 E.
    for (const char* k : {"4",   "0", "Tab", "4",   "5", "Tab", "N",   "Tab", "0",   "7",   "3",
                          "Tab", "5", "9",   "Tab", "W", "Tab", "3",   "3",   "Tab", "5",   "2",
                          "Tab", "S", "Tab", "1",   "5", "1",   "Tab", "1",   "2",   "Tab", "E"})
        keys.push_back(k);
    const std::size_t grid_key = keys.size() + 1;  // the key after the form's Esc
    for (const char* k : {"Esc", "Space", "Ctrl-Q"}) keys.push_back(k);
    const apptest::ProgramRun run = apptest::run_program(keys);
    ASSERT_EQ(run.status, 0);
    ASSERT_GT(run.screens.size(), grid_key);
    const apptest::Screen& grid = run.screens[grid_key];
    ASSERT_NE(grid.rows[1].find("B: 6/15/1992 8:30:00 PM zone 5 DST"), std::string::npos)
        << grid.rows[1];

    const std::vector<std::string> args = {
        "skyvane-ephem", "aspects", "--a-date",         "1949-03-02", "--a-time",
        "20:06",         "--a-tz",  "America/New_York", "--a-lat",    "40:45N",
        "--a-lon",       "73:59W",  "--b-date",         "1992-06-15", "--b-time",
        "20:30",         "--b-tz",  "America/New_York", "--b-lat",    "33:52S",
        "--b-lon",       "151:12E", "--format",         "json"};
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::istringstream in;
    std::ostringstream out, err;
    ASSERT_EQ(cli::run(static_cast<int>(argv.size()), argv.data(), in, out, err), 0) << err.str();
    const auto doc = nlohmann::json::parse(out.str());
    int aspects = 0;
    for (int i = 0; i < 15; ++i) {
        for (int j = 0; j < 15; ++j) {
            const std::string code = doc["grid"][i][j];
            EXPECT_EQ(grid.text(13 + 4 * j, 3 + i, 3), code) << i << "," << j;
            aspects += code != "---";
        }
    }
    EXPECT_GT(aspects, 20);
}

}  // namespace
