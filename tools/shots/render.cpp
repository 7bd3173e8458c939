/*
 * Copies the text screen into an array of cells, paints each cell's glyph and colours into an RGB
 * buffer, lays the cursor over it and writes the buffer as a PNG. Painting depends only on the
 * cells and cursor passed in; just the screen functions read the live backend, so they must run
 * while the wanted screen is still up.
 */
#include "render.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

#include "shots_font16.h"

namespace shots {

namespace {

// clang-format off
constexpr std::array<uint32_t, 16> kPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// clang-format on

void put(Image& img, int x, int y, uint32_t rgb) {
    // There is no range check here: the caller keeps x and y inside the picture, with rgb already
    // sized. Pixel (1, 2) of a 640-wide image starts at byte (2 * 640 + 1) * 3 = 3843.
    uint8_t* p = &img.rgb[(std::size_t(y) * img.width + x) * 3];
    p[0] = uint8_t(rgb >> 16);
    p[1] = uint8_t(rgb >> 8);
    p[2] = uint8_t(rgb);
}

}  // namespace

uint32_t Image::at(int x, int y) const {
    const uint8_t* p = &rgb[(std::size_t(y) * width + x) * 3];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

uint32_t palette(int colour) {
    // The mask keeps any number inside the table, so 16 gives black again.
    return kPalette[colour & 15];
}

const uint8_t* glyph(uint8_t ch) {
    return fontdata::font8x16[ch];
}

Image render(const Cells& cells, std::optional<Cursor> cursor) {
    static_assert(fontdata::glyph_width == kCellWidth && fontdata::glyph_height == kCellHeight);
    Image img;
    img.rgb.resize(std::size_t(kWidth) * kHeight * 3);
    for (int row = 0; row < pc::kRows; ++row) {
        for (int col = 0; col < pc::kCols; ++col) {
            const pc::Cell c = cells[std::size_t(row) * pc::kCols + col];
            const uint32_t fg = palette(c.attr & 0x0F);
            // Attribute 0x1E gives yellow (14) on blue (1).
            const uint32_t bg = palette(c.attr >> 4);
            const uint8_t* g = glyph(c.ch);
            for (int y = 0; y < kCellHeight; ++y) {
                for (int x = 0; x < kCellWidth; ++x) {
                    const bool on = g[y] & (0x80 >> x);
                    put(img, col * kCellWidth + x, row * kCellHeight + y, on ? fg : bg);
                }
            }
        }
    }
    // A cursor off the screen, or one whose start line lies below its end line, is not drawn.
    if (cursor && cursor->col >= 0 && cursor->col < pc::kCols && cursor->row >= 0 &&
        cursor->row < pc::kRows && cursor->start <= cursor->end) {
        // An 8-line shape scales to the 16-line cell, so the default 6-7 is the usual underline.
        const int scale = cursor->end < 8 ? 2 : 1;
        const int top = cursor->start * scale;
        const int bottom = std::min(kCellHeight - 1, (cursor->end + 1) * scale - 1);
        const pc::Cell c = cells[std::size_t(cursor->row) * pc::kCols + cursor->col];
        const uint32_t fg = palette(c.attr & 0x0F);
        for (int y = top; y <= bottom; ++y) {
            for (int x = 0; x < kCellWidth; ++x) {
                put(img, cursor->col * kCellWidth + x, cursor->row * kCellHeight + y, fg);
            }
        }
    }
    return img;
}

Cells screen_cells() {
    Cells cells{};
    for (int row = 0; row < pc::kRows; ++row) {
        for (int col = 0; col < pc::kCols; ++col) {
            cells[std::size_t(row) * pc::kCols + col] = pc::cell(col, row);
        }
    }
    return cells;
}

std::optional<Cursor> screen_cursor() {
    if (!pc::cursor_visible()) return std::nullopt;
    const pc::CursorState s = pc::get_cursor();
    return Cursor{s.col, s.row, s.start & 0x1F, s.end & 0x1F};
}

Image render_screen(bool show_cursor) {
    return render(screen_cells(), show_cursor ? screen_cursor() : std::nullopt);
}

bool write_png(const Image& image, const std::string& path) {
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = png_uint_32(image.width);
    out.height = png_uint_32(image.height);
    out.format = PNG_FORMAT_RGB;
    // libpng gets only a pointer and no length, so a buffer that does not match the dimensions is
    // refused first. The row stride of 0 below means rows packed without padding, as rgb holds
    // them.
    if (image.rgb.size() != std::size_t(image.width) * image.height * 3) return false;
    const bool ok = png_image_write_to_file(&out, path.c_str(), 0, image.rgb.data(), 0, nullptr);
    png_image_free(&out);
    return ok;
}

}  // namespace shots
