// True-colour pictures on the terminal: reduction by averaging, colour registers, the bytes
// sent for sixel and kitty, the pixel area, and the title's letters when shrunk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "gfx/internal.h"
#include "gfx/picture.h"
#include "pc/pc.h"
#include "picture_reader.h"

namespace {

using gfx::RgbImage;
using gfx::detail::Colours;
using gfx::detail::PixelMode;
using picture_reader::read_kitty;
using picture_reader::read_sixels;

int channel(uint32_t rgb, int c) {
    return int((rgb >> (16 - 8 * c)) & 0xFF);
}

RgbImage noise_image(int w, int h, uint32_t seed) {
    RgbImage img{w, h, {}};
    for (int i = 0; i < w * h; ++i) {
        seed = seed * 1664525u + 1013904223u;
        img.pixels.push_back(seed >> 8);
    }
    return img;
}

// The mean of what each destination pixel covers, in whole numbers: both images are laid on
// a grid fine enough that every pixel of either is a whole number of its squares (the source
// is w * W sub-squares wide, each source pixel W of them, each destination pixel w).
std::vector<double> box_means(const RgbImage& img, int W, int H, int c) {
    std::vector<double> out;
    const long sub_w = W, sub_h = H;                   // sub-squares in a source pixel
    const long dst_w = img.width, dst_h = img.height;  // ... and in a destination pixel
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            long sum = 0;
            for (int sy = 0; sy < img.height; ++sy) {
                const long oy =
                    std::min((sy + 1) * sub_h, (y + 1) * dst_h) - std::max(sy * sub_h, y * dst_h);
                if (oy <= 0) continue;
                for (int sx = 0; sx < img.width; ++sx) {
                    const long ox = std::min((sx + 1) * sub_w, (x + 1) * dst_w) -
                                    std::max(sx * sub_w, x * dst_w);
                    if (ox > 0)
                        sum += ox * oy * channel(img.pixels[std::size_t(sy) * img.width + sx], c);
                }
            }
            out.push_back(double(sum) / double(dst_w * dst_h));
        }
    return out;
}

TEST(Reduce, EveryPixelIsTheMeanOfWhatItCovers) {
    struct Case {
        int w, h, W, H;
    };
    for (const Case& k : {Case{7, 5, 3, 2}, Case{50, 30, 24, 14}, Case{64, 48, 48, 36},
                          Case{9, 9, 9, 4}, Case{5, 3, 1, 1}}) {
        const RgbImage img = noise_image(k.w, k.h, uint32_t(k.w * 31 + k.W));
        const RgbImage r = gfx::detail::reduce(img, k.W, k.H);
        ASSERT_EQ(r.width, k.W);
        ASSERT_EQ(r.height, k.H);
        ASSERT_EQ(r.pixels.size(), std::size_t(k.W) * k.H);
        for (int c = 0; c < 3; ++c) {
            const std::vector<double> want = box_means(img, k.W, k.H, c);
            for (std::size_t i = 0; i < want.size(); ++i)
                ASSERT_NEAR(channel(r.pixels[i], c), want[i], 0.5 + 1e-6)
                    << k.w << "x" << k.h << " to " << k.W << "x" << k.H << " pixel " << i;
        }
    }
}

TEST(Reduce, NeverEnlarges) {
    const RgbImage img = noise_image(4, 3, 7);
    const RgbImage r = gfx::detail::reduce(img, 8, 6);
    EXPECT_EQ(r.width, 4);
    EXPECT_EQ(r.height, 3);
    EXPECT_EQ(r.pixels, img.pixels);
}

TEST(Quantise, FewColoursAreKeptExactly) {
    RgbImage img{3, 2, {0x000000, 0xFF0000, 0x000000, 0x123456, 0xFF0000, 0xFFFFFF}};
    const auto q = gfx::detail::quantise(img, 16);
    ASSERT_EQ(q.palette.size(), 4u);
    ASSERT_EQ(q.index.size(), img.pixels.size());
    for (std::size_t i = 0; i < img.pixels.size(); ++i)
        EXPECT_EQ(q.palette[q.index[i]], img.pixels[i]) << i;
}

// A smooth ramp of 4096 colours in 64 registers: every pixel near its own colour, every
// register used, and the same registers every time.
TEST(Quantise, ManyColoursShareTheRegistersClosely) {
    RgbImage img{64, 64, {}};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            img.pixels.push_back(uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | uint32_t(x + y));
    const auto q = gfx::detail::quantise(img, 64);
    EXPECT_EQ(q.palette.size(), 64u);
    EXPECT_EQ(std::set<uint16_t>(q.index.begin(), q.index.end()).size(), 64u);
    for (std::size_t i = 0; i < img.pixels.size(); ++i)
        for (int c = 0; c < 3; ++c)
            ASSERT_LE(std::abs(channel(q.palette[q.index[i]], c) - channel(img.pixels[i], c)), 40)
                << i;
    const auto again = gfx::detail::quantise(img, 64);
    EXPECT_EQ(again.palette, q.palette);
    EXPECT_EQ(again.index, q.index);
}

// ---- The bytes of a picture ------------------------------------------------------------------

// Four flat quarters in colours a sixel register holds exactly (whole percentages).
RgbImage quarters(int w, int h) {
    RgbImage img{w, h, {}};
    const uint32_t colours[4] = {0x000000, 0xFF3366, 0x33FF99, 0xCCCCFF};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.pixels.push_back(colours[(y * 2 / h) * 2 + x * 2 / w]);
    return img;
}

TEST(PictureBytes, ASixelPictureSmallerThanTheAreaIsSentAsItIsInTheMiddle) {
    const RgbImage img = quarters(200, 100);
    const gfx::PixelArea area{800, 480};
    const auto at = gfx::detail::place_image(200, 100, area, {10, 20}, 80, 25);
    EXPECT_EQ(at.width, 200);
    EXPECT_EQ(at.height, 100);
    const std::string bytes = gfx::detail::image_bytes(img, {PixelMode::sixel, Colours::c256}, at);
    EXPECT_NE(bytes.find("\x1b[10;31H\x1bP"), std::string::npos) << "not in the middle";
    std::vector<uint32_t> palette;
    const std::vector<int> px = read_sixels(bytes, 200, 100, &palette);
    for (std::size_t i = 0; i < px.size(); ++i) {
        ASSERT_GE(px[i], 0);
        ASSERT_EQ(palette.at(std::size_t(px[i])), img.pixels[i]) << i;
    }
}

TEST(PictureBytes, ALargerSixelPictureIsReducedToTheAreaKeepingItsShape) {
    const RgbImage img = quarters(1600, 1000);
    const auto at = gfx::detail::place_image(1600, 1000, {800, 480}, {10, 20}, 80, 25);
    EXPECT_EQ(at.width, 768);
    EXPECT_EQ(at.height, 480);
    std::vector<uint32_t> palette;
    const std::vector<int> px = read_sixels(
        gfx::detail::image_bytes(img, {PixelMode::sixel, Colours::c256}, at), 768, 480, &palette);
    // Away from the seams every pixel is its quarter's colour; on them, between the two.
    int off = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 768; ++x) {
            const uint32_t want = img.pixels[std::size_t(y * 1000 / 480) * 1600 + x * 1600 / 768];
            const bool seam = std::abs(x - 384) <= 1 || std::abs(y - 240) <= 1;
            if (!seam) off += palette.at(std::size_t(px[std::size_t(y) * 768 + x])) != want;
        }
    EXPECT_EQ(off, 0);
}

TEST(PictureBytes, KittyGetsTheWholePictureScaledToItsCells) {
    const RgbImage img = noise_image(1000, 750, 3);
    const auto at = gfx::detail::place_image(1000, 750, {800, 500}, {10, 20}, 80, 25);
    EXPECT_EQ(at.width, 666);
    EXPECT_EQ(at.height, 500);
    const std::string bytes = gfx::detail::image_bytes(img, {PixelMode::kitty, Colours::c256}, at);
    const auto got = read_kitty(bytes);
    EXPECT_TRUE(got.deleted_first);
    EXPECT_EQ(got.keys.substr(0, got.keys.rfind(',')), "a=T,f=100,c=67,r=25,q=2,C=1");
    ASSERT_EQ(got.width, 1000);
    ASSERT_EQ(got.height, 750);
    EXPECT_EQ(got.rgb, img.pixels);
    EXPECT_NE(bytes.find("\x1b[1;7H\x1b_G"), std::string::npos) << "not in the middle";
}

TEST(PixelArea, TheWindowsPixelsLessTheLastRowForSixels) {
    pc::TerminalReport says;
    says.text_w = 1300;
    says.text_h = 960;
    using gfx::detail::pixel_area;
    // 1300 x 960 in 130 x 48 cells of 10 x 20.
    EXPECT_EQ(pixel_area(130, 48, {10, 20}, says, PixelMode::kitty).width, 1300);
    EXPECT_EQ(pixel_area(130, 48, {10, 20}, says, PixelMode::kitty).height, 960);
    EXPECT_EQ(pixel_area(130, 48, {10, 20}, says, PixelMode::sixel).height, 940);
    // No larger than the largest sixel picture the terminal takes.
    says.sixel_w = 1000;
    says.sixel_h = 900;
    EXPECT_EQ(pixel_area(130, 48, {10, 20}, says, PixelMode::sixel).width, 1000);
    EXPECT_EQ(pixel_area(130, 48, {10, 20}, says, PixelMode::sixel).height, 900);
    EXPECT_EQ(pixel_area(130, 48, {10, 20}, says, PixelMode::kitty).width, 1300);
    // Without the window's word, the cells.
    EXPECT_EQ(pixel_area(80, 25, {9, 18}, {}, PixelMode::sixel).width, 720);
    EXPECT_EQ(pixel_area(80, 25, {9, 18}, {}, PixelMode::sixel).height, 432);
}

// ---- Shown off screen -------------------------------------------------------------------------

class ShowPicture : public ::testing::Test {
  protected:
    void SetUp() override {
        pc::use_headless();
        gfx::reset();
        gfx::force_detection(gfx::Detection::offscreen);
    }
    void TearDown() override {
        gfx::choose_pixels(gfx::Pixels::automatic);
        gfx::force_detection(gfx::Detection::terminal);
    }
};

TEST_F(ShowPicture, WithoutPixelsThereIsNoAreaAndNothingIsShown) {
    gfx::choose_pixels(gfx::Pixels::symbols);
    EXPECT_FALSE(gfx::picture_area().has_value());
    int waits = 0;
    EXPECT_FALSE(gfx::show_picture(quarters(4, 4), [&] { ++waits; }));
    EXPECT_EQ(waits, 0);
    gfx::force_detection(gfx::Detection::none);
    gfx::choose_pixels(gfx::Pixels::sixel);
    EXPECT_FALSE(gfx::picture_area().has_value());
    EXPECT_FALSE(gfx::show_picture(quarters(4, 4), [&] { ++waits; }));
    EXPECT_EQ(waits, 0);
}

TEST_F(ShowPicture, WithPixelsTheAreaIsATerminalsAndTheKeyIsWaitedFor) {
    gfx::choose_pixels(gfx::Pixels::sixel);
    const auto area = gfx::picture_area();
    ASSERT_TRUE(area.has_value());
    EXPECT_EQ(area->width, 800);  // 80 x 25 cells of the 10 x 20 guess, less the last row
    EXPECT_EQ(area->height, 480);
    int waits = 0;
    EXPECT_TRUE(gfx::show_picture(quarters(4, 4), [&] { ++waits; }));
    EXPECT_EQ(waits, 1);
    EXPECT_FALSE(gfx::show_picture(RgbImage{4, 4, {1, 2, 3}}, [&] { ++waits; }))
        << "pixels that do not fill the image";
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(gfx::terminal_cells().cols, 80);
    EXPECT_EQ(gfx::terminal_cells().rows, 25);
}

// ---- The title's letters, shrunk -------------------------------------------------------------

// The title as the title screen writes it: the stroked face at size 4, in the middle.
void draw_title() {
    gfx::registerfarbgidriver(&gfx::egavga_driver_image);
    gfx::registerfarbgifont(&gfx::triplex_font_image);
    int16_t driver = gfx::detect, mode = 0;
    gfx::initgraph(&driver, &mode, "");
    ASSERT_EQ(gfx::graphresult(), gfx::gr_ok);
    gfx::settextstyle(gfx::font_triplex, gfx::dir_horizontal, 4);
    gfx::settextjustify(gfx::just_centre, gfx::just_middle);
    gfx::setcolor(gfx::lightcyan);
    gfx::outtextxy(gfx::screen_width / 2, gfx::screen_height / 2, "Skyvane");
}

// At three quarters of its size, on a terminal with sixels, "Skyvane" is the full-size
// letters shrunk: the share of each pixel the letters cover, worked out here on a grid of
// quarter pixels (each frame pixel 3 x 3 of them, each picture pixel 4 x 4), decides what it
// shows, so strokes neither vanish nor run together ("y" stays "y", not "u").
TEST_F(ShowPicture, TheTitleShrunkToThreeQuartersKeepsItsLetters) {
    draw_title();
    std::vector<int> mask(std::size_t(gfx::screen_width) * gfx::screen_height);
    int left = gfx::screen_width, right = 0, top = gfx::screen_height, bottom = 0;
    for (int y = 0; y < gfx::screen_height; ++y)
        for (int x = 0; x < gfx::screen_width; ++x)
            if (gfx::pixel_at(x, y) == gfx::lightcyan) {
                mask[std::size_t(y) * gfx::screen_width + x] = 1;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_LT(left, right) << "no title drawn";
    const int W = gfx::screen_width * 3 / 4, H = gfx::screen_height * 3 / 4;
    gfx::detail::Placement at{0, 0, 80, 25, 8, 16, W, H};
    std::vector<uint32_t> palette;
    const std::vector<int> px = read_sixels(
        gfx::detail::picture_bytes({PixelMode::sixel, Colours::c256, 256}, at), W, H, &palette);
    const uint32_t ink = gfx::palette_rgb(gfx::lightcyan);
    int inked = 0, wrong = 0, unsure = 0, grazed = 0;
    for (int y = top * 3 / 4; y <= bottom * 3 / 4 + 1; ++y)
        for (int x = left * 3 / 4; x <= right * 3 / 4 + 1; ++x) {
            int cover = 0;  // quarter pixels of ink in the 4 x 4 of this picture pixel
            for (int qy = 4 * y; qy < 4 * y + 4; ++qy)
                for (int qx = 4 * x; qx < 4 * x + 4; ++qx)
                    cover += mask[std::size_t(qy / 3) * gfx::screen_width + std::size_t(qx / 3)];
            const uint32_t got = palette.at(std::size_t(px[std::size_t(y) * W + x]));
            // How much of the ink this pixel shows, from its green (the ink's strongest).
            const double shown = double(channel(got, 1)) / channel(ink, 1);
            const bool should = cover * 2 > 16, does = shown > 0.5;
            if (std::abs(cover - 8) <= 1) {
                ++unsure;  // half covered: either way reads the same
                continue;
            }
            inked += should;
            grazed += cover > 0 && cover < 7;  // where keeping any ink would thicken a stroke
            wrong += should != does;
            EXPECT_NEAR(shown, cover / 16.0, 0.15) << x << "," << y;
        }
    EXPECT_GT(inked, 200) << "letters this size cover more than that";
    EXPECT_GT(grazed, 100) << "a shrink this size grazes many pixels";
    EXPECT_EQ(wrong, 0) << "of " << inked << " inked pixels (" << unsure << " half covered)";
}

}  // namespace
