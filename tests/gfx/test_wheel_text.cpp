// The text wheel: the size it fills, the positions it lists and the marks it writes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "astro/aspects.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/zodiac.h"
#include "gfx/wheel_text.h"

namespace {

// Works through the astro globals, so the order matters: juldate feeds planetscalc, and the chart
// must be filled before it is copied. With chartA copied to chartB, matrixcalc sets the chart
// against itself. A later call replaces the globals.
gfx::WheelChart chart_at(double jd) {
    astro::juldate = jd;
    astro::planetscalc();
    astro::fillplanetsA();
    std::copy(std::begin(astro::chartA), std::end(astro::chartA), std::begin(astro::chartB));
    astro::sunorb = 5;
    astro::plnorb = 3;
    astro::matrixcalc();
    return gfx::wheel_chart_A("A title");
}

// Degrees, sign code and minutes within the sign, floored, written here from the definition.
std::string sign_form(double lon) {
    // For example, 95.5 is sign 3 with 5.5 degrees left over, written as 5 degrees, CN, 30
    // minutes, the degrees padded to two places. The longitude must not be negative, or the index
    // would fall before the table.
    static const char* signs[12] = {"AR", "TA", "GE", "CN", "LE", "VI",
                                    "LI", "SC", "SG", "CP", "AQ", "PI"};
    lon = std::fmod(lon, 360.0);
    const int sign = int(lon / 30);
    const double within = lon - 30 * sign;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%2d\u00B0%s%02d\u2032", int(within), signs[sign],
                  int((within - int(within)) * 60));
    return buf;
}

// Counts the cells holding a Braille pattern, U+2800 to U+28FF: in UTF-8 the bytes E2, then A0 to
// A3, then one more. The mask 0xFC lets those four second bytes through. The size is tested first,
// so an empty cell is never indexed.
int braille(const gfx::TextWheel& w) {
    int n = 0;
    for (const gfx::TextWheel::Cell& c : w.cells)
        n += c.text.size() == 3 && static_cast<unsigned char>(c.text[0]) == 0xE2 &&
             (static_cast<unsigned char>(c.text[1]) & 0xFC) == 0xA0;
    return n;
}

TEST(TextWheel, FillsTheTerminalAndListsEveryPosition) {
    const gfx::WheelChart a = chart_at(2432978.54583);
    for (auto [cols, rows] : {std::pair{80, 25}, std::pair{160, 50}, std::pair{60, 20}}) {
        const gfx::TextWheel w = gfx::text_wheel(a, nullptr, cols, rows, true);
        // A size below the minimum is raised to it, so the larger of the two is expected.
        EXPECT_EQ(w.cols, std::max(cols, gfx::kTextWheelMinCols));
        EXPECT_EQ(w.rows, std::max(rows, gfx::kTextWheelMinRows));
        std::string all;
        for (int r = 0; r < w.rows; ++r) all += w.row_text(r) + "\n";
        for (int i = 0; i < astro::kPointCount; ++i)
            EXPECT_NE(all.find(sign_form(a.points[std::size_t(i)])), std::string::npos)
                << i << " at " << cols;
        EXPECT_NE(all.find("\u2609"), std::string::npos);  // the Sun's symbol
        EXPECT_GT(braille(w), w.cols * w.rows / 20) << cols;
        // The wheel's dots reach from near the top to near the bottom.
        int first = -1, last = -1;
        for (int r = 0; r < w.rows; ++r)
            for (int c = 0; c < w.cols; ++c)
                if (w.at(c, r).text.size() == 3 &&
                    static_cast<unsigned char>(w.at(c, r).text[1]) >= 0xA0 &&
                    static_cast<unsigned char>(w.at(c, r).text[1]) <= 0xA3) {
                    // The first row is set once, while the last moves down with every dotted row.
                    if (first < 0) first = r;
                    last = r;
                }
        // Dots in both the top and bottom rows would give rows - 1; this allows four rows less, so
        // 25 rows need a span of 20.
        EXPECT_GE(last - first, w.rows - 5) << cols;
    }
}

TEST(TextWheel, WritesTwoLetterNamesWithoutSymbols) {
    const gfx::WheelChart a = chart_at(2451545.0);
    const gfx::TextWheel w = gfx::text_wheel(a, &a, 100, 30, false);
    std::string all;
    for (int r = 0; r < w.rows; ++r) all += w.row_text(r);
    EXPECT_EQ(all.find("\u2609"), std::string::npos);
    for (const char* name : {"Su", "Mo", "Pl", "AC", "MC"})
        EXPECT_NE(all.find(name), std::string::npos) << name;
    // Both titles read "A title" because one chart serves as A and B; the prefix tells the rows
    // apart.
    EXPECT_EQ(w.row_text(0).rfind("A: A title", 0), 0u);
    EXPECT_EQ(w.row_text(1).rfind("B: A title", 0), 0u);
    // The bytes for the terminal hold every row and end in the default colours.
    const std::string bytes = gfx::text_wheel_bytes(w, true);
    // The escape sequence that moves the cursor to row 30, column 1: the last of the 30 rows.
    EXPECT_NE(bytes.find("\x1b[30;1H"), std::string::npos);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "\x1b[0m");
}

}  // namespace
