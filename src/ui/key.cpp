#include "ui/key.h"

#include <array>
#include <new>
#include <utility>

#include "pc/pc.h"
#include "ui/internal.h"

namespace ui {

namespace {
constexpr std::array<uint8_t, 256> identity_table() {
    std::array<uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i);
    return t;
}
}  // namespace

// The keyboard layer's globals with their values at start: this list defines them and
// k_shutdown puts them back (after freeing what they hold).
#define SKYVANE_KEY_STATE(X)           \
    X(int16_t*, keyBuffer, nullptr)    \
    X(int16_t, keyBuffHead, 0)         \
    X(int16_t, keyBuffTail, 0)         \
    X(int16_t, playBuffSize, 128)      \
    X(int16_t*, recordBuffer, nullptr) \
    X(int16_t, recordSize, 0)          \
    X(int16_t, recordCount, 0)         \
    X(int16_t, recordOn, 0)            \
    X(KeyLink*, rootLink, nullptr)     \
    X(KeyHook, __mouseHook, nullptr)   \
    X(KeyHook, __idleHook, nullptr)    \
    X(KeyFilter, __keyFilter, nullptr)
#define SKYVANE_KEY_PRIVATE(X)                                              \
    X(Translation, translation, identity_table())                           \
    X(int16_t, bufferMadeFor, 0) /* playBuffSize when keyBuffer was made */ \
    X(int16_t, pressCount, 0)

#define SKYVANE_UI_DEFINE(type, name, initial) type name = initial;
SKYVANE_KEY_STATE(SKYVANE_UI_DEFINE)

namespace {

using Translation = std::array<uint8_t, 256>;
SKYVANE_KEY_PRIVATE(SKYVANE_UI_DEFINE)
#undef SKYVANE_UI_DEFINE

// Codes past the table (scan codes of 0x80 and more after the reduction, such as Ctrl-PgUp or
// F11) have no entry, so they pass untranslated.
int16_t translate(int16_t raw) {
    return (raw >= 0 && raw <= 255) ? static_cast<int16_t>(translation[raw]) : raw;
}

int16_t queued() {
    if (!keyBuffer || playBuffSize <= 0) return 0;
    return static_cast<int16_t>((keyBuffHead - keyBuffTail + playBuffSize) % playBuffSize);
}

void free_queue() {
    delete[] keyBuffer;
    keyBuffer = nullptr;
    keyBuffHead = keyBuffTail = 0;
}

}  // namespace

int16_t k_code(uint8_t ch, uint8_t scan) {
    // A character of the upper half that no key of its own gave (scan 0: typed as a non-ASCII
    // character on the terminal) would read as an extended key, such as Shift-Tab for the 143
    // of an A with ring: it is given a code past them instead.
    if (ch >= 128 && scan == 0) return static_cast<int16_t>(kUpperHalfChar + ch);
    if (ch != 0) return ch;
    if (scan >= 0x85) scan = static_cast<uint8_t>(scan - 5);
    return static_cast<int16_t>(scan + 128);
}

int16_t k_pressed() {
    if (__mouseHook) __mouseHook();
    if (++pressCount >= 25) {
        pressCount = 0;
        if (__idleHook) __idleHook();
    }
    if (keyBuffer && keyBuffHead != keyBuffTail) return 1;
    // With no hook to call, a caller polling in a loop only waits for a key: let it sleep until
    // one comes. A hook must be called on, so the wait is bounded then.
    constexpr int kHookPollMs = 10;
    return pc::key_waiting(__mouseHook || __idleHook ? kHookPollMs : -1) ? 1 : 0;
}

int16_t k_read() {
    while (!k_pressed()) {
    }
    int16_t raw;
    if (keyBuffer && keyBuffHead != keyBuffTail) {
        raw = keyBuffer[keyBuffTail];
        if (++keyBuffTail >= playBuffSize) keyBuffTail = 0;
    } else {
        const pc::BiosKey key = pc::read_key();
        raw = k_code(key.ch, key.scan);
        if (recordOn && recordBuffer && recordCount < recordSize) {
            recordBuffer[recordCount++] = raw;
        }
    }
    int16_t key = translate(raw);
    if (__keyFilter) key = translate(__keyFilter(key));
    for (KeyLink* link = rootLink; link; link = link->next) {
        if (link->key == key) {
            link->function(key);
            break;
        }
    }
    return key;
}

int16_t k_playkey(int16_t key) {
    if (keyBuffer && bufferMadeFor != playBuffSize) free_queue();
    // A queue of fewer than two places could never hold a key.
    if (playBuffSize < 2) return 0;
    if (!keyBuffer) {
        keyBuffer = new (std::nothrow) int16_t[playBuffSize + 1];
        if (!keyBuffer) return 0;
        bufferMadeFor = playBuffSize;
        keyBuffHead = keyBuffTail = 0;
    }
    keyBuffer[keyBuffHead] = key;
    if (++keyBuffHead >= playBuffSize) keyBuffHead = 0;
    // Catching up with the reader drops the oldest key rather than emptying the queue.
    if (keyBuffHead == keyBuffTail) {
        if (++keyBuffTail >= playBuffSize) keyBuffTail = 0;
    }
    return queued();
}

int16_t k_play(const int16_t* keys) {
    int16_t count = 0;
    if (!keys) return 0;
    for (; *keys; ++keys) {
        if (keyBuffer && bufferMadeFor == playBuffSize && queued() >= playBuffSize - 1) break;
        if (!k_playkey(*keys)) break;
        ++count;
    }
    return count;
}

int16_t k_playsize(int16_t size) {
    return std::exchange(playBuffSize, size);
}

int16_t k_clear() {
    while (k_pressed()) k_read();
    return 0;
}

int16_t k_map(int16_t key, int16_t value) {
    if (key < 0 || key > 255) return 0;
    return std::exchange(translation[key], static_cast<uint8_t>(value));
}

void k_reset() {
    translation = identity_table();
}

int16_t k_record(int16_t size) {
    delete[] recordBuffer;
    recordBuffer = nullptr;
    recordSize = recordCount = 0;
    recordOn = 0;
    if (size <= 0) return 1;
    recordBuffer = new (std::nothrow) int16_t[size + 1];
    if (!recordBuffer) return 0;
    recordSize = size;
    recordOn = 1;
    return 1;
}

int16_t* k_stop() {
    if (recordBuffer) recordBuffer[recordCount] = 0;
    recordOn = 0;
    recordCount = 0;
    return recordBuffer;
}

int16_t k_free() {
    return static_cast<int16_t>(recordSize - recordCount);
}

int16_t k_setprocess(int16_t key, KeyFunction function) {
    KeyLink** tail = &rootLink;
    for (; *tail; tail = &(*tail)->next) {
        // One function per key: attaching again replaces it.
        if ((*tail)->key == key) {
            (*tail)->function = function;
            return 1;
        }
    }
    KeyLink* link = new (std::nothrow) KeyLink{key, nullptr, function};
    if (!link) return 0;
    *tail = link;
    return 1;
}

int16_t k_clearprocess(int16_t key) {
    if (!rootLink) return 1;
    for (KeyLink** p = &rootLink; *p; p = &(*p)->next) {
        if ((*p)->key == key) {
            KeyLink* gone = *p;
            *p = gone->next;
            delete gone;
            return 1;
        }
    }
    return 0;
}

KeyHook k_idle(KeyHook hook) {
    return std::exchange(__idleHook, hook);
}

KeyFilter k_filter(KeyFilter filter) {
    return std::exchange(__keyFilter, filter);
}

KeyHook k_mouse(KeyHook hook) {
    return std::exchange(__mouseHook, hook);
}

int16_t k_rate(int16_t delay, int16_t rate) {
    pc::set_typematic(static_cast<uint8_t>(delay), static_cast<uint8_t>(rate));
    return 0;
}

uint8_t k_shift() {
    return pc::peekb(pc::kBiosSeg, pc::kBdaShift);
}

uint8_t k_setshift(uint8_t shift) {
    const uint8_t old = k_shift();
    pc::pokeb(pc::kBiosSeg, pc::kBdaShift, shift);
    return old;
}

void k_shutdown() {
    free_queue();
    k_record(0);
    while (rootLink) k_clearprocess(rootLink->key);
#define SKYVANE_UI_RESET(type, name, initial) name = initial;
    SKYVANE_KEY_STATE(SKYVANE_UI_RESET)
    SKYVANE_KEY_PRIVATE(SKYVANE_UI_RESET)
#undef SKYVANE_UI_RESET
}

void reset() {
    k_shutdown();
    detail::reset_menu();
    detail::reset_fields();
}

}  // namespace ui
