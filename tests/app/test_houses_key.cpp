// H on the aspect grid: both charts' cusps and the bodies' houses in a window over the grid,
// then the grid again as it was; the program's house system and zodiac options.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/houses_screen.h"
#include "astro/ayanamsa.h"
#include "harness.h"

namespace {

// The program's options, put back when the test ends.
struct Options {
    Options(astro::HouseSystem s, astro::Zodiac z) {
        app::houseSystem = s;
        astro::zodiac = z;
    }
    ~Options() {
        app::houseSystem = astro::HouseSystem::placidus;
        astro::zodiac = astro::Zodiac{};
    }
};

// The row of the houses window that starts with a cusp number, as "  1   10LI17   16LI27".
std::string cusp_row(const apptest::Screen& s, int n) {
    for (const std::string& row : s.rows) {
        const std::string want = (n < 10 ? "  " : " ") + std::to_string(n) + "   ";
        const auto at = row.find(want);
        if (at != std::string::npos && at < 20) return row.substr(at, 22);
    }
    return "";
}

TEST(HousesKey, ShowsBothChartsHousesAndGivesTheGridBack) {
    apptest::set_tz("UTC");
    const Options options(astro::HouseSystem::placidus, astro::Zodiac{});
    // c: the aspect form; Esc: the grid; H: the houses; x: back to the grid; y: to the menu.
    const apptest::ProgramRun run = apptest::run_program({"c", "Esc", "H", "x", "y", "Ctrl-Q"});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.screens.size(), 6u);
    const apptest::Screen& grid = run.screens[2];
    const apptest::Screen& houses = run.screens[3];
    EXPECT_TRUE(houses.contains("Placidus houses, tropical"));
    EXPECT_TRUE(houses.contains("Cusp  Chart A  Chart B"));
    // Cusps 1 and 7, 10 and 4 are opposite: same degrees and minutes, opposite signs.
    const char* signs = "ARTAGECNLEVILISCSGCPAQPI";
    auto sign_of = [&](const std::string& form) {
        return static_cast<int>(std::string(signs).find(form.substr(2, 2))) / 2;
    };
    for (auto [a, b] : {std::pair{1, 7}, std::pair{10, 4}, std::pair{11, 5}, std::pair{3, 9}}) {
        const std::string ra = cusp_row(houses, a), rb = cusp_row(houses, b);
        ASSERT_FALSE(ra.empty()) << a;
        ASSERT_FALSE(rb.empty()) << b;
        for (std::size_t col : {6u, 15u}) {
            const std::string fa = ra.substr(col, 6), fb = rb.substr(col, 6);
            EXPECT_EQ(fa.substr(0, 2), fb.substr(0, 2)) << fa << " " << fb;
            EXPECT_EQ(fa.substr(4, 2), fb.substr(4, 2)) << fa << " " << fb;
            EXPECT_EQ((sign_of(fa) + 6) % 12, sign_of(fb)) << fa << " " << fb;
        }
    }
    EXPECT_TRUE(houses.contains("Sun"));
    EXPECT_TRUE(houses.contains("Node"));
    // Back on the grid, exactly as it was; then any other key leaves it.
    EXPECT_EQ(run.screens[4].rows, grid.rows);
    EXPECT_EQ(run.screens[4].attrs, grid.attrs);
    EXPECT_FALSE(run.screens[5].contains("PRESS ANY KEY FOR MENU"));
    EXPECT_TRUE(apptest::no_windows_left());
}

TEST(HousesKey, WholeSignsAndTheSiderealZodiac) {
    apptest::set_tz("UTC");
    const Options options(astro::HouseSystem::whole_sign,
                          astro::Zodiac{true, astro::Ayanamsa::lahiri, 0});
    // R: today's table; a key back to the menu; then the grid and its houses.
    const apptest::ProgramRun run =
        apptest::run_program({"R", "x", "c", "Esc", "h", "x", "y", "Ctrl-Q"});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.screens.size(), 8u);
    EXPECT_TRUE(run.screens[1].contains("sidereal (Lahiri)"));
    const apptest::Screen& houses = run.screens[5];
    EXPECT_TRUE(houses.contains("Whole Sign houses, sidereal (Lahiri)"));
    // Whole signs: every cusp at 0 degrees 0 minutes, consecutive signs.
    for (int n = 1; n <= 12; ++n) {
        const std::string row = cusp_row(houses, n);
        ASSERT_FALSE(row.empty()) << n;
        EXPECT_EQ(row.substr(6, 2), " 0") << row;
        EXPECT_EQ(row.substr(10, 2), "00") << row;
        EXPECT_EQ(row.substr(15, 2), " 0") << row;
        EXPECT_EQ(row.substr(19, 2), "00") << row;
    }
}

TEST(HousesKey, TheTableIsUnchangedInTheTropicalZodiac) {
    apptest::set_tz("UTC");
    const apptest::ProgramRun plain = apptest::run_program({"R", "x", "Ctrl-Q"});
    ASSERT_EQ(plain.status, 0);
    EXPECT_FALSE(plain.screens[1].contains("tropical"));
    EXPECT_FALSE(plain.screens[1].contains("sidereal"));
    // The sidereal table: the same rows less the ayanamsa, so the Sun of 1 January 2000 moves
    // from 10 Capricorn back into Sagittarius (Lahiri's ayanamsa is 23.86 degrees then).
    const Options options(astro::HouseSystem::placidus,
                          astro::Zodiac{true, astro::Ayanamsa::lahiri, 0});
    const apptest::ProgramRun sidereal = apptest::run_program({"R", "x", "Ctrl-Q"});
    ASSERT_EQ(sidereal.status, 0);
    // The Sun of the first row, degrees + sign + minutes in columns 5 to 10 of the window (7 to 12 of the screen).
    auto sun = [&](const apptest::Screen& screen) {
        const std::string cell = screen.text(7, 4, 6);
        const std::string signs = "ARTAGECNLEVILISCSGCPAQPI";
        const double sign = static_cast<double>(signs.find(cell.substr(2, 2)) / 2);
        return sign * 30 + std::stoi(cell.substr(0, 2)) + std::stoi(cell.substr(4, 2)) / 60.0;
    };
    // Lahiri's ayanamsa on 1 January 2000 is 23 51' 25" (the manual's reference value).
    double moved = sun(plain.screens[1]) - sun(sidereal.screens[1]);
    EXPECT_NEAR(moved, 23.857, 1.5 / 60)
        << plain.screens[1].text(7, 4, 6) << " " << sidereal.screens[1].text(7, 4, 6);
}

}  // namespace
