// PNG snapshots of the frame buffer, for tests and documentation pictures, and the palette
// PNG of the wheel and of kitty pictures. libpng's simplified interface reports its errors by
// return value, so no longjmp crosses the C++ objects here.
#include <png.h>

#include <cstring>
#include <vector>

#include "gfx/internal.h"
#include "pc/outfile.h"

namespace gfx {
namespace detail {

namespace {

// The PNG of an image whose format and size are set; empty on any failure.
std::vector<uint8_t> encode(png_image& image, const void* pixels, const void* colormap) {
    png_alloc_size_t size = 0;
    std::vector<uint8_t> bytes;
    if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap)) {
        bytes.resize(size);
        if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, colormap))
            bytes.clear();
        bytes.resize(bytes.empty() ? 0 : size);
    }
    png_image_free(&image);
    return bytes;
}

png_image image_of(int width, int height, png_uint_32 format) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = format;
    return image;
}

}  // namespace

std::vector<uint8_t> palette_png(int width, int height, const uint8_t* pixels) {
    // With sixteen colours in the map the encoder packs two pixels to the byte.
    png_image image = image_of(width, height, PNG_FORMAT_RGB_COLORMAP);
    image.colormap_entries = 16;
    png_byte colormap[16 * 3];
    for (int c = 0; c < 16; ++c) {
        const uint32_t rgb = palette_rgb(c);
        colormap[c * 3] = png_byte(rgb >> 16);
        colormap[c * 3 + 1] = png_byte(rgb >> 8);
        colormap[c * 3 + 2] = png_byte(rgb);
    }
    std::vector<png_byte> indices(pixels, pixels + std::size_t(width) * std::size_t(height));
    for (png_byte& i : indices) i &= 15;
    return encode(image, indices.data(), colormap);
}

}  // namespace detail

bool save_png(const char* path) {
    std::vector<png_byte> rgb(std::size_t(screen_width) * screen_height * 3);
    png_byte* p = rgb.data();
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x, p += 3) {
            const uint32_t c = palette_rgb(detail::frame[y][x]);
            p[0] = png_byte(c >> 16);
            p[1] = png_byte(c >> 8);
            p[2] = png_byte(c);
        }
    }
    png_image image = detail::image_of(screen_width, screen_height, PNG_FORMAT_RGB);
    const std::vector<uint8_t> bytes = detail::encode(image, rgb.data(), nullptr);
    return !bytes.empty() && pc::write_output_file(path, bytes).empty();
}

}  // namespace gfx
