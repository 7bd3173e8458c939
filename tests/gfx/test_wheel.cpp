// The chart wheel: its PNG, the aspect lines it draws and crowded rings.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "astro/aspects.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/zodiac.h"
#include "gfx/wheel.h"

namespace {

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

TEST(WheelPng, DecodesAtTheAskedSizeInThePcColours) {
    const Charts c = charts(2432977.54583, 2432977.54583, false);
    for (int size : {gfx::kWheelMinSize, 333, gfx::kWheelDefaultSize, 1300}) {
        const gfx::WheelPicture pic = gfx::draw_wheel(size, c.a, nullptr);
        const Decoded d = decode(gfx::wheel_png(pic));
        ASSERT_EQ(d.width, size);
        ASSERT_EQ(d.height, size);
        // Every pixel is the palette colour of the picture's colour number.
        for (int y = 0; y < size; y += 7) {
            for (int x = 0; x < size; x += 5) {
                const uint8_t* px = &d.rgb[(std::size_t(y) * std::size_t(size) + x) * 3];
                const uint32_t rgb = uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2];
                ASSERT_EQ(rgb, gfx::palette_rgb(pic.at(x, y))) << x << "," << y;
            }
        }
    }
}

TEST(WheelPng, IsTheSameForTheSameInputAndChangesWithTheDate) {
    const Charts c1 = charts(2432977.54583, 2451545.0, true);
    const std::vector<uint8_t> first = gfx::wheel_png(gfx::draw_wheel(640, c1.a, &c1.b));
    const std::vector<uint8_t> again = gfx::wheel_png(gfx::draw_wheel(640, c1.a, &c1.b));
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, again);
    const Charts c2 = charts(2432978.54583, 2451545.0, true);
    EXPECT_NE(gfx::wheel_png(gfx::draw_wheel(640, c2.a, &c2.b)), first);
}

// The lines drawn are exactly the grid's cells that hold an aspect, among the bodies.
TEST(WheelAspects, AreTheGridsNonEmptyCells) {
    for (bool two : {false, true}) {
        const Charts c = charts(2432977.54583, 2448000.5, two);
        const gfx::WheelPicture pic = gfx::draw_wheel(640, c.a, two ? &c.b : nullptr);
        std::set<std::pair<int, int>> drawn, cells;
        for (const astro::AspectLine& l : pic.lines) {
            drawn.insert({l.a, l.b});
            EXPECT_STREQ(l.code, astro::aspgrid[l.a][l.b]);
        }
        for (int i = 0; i < gfx::kWheelBodies; ++i)
            for (int j = two ? 0 : i + 1; j < gfx::kWheelBodies; ++j)
                if (std::strcmp(astro::aspgrid[i][j], "---") != 0) cells.insert({i, j});
        EXPECT_FALSE(cells.empty()) << two;
        EXPECT_EQ(drawn, cells) << two;
    }
}

// Eleven bodies within three degrees still stand apart, in their order, around the ring.
TEST(WheelLayout, SpreadsAStellium) {
    gfx::WheelChart a;
    for (int i = 0; i < astro::kPointCount; ++i) a.points[std::size_t(i)] = 120.0 + 0.27 * i;
    a.points[11] = 30;  // the Ascendant
    std::fill(std::begin(astro::chartA), std::end(astro::chartA), 0.0);
    std::fill(std::begin(astro::chartB), std::end(astro::chartB), 0.0);
    astro::matrixcalc();
    const gfx::WheelPicture pic = gfx::draw_wheel(640, a, nullptr);
    ASSERT_EQ(pic.inner.size(), std::size_t(gfx::kWheelBodies));
    for (int i = 1; i < gfx::kWheelBodies; ++i)
        EXPECT_GE(pic.inner[std::size_t(i)] - pic.inner[std::size_t(i) - 1], 5.0) << i;
    // The fan stays centred on the crowd's true place (90 degrees past the Ascendant and on).
    const double mid = (pic.inner.front() + pic.inner.back()) / 2;
    EXPECT_NEAR(mid, astro::wheel_angle(120.0 + 0.27 * 5, 30), 1.0);
}

}  // namespace
