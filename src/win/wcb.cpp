// Window records, the definition and open lists, start-up and shut-down, and the lifecycle of
// one window: define, open, close, undefine, raise, move, reposition, snapshots.
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "pc/pc.h"
#include "win/internal.h"
#include "win/win.h"

namespace win {

#define SKYVANE_WIN_DEFINE(type, name, initial) type name = initial;
SKYVANE_WIN_STATE(SKYVANE_WIN_DEFINE)

namespace {

// Snapshots live in their own circular list; the anchor is made on first use.
struct Snapshot {
    int16_t id;
    int16_t handle;
    uint16_t paras;  // image size in 16-byte paragraphs, as the image was sized on the PC
    uint8_t* image;  // every cell of the outer rectangle, row by row
    Snapshot* prev;
    Snapshot* next;
};

// The manager's own state with its values at start, listed like the library globals.
#define SKYVANE_WIN_PRIVATE(X)                    \
    X(AllocFn, allocFn, nullptr)                  \
    X(FreeFn, freeFn, nullptr)                    \
    X(Snapshot*, snapAnchor, nullptr)             \
    /* What w_init found, for w_dinit. */         \
    X(uint8_t, savedMode, 3)                      \
    X(uint8_t, savedCol, 0)                       \
    X(uint8_t, savedRow, 0)                       \
    X(uint8_t, savedStart, kColourCursorLines[0]) \
    X(uint8_t, savedEnd, kColourCursorLines[1])

SKYVANE_WIN_PRIVATE(SKYVANE_WIN_DEFINE)
#undef SKYVANE_WIN_DEFINE

constexpr long kLookupGuard = 10000;

[[noreturn]] void lookup_fatal() {
    pc::dos_print(
        "KOV ERROR: Window Control Block cannot be found.\n\r"
        "           Please check your code and make sure \n\r"
        "           that a call to w_init() has been made.\n\r$");
    pc::dos_exit(1);
}

WCB* new_record() {
    auto* w = static_cast<WCB*>(detail::alloc_block(sizeof(WCB)));
    if (w) std::memset(w, 0, sizeof(WCB));
    return w;
}

std::size_t save_bytes(const WCB* w) {
    return static_cast<std::size_t>(2 * detail::outer_width(w) * detail::outer_height(w));
}

// Every cell of the window's outer rectangle as seen at its level, into an image laid out
// like its save buffer (row by row from the top-left corner, character then attribute).
void save_rect(WCB* w, uint8_t* image) {
    for (int r = 0; r < detail::outer_height(w); ++r)
        for (int c = 0; c < detail::outer_width(w); ++c) {
            const uint16_t cell = get_cell(w, w->outerLeft + c, w->outerTop + r);
            uint8_t* p = image + r * w->rowBytes + 2 * c;
            p[0] = detail::cell_ch(cell);
            p[1] = detail::cell_attr(cell);
        }
}

// Such an image written back over the outer rectangle at the window's level.
void paint_rect(WCB* w, const uint8_t* image) {
    for (int r = 0; r < detail::outer_height(w); ++r)
        for (int c = 0; c < detail::outer_width(w); ++c) {
            const uint8_t* p = image + r * w->rowBytes + 2 * c;
            put_cell(w, w->outerLeft + c, w->outerTop + r, p[0], p[1]);
        }
}

Snapshot* find_snapshot(int id) {
    if (!snapAnchor) return nullptr;
    for (Snapshot* s = snapAnchor->next; s != snapAnchor; s = s->next)
        if (s->id == id) return s;
    return nullptr;
}

void drop_snapshot(Snapshot* s) {
    s->prev->next = s->next;
    s->next->prev = s->prev;
    detail::free_block(s->image);
    detail::free_block(s);
}

// Shifts the outer rectangle and the text area together.
void shift_window(WCB* w, int dx, int dy) {
    w->outerLeft = static_cast<uint8_t>(w->outerLeft + dx);
    w->outerRight = static_cast<uint8_t>(w->outerRight + dx);
    w->textLeft = static_cast<uint8_t>(w->textLeft + dx);
    w->textRight = static_cast<uint8_t>(w->textRight + dx);
    w->outerTop = static_cast<uint8_t>(w->outerTop + dy);
    w->outerBottom = static_cast<uint8_t>(w->outerBottom + dy);
    w->textTop = static_cast<uint8_t>(w->textTop + dy);
    w->textBottom = static_cast<uint8_t>(w->textBottom + dy);
}

// Opens with the plain effect, whatever effect the window was defined with.
int open_plain(int handle) {
    WCB* w = find_wcb(handle);
    if (!w) return 0;
    uint8_t kept = w->effect;
    w->effect = kOpenPlain;
    int result = w_open(handle);
    w->effect = kept;
    return result;
}

}  // namespace

// ---- Memory and lists --------------------------------------------------------------------------

namespace detail {

void* alloc_block(std::size_t bytes) {
    if (allocFn) return allocFn(bytes);
    return std::malloc(bytes);
}

void free_block(void* block) {
    if (!block) return;
    if (freeFn)
        freeFn(block);
    else
        std::free(block);
}

void link_open(WCB* w) {
    WCB* down = w->defNext;
    while (down != screenWcb && !linked(down)) down = down->defNext;
    WCB* up = w->defPrev;
    while (up != screenWcb && !linked(up)) up = up->defPrev;
    w->openDown = down;
    w->openUp = up;
    down->openUp = w;
    up->openDown = w;
}

void unlink_open(WCB* w) {
    w->openUp->openDown = w->openDown;
    w->openDown->openUp = w->openUp;
    w->openUp = nullptr;
    w->openDown = nullptr;
}

void link_def_front(WCB* w) {
    w->defPrev = screenWcb;
    w->defNext = screenWcb->defNext;
    screenWcb->defNext->defPrev = w;
    screenWcb->defNext = w;
}

void unlink_def(WCB* w) {
    w->defPrev->defNext = w->defNext;
    w->defNext->defPrev = w->defPrev;
    w->defPrev = nullptr;
    w->defNext = nullptr;
}

WCB* open_wcb(int handle) {
    WCB* w = find_wcb(handle);
    return (w && w->isOpen && linked(w)) ? w : nullptr;
}

}  // namespace detail

using namespace detail;

WCB* find_wcb(int handle) {
    // Without w_init there is no list to walk: the same end as a damaged list.
    if (!screenWcb) lookup_fatal();
    long steps = 0;
    WCB* v = screenWcb->defNext;
    for (;;) {
        if (++steps >= kLookupGuard || !v) lookup_fatal();
        if (v->handle == handle) return v;
        if (v == screenWcb) break;
        v = v->defNext;
    }
    errCode = kErrUnknown;
    return nullptr;
}

void w_alloc(AllocFn fn) {
    allocFn = fn;
}
void w_free(FreeFn fn) {
    freeFn = fn;
}

// ---- Start and end -----------------------------------------------------------------------------

int adapter() {
    uint8_t mode = pc::get_video_mode().mode;
    if (mode == 7 || mode == 15) return 0;
    return pc::adapter();
}

int cpu() {
    return pc::cpu();
}

void w_init() {
    if (!started) {
        pc::VideoMode vm = pc::get_video_mode();
        screenWidth = static_cast<uint8_t>(2 * vm.columns);
        started = true;
        bool have = screenWcb != nullptr;
        if (!have) {
            screenWcb = new_record();
            if (screenWcb) {
                screenWcb->defPrev = screenWcb->defNext = screenWcb;
                screenWcb->openUp = screenWcb->openDown = screenWcb;
            }
        }
        if (!screenWcb) {
            errCode = kErrNoMemory;
        } else {
            // The platform shows 25 rows; a larger count in the data area would reach past the
            // video memory it backs.
            int last = pc::peekb(pc::kBiosSeg, pc::kBdaLastRow);
            if (last < 24) last = 24;
            if (last > pc::kRows - 1) last = pc::kRows - 1;
            lastRow = static_cast<uint8_t>(last);
            WCB* s = screenWcb;
            s->handle = 0;
            s->outerLeft = s->textLeft = 0;
            s->outerTop = s->textTop = 0;
            s->outerRight = s->textRight = static_cast<uint8_t>(vm.columns - 1);
            s->outerBottom = s->textBottom = lastRow;
            pc::CursorState cs = pc::get_cursor();
            uint8_t attr = pc::read_cell_at_cursor().attr;
            s->textAttr = s->borderAttr = attr;
            s->curCol = cs.col;
            s->curRow = cs.row;
            s->isOpen = 1;
            s->rowBytes = screenWidth;
            s->rowCount = static_cast<uint8_t>(lastRow + 1);

            if (vm.mode == 7 || vm.mode == 15) {
                activeSeg = pc::kMonoSeg;
            } else {
                activeSeg = pc::kColourSeg;
                if (adapter() < 2) writeMode = kWriteRetrace;
            }
            s->videoSeg = activeSeg;

            int kind = cpu();
            growRate = kind >= 386 ? 4 : kind >= 286 ? 2 : 0;

            savedCol = cs.col;
            savedRow = cs.row;
            savedStart = cs.start;
            savedEnd = cs.end;
            savedMode = vm.mode;
            if (vm.mode != 3 && vm.mode != 7) pc::set_video_mode(3);
        }
    }
    if (pc::multitasker_present()) {
        activeSeg = pc::shadow_video_segment();
        if (screenWcb) screenWcb->videoSeg = activeSeg;
    }
}

void reset() {
    if (screenWcb) {
        w_removeall();
        free_block(screenWcb);
    }
    if (snapAnchor) {
        while (snapAnchor->next != snapAnchor) drop_snapshot(snapAnchor->next);
        free_block(snapAnchor);
    }
#define SKYVANE_WIN_RESET(type, name, initial) name = initial;
    SKYVANE_WIN_STATE(SKYVANE_WIN_RESET)
    SKYVANE_WIN_PRIVATE(SKYVANE_WIN_RESET)
#undef SKYVANE_WIN_RESET
}

void w_dinit() {
    if (!started) return;
    started = false;
    if (savedMode != 3 && savedMode != 7) pc::set_video_mode(savedMode);
    pc::set_cursor_pos(savedCol, savedRow);
    pc::set_cursor_shape(savedStart, savedEnd);
}

// ---- Lifecycle ---------------------------------------------------------------------------------

int w_def(int handle, int left, int top, int right, int bottom, int textAttr, int borderAttr,
          int border, int effect) {
    if (find_wcb(handle)) return 0;
    // Handles are 16-bit and positive; the rectangle must lie on the screen the right way
    // round, with a text area whose corners are still screen positions.
    if (handle < 1 || handle > 32767) return 0;
    if (left < 0 || top < 0 || left > right || top > bottom || right > screenWcb->outerRight ||
        bottom > screenWcb->outerBottom)
        return 0;
    int inset = (border & kFrameMask) ? 1 : 0;
    int s = (border & kShadow) ? 1 : 0;
    if (right - inset - s < 0 || bottom - inset - s < 0) return 0;

    WCB* w = new_record();
    if (!w) return 0;
    link_def_front(w);
    w->handle = static_cast<int16_t>(handle);
    w->outerLeft = static_cast<uint8_t>(left);
    w->outerTop = static_cast<uint8_t>(top);
    w->outerRight = static_cast<uint8_t>(right);
    w->outerBottom = static_cast<uint8_t>(bottom);
    w->textLeft = static_cast<uint8_t>(left + inset);
    w->textTop = static_cast<uint8_t>(top + inset);
    w->textRight = static_cast<uint8_t>(right - inset - s);
    w->textBottom = static_cast<uint8_t>(bottom - inset - s);
    w->textAttr = map_colour(textAttr);
    w->borderAttr = map_colour(borderAttr);
    w->border = static_cast<uint8_t>(border);
    w->effect = static_cast<uint8_t>(effect);
    w->rowBytes = static_cast<uint8_t>(2 * (right - left + 1));
    w->rowCount = static_cast<uint8_t>(bottom - top + 1);
    w->videoSeg = activeSeg;
    return 1;
}

int w_title(int handle, const char* text, int position, int bracket, int attr) {
    WCB* w = find_wcb(handle);
    if (!w || !text || !*text) return 0;
    // The record holds 80 characters; a longer title is cut there.
    std::size_t n = std::strlen(text);
    if (n > sizeof w->titleText) n = sizeof w->titleText;
    std::memcpy(w->titleText, text, n);
    w->titleLen = static_cast<uint8_t>(n);
    w->titlePos = static_cast<uint8_t>(position);
    w->titleBracket = static_cast<uint8_t>(bracket);
    w->titleAttr = map_colour(attr);
    w->hasTitle = 1;
    return 1;
}

int w_open(int handle) {
    WCB* w = find_wcb(handle);
    if (!w) return 0;
    if (w->isOpen || linked(w)) return 1;
    auto* buf = static_cast<uint8_t*>(alloc_block(save_bytes(w)));
    if (!buf) return 0;
    w->saveBuf = buf;
    link_open(w);
    save_rect(w, w->saveBuf);
    open_effect(w);
    draw_title(w);
    w->isOpen = 1;
    auto_reshade(w);
    return 1;
}

int w_close(int handle) {
    WCB* w = find_wcb(handle);
    if (!w) return kErrUnknown;
    // The screen record has no save buffer: it stays open for as long as the system runs.
    if (!w->isOpen || !linked(w) || w == screenWcb) return kErrNotOpen;
    w->isOpen = 0;
    paint_rect(w, w->saveBuf);
    w_freestore(handle);
    auto_reshade(w);
    return 0;
}

int w_undef(int handle) {
    WCB* w = find_wcb(handle);
    if (!w || w == screenWcb || w->isOpen || linked(w)) return 0;
    // Snapshots of a window that is gone could only come back over a later window that
    // happens to get the same handle.
    if (snapAnchor)
        for (Snapshot* s = snapAnchor->next; s != snapAnchor;) {
            Snapshot* next = s->next;
            if (s->handle == handle) drop_snapshot(s);
            s = next;
        }
    unlink_def(w);
    free_block(w);
    return 1;
}

int w_remove(int handle) {
    w_close(handle);
    return w_undef(handle);
}

int w_freestore(int handle) {
    WCB* w = find_wcb(handle);
    if (!w || w == screenWcb || !linked(w)) return 0;
    unlink_open(w);
    free_block(w->saveBuf);
    w->saveBuf = nullptr;
    w->isOpen = 0;
    return 1;
}

int w_hrestore(int handle, int row, int column, int count) {
    WCB* w = find_wcb(handle);
    if (!w || w == screenWcb || !linked(w) || row < 0 || row >= outer_height(w)) return 0;
    for (int c = column < 0 ? 0 : column; c < column + count && c < outer_width(w); ++c) {
        const uint8_t* p = saved_at(w, c, row);
        put_cell(w, w->outerLeft + c, w->outerTop + row, p[0], p[1]);
    }
    return 1;
}

int w_vrestore(int handle, int column, int row, int count) {
    WCB* w = find_wcb(handle);
    if (!w || w == screenWcb || !linked(w) || column < 0 || column >= outer_width(w)) return 0;
    for (int r = row < 0 ? 0 : row; r < row + count && r < outer_height(w); ++r) {
        const uint8_t* p = saved_at(w, column, r);
        put_cell(w, w->outerLeft + column, w->outerTop + r, p[0], p[1]);
    }
    return 1;
}

// Raising keeps the caller's record (a pointer from w_wcb stays good): a stand-in record takes
// the window's old place in both lists while the cells move, and is freed afterwards.
int w_top(int handle) {
    WCB* w = find_wcb(handle);
    if (!w || w == screenWcb || screenWcb->defNext == w) return 0;
    if (!w->isOpen || !linked(w)) {
        unlink_def(w);
        link_def_front(w);
        return 1;
    }
    WCB* old = new_record();
    if (!old) return 0;
    auto* buf = static_cast<uint8_t*>(alloc_block(save_bytes(w)));
    if (!buf) {
        free_block(old);
        return 0;
    }
    *old = *w;
    old->defPrev->defNext = old;
    old->defNext->defPrev = old;
    old->openUp->openDown = old;
    old->openDown->openUp = old;
    w->openUp = w->openDown = nullptr;
    w->saveBuf = buf;
    link_def_front(w);  // not in the open list yet: its cells go straight to the top

    for (int r = 0; r < outer_height(w); ++r)
        for (int c = 0; c < outer_width(w); ++c) {
            int col = w->outerLeft + c, row = w->outerTop + r;
            uint16_t shown = get_cell(old, col, row);
            const uint8_t* under = saved_at(old, c, r);
            put_cell(old, col, row, under[0], under[1]);
            uint16_t now = get_cell(w, col, row);
            uint8_t* p = saved_at(w, c, r);
            p[0] = cell_ch(now);
            p[1] = cell_attr(now);
            put_cell(w, col, row, cell_ch(shown), cell_attr(shown));
        }
    link_open(w);
    restore_corners(w);
    unlink_open(old);
    free_block(old->saveBuf);
    old->saveBuf = nullptr;
    old->isOpen = 0;
    // The refresh runs from the place the window left, so that the shadows of the windows that
    // were above it (and of the raised window) show what now lies under them.
    auto_reshade(old);
    unlink_def(old);
    free_block(old);
    return 1;
}

int w_move(int handle, int direction) {
    WCB* w = find_wcb(handle);
    if (!w || w == screenWcb || !w->isOpen || !linked(w)) return 0;
    int dx = 0, dy = 0;
    bool edge = false;
    switch (direction) {
        case kDirUp:
            dy = -1;
            edge = w->outerTop == 0;
            break;
        case kDirDown:
            dy = 1;
            edge = w->outerBottom >= lastRow;
            break;
        case kDirLeft:
            dx = -1;
            edge = w->outerLeft == 0;
            break;
        case kDirRight:
            dx = 1;
            edge = w->outerRight >= screenWcb->outerRight;
            break;
        default:
            edge = true;
    }
    if (edge) {
        errCode = kErrEdge;
        return 0;
    }
    const int ow = outer_width(w), oh = outer_height(w);
    auto* buf = static_cast<uint8_t*>(alloc_block(save_bytes(w)));
    if (!buf) return 0;
    std::vector<uint8_t> image(save_bytes(w));
    save_rect(w, image.data());
    // The new save buffer: what the old one held where the rectangles overlap, what lies at
    // the window's level where it enters.
    for (int r = 0; r < oh; ++r)
        for (int c = 0; c < ow; ++c) {
            int oc = c + dx, orow = r + dy;  // the same screen cell in the old rectangle
            uint8_t* p = buf + r * w->rowBytes + 2 * c;
            if (oc >= 0 && oc < ow && orow >= 0 && orow < oh) {
                const uint8_t* q = saved_at(w, oc, orow);
                p[0] = q[0];
                p[1] = q[1];
            } else {
                uint16_t cell = get_cell(w, w->outerLeft + dx + c, w->outerTop + dy + r);
                p[0] = cell_ch(cell);
                p[1] = cell_attr(cell);
            }
        }
    // Give back the row or column the window leaves.
    for (int r = 0; r < oh; ++r)
        for (int c = 0; c < ow; ++c) {
            int nc = c - dx, nr = r - dy;  // the same screen cell in the new rectangle
            if (nc >= 0 && nc < ow && nr >= 0 && nr < oh) continue;
            const uint8_t* q = saved_at(w, c, r);
            put_cell(w, w->outerLeft + c, w->outerTop + r, q[0], q[1]);
        }
    free_block(w->saveBuf);
    w->saveBuf = buf;
    shift_window(w, dx, dy);
    paint_rect(w, image.data());
    auto_reshade(w);
    restore_corners(w);
    return 1;
}

int w_repos(int handle, int column, int row) {
    WCB* w = find_wcb(handle);
    if (!w || w == screenWcb) return 0;
    // The new rectangle must lie on the screen.
    int ow = outer_width(w), oh = outer_height(w);
    if (column < 0 || row < 0 || column + ow - 1 > screenWcb->outerRight ||
        row + oh - 1 > screenWcb->outerBottom)
        return 0;
    bool wasOpen = w->isOpen && linked(w);
    if (wasOpen) {
        w_store(-handle, handle);
        w_close(handle);
    }
    shift_window(w, column - w->outerLeft, row - w->outerTop);
    open_plain(handle);
    if (wasOpen) w_restore(-handle);
    return 1;
}

// ---- Snapshots ---------------------------------------------------------------------------------

int w_store(int id, int handle) {
    if (id == 0) return 0;
    WCB* w = find_wcb(handle);
    if (!w || w == screenWcb || find_snapshot(id)) return 0;
    if (!snapAnchor) {
        snapAnchor = static_cast<Snapshot*>(alloc_block(sizeof(Snapshot)));
        if (!snapAnchor) return 0;
        *snapAnchor = Snapshot{0, 0, 0, nullptr, snapAnchor, snapAnchor};
    }
    auto* s = static_cast<Snapshot*>(alloc_block(sizeof(Snapshot)));
    if (!s) return 0;
    auto* image = static_cast<uint8_t*>(alloc_block(save_bytes(w)));
    if (!image) {
        free_block(s);
        return 0;
    }
    *s = Snapshot{static_cast<int16_t>(id),
                  static_cast<int16_t>(handle),
                  static_cast<uint16_t>(save_bytes(w) / 16 + 1),
                  image,
                  snapAnchor->prev,
                  snapAnchor};
    snapAnchor->prev->next = s;
    snapAnchor->prev = s;
    save_rect(w, image);
    return 1;
}

int w_restore(int id) {
    Snapshot* s = find_snapshot(id);
    if (!s) return 0;
    WCB* w = find_wcb(s->handle);
    if (w) {
        paint_rect(w, s->image);
        // The image holds the shadow corners as they were when it was taken, perhaps at
        // another place: what lies under them now is in the save buffer.
        if (linked(w)) restore_corners(w);
        auto_reshade(w);
    }
    drop_snapshot(s);
    return w ? 1 : 0;
}

int w_hide(int handle) {
    WCB* w = find_wcb(handle);
    if (!w || w == screenWcb || !w->isOpen || !linked(w)) return 0;
    w_store(-handle, handle);
    w_close(handle);
    return 1;
}

int w_unhide(int handle) {
    if (!find_wcb(handle)) return 0;
    open_plain(handle);
    w_restore(-handle);
    return 1;
}

// ---- Queries and bulk operations ---------------------------------------------------------------

int w_set(int handle) {
    return find_wcb(handle) ? 1 : 0;
}

int w_getactive(int handle) {
    WCB* w = find_wcb(handle);
    return (w && w->isOpen) ? 1 : 0;
}

WCB* w_wcb(int handle) {
    return find_wcb(handle);
}

int w_tophandle() {
    if (!screenWcb) return 0;
    return screenWcb->openDown->handle;
}

int w_handle() {
    return w_tophandle();
}

int w_numberactive() {
    if (!screenWcb) return 0;
    int n = 1;
    for (WCB* v = screenWcb->openUp; v != screenWcb; v = v->openUp) ++n;
    return n;
}

int w_numberdefined() {
    if (!screenWcb) return 0;
    int n = 1;
    for (WCB* v = screenWcb->defPrev; v != screenWcb; v = v->defPrev) ++n;
    return n;
}

int w_nexthandle() {
    for (int h = 1; h <= 32767; ++h) {
        bool used = false;
        for (WCB* v = screenWcb->defNext; v != screenWcb; v = v->defNext)
            if (v->handle == h) {
                used = true;
                break;
            }
        if (!used) return h;
    }
    return 0;
}

void w_closeall() {
    while (screenWcb->openUp != screenWcb) {
        WCB* lowest = screenWcb->openUp;
        if (w_close(lowest->handle) != 0) w_freestore(lowest->handle);
    }
}

void w_undefall() {
    WCB* v = screenWcb->defPrev;
    while (v != screenWcb) {
        WCB* above = v->defPrev;
        if (!v->isOpen && !linked(v)) w_undef(v->handle);
        v = above;
    }
}

void w_removeall() {
    while (screenWcb->defPrev != screenWcb) {
        WCB* oldest = screenWcb->defPrev;
        w_close(oldest->handle);
        if (linked(oldest)) w_freestore(oldest->handle);
        w_undef(oldest->handle);
    }
}

int w_geterr() {
    return errCode;
}

// ---- Settings and state ------------------------------------------------------------------------

int w_incresize(int step) {
    return std::exchange(growStep, static_cast<uint8_t>(step));
}

int w_growrate(int ms) {
    return std::exchange(growRate, static_cast<int16_t>(ms));
}

int w_dspeed(int ms) {
    return std::exchange(dissolveSpeed, static_cast<int16_t>(ms));
}

int w_panelwidth(int width) {
    return std::exchange(panelWidth, static_cast<int16_t>(width));
}

int w_wrap(int flag) {
    return std::exchange(wrapFlag, static_cast<uint8_t>(flag));
}

void w_getstate(uint8_t* b) {
    pc::CursorState cs = pc::get_cursor();
    b[0] = colorCursor[0];
    b[1] = colorCursor[1];
    b[2] = monoCursor[0];
    b[3] = monoCursor[1];
    b[4] = growStep;
    b[5] = static_cast<uint8_t>(growRate & 0xFF);
    b[6] = static_cast<uint8_t>((growRate >> 8) & 0xFF);
    b[7] = writeMode;
    b[8] = wrapFlag;
    b[9] = cursorShown;
    b[10] = cs.col;
    b[11] = cs.row;
    b[12] = shadeAttr;
}

void w_putstate(const uint8_t* b) {
    colorCursor[0] = b[0];
    colorCursor[1] = b[1];
    monoCursor[0] = b[2];
    monoCursor[1] = b[3];
    growStep = b[4];
    growRate = static_cast<int16_t>(b[5] | b[6] << 8);
    wrapFlag = b[8];
    shadeAttr = b[12];
    w_setwrite(b[7]);
    pc::set_cursor_pos(b[10], b[11]);
    if (b[9])
        w_con();
    else
        w_coff();
}

}  // namespace win
