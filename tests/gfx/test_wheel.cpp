// The chart wheel: its PNG and PDF, the aspect lines it draws, crowded rings and its labels.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "astro/aspects.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/zodiac.h"
#include "gfx/drawing.h"
#include "gfx/wheel.h"

namespace {

namespace fs = std::filesystem;

// Chart A (and B) from the position record of a Julian date, with the grid of the two.
struct Charts {
    gfx::WheelChart a, b;
};
Charts charts(double jd_a, double jd_b, bool two) {
    astro::juldate = jd_a;
    astro::planetscalc();
    astro::fillplanetsA();
    Charts c;
    c.a = gfx::wheel_chart_A("A");
    astro::juldate = jd_b;
    astro::planetscalc();
    if (two) {
        astro::fillplanetsB();
        c.b = gfx::wheel_chart_B("B");
    } else {
        std::copy(std::begin(astro::chartA), std::end(astro::chartA), std::begin(astro::chartB));
    }
    astro::sunorb = 5;
    astro::plnorb = 3;
    astro::matrixcalc();
    return c;
}

struct Decoded {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};
Decoded decode(const std::vector<uint8_t>& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Decoded d;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return d;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return d;
    d.width = int(image.width);
    d.height = int(image.height);
    d.rgb = std::move(rgb);
    return d;
}

gfx::Wheel wheel(int size, const Charts& c, bool two,
                 gfx::WheelTheme theme = gfx::WheelTheme::light) {
    gfx::WheelOptions o;
    o.size = size;
    o.theme = theme;
    return gfx::draw_wheel(o, c.a, two ? &c.b : nullptr);
}

// The pc theme keeps the PC's sixteen colours: every pixel one of them.
TEST(WheelPng, DecodesAtTheAskedSizeInThePcColoursInThePcTheme) {
    const Charts c = charts(2432977.54583, 2432977.54583, false);
    std::set<uint32_t> palette;
    for (int k = 0; k < 16; ++k) palette.insert(gfx::palette_rgb(k));
    for (int size : {gfx::kWheelMinSize, 333, gfx::kWheelDefaultSize, 1300}) {
        const Decoded d =
            decode(gfx::draw::render_png(wheel(size, c, false, gfx::WheelTheme::pc).drawing));
        ASSERT_EQ(d.width, size);
        ASSERT_EQ(d.height, size);
        std::set<uint32_t> seen;
        for (std::size_t i = 0; i + 2 < d.rgb.size(); i += 3)
            seen.insert(uint32_t(d.rgb[i]) << 16 | uint32_t(d.rgb[i + 1]) << 8 | d.rgb[i + 2]);
        for (uint32_t rgb : seen) EXPECT_TRUE(palette.count(rgb)) << std::hex << rgb;
        EXPECT_GE(seen.size(), 6u);  // the sign elements, aspects and rings
    }
}

// The light theme is antialiased: edges take many shades between ink and paper.
TEST(WheelPng, IsAntialiasedInTheLightTheme) {
    const Charts c = charts(2432977.54583, 2432977.54583, false);
    const Decoded d = decode(gfx::draw::render_png(wheel(640, c, false).drawing));
    ASSERT_EQ(d.width, 640);
    std::set<uint32_t> grey;
    for (std::size_t i = 0; i + 2 < d.rgb.size(); i += 3)
        if (d.rgb[i] == d.rgb[i + 1] && d.rgb[i + 1] == d.rgb[i + 2]) grey.insert(d.rgb[i]);
    EXPECT_GE(grey.size(), 64u);
    EXPECT_EQ(d.rgb[0], 0xFF);  // paper white
}

TEST(WheelPng, IsTheSameForTheSameInputAndChangesWithTheDate) {
    const Charts c1 = charts(2432977.54583, 2451545.0, true);
    const std::vector<uint8_t> first = gfx::draw::render_png(wheel(640, c1, true).drawing);
    const std::vector<uint8_t> again = gfx::draw::render_png(wheel(640, c1, true).drawing);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, again);
    const Charts c2 = charts(2432978.54583, 2451545.0, true);
    EXPECT_NE(gfx::draw::render_png(wheel(640, c2, true).drawing), first);
}

// The lines drawn are exactly the grid's cells that hold an aspect.
TEST(WheelAspects, AreTheGridsNonEmptyCells) {
    for (bool two : {false, true}) {
        const Charts c = charts(2432977.54583, 2448000.5, two);
        const gfx::Wheel w = wheel(640, c, two);
        std::set<std::pair<int, int>> drawn, cells;
        for (const astro::AspectLine& l : w.lines) {
            drawn.insert({l.a, l.b});
            EXPECT_STREQ(l.code, astro::aspgrid[l.a][l.b]);
        }
        for (int i = 0; i < astro::kPointCount; ++i)
            for (int j = two ? 0 : i + 1; j < astro::kPointCount; ++j)
                if (std::strcmp(astro::aspgrid[i][j], "---") != 0) cells.insert({i, j});
        EXPECT_FALSE(cells.empty()) << two;
        EXPECT_EQ(drawn, cells) << two;
        // One group for each line in the drawing, too.
        std::size_t groups = 0;
        for (const gfx::draw::Group& g : w.drawing.groups) groups += g.cls.rfind("aspect ", 0) == 0;
        EXPECT_EQ(groups, cells.size());
    }
}

// Eleven bodies within three degrees still stand apart, in their order, around the ring.
TEST(WheelLayout, SpreadsAStellium) {
    Charts c;
    for (int i = 0; i < astro::kPointCount; ++i) c.a.points[std::size_t(i)] = 120.0 + 0.27 * i;
    c.a.points[astro::kAscendant] = 30;
    std::fill(std::begin(astro::chartA), std::end(astro::chartA), 0.0);
    std::fill(std::begin(astro::chartB), std::end(astro::chartB), 0.0);
    astro::matrixcalc();
    const gfx::Wheel w = wheel(640, c, false);
    ASSERT_EQ(w.inner.size(), std::size_t(gfx::kWheelBodies));
    for (int i = 1; i < gfx::kWheelBodies; ++i)
        EXPECT_GE(w.inner[std::size_t(i)] - w.inner[std::size_t(i) - 1], 3.0) << i;
    // The fan stays on the crowd's true place (90 degrees past the Ascendant and on): the
    // crowd's middle lies inside it.
    const double mid = astro::wheel_angle(120.0 + 0.27 * 5, 30);
    EXPECT_LT(w.inner.front(), mid);
    EXPECT_GT(w.inner.back(), mid);
}

bool overlap(const gfx::WheelBox& p, const gfx::WheelBox& q) {
    return p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h;
}

// No symbol, label, house number or header line touches another, at any size, for charts
// spread out and crowded, single and bi-wheels.
TEST(WheelLayout, LabelBoxesNeverOverlap) {
    Charts crowd;
    for (int i = 0; i < astro::kPointCount; ++i) crowd.a.points[std::size_t(i)] = 85.0 + 0.6 * i;
    crowd.a.points[astro::kAscendant] = 355;
    crowd.b = crowd.a;
    for (double& p : crowd.b.points) p += 181;
    for (bool two : {false, true}) {
        for (double jd : {2432977.54583, 2448000.5, 2460000.25, 2415020.9}) {
            Charts c = charts(jd, jd + 9000.3, two);
            for (const Charts* which : {&c, &crowd}) {
                for (int size : {300, 640, 1000, 4000}) {
                    const gfx::Wheel w = wheel(size, *which, two);
                    for (std::size_t i = 0; i < w.boxes.size(); ++i) {
                        const gfx::WheelBox& p = w.boxes[i];
                        EXPECT_GE(p.x, 0);
                        EXPECT_GE(p.y, 0);
                        EXPECT_LE(p.x + p.w, size);
                        EXPECT_LE(p.y + p.h, size);
                        for (std::size_t j = i + 1; j < w.boxes.size(); ++j)
                            EXPECT_FALSE(overlap(p, w.boxes[j]))
                                << p.what << " and " << w.boxes[j].what << " at " << size
                                << (two ? " bi" : "") << " jd " << jd;
                    }
                }
            }
        }
    }
}

// Every label reads left to right, degrees first: the degree text, then the minutes to its
// right on the same baseline, at every angle round the wheel; no text is turned.
TEST(WheelLayout, LabelsAreUprightAndReadLeftToRight) {
    for (double asc = 0; asc < 360; asc += 15) {
        Charts c;
        for (int i = 0; i < astro::kPointCount; ++i)
            c.a.points[std::size_t(i)] = std::fmod(asc + 24.0 * i + 3.3, 360.0);
        c.a.points[astro::kAscendant] = asc;
        c.a.retro[4] = true;
        const gfx::Wheel w = wheel(640, c, false);
        int labels = 0;
        for (const gfx::draw::Group& g : w.drawing.groups) {
            if (g.cls != "body" && g.cls != "angle") continue;
            std::vector<const gfx::draw::Text*> texts;
            for (const gfx::draw::Item& item : g.items)
                if (const auto* t = std::get_if<gfx::draw::Text>(&item)) texts.push_back(t);
            // The angles' letters come first, then degrees, minutes and the R.
            ASSERT_FALSE(texts.empty()) << g.id;
            const std::size_t first = texts[0]->anchor == gfx::draw::Anchor::middle ? 1 : 0;
            ASSERT_GE(texts.size(), first + 2) << g.id;
            const gfx::draw::Text& deg = *texts[first];
            const gfx::draw::Text& min = *texts[first + 1];
            EXPECT_EQ(deg.text.substr(deg.text.size() - 2), "\u00B0") << g.id;
            EXPECT_EQ(min.text.substr(min.text.size() - 3), "\u2032") << g.id;
            EXPECT_GT(min.at.x, deg.at.x + gfx::draw::text_width(deg.text, deg.size)) << g.id;
            EXPECT_DOUBLE_EQ(min.at.y, deg.at.y) << g.id;
            EXPECT_EQ(deg.anchor, gfx::draw::Anchor::start);
            if (texts.size() > first + 2) {
                EXPECT_EQ(texts[first + 2]->text.back(), 'R') << g.id;
                EXPECT_GT(texts[first + 2]->at.x, min.at.x);
                EXPECT_EQ(g.id, "A-mars");
            }
            ++labels;
        }
        EXPECT_EQ(labels, astro::kPointCount + 2);  // and the DC and IC
    }
}

// The bi-wheel keeps its aspect circle at least 40 % of the wheel across.
TEST(WheelLayout, BiWheelAspectCircleIsAtLeastTwoFifths) {
    const Charts c = charts(2432977.54583, 2451545.0, true);
    for (int size : {300, 640, 4000}) {
        const gfx::Wheel w = wheel(size, c, true);
        EXPECT_GE(w.aspect_radius / w.radius, 0.40) << size;
        const gfx::Wheel one = wheel(size, c, false);
        EXPECT_GE(one.aspect_radius / one.radius, 0.40) << size;
    }
}

// The panel beside the wheel: a row for each point, and a cell with the aspect's code for each
// non-empty cell of the grid (the upper half for one chart, all for two).
TEST(WheelPanel, ListsThePointsAndTheGridsCells) {
    for (bool two : {false, true}) {
        const Charts c = charts(2432977.54583, 2448000.5, two);
        gfx::WheelOptions o;
        o.panel = true;
        const gfx::Wheel w = gfx::draw_wheel(o, c.a, two ? &c.b : nullptr);
        EXPECT_GT(w.drawing.width, o.size * 3 / 2);
        EXPECT_EQ(w.drawing.height, o.size);
        std::multiset<std::string> codes, cells;
        std::set<std::string> names;
        for (const gfx::draw::Group& g : w.drawing.groups) {
            for (const gfx::draw::Item& item : g.items) {
                const auto* t = std::get_if<gfx::draw::Text>(&item);
                if (!t) continue;
                EXPECT_LE(t->at.x, w.drawing.width) << t->text;
                if (g.id == "aspect-grid" && t->text.size() == 3) codes.insert(t->text);
                if (g.id == "positions") names.insert(t->text);
            }
        }
        for (int i = 0; i < astro::kPointCount; ++i) {
            EXPECT_TRUE(names.count(astro::kPointNames[i])) << astro::kPointNames[i];
            for (int j = two ? 0 : i + 1; j < astro::kPointCount; ++j)
                if (std::strcmp(astro::aspgrid[i][j], "---") != 0)
                    cells.insert(astro::aspgrid[i][j]);
        }
        EXPECT_EQ(codes, cells) << two;
    }
}

// The PDF, read back by another renderer, shows the picture the PNG shows: the same size, and
// pixel for pixel close to it (the two rasterisers differ only along antialiased edges).
TEST(WheelPdf, ReadsBackAsThePicture) {
    if (std::system("pdftoppm -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "no pdftoppm";
    const Charts c = charts(2432977.54583, 2451545.0, true);
    const gfx::Wheel w = wheel(640, c, true);
    const std::vector<uint8_t> pdf = gfx::draw::render_pdf(w.drawing);
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(gfx::draw::render_pdf(wheel(640, c, true).drawing), pdf);
    const fs::path dir = fs::temp_directory_path() / ("skyvane-pdf-" + std::to_string(getpid()));
    fs::create_directories(dir);
    {
        std::ofstream out(dir / "wheel.pdf", std::ios::binary);
        out.write(reinterpret_cast<const char*>(pdf.data()), std::streamsize(pdf.size()));
    }
    const std::string cmd = "pdftoppm -png -r 72 -singlefile '" + (dir / "wheel.pdf").string() +
                            "' '" + (dir / "back").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir / "back.png", std::ios::binary);
    const Decoded d = decode(std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {}));
    fs::remove_all(dir);
    ASSERT_EQ(d.width, 640);
    ASSERT_EQ(d.height, 640);
    const std::vector<uint32_t> px = gfx::draw::render_pixels(w.drawing);
    double total = 0;
    std::size_t far = 0;
    for (std::size_t i = 0; i < px.size(); ++i) {
        int diff = 0;
        for (int k = 0; k < 3; ++k)
            diff = std::max(diff, std::abs(int(d.rgb[i * 3 + std::size_t(k)]) -
                                           int(px[i] >> (16 - 8 * k) & 255)));
        total += diff;
        far += diff > 96;
    }
    EXPECT_LT(total / double(px.size()), 4.0);
    EXPECT_LT(double(far) / double(px.size()), 0.01);
}

}  // namespace
