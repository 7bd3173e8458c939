#include "ui/field.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "pc/ascii.h"
#include "ui/internal.h"
#include "ui/key.h"
#include "ui/menu.h"
#include "win/win.h"

namespace ui {

using pc::ascii::in_list;
using pc::ascii::is_digit;
using pc::ascii::is_letter;
using pc::ascii::lower;
using pc::ascii::upper;

namespace {
constexpr int16_t kDefaultExits[] = {K_ESC, K_UP, K_DOWN, K_ENTER, K_TAB, K_SHIFTTAB, 0};
}

// The forms' globals with their values at start: this list defines them and reset_fields
// puts them back.
#define SKYVANE_FIELD_STATE(X)       \
    X(int16_t, __fieldIndex, 0)      \
    X(int16_t, __fieldGoto, 0)       \
    X(int16_t, __fieldMode, F_LEAVE) \
    X(int16_t, __fieldHelpKey, K_F1) \
    X(char, __fieldPad, ' ')         \
    X(char, __editPad, ' ')
#define SKYVANE_FIELD_PRIVATE(X) X(const int16_t*, exitList, kDefaultExits)

#define SKYVANE_UI_DEFINE(type, name, initial) type name = initial;
SKYVANE_FIELD_STATE(SKYVANE_UI_DEFINE)

namespace {

SKYVANE_FIELD_PRIVATE(SKYVANE_UI_DEFINE)
#undef SKYVANE_UI_DEFINE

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
    return std::exchange(exitList, list);
}

int16_t w_fieldmode(int16_t mode) {
    return std::exchange(__fieldMode, mode);
}

void w_goto(int16_t field) {
    __fieldGoto = field;
}

char w_fieldpad(char ch) {
    return std::exchange(__fieldPad, ch);
}

int16_t w_fieldhelp(int16_t key) {
    return std::exchange(__fieldHelpKey, key);
}

char w_pad(char ch) {
    return std::exchange(__editPad, ch);
}

namespace {

// One edit of a response under a mask: the positions whose mask character is in the set are
// editable, the others hold their literal.
class MaskEdit {
  public:
    MaskEdit(char* buffer, int length, const char* mask)
        : buffer_(buffer),
          mask_(mask),
          // A mask shorter than the field leaves the places past its end alone.
          n_(static_cast<int>(strnlen(mask, static_cast<std::size_t>(length)))) {
        for (int i = 0; i < n_; ++i) {
            if (editable(mask_[i])) {
                if (firstEd_ < 0) firstEd_ = i;
                lastEd_ = i;
            }
        }
        pos_ = firstEd_;
    }

    // Shows the field from (sx, sy): literals copied into the buffer, empty places as the
    // edit pad; the cursor on the current place.
    void draw(int handle, int sx, int sy) {
        {
            NoWrap nowrap;
            win::w_pos(handle, sx, sy);
            for (int i = 0; i < n_; ++i) {
                if (!editable(mask_[i])) {
                    buffer_[i] = mask_[i];
                    win::w_putc(handle, static_cast<unsigned char>(mask_[i]));
                } else {
                    const char c = buffer_[i];
                    win::w_putc(handle,
                                static_cast<unsigned char>(c == ' ' || c == '\0' ? __editPad : c));
                }
            }
        }
        place_cursor(handle, sx + (pos_ < 0 ? 0 : pos_), sy);
    }

    // Acts on a key that does not end the edit.
    void key(int16_t key) {
        if (pos_ < 0) return;  // a mask of literals only: nothing to edit
        static constexpr struct {
            int16_t key;
            void (MaskEdit::*act)();
        } kKeys[] = {
            {K_BACKSPACE, &MaskEdit::backspace},
            {K_DEL, &MaskEdit::del},
            {K_HOME, &MaskEdit::home},
            {K_LEFT, &MaskEdit::left},
            {K_RIGHT, &MaskEdit::right},
            {K_END, &MaskEdit::end},
            {K_INS, &MaskEdit::ins},
        };
        for (const auto& k : kKeys) {
            if (k.key == key) {
                (this->*k.act)();
                return;
            }
        }
        if (key >= 32 && key <= 126) type(key);
    }

  private:
    int previous(int p) const {
        for (int i = p - 1; i >= firstEd_; --i)
            if (editable(mask_[i])) return i;
        return p;
    }
    int next(int p) const {
        for (int i = p + 1; i < n_; ++i)
            if (editable(mask_[i])) return i;
        return p;
    }
    // Within the run of editable places from p, the following characters shift left and a
    // blank fills its last place.
    void delete_at(int p) {
        int e = p;
        while (e + 1 < n_ && editable(mask_[e + 1])) ++e;
        for (int i = p; i < e; ++i) buffer_[i] = buffer_[i + 1];
        buffer_[e] = ' ';
    }

    void backspace() {
        pos_ = previous(pos_);
        delete_at(pos_);
    }
    void del() { delete_at(pos_); }
    void home() { pos_ = firstEd_; }
    void left() { pos_ = previous(pos_); }
    void right() { pos_ = next(pos_); }
    // Back from the last place over empty places and literals, then one editable place on.
    void end() {
        int p = n_ - 1;
        while (p >= 0 && (buffer_[p] == ' ' || buffer_[p] == '\0' || !editable(mask_[p]))) --p;
        pos_ = p < 0 ? firstEd_ : next(p);
        if (pos_ > lastEd_) pos_ = lastEd_;
    }
    void ins() { shape_.toggle(); }
    // A character the place accepts is stored in the mask's case, and a queued Right moves
    // the cursor on; any other beeps.
    void type(int16_t key) {
        const int c = accept(mask_[pos_], key);
        if (c < 0) {
            win::noise(20, 1300);
            return;
        }
        buffer_[pos_] = static_cast<char>(c);
        k_playkey(K_RIGHT);
    }

    char* buffer_;
    const char* mask_;
    int n_;
    int firstEd_ = -1;
    int lastEd_ = -1;
    int pos_;
    CursorShape shape_;
};

// One edit of free text: the pad character shows the empty places; Ins switches between
// overwriting and inserting.
class LineEdit {
  public:
    LineEdit(char* buffer, int length) : buffer_(buffer), length_(length) {}

    void draw(int handle, int sx, int sy) {
        {
            NoWrap nowrap;
            win::w_pos(handle, sx, sy);
            for (int i = 0; i < length_; ++i) {
                const unsigned char c = static_cast<unsigned char>(buffer_[i]);
                win::w_putc(handle, c <= 32 ? static_cast<unsigned char>(__editPad) : c);
            }
        }
        place_cursor(handle, sx + pos_, sy);
    }

    void key(int16_t key) {
        static constexpr struct {
            int16_t key;
            void (LineEdit::*act)();
        } kKeys[] = {
            {K_HOME, &LineEdit::home},
            {K_LEFT, &LineEdit::left},
            {K_RIGHT, &LineEdit::right},
            {K_END, &LineEdit::end},
            {K_BACKSPACE, &LineEdit::backspace},
            {K_DEL, &LineEdit::del},
            {K_INS, &LineEdit::ins},
        };
        for (const auto& k : kKeys) {
            if (k.key == key) {
                (this->*k.act)();
                return;
            }
        }
        if (key >= 32 && key <= 122) type(key);
    }

  private:
    // After the last character that is not empty (33 to 122 counts as typed).
    int end_of_text() const {
        int e = 0;
        for (int i = 0; i < length_; ++i) {
            const unsigned char c = static_cast<unsigned char>(buffer_[i]);
            if (c >= 33 && c <= 122) e = i + 1;
        }
        return e;
    }
    void delete_at(int p) {
        for (int i = p; i < length_ - 1; ++i) buffer_[i] = buffer_[i + 1];
        buffer_[length_ - 1] = __editPad;
    }

    void home() { pos_ = 0; }
    void left() {
        if (pos_ > 0) --pos_;
    }
    void right() {
        if (pos_ < std::min(end_of_text(), length_ - 1)) ++pos_;
    }
    void end() { pos_ = std::min(end_of_text(), length_ - 1); }
    void backspace() {
        if (pos_ == 0) return;
        --pos_;
        delete_at(pos_);
    }
    void del() { delete_at(pos_); }
    void ins() {
        insert_ = !insert_;
        shape_.toggle();
    }
    void type(int16_t key) {
        if (insert_) {
            for (int i = length_ - 1; i > pos_; --i) buffer_[i] = buffer_[i - 1];
        }
        buffer_[pos_] = static_cast<char>(key);
        if (pos_ < length_ - 1) ++pos_;
    }

    char* buffer_;
    int length_;
    int pos_ = 0;
    bool insert_ = false;
    CursorShape shape_;
};

// Runs one edit from the cursor until a key of the exit list, which it returns after the
// trailing empty places (blanks, NULs and the given pad) became NULs.
template <class Edit>
int16_t edit(int handle, char* buffer, int length, char trailingPad, Edit& e) {
    const int sx = win::w_getx(handle);
    const int sy = win::w_gety(handle);
    for (;;) {
        e.draw(handle, sx, sy);
        const int16_t key = k_read();
        if (in_list(exitList, key)) {
            trim(buffer, length, trailingPad);
            return key;
        }
        e.key(key);
    }
}

}  // namespace

int16_t w_getmask(int handle, char* buffer, int length, const char* mask) {
    if (!buffer || length <= 0) return 0;
    if (!mask) return w_gets(handle, buffer, length);
    clear_tail(buffer, length);
    MaskEdit e(buffer, length, mask);
    return edit(handle, buffer, length, '\0', e);
}

int16_t w_gets(int handle, char* buffer, int length) {
    if (!buffer || length <= 0) return 0;
    clear_tail(buffer, length);
    LineEdit e(buffer, length);
    return edit(handle, buffer, length, __editPad, e);
}

namespace {

// The keys that move between fields: forward or back, to the next field or to the nearest
// one in the same column (then, with none there, to the next).
struct FieldMove {
    int16_t key;
    int dir;
    bool inColumn;
};
constexpr FieldMove kFieldMoves[] = {
    {K_ENTER, 1, false}, {K_UP, -1, true},        {K_DOWN, 1, true},
    {K_TAB, 1, false},   {K_SHIFTTAB, -1, false},
};
const FieldMove* field_move(int16_t key) {
    for (const FieldMove& m : kFieldMoves)
        if (m.key == key) return &m;
    return nullptr;
}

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
        if (f.responseX == F_AFTERPROMPT || f.responseY == F_AFTERPROMPT) {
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

    // The nearest field after (dir 1) or before (dir -1) field i whose response stands in
    // the same column; -1 for none.
    int neighbour_in_column(int i, int dir) const {
        for (int k = i + dir; k >= 0 && k < count; k += dir)
            if (fields[k].responseX == fields[i].responseX) return k;
        return -1;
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
    int16_t fieldKeys[std::size(kFieldMoves) + 2];
    int nk = 0;
    if (__fieldHelpKey) fieldKeys[nk++] = __fieldHelpKey;
    for (const FieldMove& m : kFieldMoves) fieldKeys[nk++] = m.key;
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

        if (const FieldMove* move = field_move(key)) {
            // Leaving forward asks the field first; a refusal edits it again.
            if (move->dir > 0 && (__fieldMode & F_LEAVE) && f.userFunction &&
                form.notify(cur, F_LEAVE) == 0) {
                continue;
            }
            const int near = move->inColumn ? form.neighbour_in_column(cur, move->dir) : -1;
            cur = near >= 0 ? near : (cur + move->dir + form.count) % form.count;
        } else {
            if (key == __fieldHelpKey && __menuHelpFunction) __menuHelpFunction(f.helpIndex);
            if (in_list(callerList, key)) break;
        }
    }
    __fieldIndex = static_cast<int16_t>(cur);
    return key;
}

namespace detail {
void reset_fields() {
#define SKYVANE_UI_RESET(type, name, initial) name = initial;
    SKYVANE_FIELD_STATE(SKYVANE_UI_RESET)
    SKYVANE_FIELD_PRIVATE(SKYVANE_UI_RESET)
#undef SKYVANE_UI_RESET
}
}  // namespace detail

}  // namespace ui
