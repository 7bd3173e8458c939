// Showing the frame buffer in the terminal: real pixels (sixel, kitty) where the terminal says
// or is known to take them, block symbols elsewhere.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/internal.h"
#include "pc/pc.h"

namespace gfx {
namespace detail {

std::vector<Label> labels;

namespace {

Detection how = Detection::terminal;
Pixels wanted = Pixels::automatic;
bool taken = false;
bool kitty_shown = false;  // a kitty image is on the screen, above whatever text comes next

bool contains(const char* s, const char* part) {
    return s && std::strstr(s, part);
}
bool starts(const char* s, const char* prefix) {
    return s && std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

uint8_t red_of(uint32_t rgb) {
    return uint8_t(rgb >> 16);
}
uint8_t green_of(uint32_t rgb) {
    return uint8_t(rgb >> 8);
}
uint8_t blue_of(uint32_t rgb) {
    return uint8_t(rgb);
}

// The xterm 256-colour index nearest a PC colour: the 6 x 6 x 6 cube has the levels
// 0, 95, 135, 175, 215, 255, and the PC's 0x55 and 0xAA fall nearest 95 and 175.
int xterm256(int pc_colour) {
    const uint32_t rgb = palette_rgb(pc_colour);
    auto level = [](uint8_t v) {
        return v < 48 ? 0 : v < 115 ? 1 : v < 155 ? 2 : v < 195 ? 3 : v < 235 ? 4 : 5;
    };
    return 16 + 36 * level(red_of(rgb)) + 6 * level(green_of(rgb)) + level(blue_of(rgb));
}

// SGR colour parameters for a PC colour, foreground or background.
std::string sgr(int pc_colour, bool fg, Colours colours) {
    pc_colour &= 15;
    switch (colours) {
        case Colours::truecolour: {
            const uint32_t rgb = palette_rgb(pc_colour);
            return std::string(fg ? "38;2;" : "48;2;") + std::to_string(red_of(rgb)) + ';' +
                   std::to_string(green_of(rgb)) + ';' + std::to_string(blue_of(rgb));
        }
        case Colours::c256:
            return std::string(fg ? "38;5;" : "48;5;") + std::to_string(xterm256(pc_colour));
        case Colours::mono:
            return fg ? (pc_colour >= 8 ? "1" : "22") : "27";
        case Colours::c16:
            break;
    }
    // PC order has blue and red the other way round from the terminal's.
    static constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    const int base = pc_colour >= 8 ? (fg ? 90 : 100) : (fg ? 30 : 40);
    return std::to_string(base + ansi[pc_colour & 7]);
}

// The colour a block of the frame shows as one half-cell: the commonest colour other than
// black when such colours cover at least a sixteenth of it, else black. speck receives the
// commonest colour other than black when there are at least two such pixels (else 0).
int block_colour(int x0, int y0, int x1, int y1, int* speck) {
    int count[16] = {};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ++count[frame[y][x] & 15];
    int best = 0, lit = 0;
    for (int c = 1; c < 16; ++c) {
        lit += count[c];
        if (count[c] > (best ? count[best] : 0)) best = c;
    }
    *speck = lit >= 2 ? best : 0;  // a lone pixel in a cell would fill a star field with dots
    const int area = (x1 - x0) * (y1 - y0);
    return lit * 16 >= area ? best : 0;
}

// The half-cells of a cell, as block_colour sees them.
struct CellHalves {
    int top, bottom, speck;  // speck: a star too small for a half-cell, shown as a dot on black
};
CellHalves cell_halves(const Placement& at, int c, int r) {
    const int x0 = c * screen_width / at.cols, x1 = (c + 1) * screen_width / at.cols;
    const int ya = 2 * r * screen_height / (2 * at.rows);
    const int yb = (2 * r + 1) * screen_height / (2 * at.rows);
    const int yc = (2 * r + 2) * screen_height / (2 * at.rows);
    int speck_top, speck_bottom;
    const int top = block_colour(x0, ya, x1, yb, &speck_top);
    const int bottom = block_colour(x0, yb, x1, yc, &speck_bottom);
    const int speck = top == 0 && bottom == 0 ? (speck_top ? speck_top : speck_bottom) : 0;
    return {top, bottom, speck};
}

// Two colours: a lit half is drawn, in the terminal's one colour.
void mono_blocks(std::string& out, const Placement& at) {
    for (int r = 0; r < at.rows; ++r) {
        move_to(out, at.col, at.row + r);
        for (int c = 0; c < at.cols; ++c) {
            const CellHalves h = cell_halves(at, c, r);
            out += h.speck             ? "\u00b7"
                   : h.top && h.bottom ? "\u2588"
                   : h.top             ? "\u2580"
                   : h.bottom          ? "\u2584"
                                       : " ";
        }
    }
}

// Half blocks drawn from the PC colour numbers, in any colour mode: a star keeps a lit cell
// of its own however few pixels it has, and 16-colour terminals get the PC's palette indices.
void half_blocks(std::string& out, const Placement& at, Colours colours) {
    if (colours == Colours::mono) {
        mono_blocks(out, at);
        return;
    }
    for (int r = 0; r < at.rows; ++r) {
        move_to(out, at.col, at.row + r);
        int last_fg = -1, last_bg = -1;
        for (int c = 0; c < at.cols; ++c) {
            const CellHalves h = cell_halves(at, c, r);
            const int top = h.top, bottom = h.bottom, speck = h.speck;
            // Two equal halves are a blank in the background colour; the foreground is then
            // left as it was.
            const int fg = speck ? speck : top == bottom ? last_fg : top;
            if (fg != last_fg || bottom != last_bg) {
                out += "\x1b[" + sgr(fg < 0 ? 0 : fg, true, colours) + ';' +
                       sgr(bottom, false, colours) + 'm';
                last_fg = fg < 0 ? 0 : fg;
                last_bg = bottom;
            }
            out += speck ? "\u00b7" : top == bottom ? " " : "\u2580";
        }
        out += "\x1b[0m";
    }
}

// The frame as a true-colour image.
RgbImage frame_image() {
    RgbImage img{screen_width, screen_height, {}};
    img.pixels.reserve(std::size_t(screen_width) * screen_height);
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; ++x) img.pixels.push_back(palette_rgb(frame[y][x] & 15));
    return img;
}

// The picture as sixel graphics. At a whole-number scale every pixel of the frame is exactly a
// block of the terminal's, in one colour register for each PC colour; a smaller picture is the
// frame reduced by averaging, so that its text keeps its strokes, in the registers the terminal
// has.
void sixels(std::string& out, const Placement& at, int registers) {
    move_to(out, at.pixel_col, at.pixel_row);
    const int scale = at.width / screen_width;
    if (scale >= 1 && at.width == scale * screen_width && at.height == scale * screen_height) {
        IndexedImage img{at.width, at.height, {}, {}};
        for (int c = 0; c < 16; ++c) img.palette.push_back(palette_rgb(c));
        img.index.reserve(std::size_t(at.width) * std::size_t(at.height));
        for (int y = 0; y < at.height; ++y)
            for (int x = 0; x < at.width; ++x)
                img.index.push_back(uint16_t(frame[y / scale][x / scale] & 15));
        out += sixel_bytes(img);
        return;
    }
    out += sixel_bytes(quantise(reduce(frame_image(), at.width, at.height), registers));
}

// The picture through the kitty graphics protocol: the whole frame, which the terminal scales
// to the cells the text screen's area gives the picture. Sixteen colours compress to a few
// kilobytes, where raw RGBA would be megabytes on the wire each time the screen is drawn.
void kitty(std::string& out, const Placement& at) {
    const std::vector<uint8_t> png = palette_png(screen_width, screen_height, &frame[0][0]);
    if (png.empty()) return;
    move_to(out, at.col, at.row);
    out += kitty_bytes(png, at.cols, at.rows);
}

// Writes the text that was drawn as terminal characters where it lies in the picture.
void overlay_labels(std::string& out, const Placement& at, Colours colours) {
    for (const Label& l : labels) {
        // Text tall enough to read in block symbols is left as drawn.
        if (l.height * at.rows >= 8 * screen_height) continue;
        const int len = int(l.text.size());
        if (len > at.cols) continue;
        // The cells the drawn text covers are blanked, and the text goes in the middle row.
        const int c0 = at.col + l.left * at.cols / screen_width;
        const int c1 = at.col + (l.left + l.width - 1) * at.cols / screen_width;
        const int r0 = at.row + l.top * at.rows / screen_height;
        const int r1 = at.row + (l.top + l.height - 1) * at.rows / screen_height;
        out += "\x1b[" + sgr(0, false, colours) + 'm';
        for (int r = r0; r <= r1; ++r) {
            move_to(out, c0, r);
            out.append(std::size_t(c1 - c0 + 1), ' ');
        }
        const int centre_x = l.left + l.width / 2, centre_y = l.top + l.height / 2;
        int col = at.col + centre_x * at.cols / screen_width - len / 2;
        const int row = at.row + centre_y * at.rows / screen_height;
        if (col < at.col) col = at.col;
        if (col + len > at.col + at.cols) col = at.col + at.cols - len;
        move_to(out, col, row);
        out += "\x1b[" + sgr(l.color, true, colours) + ';' + sgr(0, false, colours) + 'm';
        for (char ch : l.text) out += ch >= 32 && ch < 127 ? ch : ' ';
        out += "\x1b[0m";
    }
}

}  // namespace

Presentation choose_presentation(const char* term, const char* colorterm, const char* term_program,
                                 const char* tmux, const pc::TerminalReport& says, Pixels wanted) {
    Presentation p{PixelMode::symbols, Colours::c16};
    if (contains(colorterm, "truecolor") || contains(colorterm, "24bit") ||
        contains(term, "direct"))
        p.colours = Colours::truecolour;
    else if (contains(term, "256color"))
        p.colours = Colours::c256;
    // A multiplexer in between passes pixel graphics on badly, if at all.
    const bool multiplexed = (tmux && *tmux) || starts(term, "tmux") || starts(term, "screen");
    switch (wanted) {
        case Pixels::sixel:
            p.pixels = PixelMode::sixel;
            break;
        case Pixels::kitty:
            p.pixels = PixelMode::kitty;
            break;
        case Pixels::symbols:
            break;
        case Pixels::automatic:
            if (multiplexed) break;
            if (says.kitty)
                p.pixels = PixelMode::kitty;
            else if (says.sixel)
                p.pixels = PixelMode::sixel;
            // Where the terminal said nothing of pixels, its name may.
            else if (contains(term, "kitty") || contains(term, "ghostty") ||
                     contains(term_program, "ghostty"))
                p.pixels = PixelMode::kitty;
            else if (starts(term, "foot") || starts(term, "mlterm") || starts(term, "yaft") ||
                     contains(term_program, "WezTerm"))
                p.pixels = PixelMode::sixel;
            break;
    }
    if (p.pixels != PixelMode::symbols && p.colours < Colours::c256)
        p.colours = Colours::c256;  // such terminals all take at least 256 colours
    p.registers = sixel_registers(says);
    return p;
}

CellSize cell_size(int term_cols, int term_rows, const pc::TerminalReport& says, int xpixels,
                   int ypixels) {
    if (says.cell_w > 0 && says.cell_h > 0) return {says.cell_w, says.cell_h};
    if (term_cols > 0 && term_rows > 0) {
        if (says.text_w >= term_cols && says.text_h >= term_rows)
            return {says.text_w / term_cols, says.text_h / term_rows};
        if (xpixels >= term_cols && ypixels >= term_rows)
            return {xpixels / term_cols, ypixels / term_rows};
    }
    return {10, 20};  // a guess: cells about twice as high as wide
}

Placement place_picture(int term_cols, int term_rows, CellSize cell) {
    if (term_cols <= 0 || term_rows <= 0) {
        term_cols = pc::kCols;
        term_rows = pc::kRows;
    }
    const int cw = cell.w, ch = cell.h;
    // The area the text screen takes: 80 x 25 in the middle, or all of a smaller terminal.
    const int area_cols = std::min(term_cols, pc::kCols),
              area_rows = std::min(term_rows, pc::kRows);
    const int area_col = (term_cols - area_cols) / 2, area_row = (term_rows - area_rows) / 2;
    auto fit = [](long avail_w, long avail_h, long& w, long& h) {
        if (avail_w * 3 >= avail_h * 4) {
            h = avail_h;
            w = avail_h * 4 / 3;
        } else {
            w = avail_w;
            h = avail_w * 3 / 4;
        }
    };
    long pic_w, pic_h;
    fit(long(area_cols) * cw, long(area_rows) * ch, pic_w, pic_h);
    int cols = int((pic_w + cw / 2) / cw), rows = int((pic_h + ch / 2) / ch);
    cols = std::clamp(cols, 1, area_cols);
    rows = std::clamp(rows, 1, area_rows);

    // In pixels: a whole multiple of the frame where it fits, so that every pixel stays one;
    // the last row is left free, as a picture that reaches it scrolls the screen.
    long px_w, px_h;
    fit(long(area_cols) * cw, long(std::max(1, area_rows - 1)) * ch, px_w, px_h);
    const long scale = std::min(px_w / screen_width, px_h / screen_height);
    if (scale >= 1) {
        px_w = scale * screen_width;
        px_h = scale * screen_height;
    }
    Placement at{area_col + (area_cols - cols) / 2,
                 area_row + (area_rows - rows) / 2,
                 cols,
                 rows,
                 cw,
                 ch,
                 int(std::max(1L, px_w)),
                 int(std::max(1L, px_h))};
    at.pixel_col = area_col + int((long(area_cols) * cw - at.width) / 2 / cw);
    at.pixel_row = area_row + int((long(area_rows - 1) * ch - at.height) / 2 / ch);
    if (at.pixel_row < area_row) at.pixel_row = area_row;
    return at;
}

Detection detection() {
    return how;
}

bool terminal_can_show() {
    return pc::stdout_shows_screen();
}

void terminal_take() {
    if (taken) return;
    // The platform layer holds the terminal for the picture and puts it back after Ctrl-Z.
    pc::release_terminal(terminal_show);
    taken = true;
}

void terminal_give_back() {
    if (!taken) return;
    taken = false;
    if (kitty_shown) {
        pc::write_terminal(kKittyDeleteAll, sizeof kKittyDeleteAll - 1);
        kitty_shown = false;
    }
    pc::reacquire_terminal();
}

std::string picture_bytes(const Presentation& p, const Placement& at) {
    std::string out = "\x1b[0m\x1b[2J";
    switch (p.pixels) {
        case PixelMode::symbols:
            half_blocks(out, at, p.colours);
            overlay_labels(out, at, p.colours);
            break;
        case PixelMode::sixel:
            sixels(out, at, p.registers);
            break;
        case PixelMode::kitty:
            kitty(out, at);
            break;
    }
    out += "\x1b[0m";
    return out;
}

void terminal_show() {
    if (!taken) return;
    const pc::TermSize size = pc::terminal_size();
    const pc::TerminalReport says = pc::terminal_report();
    const Presentation p = current_presentation();
    const Placement at = place_picture(
        size.cols, size.rows, cell_size(size.cols, size.rows, says, size.xpixels, size.ypixels));
    const std::string bytes = picture_bytes(p, at);
    pc::write_terminal(bytes.data(), bytes.size());
    kitty_shown = kitty_shown || p.pixels == PixelMode::kitty;
}

}  // namespace detail

Pixels detail::wanted_pixels() {
    return detail::wanted;
}

void force_detection(Detection how) {
    detail::how = how;
}

void choose_pixels(Pixels p) {
    detail::wanted = p;
}

}  // namespace gfx
