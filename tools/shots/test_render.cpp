// The screen renderer: cell placement, glyph bit order, colours, the bright-background bit,
// the code page mapping of the compiled-in font, the cursor, and the PNG written.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>

#include "render.h"

namespace {

shots::Cells blank_cells(uint8_t attr = 0x07) {
    shots::Cells c;
    c.fill(pc::Cell{' ', attr});
    return c;
}

void put(shots::Cells& c, int col, int row, uint8_t ch, uint8_t attr) {
    c[std::size_t(row) * pc::kCols + col] = pc::Cell{ch, attr};
}

int lit(uint8_t ch) {
    int n = 0;
    for (int y = 0; y < shots::kCellHeight; ++y) n += __builtin_popcount(shots::glyph(ch)[y]);
    return n;
}

TEST(Palette, PcOrderBlueIsOneRedIsFourBrownIsSix) {
    EXPECT_EQ(shots::palette(0), 0x000000u);
    EXPECT_EQ(shots::palette(1), 0x0000AAu);
    EXPECT_EQ(shots::palette(4), 0xAA0000u);
    EXPECT_EQ(shots::palette(6), 0xAA5500u);
    EXPECT_EQ(shots::palette(7), 0xAAAAAAu);
    EXPECT_EQ(shots::palette(8), 0x555555u);
    EXPECT_EQ(shots::palette(14), 0xFFFF55u);
    EXPECT_EQ(shots::palette(15), 0xFFFFFFu);
}

TEST(Font, CodePageBytesGetTheirOwnGlyphs) {
    EXPECT_EQ(lit(' '), 0);
    EXPECT_EQ(lit(0x00), 0) << "byte 0 shows as a blank";
    EXPECT_EQ(lit(0xDB), 8 * 16) << "full block";
    // The half blocks: whole rows, the lower one empty at the top and full at the bottom, the
    // upper one the other way round, and together they fill the cell.
    for (int y = 0; y < 16; ++y) {
        const uint8_t lower = shots::glyph(0xDC)[y], upper = shots::glyph(0xDF)[y];
        EXPECT_TRUE(lower == 0x00 || lower == 0xFF) << y;
        EXPECT_EQ(lower | upper, 0xFF) << y;
    }
    EXPECT_EQ(shots::glyph(0xDC)[0], 0x00);
    EXPECT_EQ(shots::glyph(0xDC)[15], 0xFF);
    EXPECT_EQ(shots::glyph(0xDF)[0], 0xFF);
    EXPECT_EQ(shots::glyph(0xDF)[15], 0x00);
    // Shades: light about a quarter, medium a half, dark three quarters of the cell.
    EXPECT_NEAR(lit(0xB0), 32, 8);
    EXPECT_NEAR(lit(0xB1), 64, 8);
    EXPECT_NEAR(lit(0xB2), 96, 8);
    // The frame corner opens to the right and down: nothing in its top-left quarter, and its
    // lines reach the right edge and the bottom edge.
    const uint8_t* corner = shots::glyph(0xC9);  // double top-left corner
    for (int y = 0; y < 4; ++y) EXPECT_EQ(corner[y] & 0xF0, 0) << y;
    EXPECT_NE(corner[15], 0);
    bool reaches_right = false;
    for (int y = 0; y < 16; ++y) reaches_right |= (corner[y] & 0x01) != 0;
    EXPECT_TRUE(reaches_right);
    // Letters differ from one another and from the blank; 'l' and 'I' are not the same glyph.
    EXPECT_GT(lit('A'), 10);
    EXPECT_NE(std::memcmp(shots::glyph('l'), shots::glyph('I'), 16), 0);
    // The pointers of bytes 0x10 and 0x11: one points right (wide at its left), one left.
    auto column = [](uint8_t ch, int bit) {
        int n = 0;
        for (int y = 0; y < 16; ++y) n += (shots::glyph(ch)[y] >> bit) & 1;
        return n;
    };
    EXPECT_GT(column(0x10, 7), column(0x10, 1));
    EXPECT_GT(column(0x11, 1), column(0x11, 7));
}

TEST(Render, CellLandsAtEightBySixteenWithHighBitLeft) {
    shots::Cells c = blank_cells(0x00);
    put(c, 79, 24, 0xDC, 0x1E);  // lower half block, yellow on blue, bottom-right cell
    put(c, 3, 2, 'A', 0x4F);     // white on red
    const shots::Image img = shots::render(c);
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 400);
    ASSERT_EQ(img.rgb.size(), 640u * 400u * 3u);
    for (int x = 632; x < 640; ++x) {
        EXPECT_EQ(img.at(x, 384), 0x0000AAu) << "top half is background, x " << x;
        EXPECT_EQ(img.at(x, 399), 0xFFFF55u) << "bottom half is foreground, x " << x;
    }
    EXPECT_EQ(img.at(631, 399), 0x000000u) << "the cell to the left is untouched";
    // Every pixel of 'A' follows its glyph, leftmost pixel from the high bit.
    const uint8_t* g = shots::glyph('A');
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool on = g[y] & (0x80 >> x);
            EXPECT_EQ(img.at(24 + x, 32 + y), on ? 0xFFFFFFu : 0xAA0000u) << x << "," << y;
        }
    }
}

TEST(Render, BitSevenIsABrightBackgroundNotBlink) {
    shots::Cells c = blank_cells(0x9F);  // blink bit with blue: bright blue background
    const shots::Image img = shots::render(c);
    EXPECT_EQ(img.at(0, 0), 0x5555FFu);
    EXPECT_EQ(img.at(639, 399), 0x5555FFu);
}

TEST(Render, CursorIsDrawnInTheCellsForegroundOnItsScanLines) {
    shots::Cells c = blank_cells(0x1E);
    const shots::Image none = shots::render(c);
    const shots::Image under = shots::render(c, shots::Cursor{10, 5, 6, 7});
    const shots::Image block = shots::render(c, shots::Cursor{10, 5, 0, 15});
    for (int y = 80; y < 96; ++y) {
        EXPECT_EQ(none.at(84, y), 0x0000AAu);
        // The 8-line shape 6-7 covers scan lines 12 to 15 of the 16-line cell.
        EXPECT_EQ(under.at(84, y), y >= 92 ? 0xFFFF55u : 0x0000AAu) << y;
        EXPECT_EQ(block.at(84, y), 0xFFFF55u) << y;
    }
    EXPECT_EQ(under.at(79, 95), 0x0000AAu) << "only the cursor's cell";
    EXPECT_EQ(under.at(88, 95), 0x0000AAu) << "only the cursor's cell";
}

TEST(Png, WrittenFileReadsBackPixelForPixel) {
    shots::Cells c = blank_cells(0x07);
    put(c, 0, 0, 0xDB, 0x0C);
    put(c, 40, 12, 'Q', 0x70);
    const shots::Image img = shots::render(c);
    const auto path = std::filesystem::temp_directory_path() / "skyvane-shots-test.png";
    ASSERT_TRUE(shots::write_png(img, path.string()));

    png_image in{};
    in.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&in, path.c_str()));
    EXPECT_EQ(in.width, 640u);
    EXPECT_EQ(in.height, 400u);
    in.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(in));
    ASSERT_TRUE(png_image_finish_read(&in, nullptr, rgb.data(), 0, nullptr));
    png_image_free(&in);
    std::filesystem::remove(path);
    EXPECT_EQ(rgb, img.rgb);
    EXPECT_FALSE(shots::write_png(img, "/nonexistent-dir/for/sure/x.png"));
}

}  // namespace
