// The screen output engine: single cells with occlusion, frames, titles, shadows, dividers,
// boxes, recolouring, scrolling, the colour map, the hardware cursor and the speaker.
#include <cstring>
#include <utility>

#include "pc/pc.h"
#include "win/internal.h"
#include "win/win.h"

namespace win {

// clang-format off
const uint8_t frameChars[kFrameTypes][6] = {
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20},  // blanks
    {0xDA, 0xBF, 0xC0, 0xD9, 0xB3, 0xC4},  // single line
    {0xD5, 0xB8, 0xD4, 0xBE, 0xB3, 0xCD},  // single vertical, double horizontal
    {0xD6, 0xB7, 0xD3, 0xBD, 0xBA, 0xC4},  // double vertical, single horizontal
    {0xC9, 0xBB, 0xC8, 0xBC, 0xBA, 0xCD},  // double line
    {0xB0, 0xB0, 0xB0, 0xB0, 0xB0, 0xB0},  // light shade
    {0xB1, 0xB1, 0xB1, 0xB1, 0xB1, 0xB1},  // medium shade
    {0xB2, 0xB2, 0xB2, 0xB2, 0xB2, 0xB2},  // dark shade
    {0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB},  // full block
    {0xC2, 0xC2, 0xC0, 0xD9, 0xB3, 0xC4},  // 1 with down-tees on top
    {0xD1, 0xD1, 0xD4, 0xBE, 0xB3, 0xCD},  // 2 with down-tees on top
    {0xD2, 0xD2, 0xD3, 0xBD, 0xBA, 0xC4},  // 3 with down-tees on top
    {0xCB, 0xCB, 0xC8, 0xBC, 0xBA, 0xCD},  // 4 with down-tees on top
};

// Left and right bracket for each title style, indexed by the window's titleBracket; draw_title
// checks that index against kBracketStyles before it reads the table.
const uint8_t titleBrackets[kBracketStyles][2] = {
    {0x20, 0x20}, {0xB4, 0xC3}, {0xB5, 0xC6}, {0xB6, 0xC7}, {0xB9, 0xCC},
    {0xB0, 0xB0}, {0xB1, 0xB1}, {0xB2, 0xB2}, {0xDB, 0xDB}, {0xC4, 0xC4},
    {0xCD, 0xCD}, {0xDD, 0xDE}, {0x5B, 0x5D}, {0xAE, 0xAF}, {0x10, 0x11},
    {0xC5, 0xC5}, {0xD7, 0xD8}, {0xD8, 0xD7}, {0xCE, 0xCE},
};

// Left end, line, right end: single frame with single and double line, then double frame.
const uint8_t hlineChars[4][3] = {
    {0xC3, 0xC4, 0xB4},
    {0xC6, 0xCD, 0xB5},
    {0xC7, 0xC4, 0xB6},
    {0xCC, 0xCD, 0xB9},
};
// clang-format on

using namespace detail;

// Only the low byte of attr counts, and it goes through colorMap just when mappingFlag is exactly
// 1. The result is final: put_cell and draw_frame do not map again.
uint8_t map_colour(int attr) {
    uint8_t a = static_cast<uint8_t>(attr);
    return mappingFlag == 1 ? colorMap[a] : a;
}

// ---- Cells -------------------------------------------------------------------------------------

namespace {

// screenWidth is in bytes with two bytes to a cell, so a value of 160 admits columns 0 to 79.
bool on_screen(int col, int row) {
    return col >= 0 && row >= 0 && col < screenWidth / 2 && row < 256;
}

// Cells off the screen are dropped silently, so callers may draw a window that hangs over an edge
// without clipping it first.
void screen_write(uint16_t seg, int col, int row, uint8_t ch, uint8_t attr) {
    if (!on_screen(col, row)) return;
    if ((writeMode & kWriteModeMask) == kWriteBios) {
        // The BIOS path is limited to the standard kCols by kRows screen whatever screenWidth
        // says. It ignores seg, and it leaves the hardware cursor on the cell written.
        if (col >= pc::kCols || row >= pc::kRows) return;
        pc::set_cursor_pos(static_cast<uint8_t>(col), static_cast<uint8_t>(row));
        pc::write_cell_at_cursor(ch, attr, 1);
        return;
    }
    // Modes 0 and 1 store into video memory; there is no CGA snow to wait out here.
    unsigned off = static_cast<unsigned>(row * screenWidth + 2 * col);
    // Both bytes of the cell must lie within the 64 KB segment; without this test the casts to 16
    // bits would wrap round to its start.
    if (off + 1 > 0xFFFF) return;
    pc::pokeb(seg, static_cast<uint16_t>(off), ch);
    pc::pokeb(seg, static_cast<uint16_t>(off + 1), attr);
}

// Positions that cannot be read give a blank with attribute 0x07, so copying and recolouring have
// a defined cell to work with. In BIOS mode a read moves the hardware cursor, just as a write
// does.
uint16_t screen_read(uint16_t seg, int col, int row) {
    if (!on_screen(col, row)) return pack(0x20, 0x07);
    if ((writeMode & kWriteModeMask) == kWriteBios) {
        if (col >= pc::kCols || row >= pc::kRows) return pack(0x20, 0x07);
        pc::set_cursor_pos(static_cast<uint8_t>(col), static_cast<uint8_t>(row));
        pc::Cell c = pc::read_cell_at_cursor();
        return pack(c.ch, c.attr);
    }
    // Character first, attribute in the byte after it: with screenWidth 160, row 2 and column 5
    // give offsets 330 and 331.
    unsigned off = static_cast<unsigned>(row * screenWidth + 2 * col);
    if (off + 1 > 0xFFFF) return pack(0x20, 0x07);
    return pack(pc::peekb(seg, static_cast<uint16_t>(off)),
                pc::peekb(seg, static_cast<uint16_t>(off + 1)));
}

// The first window above w in the stack. For a window in the open list that is its openUp;
// a window outside it (closed, or being raised) sits under the first linked window before it.
WCB* first_above(WCB* w) {
    if (linked(w)) return w->openUp;
    WCB* v = w->defPrev;
    while (v && v != screenWcb && !linked(v)) v = v->defPrev;
    // With no linked window before it, w counts as top-most: covering_cell starts at screenWcb and
    // its loop ends at once.
    return v ? v : screenWcb;
}

// The save buffer cell of the nearest window above w that covers the position, or null.
uint8_t* covering_cell(WCB* w, int col, int row) {
    // With this bit set, reads and writes both go straight to the screen, even where another
    // window covers w.
    if (writeMode & kWriteNoOcclusion) return nullptr;
    // The walk goes upward from w and stops at the first cover, because that window's save buffer
    // holds what lies directly beneath it. A higher window's buffer holds the picture of the
    // windows below it, not w's cell.
    for (WCB* v = first_above(w); v != screenWcb; v = v->openUp) {
        // Windows on another video segment cannot hide this one, and a window without a save
        // buffer has nowhere to keep the cell.
        if (v->videoSeg != w->videoSeg || !v->saveBuf) continue;
        if (col >= v->outerLeft && col <= v->outerRight && row >= v->outerTop &&
            row <= v->outerBottom)
            return saved_at(v, col - v->outerLeft, row - v->outerTop);
    }
    return nullptr;
}

}  // namespace

// A covered cell is stored in the covering window's save buffer instead of on the screen, so it
// appears when that window gives its area back. Callers can therefore write to a window at any
// depth in the stack without raising it.
void put_cell(WCB* w, int col, int row, uint8_t ch, uint8_t attr) {
    if (uint8_t* p = covering_cell(w, col, row)) {
        p[0] = ch;
        p[1] = attr;
        return;
    }
    screen_write(w->videoSeg, col, row, ch, attr);
}

// Reads from the same place put_cell would write to, so reading a character and putting it back in
// another colour works for covered cells too.
uint16_t get_cell(WCB* w, int col, int row) {
    if (const uint8_t* p = covering_cell(w, col, row)) return pack(p[0], p[1]);
    return screen_read(w->videoSeg, col, row);
}

// ---- Frames, titles, shadows -------------------------------------------------------------------

void draw_frame(WCB* w, int left, int top, int right, int bottom, uint8_t textAttr,
                uint8_t borderAttr, uint8_t border, int effect) {
    // A shadow takes the last column and row of the rectangle, and the frame moves in by one. With
    // left 10 and right 20, the right frame side is at column 19 and the shadow at column 20.
    const int s = (border & kShadow) ? 1 : 0;
    const int t = border & kFrameMask;
    // In a rectangle of one column or row the frame's far side, one cell in from the shadow,
    // would fall outside it, on cells the window has not saved: only cells inside are drawn.
    auto cell = [&](int col, int row, uint8_t ch, uint8_t attr) {
        if (col >= left && col <= right && row >= top && row <= bottom)
            put_cell(w, col, row, ch, attr);
    };
    // An unknown frame type sets errCode and leaves out the frame only; the inside and the shadow
    // are still drawn.
    if (t >= kFrameTypes) {
        errCode = kErrFrame;
    } else {
        // A blank frame takes the text attribute, so that it merges with the inside.
        if (t == kFrameNone) borderAttr = textAttr;
        const uint8_t* f = frameChars[t];
        cell(left, top, f[kTopLeft], borderAttr);
        cell(right - s, top, f[kTopRight], borderAttr);
        cell(left, bottom - s, f[kBottomLeft], borderAttr);
        cell(right - s, bottom - s, f[kBottomRight], borderAttr);
        for (int r = top + 1; r <= bottom - 1 - s; ++r) {
            cell(left, r, f[kVertical], borderAttr);
            cell(right - s, r, f[kVertical], borderAttr);
        }
        for (int c = left + 1; c <= right - 1 - s; ++c) {
            cell(c, top, f[kHorizontal], borderAttr);
            cell(c, bottom - s, f[kHorizontal], borderAttr);
        }
    }
    // Effects from kOpenUnfilled upward leave the inside cells as they stand.
    if (effect < kOpenUnfilled)
        for (int r = top + 1; r <= bottom - 1 - s; ++r)
            for (int c = left + 1; c <= right - 1 - s; ++c) cell(c, r, 0x20, textAttr);
    // The right column starts one row down and the bottom row one column in, so the top right and
    // bottom left corners are not shaded; restore_corners deals with those. The bottom right
    // corner belongs to the column alone and is drawn once.
    if (s) {
        const bool seeThrough = (border & kSeeThrough) != 0;
        auto shade = [&](int c, int r) {
            if (seeThrough)
                cell(c, r, cell_ch(get_cell(w, c, r)), shadeAttr);
            else
                cell(c, r, 0xDB, shadeAttr);
        };
        for (int r = top + 1; r <= bottom; ++r) shade(right, r);
        for (int c = left + 1; c <= right - 1; ++c) shade(c, bottom);
    }
}

// Returns 1 when the title was drawn and 0 when there is none, it does not fit, or its style,
// position or row cannot be used.
int draw_title(WCB* w) {
    const int L = w->titleLen;
    // The title and its two brackets must leave room for the frame: a window 20 columns wide has a
    // difference of 19, so the longest title that passes has 16 characters.
    if (!w->hasTitle || !(L + 2 < w->outerRight - w->outerLeft)) return 0;
    if (w->titleBracket >= kBracketStyles) return 0;  // no such bracket style
    const int s = shadow_of(w);
    int row, col;
    switch (w->titlePos) {
        case kTitleTopLeft:
            row = w->outerTop;
            col = w->outerLeft + 2;
            break;
        case kTitleTopRight:
            row = w->outerTop;
            col = w->outerRight - 4 - L;
            break;
        case kTitleTopCentre:
            row = w->outerTop;
            // The shadow column is allowed for. With outerLeft 0, outerRight 19 and a title of 5,
            // the opening bracket lands on column 7, or on column 6 when the window has a shadow.
            col = w->outerLeft + (w->outerRight - w->outerLeft - L - 2 * s) / 2;
            break;
        case kTitleBottomLeft:
            row = w->outerBottom - s;
            col = w->outerLeft + 2;
            break;
        case kTitleBottomRight:
            row = w->outerBottom - s;
            col = w->outerRight - (s ? 4 : 6) - L;
            break;
        case kTitleBottomCentre:
            row = w->outerBottom - s;
            col = w->outerLeft + (w->outerRight - w->outerLeft - L) / 2;
            break;
        default:
            return 0;
    }
    // A title that only just fits starts left of a narrow window at the right-hand positions:
    // it is cut to the frame, so that nothing lands on cells the window has not saved.
    if (row < w->outerTop || row > w->outerBottom) return 0;
    auto put = [&](int c, uint8_t ch, uint8_t attr) {
        if (c >= w->outerLeft && c <= w->outerRight - s) put_cell(w, c, row, ch, attr);
    };
    const uint8_t* br = titleBrackets[w->titleBracket];
    put(col, br[0], w->borderAttr);
    for (int i = 0; i < L; ++i) put(col + 1 + i, w->titleText[i], w->titleAttr);
    put(col + 1 + L, br[1], w->borderAttr);
    return 1;
}

// Puts the saved cells back at the two corners the shadow leaves free, so that the screen beneath
// shows there. Needs the save buffer, and does nothing for a window without a shadow.
void restore_corners(WCB* w) {
    if (!(w->border & kShadow) || !w->saveBuf) return;
    const int R = outer_width(w) - 1, B = outer_height(w) - 1;
    const uint8_t* p = saved_at(w, R, 0);
    put_cell(w, w->outerRight, w->outerTop, p[0], p[1]);
    p = saved_at(w, 0, B);
    put_cell(w, w->outerLeft, w->outerBottom, p[0], p[1]);
}

// Repaints see-through shadows from w onward along defPrev. Output beneath such a shadow goes into
// the save buffer of the shadow's owner and stays unseen; this copies the characters forward in
// the shadow colour. It is skipped when occlusion is off, since output then bypasses the save
// buffers.
void fixshade(WCB* w) {
    if (writeMode & kWriteNoOcclusion) return;
    // The screen record has no shadow of its own and also ends the walk, so for it the walk starts
    // one window further on.
    WCB* v = (w == screenWcb) ? w->defPrev : w;
    while (v && v != screenWcb) {
        if (v->isOpen && v->saveBuf &&
            (v->border & (kShadow | kSeeThrough)) == (kShadow | kSeeThrough)) {
            const int R = outer_width(v) - 1, B = outer_height(v) - 1;
            for (int r = 1; r <= B; ++r)
                put_cell(v, v->outerRight, v->outerTop + r, saved_at(v, R, r)[0], shadeAttr);
            for (int c = 1; c <= R; ++c)
                put_cell(v, v->outerLeft + c, v->outerBottom, saved_at(v, c, B)[0], shadeAttr);
            // The free corners show the cells beneath as well, so they go stale in the same way
            // and are refreshed with the shadow.
            restore_corners(v);
        }
        v = v->defPrev;
    }
}

// Called after output that may have changed cells under a shadow. w_sclose clears the flag while a
// window implodes, so the boxes drawn at each step do not start this walk.
void auto_reshade(WCB* w) {
    if (autoReshade) fixshade(w);
}

// Works whatever autoReshade says, for callers that keep the automatic repaint off.
int w_reshade(int handle) {
    WCB* w = find_wcb(handle);
    if (!w) return 0;
    fixshade(w);
    return 1;
}

// ---- Scrolling ---------------------------------------------------------------------------------

namespace {

// The one BIOS call gives the same picture as the cell-by-cell copy only for the top-most
// window on the real screen laid out as 80 x 25.
bool bios_scroll_ok(WCB* w) {
    return w->openUp == screenWcb &&
           (w->videoSeg == pc::kColourSeg || w->videoSeg == pc::kMonoSeg) &&
           w->videoSeg == activeSeg && screenWidth == 2 * pc::kCols && w->textRight < pc::kCols &&
           w->textBottom < pc::kRows;
}

// Source and target are looked up separately, so one may be on the screen and the other in a save
// buffer, as happens at the edge of a covering window.
void copy_cell(WCB* w, int fromCol, int fromRow, int toCol, int toRow) {
    uint16_t cell = get_cell(w, fromCol, fromRow);
    put_cell(w, toCol, toRow, cell_ch(cell), cell_attr(cell));
}

}  // namespace

namespace detail {

void blank_row(WCB* w, int row, int from) {
    for (int c = from; c <= w->textRight; ++c) put_cell(w, c, row, 0x20, w->textAttr);
}

// When first equals last nothing moves and that one row is blanked.
void shift_rows(WCB* w, int first, int last, int direction) {
    if (direction == kDirUp) {
        // Rows are copied in the direction of travel, so each is read before it is overwritten.
        // For rows 2 to 4, row 3 goes to 2, row 4 to 3, and row 4 is blanked.
        for (int r = first; r < last; ++r)
            for (int c = w->textLeft; c <= w->textRight; ++c) copy_cell(w, c, r + 1, c, r);
        blank_row(w, last, w->textLeft);
    } else {
        // From the bottom up for the same reason; starting at the top would copy the first row
        // over all the others.
        for (int r = last; r > first; --r)
            for (int c = w->textLeft; c <= w->textRight; ++c) copy_cell(w, c, r - 1, c, r);
        blank_row(w, first, w->textLeft);
    }
}

}  // namespace detail

void scroll(WCB* w, int direction) {
    const int L = w->textLeft, T = w->textTop, R = w->textRight, B = w->textBottom;
    // A window with no text area has nothing to scroll, and its edges would make a reversed
    // rectangle for the BIOS call.
    if (L > R || T > B) return;
    const uint8_t a = w->textAttr;
    switch (direction) {
        case kDirUp:
            if (bios_scroll_ok(w)) {
                pc::scroll_up(1, a, w->textTop, w->textLeft, w->textBottom, w->textRight);
                break;
            }
            shift_rows(w, T, B, kDirUp);
            break;
        case kDirDown:
            if (bios_scroll_ok(w)) {
                pc::scroll_down(1, a, w->textTop, w->textLeft, w->textBottom, w->textRight);
                break;
            }
            shift_rows(w, T, B, kDirDown);
            break;
        case kDirLeft:
            // Sideways there is no BIOS call to use, so the cells are copied whatever the window's
            // place in the stack.
            for (int r = T; r <= B; ++r) {
                for (int c = L; c < R; ++c) copy_cell(w, c + 1, r, c, r);
                put_cell(w, R, r, 0x20, a);
            }
            break;
        case kDirRight:
            for (int r = T; r <= B; ++r) {
                // From right to left, so that each cell is read before its neighbour is copied
                // over it.
                for (int c = R; c > L; --c) copy_cell(w, c - 1, r, c, r);
                put_cell(w, L, r, 0x20, a);
            }
            break;
        default:
            return;
    }
    // The moved text may lie under another window's see-through shadow, which would otherwise
    // still show the old characters.
    auto_reshade(w);
}

int w_scroll(int handle, int direction) {
    // The range test relies on the four direction codes being consecutive, with kDirUp lowest and
    // kDirRight highest.
    if (direction < kDirUp || direction > kDirRight) return 0;
    WCB* w = open_wcb(handle);
    if (!w) return 0;
    scroll(w, direction);
    return 1;
}

// ---- Recolouring, dividers, boxes, frame text ---------------------------------------------------

int w_recolor(int handle, int column, int row, int count, int attr) {
    WCB* w = open_wcb(handle);
    if (!w) return 0;
    const int W = text_width(w), H = text_height(w);
    if (column < 0 || row < 0 || column >= W || row >= H) return 0;
    const uint8_t a = map_colour(attr);
    // The run wraps at the right edge of the text area and stops after its last row. In a text
    // area 10 wide, column 8, row 0 and count 4 recolour columns 8 and 9 of row 0, then 0 and 1 of
    // row 1. A count of 0 or less changes nothing but still returns 1.
    for (int n = 0; n < count; ++n) {
        int c = w->textLeft + column, r = w->textTop + row;
        put_cell(w, c, r, cell_ch(get_cell(w, c, r)), a);
        if (++column >= W) {
            column = 0;
            if (++row >= H) break;
        }
    }
    return 1;
}

// The corners are inclusive and relative to the text area. A rectangle wholly outside it, or
// reversed, leaves the loops empty, and the result is still 1.
int w_recolorarea(int handle, int left, int top, int right, int bottom, int attr) {
    WCB* w = open_wcb(handle);
    if (!w) return 0;
    // Only the part of the rectangle inside the text area is recoloured.
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right > text_width(w) - 1) right = text_width(w) - 1;
    if (bottom > text_height(w) - 1) bottom = text_height(w) - 1;
    const uint8_t a = map_colour(attr);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            int x = w->textLeft + c, y = w->textTop + r;
            put_cell(w, x, y, cell_ch(get_cell(w, x, y)), a);
        }
    return 1;
}

namespace {

// Picks the character for a divider passing over what is already there: a single line (0xC4) over
// a single vertical (0xB3) becomes 0xC5, and a double line over it becomes 0xD8. Anything not
// listed, such as text, is replaced by the plain line.
uint8_t crossing(uint8_t line, uint8_t under) {
    if (line == 0xC4) {
        switch (under) {
            case 0xB3:
                return 0xC5;
            case 0xBA:
                return 0xD7;
            case 0xCD:
                return 0xD8;
            default:
                return line;
        }
    }
    switch (under) {
        case 0xB3:
            return 0xD8;
        case 0xC4:
            return 0xD7;
        case 0xBA:
            return 0xCE;
        default:
            return line;
    }
}

}  // namespace

// The row counts from the outer top edge, so row 0 is the top frame line and not the first text
// row.
int w_hline(int handle, int row, int style) {
    WCB* w = find_wcb(handle);
    if (!w) return 0;
    if (!w->isOpen || !linked(w) || row < 0 || row >= outer_height(w)) return 0;
    int type = w->border & kFrameMask;
    // A tee frame differs from its plain counterpart in the top line only, so it is brought down
    // to that type for the choice below.
    if (type >= kFrameSingleTee && type <= kFrameDoubleTee) type -= kFrameSingleTee - kFrameSingle;
    // The frame type picks the pair of rows and the style the row within it: a double frame with a
    // double divider uses row 3, a single frame with a single divider row 0.
    const uint8_t* g =
        hlineChars[(type < kFrameDoubleSingle ? 0 : 2) + (style == kHlineDouble ? 1 : 0)];
    const int s = shadow_of(w);
    const int r = w->outerTop + row;
    const uint8_t a = w->borderAttr;
    // An end piece replaces only characters from 0xB3 up, so blank and shaded frames (0x20, 0xB0
    // to 0xB2) keep their edge and get no joint.
    if (cell_ch(get_cell(w, w->outerLeft, r)) >= 0xB3) put_cell(w, w->outerLeft, r, g[0], a);
    for (int c = w->outerLeft + 1; c <= w->outerRight - 1 - s; ++c)
        put_cell(w, c, r, crossing(g[1], cell_ch(get_cell(w, c, r))), a);
    const int end = w->outerRight - s;
    // In a shadowed window one column wide the right frame side would fall left of the window, on
    // a cell it does not own.
    if (end >= w->outerLeft && cell_ch(get_cell(w, end, r)) >= 0xB3) put_cell(w, end, r, g[2], a);
    auto_reshade(w);
    return 1;
}

// Coordinates are relative to the outer corner, so a box may cover the window's own frame. The
// colours are used as given, without map_colour, and border may carry the shadow bits along with
// the frame type.
int w_box(int handle, int left, int top, int right, int bottom, int textAttr, int borderAttr,
          int border) {
    WCB* w = open_wcb(handle);
    if (!w || w->border == kFrameDarkShade) return 0;
    // The box must lie inside the window.
    if (left < 0 || top < 0 || left > right || top > bottom || right >= outer_width(w) ||
        bottom >= outer_height(w))
        return 0;
    draw_frame(w, w->outerLeft + left, w->outerTop + top, w->outerLeft + right,
               w->outerTop + bottom, static_cast<uint8_t>(textAttr),
               static_cast<uint8_t>(borderAttr), static_cast<uint8_t>(border), kOpenPlain);
    auto_reshade(w);
    return 1;
}

int w_bputs(int handle, int where, int column, int attr, const char* text) {
    WCB* w = open_wcb(handle);
    if (!w || !text) return 0;
    const int row = where == kBputsTop ? w->outerTop : w->outerBottom - shadow_of(w);
    if (row < w->outerTop) return 1;  // a shadowed window one row high has no bottom frame
    const uint8_t a = map_colour(attr);
    // Text is cut at both outer edges. Characters left of the window are consumed without being
    // drawn: with column -2, "ABCD" shows C in the first column.
    for (int c = w->outerLeft + column; *text && c <= w->outerRight; ++c, ++text)
        if (c >= w->outerLeft) put_cell(w, c, row, static_cast<uint8_t>(*text), a);
    return 1;
}

// Column and row are screen positions and are not clipped to the window, which supplies only the
// video segment and the place in the stack.
int w_putabs(int handle, int column, int row, int ch, int attr) {
    WCB* w = open_wcb(handle);
    if (!w) return 0;
    put_cell(w, column, row, static_cast<uint8_t>(ch), map_colour(attr));
    return 1;
}

// ---- Settings ----------------------------------------------------------------------------------

int w_setwrite(int mode) {
    // The old value is returned, here and in the similar setters below, so a caller can put it
    // back afterwards.
    return std::exchange(writeMode, static_cast<uint8_t>(mode));
}

int w_getwrite() {
    return writeMode & 0x0F;
}

// The result has the same sense as flag, 1 for windows hiding each other and 0 for not, so passing
// it back in restores the earlier state.
int w_overlap(int flag) {
    int old = (writeMode & kWriteNoOcclusion) ? 0 : 1;
    if (flag == 0)
        writeMode |= kWriteNoOcclusion;
    else
        writeMode &= kWriteModeMask;
    return old;
}

// The width is in bytes, two per column, and is kept in 8 bits: 160 means 80 columns, while 256
// becomes 0 and makes on_screen reject every cell.
int w_swidth(int bytes) {
    return std::exchange(screenWidth, static_cast<uint8_t>(bytes));
}

unsigned videoseg() {
    return activeSeg;
}

// Shadows already on the screen keep their colour until something redraws them.
int w_shade(int attr) {
    return std::exchange(shadeAttr, static_cast<uint8_t>(attr));
}

int w_autoreshade(int flag) {
    return std::exchange(autoReshade, static_cast<uint8_t>(flag));
}

// map_colour tests for exactly 1, so any other value turns the mapping off.
int w_mapping(int flag) {
    return std::exchange(mappingFlag, static_cast<uint8_t>(flag));
}

// The entry changes whether or not mapping is on, and only the low byte of index is used.
int w_mapcolor(int index, int value) {
    return std::exchange(colorMap[static_cast<uint8_t>(index)], static_cast<uint8_t>(value));
}

// ---- Hardware cursor and speaker ---------------------------------------------------------------

namespace {
// Monochrome and colour screens each keep their own start and end line. The pointer leads to the
// stored pair itself, so what w_csize writes through it is what w_con uses later.
uint8_t* cursor_lines() {
    return (activeSeg == pc::kMonoSeg ? monoCursor : colorCursor).data();
}
}  // namespace

void w_con() {
    const uint8_t* l = cursor_lines();
    pc::set_cursor_shape(l[0], l[1]);
    cursorShown = 1;
}

// Bit 5 of the start line hides the cursor. The stored lines are left alone, so w_con can bring
// the same shape back.
void w_coff() {
    pc::set_cursor_shape(0x20, 0x00);
    cursorShown = 0;
}

int w_csize(int start, int end) {
    uint8_t* l = cursor_lines();
    int old = l[0] << 8 | l[1];
    l[0] = static_cast<uint8_t>(start);
    l[1] = static_cast<uint8_t>(end);
    pc::set_cursor_shape(l[0], l[1]);
    return old;
}

// Moves the hardware cursor to the window's own text position. It matters most after output in
// BIOS mode, which drags the cursor along with every cell.
int w_curs(int handle) {
    WCB* w = find_wcb(handle);
    if (!w) return 0;
    pc::set_cursor_pos(static_cast<uint8_t>(w->textLeft + w->curCol),
                       static_cast<uint8_t>(w->textTop + w->curRow));
    return 1;
}

void noise(int cycles, int halfPeriod) {
    pc::noise(cycles, halfPeriod);
}

}  // namespace win
