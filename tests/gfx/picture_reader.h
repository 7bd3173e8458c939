// Pictures read back from the bytes sent to the terminal: sixel images and kitty graphics
// commands, decoded here independently of the encoders they check.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/gfx.h"

namespace picture_reader {

// A sixel image read back: the colour register of every pixel, width x height.
// The colour registers' definitions go to palette (0xRRGGBB, from the percentages) when given.
inline std::vector<int> read_sixels(const std::string& bytes, int width, int height,
                                    std::vector<uint32_t>* palette = nullptr) {
    std::vector<int> px(std::size_t(width) * height, -1);
    std::size_t at = bytes.find("\x1bP");
    at = bytes.find('q', at) + 1;
    int colour = 0, x = 0, band = 0;
    auto number = [&] {
        int n = 0;
        while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])))
            n = n * 10 + (bytes[at++] - '0');
        return n;
    };
    auto put = [&](char c, int times) {
        for (int t = 0; t < times; ++t, ++x)
            for (int k = 0; k < 6; ++k)
                if (((c - '?') >> k) & 1) {
                    const int y = band * 6 + k;
                    if (x < width && y < height) px[std::size_t(y) * width + x] = colour;
                }
    };
    while (at < bytes.size() && bytes[at] != '\x1b') {
        const char c = bytes[at];
        if (c == '"') {  // raster attributes
            ++at;
            for (int i = 0; i < 4; ++i, ++at) number();
            --at;
        } else if (c == '#') {
            ++at;
            colour = number();
            if (bytes[at] == ';') {  // a register's definition: not a selection
                std::vector<int> v;
                while (bytes[at] == ';') {
                    ++at;
                    v.push_back(number());
                }
                if (palette && v.size() == 4 && v[0] == 2) {
                    if (palette->size() <= std::size_t(colour))
                        palette->resize(std::size_t(colour) + 1);
                    uint32_t rgb = 0;
                    for (int k = 1; k < 4; ++k)
                        rgb = rgb << 8 | uint32_t((v[std::size_t(k)] * 255 + 50) / 100);
                    (*palette)[std::size_t(colour)] = rgb;
                }
            }
            continue;
        } else if (c == '!') {
            ++at;
            const int times = number();
            put(bytes[at], times);
        } else if (c == '$') {
            x = 0;
        } else if (c == '-') {
            x = 0;
            ++band;
        } else if (c >= '?' && c <= '~') {
            put(c, 1);
        }
        ++at;
    }
    return px;
}

// A kitty graphics image read back: the keys of its first command, and the PC colour of every
// pixel of the PNG its commands carry. Framing faults are test failures.
struct KittyImage {
    std::string keys;
    int width = 0, height = 0;
    int commands = 0;
    bool deleted_first = false;  // every image on the screen deleted before this one is sent
    std::vector<int> px;         // the PC colour of every pixel, -1 for another
    std::vector<uint32_t> rgb;   // every pixel as 0xRRGGBB
};

inline std::string unbase64(const std::string& text) {
    static const std::string digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    uint32_t v = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        const std::size_t d = digits.find(c);
        EXPECT_NE(d, std::string::npos) << "not base64: " << int(c);
        v = v << 6 | uint32_t(d & 63);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += char((v >> bits) & 0xFF);
        }
    }
    return out;
}

inline KittyImage read_kitty(const std::string& bytes) {
    KittyImage img;
    std::string data;
    bool last = false;
    for (std::size_t at = bytes.find("\x1b_G"); at != std::string::npos;
         at = bytes.find("\x1b_G", at)) {
        EXPECT_FALSE(last) << "a command after the one with m=0";
        const std::size_t end = bytes.find("\x1b\\", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "an unterminated command";
            break;
        }
        const std::string command = bytes.substr(at + 3, end - at - 3);
        if (command.starts_with("a=d,")) {
            // Deletion, before the image: a redraw must not pile a picture onto the last one.
            img.deleted_first = img.commands == 0;
            at = end + 2;
            continue;
        }
        const std::size_t semi = std::min(command.find(';'), command.size());
        const std::string keys = command.substr(0, semi);
        const std::string payload = command.substr(std::min(semi + 1, command.size()));
        EXPECT_LE(payload.size(), 4096u);
        if (img.keys.empty()) {
            img.keys = keys;
        } else {
            EXPECT_TRUE(keys == "m=1" || keys == "m=0") << "keys past the first command: " << keys;
        }
        last = keys.find("m=0") != std::string::npos;
        if (!last) {
            EXPECT_EQ(payload.size() % 4, 0u) << "a chunk that splits base64";
        }
        data += payload;
        ++img.commands;
        at = end + 2;
    }
    EXPECT_TRUE(last) << "no closing command";
    const std::string png = unbase64(data);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) {
        ADD_FAILURE() << "not a PNG: " << image.message;
        return img;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        ADD_FAILURE() << "unreadable PNG: " << image.message;
        return img;
    }
    img.width = int(image.width);
    img.height = int(image.height);
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        const uint32_t c = uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2];
        int pc = -1;
        for (int k = 0; k < 16; ++k)
            if (gfx::palette_rgb(k) == c) pc = k;
        img.px.push_back(pc);
        img.rgb.push_back(c);
    }
    return img;
}

}  // namespace picture_reader
