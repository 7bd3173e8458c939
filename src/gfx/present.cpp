// Showing the frame buffer in the terminal: real pixels (sixel, kitty) where the terminal is
// known to take them, block symbols elsewhere.
#include <chafa.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/internal.h"
#include "pc/pc.h"

extern char** environ;

namespace gfx {
namespace detail {

std::vector<Label> labels;

namespace {

Detection how = Detection::terminal;
bool taken = false;

bool contains(const char* s, const char* part) {
    return s && std::strstr(s, part);
}
bool starts(const char* s, const char* prefix) {
    return s && std::strncmp(s, prefix, std::strlen(prefix)) == 0;
}

void write_all(const std::string& s) {
    const char* p = s.data();
    std::size_t left = s.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return;  // the terminal went away; nothing sensible is left to do with the picture
        }
        p += n;
        left -= std::size_t(n);
    }
}

void move_to(std::string& out, int col, int row) {
    out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(col + 1) + 'H';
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

// Half blocks drawn from the PC colour numbers, for terminals of 16 colours (whose palette
// chafa would take to be xterm's).
void half_blocks(std::string& out, const Placement& at) {
    for (int r = 0; r < at.rows; ++r) {
        move_to(out, at.col, at.row + r);
        int last_fg = -1, last_bg = -1;
        for (int c = 0; c < at.cols; ++c) {
            const int x0 = c * screen_width / at.cols, x1 = (c + 1) * screen_width / at.cols;
            const int ya = 2 * r * screen_height / (2 * at.rows);
            const int yb = (2 * r + 1) * screen_height / (2 * at.rows);
            const int yc = (2 * r + 2) * screen_height / (2 * at.rows);
            int speck_top, speck_bottom;
            const int top = block_colour(x0, ya, x1, yb, &speck_top);
            const int bottom = block_colour(x0, yb, x1, yc, &speck_bottom);
            // A star too small for a half-cell shows as a dot on black.
            const int speck = top == 0 && bottom == 0 ? (speck_top ? speck_top : speck_bottom) : 0;
            // Two equal halves are a blank in the background colour; the foreground is then
            // left as it was.
            const int fg = speck ? speck : top == bottom ? last_fg : top;
            if (fg != last_fg || bottom != last_bg) {
                out += "\x1b[" + sgr(fg < 0 ? 0 : fg, true, Colours::c16) + ';' +
                       sgr(bottom, false, Colours::c16) + 'm';
                last_fg = fg < 0 ? 0 : fg;
                last_bg = bottom;
            }
            out += speck ? "\u00b7" : top == bottom ? " " : "\u2580";
        }
        out += "\x1b[0m";
    }
}

void through_chafa(std::string& out, const Placement& at, const Presentation& p) {
    std::vector<uint8_t> rgba(std::size_t(screen_width) * screen_height * 4);
    for (int y = 0; y < screen_height; ++y) {
        for (int x = 0; x < screen_width; ++x) {
            const uint32_t rgb = palette_rgb(frame[y][x]);
            uint8_t* px = &rgba[(std::size_t(y) * screen_width + x) * 4];
            px[0] = red_of(rgb);
            px[1] = green_of(rgb);
            px[2] = blue_of(rgb);
            px[3] = 255;
        }
    }
    ChafaSymbolMap* symbols = chafa_symbol_map_new();
    chafa_symbol_map_add_by_tags(symbols,
                                 ChafaSymbolTags(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
    ChafaCanvasConfig* config = chafa_canvas_config_new();
    chafa_canvas_config_set_geometry(config, at.cols, at.rows);
    chafa_canvas_config_set_cell_geometry(config, at.cell_w, at.cell_h);
    chafa_canvas_config_set_canvas_mode(config, p.colours == Colours::truecolour
                                                    ? CHAFA_CANVAS_MODE_TRUECOLOR
                                                    : CHAFA_CANVAS_MODE_INDEXED_256);
    chafa_canvas_config_set_pixel_mode(config,
                                       p.pixels == PixelMode::sixel   ? CHAFA_PIXEL_MODE_SIXELS
                                       : p.pixels == PixelMode::kitty ? CHAFA_PIXEL_MODE_KITTY
                                                                      : CHAFA_PIXEL_MODE_SYMBOLS);
    chafa_canvas_config_set_symbol_map(config, symbols);
    ChafaCanvas* canvas = chafa_canvas_new(config);
    chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), screen_width,
                                 screen_height, screen_width * 4);
    ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), environ);
    GString* printed = chafa_canvas_print(canvas, info);
    const std::string_view text(printed->str, printed->len);
    if (p.pixels == PixelMode::symbols) {
        // One line of output a row of cells: place each, so nothing scrolls.
        std::size_t pos = 0;
        for (int r = 0; r < at.rows && pos <= text.size(); ++r) {
            std::size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            move_to(out, at.col, at.row + r);
            out += text.substr(pos, end - pos);
            out += "\x1b[0m";
            pos = end + 1;
        }
    } else {
        move_to(out, at.col, at.row);
        out += text;
    }
    g_string_free(printed, TRUE);
    chafa_term_info_unref(info);
    chafa_canvas_unref(canvas);
    chafa_canvas_config_unref(config);
    chafa_symbol_map_unref(symbols);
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
                                 const char* tmux) {
    Presentation p{PixelMode::symbols, Colours::c16};
    if (contains(colorterm, "truecolor") || contains(colorterm, "24bit") ||
        contains(term, "direct"))
        p.colours = Colours::truecolour;
    else if (contains(term, "256color"))
        p.colours = Colours::c256;
    // A multiplexer in between passes pixel graphics on badly, if at all.
    const bool multiplexed = (tmux && *tmux) || starts(term, "tmux") || starts(term, "screen");
    if (!multiplexed) {
        if (contains(term, "kitty") || contains(term, "ghostty") ||
            contains(term_program, "ghostty"))
            p.pixels = PixelMode::kitty;
        else if (starts(term, "foot") || starts(term, "mlterm") || starts(term, "yaft") ||
                 contains(term_program, "WezTerm"))
            p.pixels = PixelMode::sixel;
    }
    if (p.pixels != PixelMode::symbols && p.colours == Colours::c16)
        p.colours = Colours::c256;  // such terminals all take at least 256 colours
    return p;
}

Placement place_picture(int term_cols, int term_rows, int xpixels, int ypixels) {
    if (term_cols <= 0 || term_rows <= 0) {
        term_cols = 80;
        term_rows = 25;
    }
    int cw = 10, ch = 20;
    if (xpixels >= term_cols && ypixels >= term_rows) {
        cw = xpixels / term_cols;
        ch = ypixels / term_rows;
    }
    const long avail_w = long(term_cols) * cw, avail_h = long(term_rows) * ch;
    long pic_w, pic_h;
    if (avail_w * 3 >= avail_h * 4) {
        pic_h = avail_h;
        pic_w = avail_h * 4 / 3;
    } else {
        pic_w = avail_w;
        pic_h = avail_w * 3 / 4;
    }
    int cols = int((pic_w + cw / 2) / cw), rows = int((pic_h + ch / 2) / ch);
    if (cols < 1) cols = 1;
    if (rows < 1) rows = 1;
    if (cols > term_cols) cols = term_cols;
    if (rows > term_rows) rows = term_rows;
    return {(term_cols - cols) / 2, (term_rows - rows) / 2, cols, rows, cw, ch};
}

Detection detection() {
    return how;
}

bool terminal_has_colour() {
    return pc::stdout_is_colour_terminal();
}

static void give_back_at_exit() {
    terminal_give_back();
}

void terminal_take() {
    if (taken) return;
    static bool once = false;
    if (!once) {
        once = true;
        std::atexit(give_back_at_exit);  // an interrupted pause must not strand the terminal
    }
    pc::release_terminal();  // curses, if it ran, gives the terminal back first
    write_all("\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J");
    taken = true;
}

void terminal_give_back() {
    if (!taken) return;
    write_all("\x1b[0m\x1b[2J\x1b[?25h\x1b[?1049l");
    taken = false;
    pc::reacquire_terminal();
}

void terminal_show() {
    if (!taken) return;
    const pc::TermSize size = pc::terminal_size();
    const Placement at = place_picture(size.cols, size.rows, size.xpixels, size.ypixels);
    const Presentation p = choose_presentation(std::getenv("TERM"), std::getenv("COLORTERM"),
                                               std::getenv("TERM_PROGRAM"), std::getenv("TMUX"));
    std::string out = "\x1b[0m\x1b[2J";
    if (p.pixels == PixelMode::symbols && p.colours == Colours::c16)
        half_blocks(out, at);
    else
        through_chafa(out, at, p);
    if (p.pixels == PixelMode::symbols) overlay_labels(out, at, p.colours);
    out += "\x1b[0m";
    write_all(out);
}

}  // namespace detail

void force_detection(Detection how) {
    detail::how = how;
}

}  // namespace gfx
