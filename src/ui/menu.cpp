#include "ui/menu.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "pc/ascii.h"
#include "ui/internal.h"
#include "ui/key.h"
#include "win/win.h"

namespace ui {

using pc::ascii::in_list;
using pc::ascii::is_letter;
using pc::ascii::upper;

namespace {
constexpr int16_t kEscOnly[] = {K_ESC, 0};
}

// The menu's globals with their values at start: this list defines them and reset_menu puts
// them back.
#define SKYVANE_MENU_STATE(X)                    \
    X(const int16_t*, __menuExitKeys, kEscOnly)  \
    X(int16_t, __menuHelpKey, 0)                 \
    X(HelpFunction, __menuHelpFunction, nullptr) \
    X(const int16_t*, __helpIndex, nullptr)      \
    X(MenuFunction, __menuFunction, nullptr)     \
    X(const char*, __menuTitle, nullptr)         \
    X(int16_t, __menuAlign, 0)                   \
    X(int16_t, __menuBracket, 0)                 \
    X(int16_t, __menuColor, 0)                   \
    X(const char*, __toggleOn, "\xFB ")          \
    X(const char*, __toggleOff, "  ")            \
    X(int16_t, __menuKey, 0)                     \
    X(int16_t, __lineWidth, 0)                   \
    X(int16_t, __mode, 0)
// Row of the bar while a menu runs (-1: none), saved and restored around a call; the
// attribute of hot letters in control lines, set for the running menu.
#define SKYVANE_MENU_PRIVATE(X) \
    X(int, barIndex, -1)        \
    X(int, controlHotAttr, -1)

#define SKYVANE_UI_DEFINE(type, name, initial) type name = initial;
SKYVANE_MENU_STATE(SKYVANE_UI_DEFINE)

namespace {

SKYVANE_MENU_PRIVATE(SKYVANE_UI_DEFINE)
#undef SKYVANE_UI_DEFINE

unsigned char first(const char* text) {
    return static_cast<unsigned char>(text[0]);
}
bool is_control(const char* text) {
    return first(text) >= M_SINGLELINE && first(text) <= M_COLOURRIGHT;
}
bool is_greyed(const char* text) {
    return (first(text) & M_GREYED) != 0;
}
// An item that counts as a selection: normal or greyed.
bool is_item(const char* text) {
    return first(text) > M_COLOURRIGHT;
}
bool is_normal(const char* text) {
    return is_item(text) && !is_greyed(text);
}
// A greyed item's text as it is shown: its first character restored.
std::string shown_text(const char* text) {
    std::string shown(text);
    if (is_greyed(text)) shown[0] = static_cast<char>(first(text) & ~M_GREYED);
    return shown;
}

int item_count(const char* const* items) {
    int n = 0;
    while (items[n] && m_strlen(items[n]) != 0) ++n;
    return n;
}

// Alt codes of the letters A to Z: the scan code of the letter key + 128.
// clang-format off
constexpr int16_t kAltLetter[26] = {
    158, 176, 174, 160, 146, 161, 162, 163, 151, 164, 165, 166, 178,
    177, 152, 153, 144, 147, 159, 148, 150, 175, 145, 173, 149, 172,
};
// clang-format on

// The prefixes of a shortcut group: its mark after the "{", its code for mapKey, its shown
// text, and the key code of a letter under it.
struct Prefix {
    char mark;
    int16_t code;
    const char* shown;
    int16_t (*letter)(int upperLetter);
};
constexpr Prefix kPrefixes[] = {
    {'^', M_CTRL, "Ctrl-", [](int c) { return static_cast<int16_t>(c - 64); }},
    {'+', M_ALT, "Alt-", [](int c) { return kAltLetter[c - 'A']; }},
    {'-', M_SHIFT, "Shift-", [](int c) { return static_cast<int16_t>(c); }},
};
const Prefix* prefix_marked(char mark) {
    for (const Prefix& p : kPrefixes)
        if (p.mark == mark) return &p;
    return nullptr;
}
const Prefix* prefix_coded(int code) {
    for (const Prefix& p : kPrefixes)
        if (p.code == code) return &p;
    return nullptr;
}

// A parsed shortcut group: its shown text and its key code, or none.
struct Shortcut {
    std::string shown;
    int16_t key = 0;
};

// Parses the group whose "{" is at text[0]; end receives the position after its "}" (or the
// end of the text when the group is not closed).
Shortcut parse_group(const char* text, const char** end) {
    const char* p = text + 1;
    const char* close = std::strchr(p, '}');
    const char* stop = close ? close : p + std::strlen(p);
    *end = close ? close + 1 : stop;
    std::string body(p, stop);

    Shortcut s;
    const Prefix* prefix = body.empty() ? nullptr : prefix_marked(body[0]);
    const std::string shownPrefix = prefix ? prefix->shown : "";
    if (prefix) body.erase(0, 1);
    if (body.size() >= 2 && body[0] == 'F' && pc::ascii::is_digit(body[1])) {
        const int n = body[1] == '0' ? 10 : body[1] - '0';
        s.shown = shownPrefix + (n == 10 ? "F10" : std::string("F") + body[1]);
        // F1 is 187; Ctrl-, Alt- and Shift-F1 follow their prefix codes.
        s.key = static_cast<int16_t>((prefix ? prefix->code : K_F1 - 1) + n);
    } else if (!body.empty()) {
        s.shown = shownPrefix + body.substr(0, 1);
        const unsigned char c = static_cast<unsigned char>(body[0]);
        s.key = prefix ? mapKey(c, prefix->code) : static_cast<int16_t>(c);
    }
    return s;
}

win::WCB* wcb(int handle) {
    return win::w_wcb(handle);
}

// Writes one character at the cursor in the given attribute, keeping the window's own.
void put_in(int handle, unsigned char c, int attr) {
    win::WCB* w = wcb(handle);
    if (!w) return;
    const uint8_t saved = w->textAttr;
    win::w_color(handle, attr);
    win::w_putc(handle, c);
    w->textAttr = saved;
}

void put_text_in(int handle, const char* text, int attr) {
    for (const char* p = text; *p; ++p) put_in(handle, static_cast<unsigned char>(*p), attr);
}

int frame_type(int handle) {
    win::WCB* w = wcb(handle);
    return w ? (w->border & win::kFrameMask) : 0;
}

// Draws an item's line from column 1: its toggle mark, then its text; the rest of the line
// up to the bar's width stays in the window's text attribute.
void draw_item(int handle, int row, const char* text, int hotAttr, int flags) {
    win::w_pos(handle, 1, row);
    if (__mode & M_TOGGLE) {
        const bool on = text[0] && (static_cast<unsigned char>(text[1]) & 0x80);
        win::w_puts(handle, on ? __toggleOn : __toggleOff);
        if (on) {
            // The flag bit is not part of what is shown.
            std::string shown(text);
            shown[1] = static_cast<char>(shown[1] & 0x7F);
            m_printString(handle, shown.c_str(), hotAttr, flags);
            return;
        }
    }
    m_printString(handle, text, hotAttr, flags);
}

int first_normal(const char* const* items, int n) {
    for (int i = 0; i < n; ++i) {
        if (is_normal(items[i])) return i;
    }
    return -1;
}

}  // namespace

int16_t m_strlen(const char* text) {
    int16_t n = 0;
    if (!text) return 0;
    for (const char* p = text; *p;) {
        if (*p == '&') {
            ++p;
        } else if (*p == '{') {
            n = static_cast<int16_t>(n + (p[1] && prefix_marked(p[1]) ? 8 : 5));
            const char* close = std::strchr(p, '}');
            if (!close) break;
            ++n;  // the closing brace
            p = close + 1;
        } else {
            ++n;
            ++p;
        }
    }
    return n;
}

int16_t mapKey(int ch, int prefixCode) {
    const Prefix* prefix = prefix_coded(prefixCode);
    if (!is_letter(ch) || !prefix) return static_cast<int16_t>(ch);
    return prefix->letter(upper(ch));
}

int16_t m_hotkey(const char* text) {
    if (!text) return 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '&')
            return p[1] ? static_cast<int16_t>(upper(static_cast<unsigned char>(p[1]))) : 0;
        if (*p == '{') {
            const char* end;
            return parse_group(p, &end).key;
        }
    }
    return 0;
}

int16_t checkCode(const char* text, int16_t key) {
    if (!text || is_control(text)) return 0;
    // A greyed item keeps its hot letter: the bit that greys it may sit on the "&".
    if (is_greyed(text)) return checkCode(shown_text(text).c_str(), key);
    for (const char* p = text; *p; ++p) {
        if ((*p == '&' || *p == '{') && m_hotkey(p) == key) return 1;
    }
    return 0;
}

int16_t m_select(const char* const* items, int index) {
    int16_t selection = 0;
    for (int i = 0; i <= index && items[i] && m_strlen(items[i]) != 0; ++i) {
        if (is_item(items[i])) ++selection;
    }
    return selection;
}

namespace {
// Index of the item with the given selection number, or -1 past the end of the list.
int index_of(const char* const* items, int selection) {
    if (selection < 1) return -1;
    int count = 0;
    for (int i = 0; items[i] && m_strlen(items[i]) != 0; ++i) {
        if (is_item(items[i]) && ++count == selection) return i;
    }
    return -1;
}
}  // namespace

int16_t m_isactive(const char* const* items, int selection) {
    const int i = index_of(items, selection);
    if (i < 0) return -1;
    return is_greyed(items[i]) ? 0 : 1;
}

int16_t m_active(char** items, int selection, int op) {
    const int i = index_of(items, selection);
    if (i < 0 || (op != 0 && op != 1)) return -1;
    const bool greyed = is_greyed(items[i]);
    if (op == 0 && !greyed) items[i][0] = static_cast<char>(first(items[i]) | M_GREYED);
    if (op == 1 && greyed) items[i][0] = static_cast<char>(first(items[i]) & ~M_GREYED);
    return greyed ? 1 : 0;
}

int16_t m_printString(int handle, const char* text, int hotAttr, int flags) {
    if (!text) return 0;
    int written = 0;
    Shortcut shortcut;
    bool haveShortcut = false;
    for (const char* p = text; *p;) {
        if (*p == '&' && p[1]) {
            put_in(handle, static_cast<unsigned char>(p[1]), hotAttr);
            ++written;
            p += 2;
        } else if (*p == '&') {
            ++p;
        } else if (*p == '{') {
            const char* end;
            shortcut = parse_group(p, &end);
            haveShortcut = true;
            p = end;
        } else {
            win::w_putc(handle, static_cast<unsigned char>(*p));
            ++written;
            ++p;
        }
    }
    if (haveShortcut) {
        const int upto = __lineWidth - static_cast<int>(shortcut.shown.size()) - 2;
        for (; written < upto; ++written) win::w_putc(handle, ' ');
        put_text_in(handle, shortcut.shown.c_str(), hotAttr);
        written += static_cast<int>(shortcut.shown.size());
    }
    if (flags & M_CLOSEBOX) win::w_ereol(handle);
    return static_cast<int16_t>(written);
}

namespace {

// How a control line with text shows it: in its own attribute (an attribute byte follows the
// code), and where on the row.
enum class Align { left, centre, right };
struct ControlLine {
    bool coloured;
    Align align;
};
// By code, from M_TEXT to M_COLOURRIGHT.
constexpr ControlLine kControlLines[] = {
    {false, Align::left},  {false, Align::centre}, {true, Align::left},
    {true, Align::centre}, {false, Align::right},  {true, Align::right},
};
static_assert(std::size(kControlLines) == M_COLOURRIGHT - M_TEXT + 1);

}  // namespace

int16_t m_control(int handle, int row, const char* text, int greyAttr) {
    win::WCB* w = wcb(handle);
    if (!w || !text) return 0;
    const unsigned char code = first(text);
    if (is_normal(text)) {
        win::w_pos(handle, 0, row);
        win::w_putc(handle, ' ');
        return 0;
    }
    const int hot = controlHotAttr >= 0 ? controlHotAttr : w->textAttr;
    const int width = win::w_width(handle);
    if (is_greyed(text)) {
        const uint8_t saved = w->textAttr;
        win::w_color(handle, greyAttr);
        win::w_pos(handle, 0, row);
        win::w_putc(handle, ' ');
        draw_item(handle, row, shown_text(text).c_str(), greyAttr, M_CLOSEBOX);
        w->textAttr = saved;
        return 1;
    }
    if (code == M_SINGLELINE || code == M_DOUBLELINE) {
        const int frameRow = row + (frame_type(handle) ? 1 : 0);
        win::w_hline(handle, frameRow,
                     code == M_DOUBLELINE ? win::kHlineDouble : win::kHlineSingle);
        return 1;
    }
    const ControlLine line = kControlLines[code - M_TEXT];
    const char* body = text + 1;
    const uint8_t saved = w->textAttr;
    int lineAttr = saved;
    if (line.coloured) {
        if (!*body) return 1;
        lineAttr = static_cast<unsigned char>(*body++);
        win::w_color(handle, lineAttr);
    }
    win::w_pos(handle, 0, row);
    win::w_ereol(handle);
    if (line.coloured) win::w_recolor(handle, 0, row, width, lineAttr);
    // Text that reaches the last column must not wrap the cursor and scroll a full window.
    const int wrap = win::w_wrap(0);
    switch (line.align) {
        case Align::left:
            m_printString(handle, body, line.coloured ? lineAttr : hot, 0);
            break;
        case Align::centre:
            win::w_center(handle, body);
            break;
        case Align::right: {
            const int len = static_cast<int>(std::strlen(body));
            win::w_pos(handle, len < width ? width - len : 0, row);
            win::w_puts(handle, body);
            break;
        }
    }
    win::w_wrap(wrap);
    w->textAttr = saved;
    return 1;
}

int16_t m_menu(int handle, const char* const* items, int left, int top, int normalAttr,
               int borderAttr, int barAttr, int hotAttr, int greyAttr, int borderType, int effect,
               int selection, int mode) {
    return m_menu(handle, items, left, top,
                  MenuColours{normalAttr, borderAttr, barAttr, hotAttr, greyAttr}, borderType,
                  effect, selection, mode);
}

namespace {

// What the items make of the menu's window.
struct MenuLayout {
    int count = 0;      // items up to the end of the list
    int right = 0;      // outer right edge, shadow not included
    int bottom = 0;     // outer bottom edge, shadow not included
    int shadow = 0;     // 1 when the window gets one more column and row
    int lineWidth = 0;  // an item's line, for the shortcut's place
    int barWidth = 0;
};

MenuLayout lay_out(const char* const* items, int left, int top, int borderType, int mode) {
    MenuLayout m;
    m.count = item_count(items);
    int w = 0;
    for (int i = 0; i < m.count; ++i) w = std::max<int>(w, m_strlen(items[i]));
    int toggleWidth = 0;
    if (mode & M_TOGGLE) {
        toggleWidth = std::max<int>(std::strlen(__toggleOn), std::strlen(__toggleOff));
    }
    const bool framed = (borderType & win::kFrameMask) != win::kFrameNone;
    m.shadow = (borderType & (win::kShadow | win::kSeeThrough)) ? 1 : 0;
    m.lineWidth = w + 2;
    m.right = left + w + 3 + toggleWidth;
    m.bottom = top + m.count + 1;
    m.barWidth = (framed ? w + 2 : w + 1) + toggleWidth;
    if (!framed) {
        m.right -= 2;
        m.bottom -= 2;
    }
    // A menu too wide for the screen is cut at its right edge, shadow included, so that the
    // window stays on the screen.
    const int screenRight = win::w_width(0) - 1;
    if (m.right + m.shadow > screenRight) m.right = screenRight - m.shadow;
    return m;
}

// The index of the item a starting selection names: selectable items count, control lines
// do not; a number past the list stops on its last item.
int start_index(const char* const* items, int count, int selection) {
    if (selection < 1) selection = 1;
    int cur = -1;
    for (int n = 0; n < selection && cur + 1 < count;) {
        ++cur;
        if (!is_control(items[cur])) ++n;
    }
    return cur;
}

// Defines the window on the first call for its handle, titles it for this menu only, opens
// it and draws every item.
void open_menu(int handle, const char* const* items, const MenuLayout& m, int left, int top,
               const MenuColours& colours, int itemHot, int borderType, int effect, int mode) {
    if (!win::w_set(handle)) {
        win::w_def(handle, left, top, m.right + m.shadow, m.bottom + m.shadow, colours.normal,
                   colours.border, borderType, effect);
    }
    if (__menuTitle && *__menuTitle) {
        win::w_title(handle, __menuTitle, __menuAlign, __menuBracket, __menuColor);
    }
    __menuTitle = nullptr;
    win::w_open(handle);
    if (mode & M_CLOSEBOX) {
        win::w_bputs(handle, win::kBputsTop, 1, colours.border, "[ ]");
        win::w_bputs(handle, win::kBputsTop, 2, colours.hot, "\xFE");
    }
    for (int i = 0; i < m.count; ++i) {
        if (m_control(handle, i, items[i], colours.grey)) continue;
        draw_item(handle, i, items[i], itemHot, M_CLOSEBOX);
    }
}

// The bar and the keys of an open menu.
class MenuLoop {
  public:
    MenuLoop(int handle, const char* const* items, const MenuLayout& m, const MenuColours& colours,
             int itemHot, int left, int top, int cur, int mode)
        : handle_(handle),
          items_(items),
          n_(m.count),
          barWidth_(m.barWidth),
          colours_(colours),
          itemHot_(itemHot),
          barHot_((mode & M_HOTCOLOR) ? ((colours.bar & 0xF0) | (colours.hot & 0x0F))
                                      : colours.bar),
          left_(left),
          top_(top),
          mode_(mode),
          cur_(cur) {}

    // Reads keys until Enter, an exit key, or a hot key that ends the menu; returns the index
    // of the item under the bar.
    int run() {
        int drawn = -1;
        bool hotHit = false;
        int16_t key = 0;
        do {
            if (cur_ >= 0 && cur_ != drawn) {
                if (drawn >= 0) remove_bar(drawn);
                barIndex = cur_;
                if (__menuFunction) {
                    __menuFunction(m_select(items_, cur_), static_cast<int16_t>(left_),
                                   static_cast<int16_t>(top_));
                }
                draw_bar(cur_);
                drawn = cur_;
            }
            if (hotHit && (mode_ & M_HOTEXIT)) break;
            hotHit = false;

            key = k_read();
            __menuKey = key;
            if (key == 0) continue;
            if (const BarKey* move = bar_key(key)) {
                if (cur_ >= 0) cur_ = (this->*(move->target))();
            } else if (key == K_LEFT || key == K_RIGHT) {
                if (mode_ & M_LEFTRIGHT) break;
            } else if (in_list(__menuExitKeys, key)) {
                if (drawn >= 0) remove_bar(drawn);
                break;
            } else if (__menuHelpKey != 0 && key == __menuHelpKey) {
                if (__menuHelpFunction && __helpIndex && cur_ >= 0) {
                    __menuHelpFunction(__helpIndex[m_select(items_, cur_) - 1]);
                }
                win::w_coff();
            } else if (const int hit = hot_item(key); hit >= 0) {
                cur_ = hit;
                hotHit = true;
            } else if (key != K_ENTER && (mode_ & M_BEEP)) {
                win::noise(40, 1300);
            }
        } while (key != K_ENTER);
        return cur_;
    }

  private:
    // The keys that move the bar, and where each takes it.
    struct BarKey {
        int16_t key;
        int (MenuLoop::*target)() const;
    };
    static const BarKey* bar_key(int16_t key) {
        static constexpr BarKey kBarKeys[] = {
            {K_HOME, &MenuLoop::first_item},
            {K_UP, &MenuLoop::previous_normal},
            {K_DOWN, &MenuLoop::next_normal},
            {K_END, &MenuLoop::last_item},
        };
        for (const BarKey& k : kBarKeys)
            if (k.key == key) return &k;
        return nullptr;
    }

    // Home: the first item that counts as a selection, greyed or not.
    int first_item() const {
        for (int i = 0; i < n_; ++i)
            if (is_item(items_[i])) return i;
        return cur_;
    }
    // End: the last item, then up over control and greyed lines, not past the first.
    int last_item() const {
        int i = n_ - 1;
        while (i > 0 && !is_normal(items_[i])) --i;
        return i;
    }
    // Up and Down wrap at the ends and pass over control and greyed lines.
    int step(int dir) const {
        int i = cur_;
        do {
            i = (i + dir + n_) % n_;
        } while (!is_normal(items_[i]) && i != cur_);
        return i;
    }
    int previous_normal() const { return step(-1); }
    int next_normal() const { return step(1); }

    // The first item after the bar, going round, that answers the key (greyed items too);
    // -1 for none, or when the menu has no bar.
    int hot_item(int16_t key) const {
        if (cur_ < 0) return -1;
        const int16_t match =
            (is_letter(key) && !(mode_ & M_NOUPPER)) ? static_cast<int16_t>(upper(key)) : key;
        for (int t = 1; t <= n_; ++t) {
            const int i = (cur_ + t) % n_;
            if (checkCode(items_[i], match)) return i;
        }
        return -1;
    }

    void draw_bar(int row) {
        win::WCB* w = wcb(handle_);
        win::w_recolor(handle_, 0, row, barWidth_, colours_.bar);
        const uint8_t saved = w ? w->textAttr : 0;
        win::w_color(handle_, colours_.bar);
        draw_item(handle_, row, shown_text(items_[row]).c_str(), barHot_, 0);
        if (w) w->textAttr = saved;
    }
    void remove_bar(int row) {
        if (is_greyed(items_[row])) {
            m_control(handle_, row, items_[row], colours_.grey);
            return;
        }
        win::w_recolor(handle_, 0, row, barWidth_, colours_.normal);
        draw_item(handle_, row, items_[row], itemHot_, 0);
    }

    int handle_;
    const char* const* items_;
    int n_;
    int barWidth_;
    MenuColours colours_;
    int itemHot_;
    int barHot_;
    int left_, top_;
    int mode_;
    int cur_;  // the item under the bar, -1 for none
};

}  // namespace

int16_t m_menu(int handle, const char* const* items, int left, int top, const MenuColours& colours,
               int borderType, int effect, int selection, int mode) {
    // The globals changed for the call come back however the menu is left.
    struct Restore {
        int16_t width = __lineWidth, mode = __mode;
        const int16_t* help = __helpIndex;
        int bar = barIndex, controlHot = controlHotAttr;
        ~Restore() {
            __lineWidth = width;
            __mode = mode;
            __helpIndex = help;
            barIndex = bar;
            controlHotAttr = controlHot;
        }
    } restore;
    if (!items) return 0;
    __mode = static_cast<int16_t>(mode);

    const MenuLayout layout = lay_out(items, left, top, borderType, mode);
    if (layout.count == 0) return 0;
    __lineWidth = static_cast<int16_t>(layout.lineWidth);
    int cur = start_index(items, layout.count, selection);
    const int16_t startSelection = m_select(items, cur);

    const int itemHot = (mode & M_HOTCOLOR) ? colours.hot : colours.normal;
    controlHotAttr = itemHot;
    open_menu(handle, items, layout, left, top, colours, itemHot, borderType, effect, mode);

    // A bar that would start on a greyed item goes to the first normal one; with none, the
    // menu runs without a bar.
    if (!is_normal(items[cur])) cur = first_normal(items, layout.count);
    if (!(mode & M_DRAWONLY)) {
        cur = MenuLoop(handle, items, layout, colours, itemHot, left, top, cur, mode).run();
    }
    return cur < 0 ? startSelection : m_select(items, cur);
}

namespace detail {
void reset_menu() {
#define SKYVANE_UI_RESET(type, name, initial) name = initial;
    SKYVANE_MENU_STATE(SKYVANE_UI_RESET)
    SKYVANE_MENU_PRIVATE(SKYVANE_UI_RESET)
#undef SKYVANE_UI_RESET
}
}  // namespace detail

}  // namespace ui
