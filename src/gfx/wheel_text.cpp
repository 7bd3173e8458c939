// The text wheel: a dot canvas of braille cells (two dots across, four down, so that dots are
// about square in a cell twice as high as wide), with characters written over it.
#include "gfx/wheel_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>

#include "astro/zodiac.h"
#include "gfx/wheel_theme.h"

namespace gfx {

namespace {

using draw::kDegree;

// Indexed by body, so the points past kWheelBodies have none and fall back to kLetters. Each entry
// is three bytes of UTF-8, which ring in text_wheel counts on when it tells a one-cell symbol from
// a two-letter name by its byte length.
constexpr const char* kSymbols[kWheelBodies] = {"\u2609", "\u263D", "\u263F", "\u2640",
                                                "\u2642", "\u2643", "\u2644", "\u2645",
                                                "\u2646", "\u2647", "\u260A"};
constexpr const char* kLetters[astro::kPointCount] = {
    "Su", "Mo", "Me", "Ve", "Ma", "Ju", "Sa", "Ur", "Ne", "Pl", "No", "AC", "MC", "Vx", "EP"};
constexpr const char* kSignLetters[12] = {"Ar", "Ta", "Ge", "Cn", "Le", "Vi",
                                          "Li", "Sc", "Sg", "Cp", "Aq", "Pi"};

// Dots of the canvas, with the colour each cell takes from the last dot set in it.
class Dots {
  public:
    Dots(int cols, int rows)
        : cols_(cols), rows_(rows), bits_(std::size_t(cols) * rows), colour_(bits_.size()) {}
    int width() const { return 2 * cols_; }
    int height() const { return 4 * rows_; }
    void set(int x, int y, uint32_t c) {
        // Dots off the canvas are dropped, so line and circle need no clipping of their own.
        if (x < 0 || y < 0 || x >= width() || y >= height()) return;
        // The braille dots of a cell: 1 2 3 7 down the left column, 4 5 6 8 down the right.
        static constexpr uint8_t kBit[4][2] = {
            {0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
        // Dot (5, 6) lands in cell column 2, row 1, and takes kBit[2][1], 0x20. The bits of a cell
        // add up, but it has one colour, so what is drawn last decides it.
        const std::size_t i = std::size_t(y / 4) * std::size_t(cols_) + std::size_t(x / 2);
        bits_[i] |= kBit[y % 4][x % 2];
        colour_[i] = c;
    }
    void line(double x0, double y0, double x1, double y1, uint32_t c) {
        // One step for each dot along the longer axis, so the line has no gaps: (0, 0) to (10, 4)
        // takes 10 steps and sets 11 dots. The floor of 1 keeps a line of no length from dividing
        // by zero.
        const int steps =
            std::max(1, int(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0)))));
        for (int k = 0; k <= steps; ++k) {
            const double t = double(k) / steps;
            set(int(std::lround(x0 + (x1 - x0) * t)), int(std::lround(y0 + (y1 - y0) * t)), c);
        }
    }
    void circle(double cx, double cy, double r, uint32_t c) {
        // About one and a half steps for each dot of the circumference, so rounding leaves no
        // gaps: a radius of 40 takes 376. The loop stops short of the full turn, which would only
        // repeat the first dot.
        const int steps = std::max(32, int(2 * std::numbers::pi * r * 1.5));
        for (int k = 0; k < steps; ++k) {
            const double a = 2 * std::numbers::pi * k / steps;
            set(int(std::lround(cx + r * std::cos(a))), int(std::lround(cy + r * std::sin(a))), c);
        }
    }
    // Cells without a dot are skipped, so text already in the wheel survives there. Nothing is
    // checked against the size of w: the canvas placed at (col0, row0) must fit inside it.
    void into(TextWheel& w, int col0, int row0) const {
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c) {
                const std::size_t i = std::size_t(r) * std::size_t(cols_) + std::size_t(c);
                if (!bits_[i]) continue;
                TextWheel::Cell& cell =
                    w.cells[std::size_t(row0 + r) * std::size_t(w.cols) + std::size_t(col0 + c)];
                // U+2800 is the empty braille cell and its low eight bits are the dots, so bits
                // 0x20 give U+2820, written as the three UTF-8 bytes E2 A0 A0.
                const char32_t cp = 0x2800 + bits_[i];
                cell.text = {char(0xE0 | (cp >> 12)), char(0x80 | ((cp >> 6) & 0x3F)),
                             char(0x80 | (cp & 0x3F))};
                cell.colour = colour_[i];
            }
    }

  private:
    int cols_, rows_;
    std::vector<uint8_t> bits_;
    std::vector<uint32_t> colour_;
};

void put(TextWheel& w, int col, int row, const std::string& text, uint32_t colour,
         bool bold = false) {
    // Each character of the text one cell: ASCII bytes, or a whole UTF-8 sequence.
    for (std::size_t i = 0; i < text.size() && col < w.cols;) {
        std::size_t n = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            n = 4;
        else if (lead >= 0xE0)
            n = 3;
        else if (lead >= 0xC0)
            n = 2;
        // Characters left of the edge or on a row outside the wheel are not written but still take
        // their column, so the rest of the text keeps its place.
        if (col >= 0 && row >= 0 && row < w.rows) {
            TextWheel::Cell& c = w.cells[std::size_t(row) * std::size_t(w.cols) + std::size_t(col)];
            c.text = text.substr(i, n);
            c.colour = colour;
            c.bold = bold;
        }
        i += n;
        ++col;
    }
}

// "16°AR27′" (or without the signs of arc when the terminal takes no UTF-8).
std::string position_text(double longitude, bool utf8) {
    // The parts are read from PLDEG, PLSGN and PLMIN after convpl, so the call must come first.
    // With a two-letter sign both formats are eight cells wide, which is why the list can put its
    // R eight columns further on.
    astro::convpl(longitude);
    char buf[32];
    std::snprintf(buf, sizeof buf, utf8 ? "%2d\u00B0%s%02d\u2032" : "%2d %s %02d", astro::PLDEG,
                  astro::PLSGN, astro::PLMIN);
    return buf;
}

// The text wheel takes the dark theme's colours: terminals are mostly dark.
const WheelColours& ink() {
    return wheel_colours(WheelTheme::dark);
}

uint32_t aspect_rgb(const char* code) {
    switch (astro::aspect_class(code)) {
        case astro::AspectClass::hard:
            return ink().aspect[0];
        case astro::AspectClass::soft:
            return ink().aspect[1];
        default:
            return ink().aspect[2];
    }
}

std::string sgr_colour(uint32_t rgb, bool truecolour) {
    const int r = int(rgb >> 16 & 255), g = int(rgb >> 8 & 255), b = int(rgb & 255);
    if (truecolour)
        return "38;2;" + std::to_string(r) + ';' + std::to_string(g) + ';' + std::to_string(b);
    // The cube's levels are 0, 95, 135, 175, 215 and 255, and the limits lie halfway between them.
    // 0xFF7A6B (255, 122, 107) gives levels 5, 2 and 1, hence 16 + 180 + 12 + 1 = 209.
    auto level = [](int v) { return v < 48 ? 0 : v < 115 ? 1 : (v - 35) / 40; };
    return "38;5;" + std::to_string(16 + 36 * level(r) + 6 * level(g) + level(b));
}

}  // namespace

std::string TextWheel::row_text(int row) const {
    std::string s;
    for (int c = 0; c < cols; ++c) s += at(c, row).text;
    return s;
}

draw::Drawing text_wheel_drawing(const TextWheel& w, int cell_w, int cell_h) {
    draw::Drawing d;
    d.width = w.cols * cell_w;
    d.height = w.rows * cell_h;
    d.background = 0x000000;
    draw::Group g{"text-wheel", "", {}, {}};
    const double size = 0.8 * cell_h;
    for (int r = 0; r < w.rows; ++r)
        for (int c = 0; c < w.cols; ++c) {
            const TextWheel::Cell& cell = w.at(c, r);
            if (cell.text == " ") continue;
            g.items.push_back(draw::Text{{(c + 0.5) * cell_w, (r + 0.78) * cell_h},
                                         cell.text,
                                         size,
                                         cell.colour,
                                         draw::Anchor::middle,
                                         cell.bold});
        }
    d.groups.push_back(std::move(g));
    return d;
}

bool locale_is_utf8() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* v = std::getenv(name);
        // An empty variable counts as unset. The first one with a value decides alone: LC_ALL=C
        // gives false even where LANG names UTF-8.
        if (!v || !*v) continue;
        std::string s(v);
        for (char& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
        return s.find("utf-8") != std::string::npos || s.find("utf8") != std::string::npos;
    }
    return false;
}

// Works in layers: header and list, then the dots, then the signs and points over them. A null b
// means a single chart; with two, both are placed by chart A's Ascendant, so their points can be
// compared round one zodiac.
TextWheel text_wheel(const WheelChart& a, const WheelChart* b, int cols, int rows, bool symbols) {
    cols = std::max(cols, kTextWheelMinCols);
    rows = std::max(rows, kTextWheelMinRows);
    TextWheel w;
    w.cols = cols;
    w.rows = rows;
    w.cells.resize(std::size_t(cols) * std::size_t(rows));
    const bool utf8 = symbols;

    // The header, and the hint at the foot.
    int row = 0;
    put(w, 0, row++, (b ? "A: " : "") + a.title + "  " + a.place, ink().text, true);
    if (b) put(w, 0, row++, "B: " + b->title + "  " + b->place, ink().text, true);
    put(w, 0, rows - 1, "Any key: back", ink().faint);

    // The list beside the wheel: a point a line, its position and house (and chart B's).
    const int list_w = b ? 38 : 28;
    const int list_col = cols - list_w;
    // The line at top - 1 is kept for the column headings. At 25 rows with two charts top is 3:
    // the fifteen points fill rows 3 to 17 and the house system stands on row 19, clear of the
    // hint on row 24.
    const int top = row + 1;
    // The columns: the mark, the position from 3, its R at 11, the house ending at 15, chart
    // B's position from 20 and its R at 28.
    if (b) {
        put(w, list_col + 3, top - 1, "A", ink().faint);
        put(w, list_col + 20, top - 1, "B", ink().faint);
    }
    if (a.houses) put(w, list_col + 11, top - 1, "house", ink().faint);
    for (int i = 0; i < astro::kPointCount; ++i) {
        const std::size_t k = std::size_t(i);
        const bool body = i < kWheelBodies;
        const uint32_t colour = body ? ink().body[i] : ink().angle;
        const int r = top + i;
        put(w, list_col, r, body && symbols ? kSymbols[i] : kLetters[i], colour, true);
        put(w, list_col + 3, r, position_text(a.points[k], utf8), ink().text);
        if (body && a.retro[k]) put(w, list_col + 11, r, "R", ink().retro, true);
        if (a.houses && i != astro::kAscendant && i != astro::kMidheaven) {
            const int h = astro::house_of(*a.houses, a.points[k]);
            put(w, list_col + 14, r, (h < 10 ? " " : "") + std::to_string(h), ink().faint);
        }
        if (b) {
            put(w, list_col + 20, r, position_text(b->points[k], utf8), ink().text);
            if (body && b->retro[k]) put(w, list_col + 28, r, "R", ink().retro, true);
        }
    }
    if (a.houses)
        put(w, list_col, top + astro::kPointCount + 1,
            std::string(astro::house_system_name(a.houses->used)) + " houses", ink().faint);

    // The wheel in the rest, as large as it goes.
    const int wheel_cols = list_col - 1, wheel_rows = rows - 1 - row;
    Dots d(wheel_cols, wheel_rows);
    // The smaller side sets the radius, less a dot so that the outer circle stays on the canvas.
    // One chart at 80 x 25 leaves 51 x 23 cells, or 102 x 92 dots, and a radius of 45.
    const double radius = std::min(d.width(), d.height()) / 2.0 - 1;
    const double cx = d.width() / 2.0, cy = d.height() / 2.0;
    const double asc = a.points[astro::kAscendant];
    // r is a fraction of the radius. Angle 0 lies at the left and, as y grows downwards, 90 at the
    // bottom, so angles run anticlockwise.
    auto dot_at = [&](double angle, double r, double* x, double* y) {
        *x = cx + r * radius * std::cos((180.0 + angle) * kDegree);
        *y = cy - r * radius * std::sin((180.0 + angle) * kDegree);
    };
    // Fractions of the radius. With two charts the zodiac ring moves inwards, which leaves 0.92
    // outside it for chart B and 0.50 inside it for chart A.
    const double z_out = b ? 0.80 : 1.0, z_in = b ? 0.62 : 0.78;
    const double a_ring = b ? 0.50 : 0.63, b_ring = 0.92, aspect = b ? 0.38 : 0.48;
    d.circle(cx, cy, z_out * radius, ink().ink);
    d.circle(cx, cy, z_in * radius, ink().ink);
    d.circle(cx, cy, aspect * radius, ink().faint);
    for (int s = 0; s < 12; ++s) {
        double x0, y0, x1, y1;
        dot_at(astro::wheel_angle(30.0 * s, asc), z_in, &x0, &y0);
        dot_at(astro::wheel_angle(30.0 * s, asc), z_out, &x1, &y1);
        d.line(x0, y0, x1, y1, ink().ink);
    }
    for (int point : {astro::kAscendant, astro::kMidheaven}) {
        const double t = astro::wheel_angle(a.points[std::size_t(point)], asc);
        double x0, y0, x1, y1;
        dot_at(t, z_in, &x0, &y0);
        dot_at(t + 180, z_in, &x1, &y1);
        d.line(x0, y0, x1, y1, ink().angle);
    }
    // l.a indexes chart A and l.b the other chart, which is A again when there is only one. The
    // aspect lines come last on the canvas, so their colour wins in the cells they share.
    const WheelChart& other = b ? *b : a;
    for (const astro::AspectLine& l : astro::aspect_lines(astro::kPointCount, b == nullptr)) {
        double x0, y0, x1, y1;
        dot_at(astro::wheel_angle(a.points[std::size_t(l.a)], asc), aspect, &x0, &y0);
        dot_at(astro::wheel_angle(other.points[std::size_t(l.b)], asc), aspect, &x1, &y1);
        d.line(x0, y0, x1, y1, aspect_rgb(l.code));
    }
    const int col0 = 0;
    // The dots must go in before the characters: into replaces the text of a cell just as put
    // does.
    d.into(w, col0, row);

    // Characters over the dots: the signs in the zodiac ring, the points on their rings.
    auto cell_of = [&](double angle, double r, int width, int* col, int* crow) {
        double x, y;
        dot_at(angle, r, &x, &y);
        *col = col0 + int(std::floor(x / 2)) - (width - 1) / 2;
        *crow = row + int(std::floor(y / 4));
    };
    for (int s = 0; s < 12; ++s) {
        int c, r;
        cell_of(astro::wheel_angle(30.0 * s + 15, asc), (z_in + z_out) / 2, 2, &c, &r);
        put(w, c, r, kSignLetters[s], ink().element[s % 4], true);
    }
    auto ring = [&](const WheelChart& c, double at) {
        std::vector<double> truth, half;
        std::vector<std::string> text;
        std::vector<uint32_t> colour;
        const double r_dots = at * radius;
        for (int i = 0; i < astro::kPointCount; ++i) {
            const bool body = i < kWheelBodies;
            truth.push_back(astro::wheel_angle(c.points[std::size_t(i)], asc));
            text.push_back(body && symbols ? kSymbols[i] : kLetters[i]);
            colour.push_back(body ? ink().body[i] : ink().angle);
            // Half the room in degrees, plus one to spare. The floor of 4 dots gives a one-cell
            // symbol as much as a two-letter name: at 28.35 dots from the centre, 2 / 28.35
            // radians is about 4 degrees, so 5 in all.
            const double cells = body && symbols ? 1 : 2;
            // A cell is 2 dots across and 4 down: the room a mark takes round the ring.
            half.push_back(std::max(2.0 * cells, 4.0) / 2 / r_dots / kDegree + 1.0);
        }
        // Only the marks on the ring are moved apart; the list keeps the true positions. The
        // result is read by the same index as text and colour, so its order must match truth.
        const std::vector<double> shown = astro::spread_glyphs(truth, half);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            int col, crow;
            const int cells = text[i].size() > 2 ? 1 : 2;
            cell_of(shown[i], at, cells, &col, &crow);
            put(w, col, crow, text[i], colour[i], true);
        }
    };
    ring(a, a_ring);
    if (b) ring(*b, b_ring);
    return w;
}

std::string text_wheel_bytes(const TextWheel& w, bool truecolour) {
    std::string out = "\x1b[0m\x1b[2J";
    for (int r = 0; r < w.rows; ++r) {
        out += "\x1b[" + std::to_string(r + 1) + ";1H";
        // No 24-bit colour equals this, so the first mark of a row sends its colour, as it must
        // after the reset that ended the row before.
        uint32_t last = 0xFFFFFFFF;
        bool last_bold = false;
        for (int c = 0; c < w.cols; ++c) {
            const TextWheel::Cell& cell = w.at(c, r);
            // Blanks show no ink, so they neither send a colour nor end a run. The 0 or 1 has to
            // come before the colour, because 0 resets the colour too.
            if (cell.text != " " && (cell.colour != last || cell.bold != last_bold)) {
                out += std::string("\x1b[") + (cell.bold ? "1;" : "0;") +
                       sgr_colour(cell.colour, truecolour) + 'm';
                last = cell.colour;
                last_bold = cell.bold;
            }
            out += cell.text;
        }
        out += "\x1b[0m";
    }
    return out;
}

}  // namespace gfx
