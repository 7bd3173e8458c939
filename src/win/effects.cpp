// Opening and closing effects, and the millisecond pause that paces them.
#include <algorithm>

#include "pc/pc.h"
#include "win/internal.h"
#include "win/win.h"

namespace win {

using namespace detail;

void delay(int ms) {
    pc::delay(ms > 0 ? static_cast<unsigned>(ms) : 0u);
}

namespace {

// Every pause between two steps of an effect.
void pause(int ms) {
    delay(ms);
    if (pauseHook) pauseHook(ms);
}

// A grow step of 0 would never reach the full size.
int step_size() {
    return growStep > 0 ? growStep : 1;
}

}  // namespace

void open_effect(WCB* w) {
    const int code = static_cast<int8_t>(w->effect);  // the byte is signed for this test
    if (code < 0 || (code > kOpenRollDown && code < kOpenPlain)) {
        errCode = kErrEffect;
        return;
    }
    const int l = w->outerLeft, t = w->outerTop, r = w->outerRight, b = w->outerBottom;
    auto draw = [&](int left, int top, int right, int bottom, int effect) {
        draw_frame(w, left, top, right, bottom, w->textAttr, w->borderAttr, w->border, effect);
    };
    auto full = [&] { draw(l, t, r, b, code == kOpenExplodeFrames ? kOpenPlain : code); };
    const int step = step_size();

    if (code == kOpenPlain || code == kOpenUnfilled) {
        full();
    } else if (code == kOpenRollDown) {
        int bottom = std::min(t + 2 + shadow_of(w), b);
        do {
            pause(growRate);
            draw(l, t, r, bottom, code);
            bottom += step;
        } while (bottom <= b);
        full();
    } else if (code == kOpenRollUp) {
        int top = std::max(b - 3, t);
        do {
            pause(growRate);
            draw(l, top, r, b, code);
            top -= step;
        } while (top >= t);
        full();
    } else {  // kOpenExplode, kOpenExplodeFrames and above: from the centre
        int left = l + (r - l + 1) / 2;
        if (left != l) --left;
        int right = left + 2;
        int top = t + (b - t + 1) / 2;
        if (top != t) --top;
        int bottom = top + 2;
        for (;;) {
            if (left == l) break;
            if (top == t) bottom = b;
            pause(growRate);
            draw(left, top, std::min(right, r), std::min(bottom, b), code);
            left = std::max(left - step, l);
            right = std::min(right + step, r);
            top = std::max(top - 1, t);
            bottom = std::min(bottom + 1, b);
        }
        full();
    }
}

namespace {

// Ends every closing effect the same way as a plain close.
int finish_close(WCB* w) {
    w->isOpen = 0;
    w_freestore(w->handle);
    auto_reshade(w);
    return 0;
}

void restore_cell(int handle, int col, int row) {
    w_hrestore(handle, row, col, 1);
}

// Implode: the window shrinks into its centre as a blank framed box, the screen under it showing
// from the edges inward.
void implode(WCB* w, int kept) {
    const int h = w->handle;
    const int R = outer_width(w) - 1, B = outer_height(w) - 1;
    // A single row or column: the step across it is the whole of it.
    const int hs = R / std::max(B, 1) + 1;
    const int vs = B / std::max(R, 1) + 1;
    int i = 0, k = R, u = 0, v = B;
    while (i < k || u < v) {
        for (int n = 0; n < hs; ++n) {
            if (u <= v) {
                w_vrestore(h, i, u, v - u + 1);
                w_vrestore(h, k, u, v - u + 1);
            }
            ++i;
            --k;
        }
        for (int n = 0; n < vs; ++n) {
            if (i <= k) {
                w_hrestore(h, u, i, k - i + 1);
                w_hrestore(h, v, i, k - i + 1);
            }
            ++u;
            --v;
        }
        if (k - i > 2 && v - u > 2)
            w_box(h, i, u, k, v, w->textAttr, w->borderAttr, w->border & kFrameMask);
        pause(kept);
    }
    // When both pairs of edges meet on the same step, the centre is still the window's.
    for (int row = u; row <= v; ++row) w_hrestore(h, row, i, k - i + 1);
}

// Panels of the panel width, each clearing from its right edge to its left edge.
void panels(WCB* w, int kept) {
    const int h = w->handle;
    const int R = outer_width(w) - 1, B = outer_height(w) - 1;
    const int p = std::max<int>(panelWidth, 1);
    const int c = std::min(p, R + 1);
    const int n = (R + 1) / p;
    for (int o = c; o >= 0; --o) {
        for (int m = 0; m <= n; ++m) {
            int col = o + c * m;
            if (col <= R) w_vrestore(h, col, 0, B + 1);
        }
        pause(kept);
    }
}

// Spiral: ring by ring from the outside in, every cell of the window restored at the end.
void spiral(WCB* w) {
    const int h = w->handle;
    int L = 0, T = 0, R = outer_width(w) - 1, B = outer_height(w) - 1;
    while (L <= R && T <= B) {
        if (T == B) {  // a single row left
            w_hrestore(h, T, L, R - L + 1);
            break;
        }
        if (L == R) {  // a single column left
            for (int row = T; row <= B; ++row) {
                restore_cell(h, L, row);
                pause(1);
            }
            break;
        }
        w_hrestore(h, T, L, R - L + 1);
        for (int row = T + 1; row <= B - 1; ++row) {
            restore_cell(h, R, row);
            pause(1);
        }
        for (int col = R; col >= L; --col) {
            pause(1);
            restore_cell(h, col, B);
        }
        for (int row = B - 1; row >= T + 1; --row) restore_cell(h, L, row);
        ++L;
        --R;
        ++T;
        --B;
    }
}

}  // namespace

int w_disint(int handle) {
    WCB* w = find_wcb(handle);
    if (!w) return kErrUnknown;
    if (!w->isOpen || !linked(w) || w == screenWcb) {
        errCode = kErrNotOpen;
        return kErrNotOpen;
    }
    const int W = outer_width(w), N = W * outer_height(w);
    int misses = 0;
    unsigned restored = 0;
    while (misses < 40) {
        dissolveState = dissolveState * 0x343FDu + 0x269EC3u;
        unsigned pick = (dissolveState >> 16) & 0x7FFF;
        unsigned cellno = ((pick % (2u * static_cast<unsigned>(N))) & ~1u) / 2;
        const int row = static_cast<int>(cellno) / W, col = static_cast<int>(cellno) % W;
        const int x = w->outerLeft + col, y = w->outerTop + row;
        const uint8_t* saved = saved_at(w, col, row);
        if (get_cell(w, x, y) != pack(saved[0], saved[1])) {
            put_cell(w, x, y, saved[0], saved[1]);
            misses = 0;
            if (dissolveSpeed != 0)
                pause(dissolveSpeed);
            else if (++restored % 32 == 0)
                pause(1);  // so that the dissolve can be seen at all
        } else {
            ++misses;
        }
    }
    return w_close(handle);
}

int w_sclose(int handle, int effect) {
    if (effect < kCloseImplode || effect > kCloseSpiral) return w_close(handle);
    if (effect == kCloseDissolve) {
        int result = w_disint(handle);
        return result == kErrNotOpen || result == kErrUnknown ? result : 0;
    }
    WCB* w = find_wcb(handle);
    if (!w) return kErrUnknown;
    if (!w->isOpen || !linked(w) || w == screenWcb) return kErrNotOpen;
    const int R = outer_width(w) - 1, B = outer_height(w) - 1;
    if (effect == kCloseSpiral) {
        spiral(w);
        return finish_close(w);
    }
    // The steps pause by the kept rate; the boxes drawn meanwhile must not pause on their own.
    const int kept = growRate;
    growRate = 0;
    switch (effect) {
        case kCloseImplode: {
            const uint8_t keptShade = autoReshade;
            autoReshade = 0;
            implode(w, kept);
            autoReshade = keptShade;
            break;
        }
        case kCloseRowsUp:
            for (int row = B; row >= 0; --row) {
                w_hrestore(handle, row, 0, R + 1);
                pause(kept);
            }
            break;
        case kCloseRowsDown:
            for (int row = 0; row <= B; ++row) {
                w_hrestore(handle, row, 0, R + 1);
                pause(kept);
            }
            break;
        case kClosePanels:
            panels(w, kept);
            break;
    }
    growRate = static_cast<int16_t>(kept);
    return finish_close(w);
}

}  // namespace win
