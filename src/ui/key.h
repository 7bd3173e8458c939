// Keyboard layer: every key the program reads comes through k_read, as one small integer code:
// the character, or for a key without one its scan code + 128 (Up 200, F1 187, Shift-Tab 143).
#pragma once

#include <cstdint>

namespace ui {

// Key codes the library relies on.
constexpr int16_t K_BACKSPACE = 8;
constexpr int16_t K_TAB = 9;
constexpr int16_t K_ENTER = 13;
constexpr int16_t K_ESC = 27;
constexpr int16_t K_SHIFTTAB = 143;
constexpr int16_t K_F1 = 187;
constexpr int16_t K_F10 = 196;
constexpr int16_t K_HOME = 199;
constexpr int16_t K_UP = 200;
constexpr int16_t K_PGUP = 201;
constexpr int16_t K_LEFT = 203;
constexpr int16_t K_RIGHT = 205;
constexpr int16_t K_END = 207;
constexpr int16_t K_DOWN = 208;
constexpr int16_t K_PGDN = 209;
constexpr int16_t K_INS = 210;
constexpr int16_t K_DEL = 211;

using KeyFunction = void (*)(int16_t key);
using KeyFilter = int16_t (*)(int16_t key);
using KeyHook = void (*)();

// One key-attached function.
struct KeyLink {
    int16_t key;
    KeyLink* next;
    KeyFunction function;
};

// Playback queue: circular, empty when head equals tail, made on the first push.
extern int16_t* keyBuffer;
extern int16_t keyBuffHead;
extern int16_t keyBuffTail;
extern int16_t playBuffSize;

// Recording of keys read from the keyboard.
extern int16_t* recordBuffer;
extern int16_t recordSize;
extern int16_t recordCount;
extern int16_t recordOn;

extern KeyLink* rootLink;

// Hooks, null unless set.
extern KeyHook __mouseHook;  // polled at every k_pressed
extern KeyHook __idleHook;   // called at every 25th k_pressed
extern KeyFilter __keyFilter;

// The code of a BIOS (character, scan code) pair, before translation.
int16_t k_code(uint8_t ch, uint8_t scan);
// A character 128 to 255 typed without a key of its own comes as this plus the character, so
// that it never collides with an extended key's code.
constexpr int16_t kUpperHalfChar = 256;

int16_t k_read();
int16_t k_pressed();
int16_t k_playkey(int16_t key);
int16_t k_play(const int16_t* keys);
int16_t k_playsize(int16_t size);
int16_t k_clear();
int16_t k_map(int16_t key, int16_t value);
void k_reset();
int16_t k_record(int16_t size);
int16_t* k_stop();
int16_t k_free();
int16_t k_setprocess(int16_t key, KeyFunction function);
int16_t k_clearprocess(int16_t key);
KeyHook k_idle(KeyHook hook);
KeyFilter k_filter(KeyFilter filter);
KeyHook k_mouse(KeyHook hook);
int16_t k_rate(int16_t delay, int16_t rate);
uint8_t k_shift();
uint8_t k_setshift(uint8_t shift);

// Back to the state at start: empty queue, no recording, identity table, no hooks.
void k_shutdown();
// The whole library back as at start: the keyboard layer as k_shutdown leaves it, and every
// global of the menus and the forms at its initial value.
void reset();

}  // namespace ui
