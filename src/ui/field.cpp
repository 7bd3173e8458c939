#include "ui/field.h"

#include <algorithm>
#include <cstring>

#include "pc/ascii.h"
#include "ui/key.h"
#include "ui/menu.h"
#include "win/win.h"

namespace ui {

using pc::ascii::in_list;
using pc::ascii::is_digit;
using pc::ascii::is_letter;
using pc::ascii::lower;
using pc::ascii::upper;

int16_t __fieldIndex = 0;
int16_t __fieldGoto = 0;
int16_t __fieldMode = 2;
int16_t __fieldHelpKey = K_F1;
char __fieldPad = ' ';
char __editPad = ' ';

namespace {

constexpr int16_t kDefaultExits[] = {K_ESC, K_UP, K_DOWN, K_ENTER, K_TAB, K_SHIFTTAB, 0};
const int16_t* exitList = kDefaultExits;

bool editable(char m) {
    return m && std::strchr("#AUL9ul", m) != nullptr;
}

// The character a mask position stores for a typed one, or -1 when it refuses it.
int accept(char m, int c) {
    switch (m) {
        case '9':
            return (is_digit(c) || c == '.' || c == ',') ? c : -1;
        case '#':
            return (c >= 32 && c <= 126) ? c : -1;
        case 'A':
            return is_letter(c) ? c : -1;
        case 'L':
            return is_letter(c) ? lower(c) : -1;
        case 'U':
            return is_letter(c) ? upper(c) : -1;
        case 'l':
            return (is_letter(c) || is_digit(c)) ? lower(c) : -1;
        case 'u':
            return (is_letter(c) || is_digit(c)) ? upper(c) : -1;
        default:
            return -1;
    }
}

// Clears the buffer from its first NUL up to the length, so that every place is defined.
void clear_tail(char* buffer, int length) {
    bool ended = false;
    for (int i = 0; i < length; ++i) {
        if (buffer[i] == '\0') ended = true;
        if (ended) buffer[i] = '\0';
    }
}

// Writes cells from the given place without wrapping, so a field that reaches the last column
// of the bottom row never scrolls the window.
class NoWrap {
  public:
    NoWrap() : old_(win::w_wrap(0)) {}
    ~NoWrap() { win::w_wrap(old_); }
    NoWrap(const NoWrap&) = delete;
    NoWrap& operator=(const NoWrap&) = delete;

  private:
    int old_;
};

void place_cursor(int handle, int x, int y) {
    win::w_pos(handle, x, y);
    win::w_curs(handle);
}

// Switches between the normal cursor and a block; gives the shape back at the end of an edit.
class CursorShape {
  public:
    ~CursorShape() {
        if (block_) toggle();
    }
    void toggle() {
        if (!block_) {
            saved_ = win::w_csize(0, 7);
        } else {
            win::w_csize(saved_ >> 8, saved_ & 0xFF);
        }
        block_ = !block_;
    }

  private:
    bool block_ = false;
    int saved_ = 0;
};

// The end of an edit: trailing blanks and NULs (and pad characters) become NULs.
void trim(char* buffer, int length, char pad) {
    for (int i = length - 1; i >= 0; --i) {
        const char c = buffer[i];
        if (c != ' ' && c != '\0' && c != pad) break;
        buffer[i] = '\0';
    }
    buffer[length] = '\0';
}

}  // namespace

const int16_t* k_exitlist(const int16_t* list) {
    const int16_t* old = exitList;
    exitList = list;
    return old;
}

int16_t w_fieldmode(int16_t mode) {
    const int16_t old = __fieldMode;
    __fieldMode = mode;
    return old;
}

void w_goto(int16_t field) {
    __fieldGoto = field;
}

char w_fieldpad(char ch) {
    const char old = __fieldPad;
    __fieldPad = ch;
    return old;
}

int16_t w_fieldhelp(int16_t key) {
    const int16_t old = __fieldHelpKey;
    __fieldHelpKey = key;
    return old;
}

char w_pad(char ch) {
    const char old = __editPad;
    __editPad = ch;
    return old;
}

int16_t w_getmask(int handle, char* buffer, int length, const char* mask) {
    if (!buffer || length <= 0) return 0;
    if (!mask) return w_gets(handle, buffer, length);
    const int sx = win::w_getx(handle);
    const int sy = win::w_gety(handle);
    // A mask shorter than the field leaves the places past its end alone.
    const int n = static_cast<int>(strnlen(mask, static_cast<std::size_t>(length)));
    clear_tail(buffer, length);

    int firstEd = -1;
    int lastEd = -1;
    for (int i = 0; i < n; ++i) {
        if (editable(mask[i])) {
            if (firstEd < 0) firstEd = i;
            lastEd = i;
        }
    }
    auto prev_editable = [&](int p) {
        for (int i = p - 1; i >= firstEd; --i) {
            if (editable(mask[i])) return i;
        }
        return p;
    };
    auto next_editable = [&](int p) {
        for (int i = p + 1; i < n; ++i) {
            if (editable(mask[i])) return i;
        }
        return p;
    };
    auto delete_at = [&](int p) {
        int end = p;
        while (end + 1 < n && editable(mask[end + 1])) ++end;
        for (int i = p; i < end; ++i) buffer[i] = buffer[i + 1];
        buffer[end] = ' ';
    };

    CursorShape shape;
    int pos = firstEd;
    for (;;) {
        {
            NoWrap nowrap;
            win::w_pos(handle, sx, sy);
            for (int i = 0; i < n; ++i) {
                if (!editable(mask[i])) {
                    buffer[i] = mask[i];
                    win::w_putc(handle, static_cast<unsigned char>(mask[i]));
                } else {
                    const char c = buffer[i];
                    win::w_putc(handle,
                                static_cast<unsigned char>(c == ' ' || c == '\0' ? __editPad : c));
                }
            }
        }
        place_cursor(handle, sx + (pos < 0 ? 0 : pos), sy);

        const int16_t key = k_read();
        if (in_list(exitList, key)) {
            trim(buffer, length, '\0');
            return key;
        }
        if (pos < 0) continue;  // a mask of literals only: nothing to edit
        switch (key) {
            case K_BACKSPACE:
                pos = prev_editable(pos);
                delete_at(pos);
                break;
            case K_DEL:
                delete_at(pos);
                break;
            case K_HOME:
                pos = firstEd;
                break;
            case K_LEFT:
                pos = prev_editable(pos);
                break;
            case K_RIGHT:
                pos = next_editable(pos);
                break;
            case K_END: {
                int p = n - 1;
                while (p >= 0 && (buffer[p] == ' ' || buffer[p] == '\0' || !editable(mask[p]))) {
                    --p;
                }
                pos = p < 0 ? firstEd : next_editable(p);
                if (pos > lastEd) pos = lastEd;
                break;
            }
            case K_INS:
                shape.toggle();
                break;
            default:
                if (key >= 32 && key <= 126) {
                    const int c = accept(mask[pos], key);
                    if (c < 0) {
                        win::noise(20, 1300);
                    } else {
                        buffer[pos] = static_cast<char>(c);
                        k_playkey(K_RIGHT);
                    }
                }
                break;
        }
    }
}

int16_t w_gets(int handle, char* buffer, int length) {
    if (!buffer || length <= 0) return 0;
    const int sx = win::w_getx(handle);
    const int sy = win::w_gety(handle);
    clear_tail(buffer, length);

    // After the last character that is not empty (33 to 122 counts as typed).
    auto end_of_text = [&]() {
        int e = 0;
        for (int i = 0; i < length; ++i) {
            const unsigned char c = static_cast<unsigned char>(buffer[i]);
            if (c >= 33 && c <= 122) e = i + 1;
        }
        return e;
    };
    auto delete_at = [&](int p) {
        for (int i = p; i < length - 1; ++i) buffer[i] = buffer[i + 1];
        buffer[length - 1] = __editPad;
    };

    CursorShape shape;
    bool insert = false;
    int pos = 0;
    for (;;) {
        {
            NoWrap nowrap;
            win::w_pos(handle, sx, sy);
            for (int i = 0; i < length; ++i) {
                const unsigned char c = static_cast<unsigned char>(buffer[i]);
                win::w_putc(handle, c <= 32 ? static_cast<unsigned char>(__editPad) : c);
            }
        }
        place_cursor(handle, sx + pos, sy);

        const int16_t key = k_read();
        if (in_list(exitList, key)) {
            trim(buffer, length, __editPad);
            return key;
        }
        switch (key) {
            case K_HOME:
                pos = 0;
                break;
            case K_LEFT:
                if (pos > 0) --pos;
                break;
            case K_RIGHT: {
                const int limit = std::min(end_of_text(), length - 1);
                if (pos < limit) ++pos;
                break;
            }
            case K_END:
                pos = std::min(end_of_text(), length - 1);
                break;
            case K_BACKSPACE:
                if (pos > 0) {
                    --pos;
                    delete_at(pos);
                }
                break;
            case K_DEL:
                delete_at(pos);
                break;
            case K_INS:
                insert = !insert;
                shape.toggle();
                break;
            default:
                if (key >= 32 && key <= 122) {
                    if (insert) {
                        for (int i = length - 1; i > pos; --i) buffer[i] = buffer[i - 1];
                    }
                    buffer[pos] = static_cast<char>(key);
                    if (pos < length - 1) ++pos;
                }
                break;
        }
    }
}

namespace {

struct Form {
    int handle;
    KOV_DATA* fields;
    int count;
    int promptAttr, curPromptAttr, respAttr, curRespAttr;

    void draw_prompt(int i, int attr) {
        KOV_DATA& f = fields[i];
        if (!f.prompt) return;
        win::w_pos(handle, f.promptX, f.promptY);
        win::w_color(handle, attr);
        NoWrap nowrap;
        win::w_puts(handle, f.prompt);
    }

    // Puts the cursor at the response place, storing it the first time it is found.
    void goto_response(int i) {
        KOV_DATA& f = fields[i];
        if (f.responseX == -1 || f.responseY == -1) {
            // Right after the prompt, as the cursor would stand once it is written.
            int x = f.promptX;
            int y = f.promptY;
            if (f.prompt) {
                const int width = win::w_width(handle);
                x += static_cast<int>(std::strlen(f.prompt));
                if (width > 0) {
                    y += x / width;
                    x %= width;
                }
            }
            win::w_pos(handle, x, y);
            f.responseX = static_cast<int16_t>(win::w_getx(handle));
            f.responseY = static_cast<int16_t>(win::w_gety(handle));
        }
        win::w_pos(handle, f.responseX, f.responseY);
    }

    void draw_response(int i, int attr) {
        KOV_DATA& f = fields[i];
        win::w_color(handle, attr);
        goto_response(i);
        NoWrap nowrap;
        const int len = static_cast<int>(
            strnlen(f.response, static_cast<std::size_t>(f.bufferLength > 0 ? f.bufferLength : 0)));
        for (int k = 0; k < len; ++k)
            win::w_putc(handle, static_cast<unsigned char>(f.response[k]));
        for (int k = len; k < f.bufferLength; ++k) {
            win::w_putc(handle, static_cast<unsigned char>(__fieldPad));
        }
    }

    int16_t notify(int i, int16_t event) {
        KOV_DATA& f = fields[i];
        if (!f.userFunction) return 1;
        return f.userFunction(static_cast<int16_t>(i), event, &f);
    }
};

}  // namespace

int16_t w_field(int handle, KOV_DATA* fields, int promptAttr, int curPromptAttr, int respAttr,
                int curRespAttr) {
    if (!fields) return 0;
    Form form{handle, fields, 0, promptAttr, curPromptAttr, respAttr, curRespAttr};
    while (fields[form.count].response) ++form.count;
    if (form.count == 0) return 0;

    // The form's own keys end every edit, and so do the caller's; the caller's alone end the
    // form. A help key of 0 means none (it would otherwise end the list at once).
    int16_t fieldKeys[7];
    int nk = 0;
    if (__fieldHelpKey) fieldKeys[nk++] = __fieldHelpKey;
    for (int16_t k : {K_ENTER, K_UP, K_DOWN, K_TAB, K_SHIFTTAB}) fieldKeys[nk++] = k;
    fieldKeys[nk] = 0;
    const int16_t* callerList = k_exitlist(fieldKeys);
    int16_t joined[kExitListRoom];
    int nj = 0;
    for (int i = 0; i < nk; ++i) joined[nj++] = fieldKeys[i];
    if (callerList) {
        for (const int16_t* p = callerList; *p && nj < kExitListRoom - 1; ++p) joined[nj++] = *p;
    }
    joined[nj] = 0;
    k_exitlist(joined);
    // The caller's list comes back however the form is left, an exception included, so that
    // no pointer to this frame's list outlives it.
    struct Restore {
        const int16_t* list;
        ~Restore() { k_exitlist(list); }
    } restore{callerList};

    // The current field carries over from the last form, if this one has that many.
    if (__fieldIndex < 0 || __fieldIndex >= form.count) __fieldIndex = 0;
    int cur = __fieldIndex;

    for (int i = 0; i < form.count; ++i) {
        form.draw_prompt(i, i == cur ? curPromptAttr : promptAttr);
        form.draw_response(i, i == cur ? curRespAttr : respAttr);
        if (__fieldMode & F_DRAWN) form.notify(i, F_DRAWN);
    }
    if (__fieldMode & F_ENTER) form.notify(cur, F_ENTER);

    int shown = cur;
    int16_t key = 0;
    for (;;) {
        if (__fieldGoto) {
            if (__fieldGoto >= 1 && __fieldGoto <= form.count) cur = __fieldGoto - 1;
            __fieldGoto = 0;
        }
        if (cur != shown) {
            form.draw_prompt(shown, promptAttr);
            form.draw_response(shown, respAttr);
            form.draw_prompt(cur, curPromptAttr);
            if (__fieldMode & F_ENTER) form.notify(cur, F_ENTER);
            shown = cur;
        }
        __fieldIndex = static_cast<int16_t>(cur);

        KOV_DATA& f = fields[cur];
        form.goto_response(cur);
        win::w_color(handle, curRespAttr);
        win::w_con();
        key = f.mask ? w_getmask(handle, f.response, f.bufferLength, f.mask)
                     : w_gets(handle, f.response, f.bufferLength);

        if (key == K_TAB || key == K_ENTER || key == K_DOWN) {
            if ((__fieldMode & F_LEAVE) && f.userFunction && form.notify(cur, F_LEAVE) == 0) {
                continue;
            }
            int next = -1;
            if (key == K_DOWN) {
                for (int i = cur + 1; i < form.count; ++i) {
                    if (fields[i].responseX == f.responseX) {
                        next = i;
                        break;
                    }
                }
            }
            cur = next >= 0 ? next : (cur + 1) % form.count;
        } else if (key == K_UP || key == K_SHIFTTAB) {
            int prev = -1;
            if (key == K_UP) {
                for (int i = cur - 1; i >= 0; --i) {
                    if (fields[i].responseX == f.responseX) {
                        prev = i;
                        break;
                    }
                }
            }
            cur = prev >= 0 ? prev : (cur + form.count - 1) % form.count;
        } else {
            if (key == __fieldHelpKey && __menuHelpFunction) __menuHelpFunction(f.helpIndex);
            if (in_list(callerList, key)) break;
        }
    }
    __fieldIndex = static_cast<int16_t>(cur);
    return key;
}

}  // namespace ui
