// Random stacks of windows against a plain painter's model: after every operation the screen
// must equal the model's open windows painted bottom to top over the background, and closing
// everything must give the background back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "fixture.h"

using namespace win;
using wintest::paint_background;
using wintest::Win;

namespace {

// Given to w_shade and also used by the model, so both sides colour shadows alike.
constexpr uint8_t kShade = 0x08;

// Edges are inclusive screen coordinates. Bit 0x80 of the border is the shadow and the low six
// bits are the frame type. With l = 10, r = 30 and border 0xC4 the text ends at column 30 - 1 - 1
// = 28.
struct ModelWindow {
    int l = 0, t = 0, r = 0, b = 0;
    uint8_t border = 0, textAttr = 0, borderAttr = 0;
    bool open = false;
    bool hidden = false;            // closed by w_hide, waiting for w_unhide
    std::vector<pc::Cell> content;  // what the window shows, outer rectangle row by row
    int width() const { return r - l + 1; }
    int height() const { return b - t + 1; }
    int shadow() const { return (border & 0x80) ? 1 : 0; }
    int inset() const { return (border & 0x3F) ? 1 : 0; }
    int textLeft() const { return l + inset(); }
    int textTop() const { return t + inset(); }
    int textRight() const { return r - inset() - shadow(); }
    int textBottom() const { return b - inset() - shadow(); }
    // Takes screen coordinates, not window ones, and does not check them: the cell must lie inside
    // the window. For a window from 10,5 to 30,12, cell 12,6 has index 1 * 21 + 2 = 23.
    pc::Cell& at(int col, int row) {
        return content[static_cast<std::size_t>((row - t) * width() + (col - l))];
    }
};

// The frame characters the model knows, written out here on their own.
pc::Cell frame_cell(const ModelWindow& w, int c, int r) {
    // R and B are the last column and row of the frame itself, one short of the outer edge if
    // there is a shadow. Cells in the shadow strip also get a value here, but it does not matter,
    // as painting does not read the content there.
    const int R = w.width() - 1 - w.shadow(), B = w.height() - 1 - w.shadow();
    const int type = w.border & 0x3F;
    const bool isDouble = type == 4;
    // Without a frame every cell is blank in the text attribute; with one, only the cells inside
    // it are.
    if (type == 0 || (c > 0 && c < R && r > 0 && r < B)) return pc::Cell{0x20, w.textAttr};
    uint8_t ch;
    if (r == 0 && c == 0)
        ch = isDouble ? 0xC9 : 0xDA;
    else if (r == 0 && c == R)
        ch = isDouble ? 0xBB : 0xBF;
    else if (r == B && c == 0)
        ch = isDouble ? 0xC8 : 0xC0;
    else if (r == B && c == R)
        ch = isDouble ? 0xBC : 0xD9;
    else if (c == 0 || c == R)
        ch = isDouble ? 0xBA : 0xB3;
    else
        ch = isDouble ? 0xCD : 0xC4;
    return pc::Cell{ch, w.borderAttr};
}

// Used whenever a window opens anew. It discards earlier text and gives the content exactly width
// times height cells, which the indexing elsewhere relies on.
void fresh_content(ModelWindow& w) {
    w.content.assign(static_cast<std::size_t>(w.width() * w.height()), pc::Cell{0, 0});
    for (int r = 0; r < w.height(); ++r)
        for (int c = 0; c < w.width(); ++c)
            w.content[static_cast<std::size_t>(r * w.width() + c)] = frame_cell(w, c, r);
}

// The order and the map must hold the same handles. Closed and hidden windows stay in both,
// because they keep their place in the stack and return to it when they are opened.
struct Model {
    std::vector<pc::Cell> background;
    std::vector<int> order;  // defined handles, the top of the stack first
    std::map<int, ModelWindow> wins;

    std::vector<pc::Cell> paint() const {
        std::vector<pc::Cell> s = background;
        // The order has the top first, so it is walked backwards and higher windows overwrite
        // lower ones.
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const ModelWindow& w = wins.at(*it);
            if (!w.open) continue;
            const int R = w.width() - 1, B = w.height() - 1;
            for (int r = 0; r <= B; ++r)
                for (int c = 0; c <= R; ++c) {
                    pc::Cell& dst = s[static_cast<std::size_t>((w.t + r) * 80 + w.l + c)];
                    if (w.shadow()) {
                        // The shadow is shifted by one cell, so these two corners belong neither
                        // to it nor to the window and show what is below.
                        if ((c == R && r == 0) || (c == 0 && r == B)) continue;  // corners
                        if (c == R || r == B) {
                            // As lower windows are already painted, the character that stays may
                            // be theirs as well as the background's.
                            dst.attr = kShade;  // see-through: the character under it stays
                            continue;
                        }
                    }
                    dst = w.content[static_cast<std::size_t>(r * w.width() + c)];
                }
        }
        return s;
    }
};

// Cells are in the same order as in the model, row * 80 + column, so the two can be compared index
// by index.
std::vector<pc::Cell> real_screen() {
    std::vector<pc::Cell> s;
    s.reserve(2000);
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) s.push_back(pc::cell(c, r));
    return s;
}

// Gives an empty string when the screens agree. Both must have the same length, since only the
// first one's size is checked. Index 163 is reported as column 3, row 2.
std::string first_difference(const std::vector<pc::Cell>& got, const std::vector<pc::Cell>& want) {
    for (std::size_t i = 0; i < got.size(); ++i)
        if (!(got[i] == want[i])) {
            char buf[120];
            std::snprintf(buf, sizeof buf, "at column %zu row %zu: %02X/%02X, model %02X/%02X",
                          i % 80, i / 80, got[i].ch, got[i].attr, want[i].ch, want[i].attr);
            return buf;
        }
    return "";
}

class Painter : public Win {};

// One run of random operations; returns how many were made.
int run(unsigned seed, int operations, bool shadows, bool screenWrites) {
    // The seed fixes the whole sequence of operations, so a failure can be repeated from the seed
    // in its message.
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    pc::use_headless();
    paint_background();
    w_shade(kShade);
    // The model works out shadows afresh from what lies under them at every paint, so the library
    // must also keep them up to date when something below changes.
    w_autoreshade(shadows ? 1 : 0);
    Model m;
    // Read after the background is painted and before any window opens. Later it changes only when
    // text is written to the screen itself.
    m.background = real_screen();

    // All shadows here also have bit 0x40, the see-through kind, because that is the only shadow
    // the model can paint.
    const std::vector<uint8_t> borders =
        shadows ? std::vector<uint8_t>{0x01, 0x04, 0x00, 0xC1, 0xC4, 0xC0}
                : std::vector<uint8_t>{0x01, 0x04, 0x00};
    // The model knows nothing of effects. Only the finished picture is compared, so all of these
    // must end in the same freshly filled window.
    const int openEffects[] = {0, 1, 5, 6, 8};

    auto handles_where = [&](auto pred) {
        std::vector<int> hs;
        for (auto& [h, w] : m.wins)
            if (pred(w)) hs.push_back(h);
        return hs;
    };
    // The list must not be empty, or the range would end at -1. Each caller checks this first and
    // skips the operation.
    auto any_of = [&](const std::vector<int>& hs) {
        return hs[static_cast<std::size_t>(pick(0, static_cast<int>(hs.size()) - 1))];
    };

    std::string last;
    int done = 0;
    for (int op = 0; op < operations; ++op) {
        // The ranges below act as weights in a hundred: writing gets 30, defining and closing 14
        // each, moving 10, opening and raising 8 each, and the other four 4 each.
        const int kind = pick(0, 99);
        char what[160] = "";
        if (kind < 14) {  // define and open a new window
            std::vector<int> free;
            for (int h = 1; h <= 8; ++h)
                if (!m.wins.count(h)) free.push_back(h);
            // Skipped operations change nothing, so they are neither compared nor counted in the
            // result.
            if (free.empty()) continue;
            int h = any_of(free);
            ModelWindow w;
            int width = pick(4, 34), height = pick(4, 11);
            // The limit keeps the right edge on the screen: a width of 34 allows a left edge up to
            // 46, and 46 + 34 - 1 = 79. Rows work the same way.
            w.l = pick(0, 80 - width);
            w.t = pick(0, 25 - height);
            w.r = w.l + width - 1;
            w.b = w.t + height - 1;
            w.border =
                borders[static_cast<std::size_t>(pick(0, static_cast<int>(borders.size()) - 1))];
            w.textAttr = static_cast<uint8_t>(pick(1, 0x7F));
            w.borderAttr = static_cast<uint8_t>(pick(1, 0x7F));
            int effect = openEffects[pick(0, 4)];
            std::snprintf(what, sizeof what, "def+open %d %d,%d-%d,%d border %02X effect %d", h,
                          w.l, w.t, w.r, w.b, w.border, effect);
            // A call that fails here stops the run with a negative result. The thousands tell
            // which call it was and the rest is the operation's number: -1007 is a failed define
            // or open at operation 7.
            if (w_def(h, w.l, w.t, w.r, w.b, w.textAttr, w.borderAttr, w.border, effect) != 1 ||
                w_open(h) != 1)
                return -1000 - op;
            w.open = true;
            fresh_content(w);
            m.wins[h] = w;
            // A new window goes on top of the stack, even over ones defined earlier but closed.
            m.order.insert(m.order.begin(), h);
        } else if (kind < 22) {  // open a closed window again
            // Hidden windows are left out, as the model lets them come back only through w_unhide,
            // with their contents.
            auto hs = handles_where([](const ModelWindow& w) { return !w.open && !w.hidden; });
            if (hs.empty()) continue;
            int h = any_of(hs);
            std::snprintf(what, sizeof what, "open %d", h);
            w_open(h);
            m.wins[h].open = true;
            // The place in the order is not touched: a reopened window returns to its old level,
            // possibly under others, but with empty contents.
            fresh_content(m.wins[h]);
        } else if (kind < 36) {  // close, with any closing effect
            auto hs = handles_where([](const ModelWindow& w) { return w.open; });
            if (hs.empty()) continue;
            int h = any_of(hs);
            int effect = pick(0, 6);
            std::snprintf(what, sizeof what, "sclose %d effect %d", h, effect);
            w_sclose(h, effect);
            m.wins[h].open = false;
        } else if (kind < 66) {  // write text into a window, open or not, or onto the screen
            auto hs = handles_where([](const ModelWindow&) { return true; });
            if (hs.empty() && !screenWrites) continue;
            // When screen writes are allowed about one write in six goes to the screen, and all of
            // them do when there are no windows. The check above rules out the case of no window
            // and no permission.
            int h = (screenWrites && pick(0, 5) == 0) || hs.empty() ? 0 : any_of(hs);
            int tl = 0, tt = 0, tr = 79, tb = 24;
            if (h != 0) {
                ModelWindow& w = m.wins[h];
                tl = w.textLeft();
                tt = w.textTop();
                tr = w.textRight();
                tb = w.textBottom();
            }
            const int W = tr - tl + 1, H = tb - tt + 1;
            if (W < 2 || H < 1) continue;
            int x = pick(0, W - 2), y = pick(0, H - 1);
            // With W = 10 and x = 7 at most two letters are written, in columns 7 and 8, so the
            // last column stays free.
            int n = pick(1, std::min(W - 1 - x, 12));  // short of the edge: no wrap
            std::string text;
            for (int i = 0; i < n; ++i) text += static_cast<char>(pick('A', 'Z'));
            std::snprintf(what, sizeof what, "write %d at %d,%d \"%s\"", h, x, y, text.c_str());
            if (w_pos(h, x, y) != 1) return -2000 - op;
            w_puts(h, text.c_str());
            // Screen text goes into the background, under any windows that cover it. Text sent to
            // a closed or hidden window leaves the model unchanged, so it must not show now or
            // later.
            for (int i = 0; i < n; ++i) {
                if (h == 0) {
                    m.background[static_cast<std::size_t>((tt + y) * 80 + tl + x + i)] =
                        pc::Cell{static_cast<uint8_t>(text[static_cast<std::size_t>(i)]), 0x07};
                } else if (m.wins[h].open) {
                    ModelWindow& w = m.wins[h];
                    w.at(tl + x + i, tt + y) = pc::Cell{
                        static_cast<uint8_t>(text[static_cast<std::size_t>(i)]), w.textAttr};
                }
            }
        } else if (kind < 74) {  // raise
            auto hs = handles_where([](const ModelWindow&) { return true; });
            if (hs.empty()) continue;
            int h = any_of(hs);
            std::snprintf(what, sizeof what, "top %d", h);
            // The result is not checked, because 0 is right for a window already on top. Closed
            // and hidden windows are raised too, which decides where they appear later.
            w_top(h);
            m.order.erase(std::find(m.order.begin(), m.order.end(), h));
            m.order.insert(m.order.begin(), h);
        } else if (kind < 84) {  // move by one cell
            auto hs = handles_where([](const ModelWindow& w) { return w.open; });
            if (hs.empty()) continue;
            int h = any_of(hs);
            int dir = pick(0, 3);
            ModelWindow& w = m.wins[h];
            std::snprintf(what, sizeof what, "move %d dir %d", h, dir);
            // Indexed by direction: 0 up, 1 down, 2 left, 3 right.
            const int dx[] = {0, 0, -1, 1}, dy[] = {-1, 1, 0, 0};
            bool edge = (dir == 0 && w.t == 0) || (dir == 1 && w.b == 24) ||
                        (dir == 2 && w.l == 0) || (dir == 3 && w.r == 79);
            int result = w_move(h, dir);
            if (result != (edge ? 0 : 1)) return -3000 - op;
            // At the edge the model stays as it is, so a refused move must not alter the screen.
            // Otherwise only the edges change, since the content is stored relative to the
            // window's corner.
            if (!edge) {
                w.l += dx[dir];
                w.r += dx[dir];
                w.t += dy[dir];
                w.b += dy[dir];
            }
        } else if (kind < 88) {  // reposition
            auto hs = handles_where([](const ModelWindow& w) { return !w.hidden; });
            if (hs.empty()) continue;
            int h = any_of(hs);
            ModelWindow& w = m.wins[h];
            int x = pick(0, 80 - w.width()), y = pick(0, 25 - w.height());
            std::snprintf(what, sizeof what, "repos %d to %d,%d", h, x, y);
            if (w_repos(h, x, y) != 1) return -4000 - op;
            // The right and bottom edges must be updated first, because they need the old left and
            // top. From l = 10 and r = 30 to x = 40 gives r = 60; with l changed first, r would
            // stay at 30.
            w.r += x - w.l;
            w.b += y - w.t;
            w.l = x;
            w.t = y;
            // Repositioning also opens a closed window, which then starts empty, while an open one
            // keeps its text.
            if (!w.open) fresh_content(w);
            w.open = true;
        } else if (kind < 92) {  // remove
            auto hs = handles_where([](const ModelWindow&) { return true; });
            if (hs.empty()) continue;
            int h = any_of(hs);
            std::snprintf(what, sizeof what, "remove %d", h);
            w_remove(h);
            // Both containers drop the handle, which makes it free for a later define.
            m.wins.erase(h);
            m.order.erase(std::find(m.order.begin(), m.order.end(), h));
        } else if (kind < 96) {  // hide
            auto hs = handles_where([](const ModelWindow& w) { return w.open; });
            if (hs.empty()) continue;
            int h = any_of(hs);
            std::snprintf(what, sizeof what, "hide %d", h);
            w_hide(h);
            // The content is left alone here, because unhiding must bring back the same picture,
            // at whatever level the window has by then.
            m.wins[h].open = false;
            m.wins[h].hidden = true;
        } else {  // unhide
            auto hs = handles_where([](const ModelWindow& w) { return w.hidden; });
            if (hs.empty()) continue;
            int h = any_of(hs);
            std::snprintf(what, sizeof what, "unhide %d", h);
            w_unhide(h);
            m.wins[h].open = true;
            m.wins[h].hidden = false;
        }
        ++done;
        // The whole screen is compared after each operation, so a difference is reported at the
        // step that caused it and not many steps later.
        std::string diff = first_difference(real_screen(), m.paint());
        if (!diff.empty()) {
            ADD_FAILURE() << "seed " << seed << ", operation " << op << " (" << what << ") after ("
                          << last << "): " << diff;
            // Zero for the very first operation still counts as a failure, since the caller
            // accepts only results above zero.
            return -op;
        }
        last = what;
    }
    w_closeall();
    // With all windows closed only the background is left, including any text written to the
    // screen while windows covered it.
    std::string diff = first_difference(real_screen(), m.background);
    if (!diff.empty()) {
        ADD_FAILURE() << "seed " << seed << ", after closing all: " << diff;
        return -1;
    }
    if (!screenWrites) {
        // With nothing written to the screen itself, it is exactly as it was at the start.
        paint_background();
        std::vector<pc::Cell> start = real_screen();
        if (start != m.background) ADD_FAILURE() << "seed " << seed << ": background changed";
    }
    // Closing kept the records, so they are removed here to leave every handle free.
    w_removeall();
    w_autoreshade(0);
    return done;
}

TEST_F(Painter, RandomStacksMatchThePaintersModel) {
    int total = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        // Even seeds use shadows, and seeds 1, 4, 5 and 8 write to the screen. Each of the four
        // combinations thus runs twice.
        int n = run(seed, 1600, seed % 2 == 0, seed % 4 < 2);
        ASSERT_GT(n, 0) << "seed " << seed << " stopped at " << n;
        total += n;
    }
    std::cout << "painter's model: " << total << " random operations checked\n";
    // Eight runs try 8 * 1600 = 12800 operations. The limit leaves room for 2800 skipped ones and
    // fails if the runs mostly do nothing.
    EXPECT_GE(total, 10000);
}

}  // namespace
