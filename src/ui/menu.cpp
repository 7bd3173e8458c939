#include "ui/menu.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "ui/key.h"
#include "win/win.h"

namespace ui {

namespace {
constexpr int16_t kEscOnly[] = {K_ESC, 0};
}

const int16_t* __menuExitKeys = kEscOnly;
int16_t __menuHelpKey = 0;
HelpFunction __menuHelpFunction = nullptr;
const int16_t* __helpIndex = nullptr;
MenuFunction __menuFunction = nullptr;
const char* __menuTitle = nullptr;
int16_t __menuAlign = 0;
int16_t __menuBracket = 0;
int16_t __menuColor = 0;
const char* __toggleOn = "\xFB ";
const char* __toggleOff = "  ";
int16_t __menuKey = 0;
int16_t __lineWidth = 0;
int16_t __mode = 0;

namespace {

// Row of the bar while a menu runs (-1: none); saved and restored around a call.
int barIndex = -1;

// Attribute of hot letters in control lines, set for the running menu.
int controlHotAttr = -1;

unsigned char first(const char* text) {
    return static_cast<unsigned char>(text[0]);
}
bool is_control(const char* text) {
    return first(text) >= 1 && first(text) <= 8;
}
bool is_greyed(const char* text) {
    return first(text) >= 128;
}
bool is_normal(const char* text) {
    return first(text) > 8 && first(text) < 128;
}

bool is_letter(int c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
int upper(int c) {
    return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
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
    int prefixCode = 0;
    std::string prefix;
    if (!body.empty() && (body[0] == '^' || body[0] == '+' || body[0] == '-')) {
        prefixCode = body[0] == '^' ? M_CTRL : body[0] == '+' ? M_ALT : M_SHIFT;
        prefix = body[0] == '^' ? "Ctrl-" : body[0] == '+' ? "Alt-" : "Shift-";
        body.erase(0, 1);
    }
    if (body.size() >= 2 && body[0] == 'F' && body[1] >= '0' && body[1] <= '9') {
        const int n = body[1] == '0' ? 10 : body[1] - '0';
        s.shown = prefix + (n == 10 ? "F10" : std::string("F") + body[1]);
        if (prefixCode == 0) {
            s.key = static_cast<int16_t>(186 + n);
        } else {
            s.key = static_cast<int16_t>(prefixCode + n);
        }
    } else if (!body.empty()) {
        s.shown = prefix + body.substr(0, 1);
        s.key = prefixCode ? mapKey(static_cast<unsigned char>(body[0]), prefixCode)
                           : static_cast<int16_t>(static_cast<unsigned char>(body[0]));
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

bool in_list(const int16_t* list, int16_t key) {
    if (!list) return false;
    for (; *list; ++list) {
        if (*list == key) return true;
    }
    return false;
}

}  // namespace

int16_t m_strlen(const char* text) {
    int16_t n = 0;
    if (!text) return 0;
    for (const char* p = text; *p;) {
        if (*p == '&') {
            ++p;
        } else if (*p == '{') {
            const char c = p[1];
            n = static_cast<int16_t>(n + ((c == '+' || c == '-' || c == '^') ? 8 : 5));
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
    if (!is_letter(ch)) return static_cast<int16_t>(ch);
    const int up = upper(ch);
    switch (prefixCode) {
        case M_CTRL:
            return static_cast<int16_t>(up - 64);
        case M_ALT:
            return kAltLetter[up - 'A'];
        case M_SHIFT:
            return static_cast<int16_t>(up);
        default:
            return static_cast<int16_t>(ch);
    }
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
    for (const char* p = text; *p; ++p) {
        if ((*p == '&' || *p == '{') && m_hotkey(p) == key) return 1;
    }
    return 0;
}

int16_t m_select(const char* const* items, int index) {
    int16_t selection = 0;
    for (int i = 0; i <= index && items[i] && m_strlen(items[i]) != 0; ++i) {
        if (first(items[i]) > 8) ++selection;
    }
    return selection;
}

namespace {
// Index of the item with the given selection number, or -1 past the end of the list.
int index_of(const char* const* items, int selection) {
    if (selection < 1) return -1;
    int count = 0;
    for (int i = 0; items[i] && m_strlen(items[i]) != 0; ++i) {
        if (first(items[i]) > 8 && ++count == selection) return i;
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
    if (op == 0 && !greyed) items[i][0] = static_cast<char>(first(items[i]) | 0x80);
    if (op == 1 && greyed) items[i][0] = static_cast<char>(first(items[i]) & 0x7F);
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

int16_t m_control(int handle, int row, const char* text, int greyAttr) {
    win::WCB* w = wcb(handle);
    if (!w || !text) return 0;
    const int code = first(text);
    if (is_normal(text)) {
        win::w_pos(handle, 0, row);
        win::w_putc(handle, ' ');
        return 0;
    }
    const int hot = controlHotAttr >= 0 ? controlHotAttr : w->textAttr;
    const int width = win::w_width(handle);
    if (is_greyed(text)) {
        std::string shown(text);
        shown[0] = static_cast<char>(first(text) & 0x7F);
        const uint8_t saved = w->textAttr;
        win::w_color(handle, greyAttr);
        win::w_pos(handle, 0, row);
        win::w_putc(handle, ' ');
        draw_item(handle, row, shown.c_str(), greyAttr, M_CLOSEBOX);
        w->textAttr = saved;
        return 1;
    }
    const int frameRow = row + (frame_type(handle) ? 1 : 0);
    if (code == 1 || code == 2) {
        win::w_hline(handle, frameRow, code == 2 ? 1 : 0);
        return 1;
    }
    const bool coloured = code == 5 || code == 6 || code == 8;
    const char* body = text + 1;
    const uint8_t saved = w->textAttr;
    int lineAttr = saved;
    if (coloured) {
        if (!*body) return 1;
        lineAttr = static_cast<unsigned char>(*body++);
        win::w_color(handle, lineAttr);
    }
    win::w_pos(handle, 0, row);
    win::w_ereol(handle);
    if (coloured) win::w_recolor(handle, 0, row, width, lineAttr);
    // Text that reaches the last column must not wrap the cursor and scroll a full window.
    const int wrap = win::w_wrap(0);
    switch (code) {
        case 3:
        case 5:
            m_printString(handle, body, coloured ? lineAttr : hot, 0);
            break;
        case 4:
        case 6:
            win::w_center(handle, body);
            break;
        default: {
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

int16_t m_menu(int handle, const char* const* items, int left, int top, const MenuColours& colours,
               int borderType, int effect, int selection, int mode) {
    const int normalAttr = colours.normal, borderAttr = colours.border, barAttr = colours.bar,
              hotAttr = colours.hot, greyAttr = colours.grey;
    const int16_t savedWidth = __lineWidth;
    const int16_t savedMode = __mode;
    const int16_t* savedHelp = __helpIndex;
    const int savedBar = barIndex;
    const int savedControlHot = controlHotAttr;
    // The globals changed for the call come back however the menu is left.
    struct Restore {
        int16_t width, mode;
        const int16_t* help;
        int bar, controlHot;
        ~Restore() {
            __lineWidth = width;
            __mode = mode;
            __helpIndex = help;
            barIndex = bar;
            controlHotAttr = controlHot;
        }
    } restore{savedWidth, savedMode, savedHelp, savedBar, savedControlHot};
    if (!items) return 0;
    __mode = static_cast<int16_t>(mode);

    const int n = item_count(items);
    if (n == 0) return 0;

    // The starting selection counts selectable items only; a number past the list stops on
    // its last item.
    if (selection < 1) selection = 1;
    int cur = -1;
    for (int count = 0; count < selection && cur + 1 < n;) {
        ++cur;
        if (!is_control(items[cur])) ++count;
    }

    int w = 0;
    for (int i = 0; i < n; ++i) w = std::max<int>(w, m_strlen(items[i]));
    int toggleWidth = 0;
    if (mode & M_TOGGLE) {
        toggleWidth = std::max<int>(std::strlen(__toggleOn), std::strlen(__toggleOff));
    }
    const int frame = borderType & win::kFrameMask;
    const int s = (borderType & (win::kShadow | win::kSeeThrough)) ? 1 : 0;
    __lineWidth = static_cast<int16_t>(w + 2);
    int right = left + w + 3 + toggleWidth;
    int bottom = top + n + 1;
    const int barWidth = (frame == 0 ? w + 1 : w + 2) + toggleWidth;
    if (frame == 0) {
        right -= 2;
        bottom -= 2;
    }
    // A menu too wide for the screen is cut at its right edge, shadow included, so that the
    // window stays on the screen.
    const int screenRight = win::w_width(0) - 1;
    if (right + s > screenRight) right = screenRight - s;

    if (!win::w_set(handle)) {
        win::w_def(handle, left, top, right + s, bottom + s, normalAttr, borderAttr, borderType,
                   effect);
    }
    if (__menuTitle && *__menuTitle) {
        win::w_title(handle, __menuTitle, __menuAlign, __menuBracket, __menuColor);
    }
    __menuTitle = nullptr;
    win::w_open(handle);
    if (mode & M_CLOSEBOX) {
        win::w_bputs(handle, 1, 1, borderAttr, "[ ]");
        win::w_bputs(handle, 1, 2, hotAttr, "\xFE");
    }

    const int itemHot = (mode & M_HOTCOLOR) ? hotAttr : normalAttr;
    controlHotAttr = itemHot;
    const int startSelection = m_select(items, cur);
    if (!is_normal(items[cur])) cur = first_normal(items, n);

    for (int i = 0; i < n; ++i) {
        if (m_control(handle, i, items[i], greyAttr)) continue;
        draw_item(handle, i, items[i], itemHot, M_CLOSEBOX);
    }

    auto result = [&]() -> int16_t { return cur < 0 ? startSelection : m_select(items, cur); };
    if (mode & M_DRAWONLY) return result();

    win::WCB* wcbp = wcb(handle);
    const int barHot = (mode & M_HOTCOLOR) ? ((barAttr & 0xF0) | (hotAttr & 0x0F)) : barAttr;
    auto draw_bar = [&](int row) {
        win::w_recolor(handle, 0, row, barWidth, barAttr);
        const uint8_t saved = wcbp ? wcbp->textAttr : 0;
        win::w_color(handle, barAttr);
        draw_item(handle, row, items[row], barHot, 0);
        if (wcbp) wcbp->textAttr = saved;
    };
    auto remove_bar = [&](int row) {
        win::w_recolor(handle, 0, row, barWidth, normalAttr);
        draw_item(handle, row, items[row], itemHot, 0);
    };
    auto step = [&](int from, int dir) {
        int i = from;
        do {
            i = (i + dir + n) % n;
        } while (!is_normal(items[i]) && i != from);
        return i;
    };

    int drawn = -1;
    bool hotHit = false;
    int16_t key = 0;
    do {
        if (cur >= 0 && cur != drawn) {
            if (drawn >= 0) remove_bar(drawn);
            barIndex = cur;
            if (__menuFunction) {
                __menuFunction(m_select(items, cur), static_cast<int16_t>(left),
                               static_cast<int16_t>(top));
            }
            draw_bar(cur);
            drawn = cur;
        }
        if (hotHit && (mode & M_HOTEXIT)) break;
        hotHit = false;

        key = k_read();
        __menuKey = key;
        if (key == 0) continue;
        if (cur >= 0 && key == K_HOME) {
            cur = first_normal(items, n);
        } else if (cur >= 0 && key == K_UP) {
            cur = step(cur, -1);
        } else if (cur >= 0 && key == K_DOWN) {
            cur = step(cur, 1);
        } else if (cur >= 0 && key == K_END) {
            int i = n - 1;
            while (i > 0 && !is_normal(items[i])) --i;
            cur = i;
        } else if (key == K_LEFT || key == K_RIGHT) {
            if (mode & M_LEFTRIGHT) break;
        } else if (in_list(__menuExitKeys, key)) {
            if (drawn >= 0) remove_bar(drawn);
            break;
        } else if (__menuHelpKey != 0 && key == __menuHelpKey) {
            if (__menuHelpFunction && __helpIndex && cur >= 0) {
                __menuHelpFunction(__helpIndex[m_select(items, cur) - 1]);
            }
            win::w_coff();
        } else {
            int16_t match = key;
            if (is_letter(match) && !(mode & M_NOUPPER)) match = static_cast<int16_t>(upper(match));
            bool found = false;
            if (cur >= 0) {
                for (int t = 1; t <= n && !found; ++t) {
                    const int i = (cur + t) % n;
                    // A greyed item cannot be chosen, by its hot key no more than by the bar.
                    if (is_normal(items[i]) && checkCode(items[i], match)) {
                        cur = i;
                        found = true;
                    }
                }
            }
            if (found) {
                hotHit = true;
            } else if (key != K_ENTER && (mode & M_BEEP)) {
                win::noise(40, 1300);
            }
        }
    } while (key != K_ENTER);

    return result();
}

}  // namespace ui
