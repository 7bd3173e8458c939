// Text output into a window at its own text cursor: the string engine with its control
// characters, formatted and centred output, single cells, the cursor, clearing, line editing.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "pc/pc.h"
#include "win/internal.h"
#include "win/win.h"

namespace win {

// Formats text into one shared buffer and passes it on: w_printf through w_puts and w_cprintf
// through w_center to WWRITE, w_tprintf to w_title. Each of these calls overwrites the previous
// result, so a format argument must not point into printBuf. WWRITE and w_putc draw at the cursor
// kept in the window record, as offsets from the text area's corner, and move it on; the
// single-cell, fill and line-editing calls use the same cursor but leave it in place.
char printBuf[kPrintBufSize];

using namespace detail;

namespace {

// A line feed or a wrap on the bottom row scrolls the text area and stays on that row.
void next_row(WCB* w, int& r) {
    ++r;
    if (r > w->textBottom) {
        scroll(w, kDirUp);
        r = w->textBottom;
    }
}

}  // namespace

// Runs on local screen coordinates c and r and stores the cursor back only at the end. Length
// rules, not a terminator, so a zero byte inside it is drawn like any other character.
void WWRITE(int handle, const char* text, std::size_t length) {
    WCB* w = find_wcb(handle);
    if (!w || !w->isOpen || !linked(w) || length == 0 || !text) return;
    const int L = w->textLeft, T = w->textTop, R = w->textRight;
    // A framed or shadowed window of fewer than three cells has no text area: a row found
    // above or below it would lie outside the window.
    if (R < L || w->textBottom < T) return;
    int c = L + w->curCol, r = T + w->curRow;
    // An unwrapped write can leave the cursor one past the right edge. From there nothing is
    // processed, not even a line feed, until w_pos or w_center sets the column again.
    if (c > R) return;
    const uint8_t a = w->textAttr;
    for (std::size_t i = 0; i < length; ++i) {
        const uint8_t b = static_cast<uint8_t>(text[i]);
        bool edgeTest = true;
        if (b < 7 || b > 13) {
            put_cell(w, c, r, b, a);
            ++c;
        } else {
            switch (b) {
                case 7:
                    pc::dos_putchar(7);
                    edgeTest = false;
                    break;
                case 8:
                    // At the top-left corner there is nothing to erase and the cursor stays.
                    if (c > L) {
                        --c;
                        put_cell(w, c, r, 0x20, a);
                    } else if (r > T) {
                        // Backspace in the first column goes back to the last column of the row
                        // above and blanks that cell.
                        --r;
                        c = R;
                        put_cell(w, c, r, 0x20, a);
                    }
                    break;
                case 9:
                    // Tab stops are multiples of 8 in screen columns, not counted from the text
                    // area: with L = 3, a tab at c = 3 gives 11 & ~7 = 8, which is text column 5.
                    // The cells passed over keep their contents.
                    c = (c + 8) & ~7;
                    break;
                case 10:
                    c = L;
                    next_row(w, r);
                    edgeTest = false;
                    break;
                case 13:
                    c = L;
                    break;
                default:  // 11 and 12 write nothing
                    break;
            }
        }
        // The test follows each character, so a wrap happens as soon as the last cell is filled:
        // with L = 0 and R = 9 the tenth character moves the cursor to the next row at once, and
        // on the bottom row that already scrolls.
        if (edgeTest && c > R) {
            if (!wrapFlag) {
                c = R + 1;  // one past the edge, however far a tab went
                // This leaves the character loop, so the rest of the text is dropped, including
                // any line feeds in it.
                break;
            }
            c = L;
            next_row(w, r);
        }
    }
    w->curCol = static_cast<uint8_t>(c - L);
    w->curRow = static_cast<uint8_t>(r - T);
    auto_reshade(w);
}

// The result is 0 only for a null text; a closed window still gives 1 though nothing is drawn.
int w_puts(int handle, const char* text) {
    if (!text) return 0;
    WWRITE(handle, text, std::strlen(text));
    return 1;
}

int w_putslf(int handle, const char* text) {
    w_puts(handle, text);
    WWRITE(handle, "\n", 1);
    return 1;
}

int w_center(int handle, const char* text) {
    WCB* w = find_wcb(handle);
    if (!w || !text) return 0;
    const int W = text_width(w);
    const int n = static_cast<int>(std::strlen(text));
    // Only the column changes; the row stays. With W = 20 and n = 5 the text starts at column 7,
    // and text as wide as the area or wider starts at 0. Control characters count towards n.
    w->curCol = static_cast<uint8_t>(W > n ? (W - n) / 2 : 0);
    WWRITE(handle, text, static_cast<std::size_t>(n));
    return 1;
}

int w_centerlf(int handle, const char* text) {
    w_center(handle, text);
    WWRITE(handle, "\n", 1);
    return 1;
}

// The shared buffer is cut at its size: a longer result is shortened, never written past.
int w_printf(int handle, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(printBuf, sizeof printBuf, format, ap);
    va_end(ap);
    return w_puts(handle, printBuf);
}

int w_cprintf(int handle, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(printBuf, sizeof printBuf, format, ap);
    va_end(ap);
    return w_center(handle, printBuf);
}

// The title is only recorded here; w_open draws it. An empty result makes w_title return 0 and
// keep the old title.
int w_tprintf(int handle, int position, int bracket, int attr, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(printBuf, sizeof printBuf, format, ap);
    va_end(ap);
    return w_title(handle, printBuf, position, bracket, attr);
}

// Draws every code as a cell, including 7 to 13, which WWRITE treats as controls.
int w_putc(int handle, int ch) {
    WCB* w = find_wcb(handle);
    if (!w) {
        // Replaces the kErrUnknown that find_wcb has just set.
        errCode = kErrNotOpen;
        return 0;
    }
    if (!w->isOpen || !linked(w)) return 0;
    const int W = text_width(w), H = text_height(w);
    if (w->curCol > W - 1 || w->curRow > H - 1) return 0;
    put_cell(w, w->textLeft + w->curCol, w->textTop + w->curRow, static_cast<uint8_t>(ch),
             w->textAttr);
    ++w->curCol;
    // Without wrapping the column stays at W, and the test above refuses further calls until the
    // cursor is moved.
    if (w->curCol > W - 1 && wrapFlag) {
        w->curCol = 0;
        ++w->curRow;
        if (w->curRow > H - 1) {
            scroll(w, kDirUp);
            w->curRow = static_cast<uint8_t>(H - 1);
        }
    }
    auto_reshade(w);
    return 1;
}

namespace {

// The open window whose cursor stands inside its text area.
WCB* at_cursor(int handle) {
    WCB* w = open_wcb(handle);
    if (!w || w->curCol >= text_width(w) || w->curRow >= text_height(w)) return nullptr;
    return w;
}

}  // namespace

// A result of 0 can mean failure or a cell that really holds character 0.
int w_getc(int handle) {
    WCB* w = at_cursor(handle);
    if (!w) return 0;
    return cell_ch(get_cell(w, w->textLeft + w->curCol, w->textTop + w->curRow));
}

int w_geta(int handle) {
    WCB* w = at_cursor(handle);
    if (!w) return 0;
    return cell_attr(get_cell(w, w->textLeft + w->curCol, w->textTop + w->curRow));
}

int w_puta(int handle, int attr) {
    WCB* w = at_cursor(handle);
    if (!w) return 0;
    const int c = w->textLeft + w->curCol, r = w->textTop + w->curRow;
    put_cell(w, c, r, cell_ch(get_cell(w, c, r)), map_colour(attr));
    return 1;
}

int w_pos(int handle, int column, int row) {
    WCB* w = find_wcb(handle);
    if (!w) return 0;
    // A refused position leaves the cursor as it was. In an area 10 wide, columns 0 to 9 pass; an
    // empty area refuses even 0, 0.
    if (column < 0 || row < 0 || column > text_width(w) - 1 || row > text_height(w) - 1) return 0;
    w->curCol = static_cast<uint8_t>(column);
    w->curRow = static_cast<uint8_t>(row);
    return 1;
}

int w_home(int handle) {
    return w_pos(handle, 0, 0);
}

// Can equal the text width after an unwrapped write has filled the row.
int w_getx(int handle) {
    WCB* w = find_wcb(handle);
    return w ? w->curCol : 0;
}

int w_gety(int handle) {
    WCB* w = find_wcb(handle);
    return w ? w->curRow : 0;
}

int w_color(int handle, int attr) {
    WCB* w = find_wcb(handle);
    if (!w) return 0;
    w->textAttr = map_colour(attr);
    return 1;
}

int w_ccolor(int handle, int attr) {
    WCB* w = find_wcb(handle);
    if (!w) return 0;
    w->textAttr = map_colour(attr);
    // A closed window only takes the new attribute, since it has no cells on the screen to
    // recolour.
    if (w->isOpen && linked(w))
        for (int r = w->textTop; r <= w->textBottom; ++r)
            for (int c = w->textLeft; c <= w->textRight; ++c)
                put_cell(w, c, r, cell_ch(get_cell(w, c, r)), w->textAttr);
    return 1;
}

namespace {

// Looks up a window for an operation that needs it open: -3 or -2 in the error code if not.
WCB* need_open(int handle) {
    WCB* w = find_wcb(handle);
    if (!w) return nullptr;
    if (!w->isOpen || !linked(w)) {
        errCode = kErrNotOpen;
        return nullptr;
    }
    return w;
}

}  // namespace

int w_clear(int handle) {
    WCB* w = need_open(handle);
    if (!w) return 0;
    if (w->textLeft > w->textRight || w->textTop > w->textBottom) return 1;
    // The quick way writes straight to the screen, so it is limited to a window with no open
    // window above it, on the active segment, within the first 25 rows and at the standard width.
    // Otherwise the rows are blanked at the window's own level.
    if (w->openUp == screenWcb && w->videoSeg == activeSeg && w->outerBottom <= 24 &&
        screenWidth == 2 * pc::kCols && w->textRight < pc::kCols) {
        pc::scroll_up(0, w->textAttr, w->textTop, w->textLeft, w->textBottom, w->textRight);
    } else {
        for (int r = w->textTop; r <= w->textBottom; ++r) blank_row(w, r, w->textLeft);
    }
    auto_reshade(w);
    return 1;
}

int w_ereol(int handle) {
    WCB* w = need_open(handle);
    if (!w) return 0;
    // A cursor past the edge has nothing to erase, which counts as success.
    if (w->curCol >= text_width(w) || w->curRow >= text_height(w)) return 1;
    blank_row(w, w->textTop + w->curRow, w->textLeft + w->curCol);
    auto_reshade(w);
    return 1;
}

int w_fill(int handle, int count, int rows, int ch) {
    // Unlike need_open, open_wcb does not set kErrNotOpen for a closed window.
    WCB* w = open_wcb(handle);
    if (!w) return 0;
    // The block is kept inside the text area.
    for (int r = w->curRow; r < w->curRow + rows && r < text_height(w); ++r)
        for (int c = w->curCol; c < w->curCol + count && c < text_width(w); ++c)
            put_cell(w, w->textLeft + c, w->textTop + r, static_cast<uint8_t>(ch), w->textAttr);
    auto_reshade(w);
    return 1;
}

int w_deline(int handle) {
    WCB* w = need_open(handle);
    if (!w) return 0;
    const int top = w->textTop + w->curRow;
    if (top > w->textBottom) return 1;
    // Only the rows from the cursor down to the bottom of the text area take part.
    shift_rows(w, top, w->textBottom, kDirUp);
    auto_reshade(w);
    return 1;
}

int w_insline(int handle) {
    WCB* w = need_open(handle);
    if (!w) return 0;
    const int top = w->textTop + w->curRow;
    if (top > w->textBottom) return 1;
    shift_rows(w, top, w->textBottom, kDirDown);
    auto_reshade(w);
    return 1;
}

int w_width(int handle) {
    WCB* w = find_wcb(handle);
    if (!w) return 0;
    int n = text_width(w);
    // A frame can leave no text area: a framed window one column wide at 5 has textLeft 6 and
    // textRight 4, and reports 0.
    return n > 0 ? n : 0;
}

int w_height(int handle) {
    WCB* w = find_wcb(handle);
    if (!w) return 0;
    int n = text_height(w);
    return n > 0 ? n : 0;
}

// The corners count from inside the border: with outerLeft 10 and a border, left 2 becomes column
// 13. All four are checked before any is stored, so a refused area changes nothing. The cursor
// offsets are kept and now count from the new corner.
int w_scrollarea(int handle, int left, int top, int right, int bottom) {
    WCB* w = find_wcb(handle);
    if (!w) return 0;
    const int inset = w->border != 0 ? 1 : 0;
    const int l = w->outerLeft + left + inset, t = w->outerTop + top + inset;
    const int r = w->outerLeft + right + inset, b = w->outerTop + bottom + inset;
    if (l < w->outerLeft || t < w->outerTop || r > w->outerRight || b > w->outerBottom || l > r ||
        t > b)
        return 0;
    w->textLeft = static_cast<uint8_t>(l);
    w->textTop = static_cast<uint8_t>(t);
    w->textRight = static_cast<uint8_t>(r);
    w->textBottom = static_cast<uint8_t>(b);
    return 1;
}

}  // namespace win
