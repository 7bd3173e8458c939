// PNG snapshots read back with libpng.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "gfx/gfx.h"
#include "pc/pc.h"

namespace {

// A decoded picture: three bytes a pixel, red first, rows from the top with no padding. A failed
// read leaves width and height at 0, so the size assertions stop the test before at() can index an
// empty rgb.
struct Png {
    unsigned width = 0, height = 0;
    std::vector<png_byte> rgb;
    // Packs a pixel as 0xRRGGBB to compare with the hex colours below. Nothing is bounds checked:
    // x must be below width and y below height.
    uint32_t at(unsigned x, unsigned y) const {
        const png_byte* p = &rgb[(std::size_t(y) * width + x) * 3];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

Png read_png(const std::string& path) {
    Png out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    image.format = PNG_FORMAT_RGB;
    // The format has to be set first, because PNG_IMAGE_SIZE takes the bytes per pixel from it.
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
        out.width = image.width;
        out.height = image.height;
    }
    png_image_free(&image);
    return out;
}

TEST(Snapshot, HoldsTheFrameInThePcPalette) {
    pc::use_headless();
    gfx::force_detection(gfx::Detection::offscreen);
    gfx::registerfarbgidriver(&gfx::egavga_driver_image);
    int16_t driver = gfx::detect, mode = 0;
    gfx::initgraph(&driver, &mode, "");
    ASSERT_EQ(gfx::graphresult(), gfx::gr_ok);
    gfx::putpixel(0, 0, gfx::brown);
    gfx::putpixel(639, 479, gfx::lightblue);
    gfx::putpixel(320, 200, gfx::white);
    gfx::closegraph();  // the picture outlives graphics mode, for snapshots after the fact

    const auto path = std::filesystem::temp_directory_path() / "skyvane-gfx-snapshot.png";
    ASSERT_TRUE(gfx::save_png(path.c_str()));
    const Png png = read_png(path.string());
    // Removed before the assertions, so that a failing one leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_EQ(png.width, 640u);
    ASSERT_EQ(png.height, 480u);
    EXPECT_EQ(png.at(0, 0), 0xAA5500u) << "brown is the PC's, not dark yellow";
    EXPECT_EQ(png.at(639, 479), 0x5555FFu);
    EXPECT_EQ(png.at(320, 200), 0xFFFFFFu);
    EXPECT_EQ(png.at(1, 0), 0u);
    // Detection outlasts this test, so it is not left at offscreen for later ones.
    gfx::force_detection(gfx::Detection::terminal);
}

TEST(Snapshot, AnUnwritablePathIsReported) {
    EXPECT_FALSE(gfx::save_png("/nonexistent-dir/for/sure/x.png"));
}

}  // namespace
