// True-colour pictures on the terminal, and the pixel work shared with the title screens:
// reduction by averaging, colour registers by median cut, sixel and kitty encoding.
#include "gfx/picture.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gfx/internal.h"
#include "pc/pc.h"

namespace gfx {
namespace detail {

namespace {

// Turns a true-colour image into the bytes a terminal shows as pixels, and runs the screen that
// displays one until a key is pressed. For sixel the image is averaged down to its placed size,
// cut to the registers available and written in bands six rows high; for kitty it is packed as PNG
// and base64 and the terminal does the scaling. The terminal's report, the environment and the
// window size are read afresh for each drawing, so a redraw fits the terminal as it is then. The
// image being shown is kept in file-level state, because the drawing function is also handed to
// the platform layer as a callback without arguments.
constexpr int kMostRegisters = 256;
// What a sixel terminal that does not say is assumed to have: the most a VT340 had.
constexpr int kDefaultRegisters = 16;

// Channel 0 is red, 1 green and 2 blue: 0x123456 with c = 1 is shifted by 8 and gives 0x34.
int channel(uint32_t rgb, int c) {
    return int((rgb >> (16 - 8 * c)) & 0xFF);
}

// The share each source column (or row) has in each destination one: for destination i,
// pairs of source index and weight, the weights summing to one.
std::vector<std::vector<std::pair<int, double>>> shares(int from, int to) {
    std::vector<std::vector<std::pair<int, double>>> out(static_cast<std::size_t>(to));
    // Source pixels per destination pixel. Going from 5 to 2 the step is 2.5: destination 0 takes
    // sources 0 and 1 at 0.4 each and source 2 at 0.2, and destination 1 takes the other half of
    // source 2.
    const double step = double(from) / to;
    for (int i = 0; i < to; ++i) {
        const double lo = i * step, hi = (i + 1) * step;
        for (int s = int(lo); s < from && s < hi; ++s) {
            const double w = std::min<double>(hi, s + 1) - std::max<double>(lo, s);
            // Slivers left by floating-point rounding at a boundary are dropped; dividing by the
            // step makes the overlaps sum to one.
            if (w > 1e-9) out[std::size_t(i)].push_back({s, w / step});
        }
    }
    return out;
}

std::string base64(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        uint32_t v = 0;
        // Missing bytes at the end count as zero, so the last group still fills 24 bits.
        for (std::size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? bytes[i + k] : 0u);
        // n input bytes need n + 1 digits and the rest is padding: the single byte 0x4D gives the
        // digits 19 and 16, hence "TQ==".
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kDigits[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// The most base64 a kitty graphics command may carry.
constexpr std::size_t kKittyChunk = 4096;

// One colour and how many pixels have it.
struct Count {
    uint32_t rgb;
    uint32_t n;
};

// A box of the median cut: a run of the colour counts, and the channel they spread most in.
struct Box {
    // Half-open range into the sorted counts; a box holds at least one colour, which the averaging
    // at the end of quantise relies on.
    std::size_t begin, end;
    int widest = 0;
};

}  // namespace

// Shrinks in two passes, across and then down, which gives the same average as weighing whole
// rectangles at far less work. It never enlarges: a requested size is clamped between 1 and the
// image's own size.
RgbImage reduce(const RgbImage& image, int width, int height) {
    width = std::clamp(width, 1, std::max(1, image.width));
    height = std::clamp(height, 1, std::max(1, image.height));
    if (width == image.width && height == image.height) return image;
    const auto across = shares(image.width, width);
    const auto down = shares(image.height, height);
    // Rows first: each source row averaged across into the destination's columns.
    std::vector<std::array<double, 3>> rows(std::size_t(image.height) * std::size_t(width));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < width; ++x) {
            std::array<double, 3> sum{};
            for (const auto& [sx, w] : across[std::size_t(x)]) {
                const uint32_t rgb = image.pixels[std::size_t(y) * std::size_t(image.width) + sx];
                for (int c = 0; c < 3; ++c) sum[std::size_t(c)] += w * channel(rgb, c);
            }
            rows[std::size_t(y) * std::size_t(width) + x] = sum;
        }
    RgbImage out{width, height, std::vector<uint32_t>(std::size_t(width) * std::size_t(height))};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::array<double, 3> sum{};
            for (const auto& [sy, w] : down[std::size_t(y)])
                for (int c = 0; c < 3; ++c)
                    sum[std::size_t(c)] +=
                        w * rows[std::size_t(sy) * std::size_t(width) + x][std::size_t(c)];
            uint32_t rgb = 0;
            // Adding 0.5 rounds to the nearest level, and the clamp keeps a channel from spilling
            // into its neighbour when the sum strays past 255.
            for (int c = 0; c < 3; ++c)
                rgb = rgb << 8 | uint32_t(std::clamp(int(sum[std::size_t(c)] + 0.5), 0, 255));
            out.pixels[std::size_t(y) * std::size_t(width) + x] = rgb;
        }
    return out;
}

// Gives an image of palette indices with at most the given number of colours, itself held between
// 2 and 256. An image with few enough colours keeps them exactly; otherwise median cut groups them
// and each group is shown as its average.
IndexedImage quantise(const RgbImage& image, int registers) {
    registers = std::clamp(registers, 2, kMostRegisters);
    IndexedImage out{image.width, image.height, {}, {}};
    std::unordered_map<uint32_t, uint32_t> seen;
    for (uint32_t rgb : image.pixels) ++seen[rgb];
    std::vector<Count> counts;
    counts.reserve(seen.size());
    for (const auto& [rgb, n] : seen) counts.push_back({rgb, n});
    // In colour order, so that the same image always gives the same registers.
    std::sort(counts.begin(), counts.end(),
              [](const Count& a, const Count& b) { return a.rgb < b.rgb; });
    std::unordered_map<uint32_t, uint16_t> slot;
    if (counts.size() <= std::size_t(registers)) {
        for (const Count& c : counts) {
            slot[c.rgb] = uint16_t(out.palette.size());
            out.palette.push_back(c.rgb);
        }
    } else {
        // Finds the channel with the greatest range in a box, stores it in the box and returns the
        // range. On a tie the earlier channel stays, red before green before blue.
        auto measure = [&](Box& b) {
            int best = -1;
            for (int c = 0; c < 3; ++c) {
                int lo = 255, hi = 0;
                for (std::size_t i = b.begin; i < b.end; ++i) {
                    lo = std::min(lo, channel(counts[i].rgb, c));
                    hi = std::max(hi, channel(counts[i].rgb, c));
                }
                if (hi - lo > best) {
                    best = hi - lo;
                    b.widest = c;
                }
            }
            return best;
        };
        std::vector<Box> boxes{{0, counts.size()}};
        // Runs parallel to boxes: spans[i] is the range of boxes[i], and both must grow together.
        std::vector<int> spans{measure(boxes[0])};
        while (boxes.size() < std::size_t(registers)) {
            // The box whose colours spread furthest is split at the median of its pixels.
            std::size_t pick = 0;
            for (std::size_t i = 1; i < boxes.size(); ++i)
                if (spans[i] > spans[pick]) pick = i;
            // The colours are distinct, so a range above zero means the box has at least two of
            // them and can be split.
            if (spans[pick] <= 0) break;
            // This reference dies when boxes grows, so the push_back has to stay after its last
            // use.
            Box& b = boxes[pick];
            const int c = b.widest;
            // Only this box's run is reordered, so the ranges of the other boxes stay valid. Equal
            // channel values fall back on the whole colour to keep the result repeatable.
            std::sort(counts.begin() + long(b.begin), counts.begin() + long(b.end),
                      [c](const Count& x, const Count& y) {
                          const int cx = channel(x.rgb, c), cy = channel(y.rgb, c);
                          return cx != cy ? cx < cy : x.rgb < y.rgb;
                      });
            uint64_t total = 0;
            for (std::size_t i = b.begin; i < b.end; ++i) total += counts[i].n;
            uint64_t run = 0;
            // The cut advances while the pixels before it make up no more than half, and stops
            // early enough to leave a colour for the second box. Pixel counts 1, 1, 1, 5 are split
            // after the third.
            std::size_t cut = b.begin;
            while (cut + 1 < b.end && (run + counts[cut].n) * 2 <= total) run += counts[cut++].n;
            // A first colour with more than half the pixels would leave the first box empty:
            // counts 5, 1, 1, 1 stop at once, and this moves the cut past the 5.
            if (cut == b.begin) ++cut;
            Box second{cut, b.end};
            b.end = cut;
            spans[pick] = measure(b);
            spans.push_back(measure(second));
            boxes.push_back(second);
        }
        // A box's number is its register. The average is weighted by pixel count, so a common
        // colour pulls the register towards itself, and adding n / 2 rounds to nearest.
        for (const Box& b : boxes) {
            std::array<uint64_t, 3> sum{};
            uint64_t n = 0;
            for (std::size_t i = b.begin; i < b.end; ++i) {
                for (int c = 0; c < 3; ++c)
                    sum[std::size_t(c)] += uint64_t(channel(counts[i].rgb, c)) * counts[i].n;
                n += counts[i].n;
                slot[counts[i].rgb] = uint16_t(out.palette.size());
            }
            uint32_t rgb = 0;
            for (int c = 0; c < 3; ++c)
                rgb = rgb << 8 | uint32_t((sum[std::size_t(c)] + n / 2) / n);
            out.palette.push_back(rgb);
        }
    }
    out.index.reserve(image.pixels.size());
    for (uint32_t rgb : image.pixels) out.index.push_back(slot[rgb]);
    return out;
}

// Each index must be below the palette size and there must be width times height of them, since
// neither is checked here.
std::string sixel_bytes(const IndexedImage& image) {
    const int w = image.width, h = image.height;
    std::string out = "\x1bP0;0;0q\"1;1;" + std::to_string(w) + ';' + std::to_string(h);
    for (std::size_t c = 0; c < image.palette.size(); ++c) {
        const uint32_t rgb = image.palette[c];
        // Sixel colours are given in percent, the 2 selecting RGB: a channel of 0xAA is 170 and
        // becomes (17000 + 127) / 255 = 67.
        out += '#' + std::to_string(c) + ";2";
        for (int k = 0; k < 3; ++k)
            out += ';' + std::to_string((channel(rgb, k) * 100 + 127) / 255);
    }
    std::vector<uint8_t> bits(static_cast<std::size_t>(w));
    std::vector<bool> used(image.palette.size());
    for (int band = 0; band < h; band += 6) {
        std::fill(used.begin(), used.end(), false);
        // The last band may have fewer than six rows; the bits of the rows it lacks stay 0.
        const int rows = std::min(6, h - band);
        for (int k = 0; k < rows; ++k)
            for (int x = 0; x < w; ++x)
                used[image.index[std::size_t(band + k) * std::size_t(w) + std::size_t(x)]] = true;
        bool first = true;
        for (std::size_t c = 0; c < image.palette.size(); ++c) {
            // Colours absent from the band are skipped, which saves a full pass of blanks for
            // each.
            if (!used[c]) continue;
            for (int x = 0; x < w; ++x) {
                uint8_t b = 0;
                for (int k = 0; k < rows; ++k)
                    if (image.index[std::size_t(band + k) * std::size_t(w) + std::size_t(x)] == c)
                        b |= uint8_t(1 << k);
                bits[std::size_t(x)] = b;
            }
            // Returns to the left edge of the same band, so that the next colour is laid over the
            // earlier ones.
            if (!first) out += '$';
            first = false;
            out += '#' + std::to_string(c);
            for (int x = 0; x < w;) {
                int run = 1;
                while (x + run < w && bits[std::size_t(x + run)] == bits[std::size_t(x)]) ++run;
                // Six bits, 0 to 63, become the printable characters from '?' to '~', the top row
                // in the lowest bit.
                const char ch = char('?' + bits[std::size_t(x)]);
                // A repeat takes at least three characters, so it pays only from four equal
                // columns on.
                if (run > 3)
                    out += '!' + std::to_string(run) + ch;
                else
                    out.append(std::size_t(run), ch);
                x += run;
            }
        }
        // Moves down to the next band.
        out += '-';
    }
    out += "\x1b\\";
    return out;
}

int sixel_registers(const pc::TerminalReport& says) {
    // A terminal that has more is asked for no more than a byte's worth of colours.
    return std::clamp(says.sixel_registers > 0 ? says.sixel_registers : kDefaultRegisters, 2,
                      kMostRegisters);
}

// The PNG goes out as base64 in pieces, each in its own escape sequence, and the terminal fits it
// to cols by rows cells. With no PNG only the deletion is sent.
std::string kitty_bytes(const std::vector<uint8_t>& png, int cols, int rows) {
    std::string out = kKittyDeleteAll;  // a redraw replaces the picture rather than piling on
    if (png.empty()) return out;
    const std::string data = base64(png);
    for (std::size_t i = 0; i < data.size(); i += kKittyChunk) {
        // Marks all pieces but the last as continued: 10000 characters go as 4096, 4096 and 1808.
        // The piece size is a multiple of four, so no base64 group is split.
        const bool more = i + kKittyChunk < data.size();
        out += "\x1b_G";
        // Only the first piece carries the settings: f=100 is PNG, q=2 silences replies that would
        // otherwise arrive as input, and C=1 leaves the cursor where it is.
        if (i == 0) {
            out +=
                "a=T,f=100,c=" + std::to_string(cols) + ",r=" + std::to_string(rows) + ",q=2,C=1,";
        }
        out += more ? "m=1;" : "m=0;";
        out.append(data, i, kKittyChunk);
        out += "\x1b\\";
    }
    return out;
}

// Gives an empty vector when libpng fails, which kitty_bytes takes as no picture.
std::vector<uint8_t> rgb_png(const RgbImage& image) {
    std::vector<uint8_t> rgb;
    rgb.reserve(image.pixels.size() * 3);
    for (uint32_t p : image.pixels)
        for (int c = 0; c < 3; ++c) rgb.push_back(uint8_t(channel(p, c)));
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    // With no buffer, libpng only works out the size needed; the second call does the writing. A
    // row stride of 0 means rows packed without gaps.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, rgb.data(), 0, nullptr)) return {};
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&png, out.data(), &size, 0, rgb.data(), 0, nullptr)) return {};
    out.resize(size);
    return out;
}

PixelArea pixel_area(int term_cols, int term_rows, CellSize cell, const pc::TerminalReport& says,
                     PixelMode pixels) {
    if (term_cols <= 0 || term_rows <= 0) {
        term_cols = pc::kCols;
        term_rows = pc::kRows;
    }
    int w = term_cols * cell.w, h = term_rows * cell.h;
    // The window's own pixels where it tells them, when they agree with its cells.
    if (says.text_w >= (term_cols - 1) * cell.w && says.text_h >= (term_rows - 1) * cell.h &&
        says.text_w > 0 && says.text_h > 0) {
        // At most one cell beyond the grid is accepted as margin: with 80 columns of 10 pixels, a
        // report of 805 is used as it is, 2000 becomes 810, and 700 is refused by the test above.
        w = std::min(says.text_w, w + cell.w);
        h = std::min(says.text_h, h + cell.h);
    }
    if (pixels == PixelMode::sixel) {
        // Sixels reaching the last row scroll the screen; kitty's are placed without moving.
        h -= cell.h;
        // A larger sixel picture than the terminal takes is not shown at all.
        if (says.sixel_w > 0) w = std::min(w, says.sixel_w);
        if (says.sixel_h > 0) h = std::min(h, says.sixel_h);
    }
    return {std::max(1, w), std::max(1, h)};
}

// Centres the image in the area, shrinking it in proportion if it is too large and never enlarging
// it. Both cell sides must be above zero, as they are divided by.
ImagePlacement place_image(int width, int height, PixelArea area, CellSize cell, int term_cols,
                           int term_rows) {
    if (term_cols <= 0 || term_rows <= 0) {
        term_cols = pc::kCols;
        term_rows = pc::kRows;
    }
    width = std::max(1, width);
    height = std::max(1, height);
    long w = width, h = height;
    if (w > area.width || h > area.height) {
        // Compares the proportions by cross-multiplying, without fractions. For 1000 x 500 in 800
        // x 480, 400000 <= 480000, so the width limits and the result is 800 x 400.
        if (long(area.width) * height <= long(area.height) * width) {
            w = area.width;
            h = std::max(1L, long(area.width) * height / width);
        } else {
            h = area.height;
            w = std::max(1L, long(area.height) * width / height);
        }
    }
    ImagePlacement at{};
    at.width = int(w);
    at.height = int(h);
    // Cells are rounded up so that a partly covered one counts, while the position below is
    // rounded down.
    at.cols = std::clamp(int((w + cell.w - 1) / cell.w), 1, term_cols);
    at.rows = std::clamp(int((h + cell.h - 1) / cell.h), 1, term_rows);
    at.col = std::max(0, int((long(area.width) - w) / 2 / cell.w));
    at.row = std::max(0, int((long(area.height) - h) / 2 / cell.h));
    return at;
}

std::string image_bytes(const RgbImage& image, const Presentation& p, const ImagePlacement& at) {
    // Attributes are reset before clearing, so that the screen is not filled with a leftover
    // background colour. In symbols mode nothing is drawn after this.
    std::string out = "\x1b[0m\x1b[2J";
    if (p.pixels == PixelMode::kitty) {
        // The whole picture: the terminal scales it to its cells.
        move_to(out, at.col, at.row);
        out += kitty_bytes(rgb_png(image), at.cols, at.rows);
    } else if (p.pixels == PixelMode::sixel) {
        move_to(out, at.col, at.row);
        out += sixel_bytes(quantise(reduce(image, at.width, at.height), p.registers));
    }
    out += "\x1b[0m";
    return out;
}

Presentation current_presentation() {
    // Without a real terminal to ask, an empty report is used, and the environment and the
    // caller's chosen mode decide.
    const bool asks = detection() == Detection::terminal && !pc::is_headless();
    const pc::TerminalReport says = asks ? pc::terminal_report() : pc::TerminalReport{};
    Presentation p = choose_presentation(std::getenv("TERM"), std::getenv("COLORTERM"),
                                         std::getenv("TERM_PROGRAM"), std::getenv("TMUX"), says,
                                         wanted_pixels());
    // Monochrome matters only to block symbols; the pixel modes keep their colours.
    if (p.pixels == PixelMode::symbols && asks && pc::stdout_is_monochrome())
        p.colours = Colours::mono;
    return p;
}

namespace {

// Borrowed from show_picture's caller and set only while that call runs; null turns show_image
// into a no-op.
const RgbImage* shown_image = nullptr;
// Stays set once any drawing used kitty, even if a later redraw takes another mode, so that the
// image is still deleted at the end.
bool kitty_on_screen = false;

// Draws the picture being shown as the terminal is now (again after a stop or a resize).
void show_image() {
    if (!shown_image) return;
    const pc::TermSize size = pc::terminal_size();
    const pc::TerminalReport says = pc::terminal_report();
    const Presentation p = current_presentation();
    const CellSize cell = cell_size(size.cols, size.rows, says, size.xpixels, size.ypixels);
    const PixelArea area = pixel_area(size.cols, size.rows, cell, says, p.pixels);
    const ImagePlacement at =
        place_image(shown_image->width, shown_image->height, area, cell, size.cols, size.rows);
    const std::string bytes = image_bytes(*shown_image, p, at);
    pc::write_terminal(bytes.data(), bytes.size());
    kitty_on_screen = kitty_on_screen || p.pixels == PixelMode::kitty;
}

}  // namespace

}  // namespace detail

std::optional<PixelArea> picture_area() {
    using namespace detail;
    if (detection() == Detection::none) return std::nullopt;
    if (detection() == Detection::terminal && !pc::is_headless() && !terminal_can_show())
        return std::nullopt;
    const Presentation p = current_presentation();
    if (p.pixels == PixelMode::symbols) return std::nullopt;
    const pc::TermSize size = pc::terminal_size();
    const pc::TerminalReport says = detection() == Detection::terminal && !pc::is_headless()
                                        ? pc::terminal_report()
                                        : pc::TerminalReport{};
    return pixel_area(size.cols, size.rows,
                      cell_size(size.cols, size.rows, says, size.xpixels, size.ypixels), says,
                      p.pixels);
}

CellArea terminal_cells() {
    const pc::TermSize size = pc::terminal_size();
    // If either side is unknown both are replaced, so that the pair stays consistent.
    if (size.cols <= 0 || size.rows <= 0) return {pc::kCols, pc::kRows};
    return {size.cols, size.rows};
}

bool show_picture(const RgbImage& image, const std::function<void()>& wait_for_key) {
    using namespace detail;
    // The reduction and the PNG writer index by width and height, so a pixel count that does not
    // match is refused here.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != std::size_t(image.width) * std::size_t(image.height))
        return false;
    if (!picture_area()) return false;
    if (pc::is_headless() || detection() == Detection::offscreen) {
        // Called only on this path, where it must hold a callable: an empty std::function throws.
        wait_for_key();
        return true;
    }
    // Set before the terminal is released, because show_image is registered there and draws
    // nothing without it.
    shown_image = &image;
    pc::release_terminal(show_image);
    show_image();
    pc::read_picture_key();
    // The image is deleted while the terminal is still held, as it would lie above the text that
    // comes back. The - 1 leaves out the terminating zero.
    if (kitty_on_screen) pc::write_terminal(kKittyDeleteAll, sizeof kKittyDeleteAll - 1);
    kitty_on_screen = false;
    // Cleared before returning, since the caller's image may not outlive the call.
    shown_image = nullptr;
    pc::reacquire_terminal();
    return true;
}

}  // namespace gfx
