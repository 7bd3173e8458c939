/*
 * Draws a 640 x 480 picture of colour numbers into a frame buffer in memory and passes it to the
 * terminal when the program pauses. A program first registers its drivers and fonts; initgraph
 * then settles on a registered driver whose adapter is present, restores the drawing defaults and
 * opens the shared state that the drawing calls check through ready. Lines, bars and text turn
 * viewport coordinates into absolute ones and end in plot, the one place that clips. Drawing marks
 * the frame dirty, and present tests that mark before it writes to the terminal. Drawing calls
 * return no error: the code waits in the state until graphresult reads it.
 */
#include "gfx/gfx.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gfx/internal.h"
#include "gfx_font_bitmap.h"
#include "gfx_font_stroked.h"
#include "pc/pc.h"

namespace gfx {

// The size and colour count here feed getmaxx, getmaxy, getmaxcolor, the viewport check and the
// defaults.
struct DriverImage {
    int16_t number;
    int16_t maxx, maxy, colours;
    bool (*present)();  // whether the adapter is there to be used
};

struct FontImage {
    int16_t number;
};

namespace {

// A forced detection outranks the real terminal: offscreen always finds the adapter and none never
// does. Only the default asks what the terminal can show.
bool terminal_adapter() {
    switch (detail::detection()) {
        case Detection::offscreen:
            return true;
        case Detection::none:
            return false;
        case Detection::terminal:
            break;
    }
    return detail::terminal_can_show();
}

// Adapters a terminal cannot be: their images exist so that a program may register them, but
// detection never picks them.
bool never() {
    return false;
}

}  // namespace

// Images that use never can still be registered and named by number, but initgraph then ends with
// gr_not_detected.
const DriverImage herc_driver_image{driver_herc, 719, 347, 2, never};
const DriverImage cga_driver_image{driver_cga, 319, 199, 4, never};
const DriverImage egavga_driver_image{driver_egavga, screen_width - 1, screen_height - 1, 16,
                                      terminal_adapter};
const DriverImage ibm8514_driver_image{driver_8514, 1023, 767, 256, never};
// Registration compares addresses, so this very object must be passed; a copy with the same number
// is refused.
const FontImage triplex_font_image{font_triplex};

namespace detail {
// Indexed by row first, then column. Values stay within 0 to 15 because plot masks them, and a
// buffer of zeros is an all-black picture.
uint8_t frame[screen_height][screen_width];
bool frame_dirty = false;
}  // namespace detail

namespace {

using detail::frame;

// Everything a program can change through the calls below, apart from the frame, the labels and
// the random generator. The initial values are those of a fresh start, so reset can simply assign
// a new State.
struct State {
    bool initialised = false;
    int16_t error = gr_ok;
    // Eight slots are enough: registerfarbgidriver takes only the four known images and stores
    // none of them twice.
    const DriverImage* drivers[8] = {};
    int driver_count = 0;
    bool triplex_registered = false;
    bool refuse_fonts = false;
    void (*observer)() = nullptr;

    // Null until the first successful initgraph, so it may be followed only after ready has
    // returned true.
    const DriverImage* driver = nullptr;
    ViewSettings view{0, 0, screen_width - 1, screen_height - 1, 1};
    int color = white;
    int line_style = line_solid;
    uint16_t line_pattern = 0xFFFF;
    int line_thickness = width_normal;
    int fill_pattern = fill_solid;
    int fill_color = white;
    int font = font_default;
    int charsize = 1;
    int horiz = just_left;
    int vert = just_top;
};

State st;

// The guard of the public calls. It records gr_not_initialised as a side effect, so code that
// merely wants to know whether graphics are open reads st.initialised instead.
bool ready() {
    if (!st.initialised) {
        st.error = gr_not_initialised;
        return false;
    }
    return true;
}

// Needs st.driver to be set already. Registrations, the error code and the observer are left
// alone, since they must survive initgraph. With 16 colours both the drawing and the fill colour
// become 15, white.
void defaults() {
    st.view = {0, 0, int16_t(st.driver->maxx), int16_t(st.driver->maxy), 1};
    st.color = st.driver->colours - 1;
    st.line_style = line_solid;
    st.line_pattern = 0xFFFF;
    st.line_thickness = width_normal;
    st.fill_pattern = fill_solid;
    st.fill_color = st.driver->colours - 1;
    st.font = font_default;
    st.charsize = 1;
    st.horiz = just_left;
    st.vert = just_top;
}

// Colour numbers are taken modulo 16, so that the negative numbers a caller may compute for a
// mode with fewer colours still name a colour of this one.
uint8_t colour_index(int color) {
    // The mask keeps the low four bits: -1 becomes 15, 16 becomes 0 and 17 becomes 1.
    return uint8_t(color & 15);
}

// Plots at absolute coordinates, honouring the screen edges and the clipping viewport.
void plot(int x, int y, int color) {
    // This test holds even with clipping off, because it is what keeps the index inside the frame
    // buffer. The viewport test after it treats all four edges as part of the viewport.
    if (x < 0 || y < 0 || x >= screen_width || y >= screen_height) return;
    if (st.view.clip &&
        (x < st.view.left || x > st.view.right || y < st.view.top || y > st.view.bottom))
        return;
    frame[y][x] = colour_index(color);
}

// A line in absolute coordinates; the pattern's high bit comes first.
void draw_line(int x1, int y1, int x2, int y2, int color, uint16_t pattern, int thickness) {
    // Bresenham's algorithm with one error term for all directions. From (0,0) to (3,1), dx is 3,
    // dy is 1 and err starts at 2; the pixels are (0,0), (1,0), (2,1) and (3,1). Both end points
    // belong to the line, and equal end points give a single step.
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    const bool flat = dx >= dy;
    int err = dx - dy;
    int bit = 15;
    for (int x = x1, y = y1;;) {
        if (pattern >> bit & 1) {
            plot(x, y, color);
            // A thick line gets one more pixel on both sides, across its main direction: above and
            // below a flat line, left and right of a steep one.
            if (thickness > 1) {
                if (flat) {
                    plot(x, y - 1, color);
                    plot(x, y + 1, color);
                } else {
                    plot(x - 1, y, color);
                    plot(x + 1, y, color);
                }
            }
        }
        // Adding 15 modulo 16 counts down by one and wraps from 0 to 15 without going negative.
        // The bit moves on even where plot clipped the pixel, so clipping does not shift the
        // dashes.
        bit = (bit + 15) % 16;
        if (x == x2 && y == y2) break;
        // Both tests must use the value from before this step, since err changes in between; a
        // diagonal step passes both.
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
    detail::frame_dirty = true;
}

// Rounded a * num / den for a positive den, also for negative a.
int scale(int a, int num, int den) {
    // Adds a half and rounds down, all in integers. C++ division truncates towards zero, so a
    // negative n is negated and rounded up instead. Halves go upwards: scale(3, 3, 2) turns 4.5
    // into 5, and scale(-3, 3, 2) turns -4.5 into -4.
    const long n = 2L * a * num + den;
    const long d = 2L * den;
    return int(n >= 0 ? n / d : -((-n + d - 1) / d));
}

// Stroked sizes 1 to 10 as a fraction of the design size (size 4).
// clang-format off
constexpr int stroke_scale[11][2] = {
    {0, 1}, {3, 5}, {2, 3}, {3, 4}, {1, 1}, {4, 3}, {5, 3}, {2, 1}, {8, 3}, {10, 3}, {4, 1},
};
// clang-format on

const fontdata::StrokeGlyph* stroke_glyph(unsigned char c) {
    // The table starts at the space, character 32, and is used up to 127. Any other character is
    // drawn, and measured, as a space.
    if (c < 32 || c > 127) c = ' ';
    return &fontdata::stroke_glyphs[c - 32];
}

// Sums the advances in design units and leaves scaling to the caller, so that the width is rounded
// once, just as stroked_text places its glyphs.
int stroke_advance_units(const char* text) {
    int units = 0;
    for (const char* p = text; *p; ++p) {
        const auto* g = stroke_glyph(static_cast<unsigned char>(*p));
        units += g->right - g->left;
    }
    return units;
}

int text_width(const char* text) {
    if (st.font == font_triplex) {
        return scale(stroke_advance_units(text), stroke_scale[st.charsize][0],
                     stroke_scale[st.charsize][1]);
    }
    return 8 * st.charsize * int(std::strlen(text));
}

// For stroked text this is the height from the cap line to the baseline only; outtextxy works out
// the room for ascenders and descenders separately.
int text_height() {
    if (st.font == font_triplex) {
        return scale(fontdata::stroke_baseline - fontdata::stroke_cap_top,
                     stroke_scale[st.charsize][0], stroke_scale[st.charsize][1]);
    }
    return 8 * st.charsize;
}

void bitmap_text(int left, int top, const char* text) {
    const int n = st.charsize;
    for (const char* p = text; *p; ++p, left += 8 * n) {
        // The cast keeps characters above 127 from becoming negative indices where char is signed.
        const auto& rows = fontdata::bitmap8x8[static_cast<unsigned char>(*p)];
        for (int r = 0; r < 8; ++r) {
            for (int c = 0; c < 8; ++c) {
                // The high bit is the leftmost pixel. Clear bits are skipped, so the picture
                // behind the text shows through. A set bit becomes a square of n x n pixels.
                if (!(rows[r] >> (7 - c) & 1)) continue;
                for (int dy = 0; dy < n; ++dy)
                    for (int dx = 0; dx < n; ++dx)
                        plot(left + c * n + dx, top + r * n + dy, st.color);
            }
        }
    }
    detail::frame_dirty = true;
}

void stroked_text(int left, int baseline, const char* text) {
    const int num = stroke_scale[st.charsize][0], den = stroke_scale[st.charsize][1];
    int units = 0;  // pen position in design units, so that rounding does not accumulate
    for (const char* p = text; *p; ++p) {
        const auto* g = stroke_glyph(static_cast<unsigned char>(*p));
        // The pen starts up for every glyph, so no stroke joins one letter to the next.
        bool pen = false;
        int px = 0, py = 0;
        for (int k = 0; k < g->count; ++k) {
            const auto& pt = fontdata::stroke_points[g->first + k];
            // The marker is not a point: it only lifts the pen, and the next point then starts a
            // new stroke without drawing a line to it.
            if (pt.x == fontdata::stroke_pen_up) {
                pen = false;
                continue;
            }
            const int x = left + scale(units + pt.x - g->left, num, den);
            const int y = baseline + scale(pt.y - fontdata::stroke_baseline, num, den);
            // Glyph strokes are solid and thin whatever setlinestyle has chosen.
            if (pen) draw_line(px, py, x, y, st.color, 0xFFFF, width_normal);
            pen = true;
            px = x;
            py = y;
        }
        units += g->right - g->left;
    }
    detail::frame_dirty = true;
}

}  // namespace

int16_t registerfarbgidriver(const DriverImage* image) {
    const DriverImage* known[] = {&herc_driver_image, &cga_driver_image, &egavga_driver_image,
                                  &ibm8514_driver_image};
    // The address is looked up before anything is read through it, so an unknown or null image is
    // refused without being followed.
    if (std::find(std::begin(known), std::end(known), image) == std::end(known)) {
        st.error = gr_invalid_driver;
        return gr_invalid_driver;
    }
    // Registering an image again keeps its first place, which matters because detection tries the
    // drivers in order of registration.
    if (std::find(st.drivers, st.drivers + st.driver_count, image) == st.drivers + st.driver_count)
        st.drivers[st.driver_count++] = image;
    return image->number;
}

int16_t registerfarbgifont(const FontImage* image) {
    if (image != &triplex_font_image) {
        st.error = gr_invalid_font;
        return gr_invalid_font;
    }
    if (st.refuse_fonts) {
        st.error = gr_no_memory;
        return gr_no_memory;
    }
    st.triplex_registered = true;
    return image->number;
}

void initgraph(int16_t* graphdriver, int16_t* graphmode, const char* /*pathtodriver*/) {
    // Closes open graphics before anything else, so a failure further down leaves graphics closed.
    // The test avoids the error that closegraph records when nothing is open.
    if (st.initialised) closegraph();
    const DriverImage* chosen = nullptr;
    int16_t error = gr_ok;
    if (*graphdriver == detect) {
        for (int i = 0; i < st.driver_count && !chosen; ++i)
            if (st.drivers[i]->present()) chosen = st.drivers[i];
        if (!chosen) error = gr_not_detected;
    } else {
        // A driver asked for by number must be registered, and the mode must be 640 x 480 in 16
        // colours. With detect, the incoming *graphmode is not looked at.
        for (int i = 0; i < st.driver_count && !chosen; ++i)
            if (st.drivers[i]->number == *graphdriver) chosen = st.drivers[i];
        if (!chosen || *graphmode != mode_640x480x16)
            error = gr_invalid_driver;
        else if (!chosen->present())
            error = gr_not_detected;
    }
    if (error != gr_ok) {
        st.error = error;
        *graphdriver = error;
        return;
    }
    *graphdriver = chosen->number;
    *graphmode = mode_640x480x16;
    // The driver is set before defaults, which reads its size and colours. Setting the error to
    // gr_ok also drops a code left by an earlier call, such as a failed registration, so read
    // graphresult before initgraph if it matters.
    st.driver = chosen;
    st.initialised = true;
    st.error = gr_ok;
    defaults();
    std::memset(frame, 0, sizeof frame);
    detail::labels.clear();
    detail::frame_dirty = true;
    if (detail::detection() != Detection::offscreen) detail::terminal_take();
}

void closegraph() {
    if (!ready()) return;
    // Only the open flag changes: the frame, the labels, the registrations and the driver pointer
    // stay.
    st.initialised = false;
    if (detail::detection() != Detection::offscreen) detail::terminal_give_back();
}

int16_t graphresult() {
    // Reading clears the code, so a second call returns gr_ok. Keep the result in a variable if it
    // is needed both for a test and for a message.
    const int16_t e = st.error;
    st.error = gr_ok;
    return e;
}

const char* grapherrormsg(int16_t errorcode) {
    // Works on the number passed in, not on the stored error, and returns fixed strings that the
    // caller must not free.
    switch (errorcode) {
        case gr_ok:
            return "graphics ready";
        case gr_not_initialised:
            return "graphics not started (initgraph first)";
        case gr_not_detected:
            return "no colour terminal to draw on";
        case gr_invalid_driver:
            return "no such graphics driver or mode";
        case gr_no_memory:
            return "out of memory for graphics";
        case gr_invalid_font:
            return "no such font, direction or size";
        case gr_bad_argument:
            return "drawing parameter out of range";
        default:
            return "unknown graphics error";
    }
}

int16_t getmaxcolor() {
    return ready() ? int16_t(st.driver->colours - 1) : 0;
}
int16_t getmaxx() {
    return ready() ? st.driver->maxx : 0;
}
int16_t getmaxy() {
    return ready() ? st.driver->maxy : 0;
}

void getviewsettings(ViewSettings* viewport) {
    if (!ready()) return;
    *viewport = st.view;
}

void setviewport(int16_t left, int16_t top, int16_t right, int16_t bottom, int16_t clip) {
    if (!ready()) return;
    if (left < 0 || top < 0 || right > st.driver->maxx || bottom > st.driver->maxy ||
        left > right || top > bottom) {
        // A viewport off the screen or turned inside out is refused; the old one stays.
        st.error = gr_bad_argument;
        return;
    }
    // Later drawing counts from the new top left corner; what is already in the frame stays where
    // it is.
    st.view = {left, top, right, bottom, clip};
}

void cleardevice() {
    if (!ready()) return;
    // Clears the whole screen, not just the viewport. The labels must go with the frame, or old
    // text would be written over the empty picture.
    std::memset(frame, 0, sizeof frame);
    detail::labels.clear();
    detail::frame_dirty = true;
}

void setcolor(int16_t color) {
    // The number is stored as given and reduced only when a pixel is plotted, so getcolor returns
    // what was set, even a negative number.
    if (ready()) st.color = color;
}
int16_t getcolor() {
    return ready() ? int16_t(st.color) : 0;
}

void putpixel(int16_t x, int16_t y, int16_t color) {
    if (!ready()) return;
    plot(st.view.left + x, st.view.top + y, color);
    detail::frame_dirty = true;
}

int16_t getpixel(int16_t x, int16_t y) {
    if (!ready()) return 0;
    // Reads relative to the viewport but is not clipped by it. Off the screen the result is 0, the
    // same as for a black pixel; pixel_at tells the two apart.
    const int ax = st.view.left + x, ay = st.view.top + y;
    return ax < 0 || ay < 0 || ax >= screen_width || ay >= screen_height ? 0 : frame[ay][ax];
}

void setlinestyle(int16_t linestyle, uint16_t upattern, int16_t thickness) {
    if (!ready()) return;
    // Our own dash patterns; the user pattern is taken as given.
    static constexpr uint16_t patterns[] = {0xFFFF, 0xAAAA, 0xFE38, 0xFF00};
    // Checked before anything is stored, so a bad argument leaves the whole old style in force. It
    // also keeps linestyle within the table, which has no entry for line_user.
    if (linestyle < line_solid || linestyle > line_user ||
        (thickness != width_normal && thickness != width_thick)) {
        st.error = gr_bad_argument;
        return;
    }
    st.line_style = linestyle;
    st.line_pattern = linestyle == line_user ? upattern : patterns[linestyle];
    st.line_thickness = thickness;
}

void line(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    if (!ready()) return;
    const int ox = st.view.left, oy = st.view.top;
    draw_line(ox + x1, oy + y1, ox + x2, oy + y2, st.color, st.line_pattern, st.line_thickness);
}

void rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (!ready()) return;
    const int l = st.view.left + left, t = st.view.top + top;
    const int r = st.view.left + right, b = st.view.top + bottom;
    // Runs round the four sides from the top left corner and back. The dash pattern begins afresh
    // on every side.
    draw_line(l, t, r, t, st.color, st.line_pattern, st.line_thickness);
    draw_line(r, t, r, b, st.color, st.line_pattern, st.line_thickness);
    draw_line(r, b, l, b, st.color, st.line_pattern, st.line_thickness);
    draw_line(l, b, l, t, st.color, st.line_pattern, st.line_thickness);
}

void setfillstyle(int16_t pattern, int16_t color) {
    if (!ready()) return;
    if (pattern < fill_empty || pattern > fill_dots) {
        st.error = gr_bad_argument;
        return;
    }
    st.fill_pattern = pattern;
    st.fill_color = color;
}

void bar(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (!ready()) return;
    int l = st.view.left + left, t = st.view.top + top;
    int r = st.view.left + right, b = st.view.top + bottom;
    // Opposite corners may come in any order. Both edges are filled, so a bar from 10 to 12 is
    // three pixels wide.
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    for (int y = t; y <= b; ++y) {
        for (int x = l; x <= r; ++x) {
            bool ink = false;
            // fill_empty has no case, so ink stays false and the bar is black. The patterns follow
            // absolute screen coordinates, so neighbouring bars join without a seam; the hatch
            // inks (0,4), (1,3) and (2,2), where x + y is 4.
            switch (st.fill_pattern) {
                case fill_solid:
                    ink = true;
                    break;
                case fill_hatch:
                    ink = (x + y) % 4 == 0;
                    break;
                case fill_grid:
                    ink = x % 4 == 0 || y % 4 == 0;
                    break;
                case fill_dots:
                    ink = x % 4 == 0 && y % 4 == 0;
                    break;
            }
            // Pixels between the pattern's marks are painted black, so a bar covers what was
            // behind it.
            plot(x, y, ink ? st.fill_color : black);
        }
    }
    detail::frame_dirty = true;
}

void settextstyle(int16_t font, int16_t direction, int16_t charsize) {
    if (!ready()) return;
    // The bitmap font is built in and needs no registration. The limits on charsize also keep it a
    // valid index into stroke_scale, which the text functions use without checking.
    const bool known = font == font_default || (font == font_triplex && st.triplex_registered);
    if (!known || direction != dir_horizontal || charsize < 1 || charsize > 10) {
        st.error = gr_invalid_font;
        return;
    }
    st.font = font;
    st.charsize = charsize;
}

void settextjustify(int16_t horiz, int16_t vert) {
    if (!ready()) return;
    if (horiz < just_left || horiz > just_right || vert < just_bottom || vert > just_top) {
        st.error = gr_bad_argument;
        return;
    }
    st.horiz = horiz;
    st.vert = vert;
}

// A null text is taken as an empty one.
int16_t textheight(const char* /*text*/) {
    // Depends on the font and size alone, so any text, even null, gives the same height.
    return ready() ? int16_t(text_height()) : 0;
}
int16_t textwidth(const char* text) {
    return ready() && text ? int16_t(text_width(text)) : 0;
}

void outtextxy(int16_t x, int16_t y, const char* text) {
    if (!ready() || !text) return;
    const int w = text_width(text), h = text_height();
    // With x at 100 and a text 24 pixels wide, centring starts it at 88 and right justification at
    // 76.
    const int left = st.view.left + x -
                     (st.horiz == just_centre  ? w / 2
                      : st.horiz == just_right ? w
                                               : 0);
    const int ay = st.view.top + y;
    int top, label_top, label_bottom;  // label: the whole extent, ascenders and descenders too
    if (st.font == font_triplex) {
        // The baseline is the bottom and the cap line the top of stroked text.
        const int baseline = st.vert == just_top      ? ay + h
                             : st.vert == just_middle ? ay + h / 2
                                                      : ay;
        stroked_text(left, baseline, text);
        top = baseline - h;
        label_top = baseline + scale(fontdata::stroke_highest - fontdata::stroke_baseline,
                                     stroke_scale[st.charsize][0], stroke_scale[st.charsize][1]);
        label_bottom = baseline + scale(fontdata::stroke_lowest - fontdata::stroke_baseline,
                                        stroke_scale[st.charsize][0], stroke_scale[st.charsize][1]);
    } else {
        // Bottom justification puts the last pixel row on ay itself, hence the + 1: at size 2 the
        // height is 16, so ay = 100 gives rows 85 to 100.
        top = st.vert == just_top ? ay : st.vert == just_middle ? ay - h / 2 : ay - h + 1;
        bitmap_text(left, top, text);
        label_top = top;
        label_bottom = top + h - 1;
    }
    // Only text that lies wholly inside the drawing area is repeated as terminal text.
    const ViewSettings& v = st.view;
    // Judged by the cap height and not by the label's full extent, so stroked text may qualify
    // although its descenders reach past the edge. The viewport's edges are inclusive, hence the -
    // 1 there but not for the screen size.
    const bool inside =
        left >= 0 && top >= 0 && left + w <= screen_width && top + h <= screen_height &&
        (!v.clip ||
         (left >= v.left && top >= v.top && left + w - 1 <= v.right && top + h - 1 <= v.bottom));
    // The width test leaves out empty text.
    if (inside && w > 0)
        detail::labels.push_back(
            {left, label_top, w, label_bottom - label_top + 1, st.color & 15, text});
}

void delay(unsigned ms) {
    present();
    pc::delay(ms);
}

void present() {
    // Tested directly instead of through ready, so that a pause with graphics closed does not
    // leave an error for graphresult.
    if (!st.initialised) return;
    // The observer runs before the early return below, so it is called off screen and for an
    // unchanged frame too.
    if (st.observer) st.observer();
    if (detail::detection() == Detection::offscreen || !detail::frame_dirty) return;
    detail::terminal_show();
    detail::frame_dirty = false;
}

namespace {
uint32_t rand_next = 1;
}

void reset() {
    // The present observer is the watcher's, not the program's: it outlives a fresh start.
    const auto observer = st.observer;
    // A fresh State also ends a refusal of font registration and forgets the registered drivers
    // and font.
    st = State{};
    st.observer = observer;
    std::memset(frame, 0, sizeof frame);
    detail::frame_dirty = false;
    detail::labels.clear();
    rand_next = 1;
}

void srand(unsigned seed) {
    rand_next = seed;
}

int rand() {
    // Unsigned arithmetic wraps modulo 2 to the 32nd, which the generator relies on. The result
    // comes from the upper half of the state: from the initial 1 the state becomes 1103527590, and
    // the first number is 16838.
    rand_next = rand_next * 1103515245u + 12345u;
    return int(rand_next / 65536u % 32768u);
}

int pixel_at(int x, int y) {
    // Needs no open graphics and records no error, so a snapshot can be taken after closegraph.
    if (x < 0 || y < 0 || x >= screen_width || y >= screen_height) return -1;
    return frame[y][x];
}

uint32_t palette_rgb(int color) {
    // clang-format off
    static constexpr uint32_t pc[16] = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
    };
    // clang-format on
    return pc[color & 15];
}

void refuse_font_registration(bool on) {
    st.refuse_fonts = on;
    // Turning this on also withdraws an earlier registration; turning it off does not bring it
    // back, so the font must be registered again.
    if (on) st.triplex_registered = false;
}

void set_present_observer(void (*observer)()) {
    st.observer = observer;
}

}  // namespace gfx
