// The PC the window library was written for, rebuilt for a Unix terminal: text video memory
// and the BIOS data area as emulated memory, the BIOS video and keyboard services, the
// millisecond clock, the speaker, and DOS console output and exit.
//
// Two backends sit behind it. The terminal backend shows video memory through ncursesw and
// reads keys from the terminal; the headless backend (tests) keeps everything in memory, runs
// a virtual clock and takes keys from a script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pc/keydecode.h"  // BiosKey

namespace pc {

// ---- Emulated memory -------------------------------------------------------------------------
// Backed regions: the 80 x 25 text screen (4000 bytes) at B800:0000, the same bytes also at
// B000:0000 (the monochrome segment), and the BIOS data area 0040:0000-00FF (also reachable as
// 0000:0400-04FF).
// A write anywhere else, or past the 4000 screen bytes, is dropped; a read there gives 0 (and
// a screen cell past the end reads as a blank: 0x20, attribute 0x07).
constexpr uint16_t kColourSeg = 0xB800;
constexpr uint16_t kMonoSeg = 0xB000;
constexpr uint16_t kBiosSeg = 0x0040;
constexpr int kCols = 80;
constexpr int kRows = 25;
constexpr int kScreenBytes = kCols * kRows * 2;

// BIOS data area offsets (segment 0x40) that carry meaning here.
constexpr uint16_t kBdaShift = 0x17;        // keyboard shift state
constexpr uint16_t kBdaMode = 0x49;         // current video mode
constexpr uint16_t kBdaColumns = 0x4A;      // word: text columns
constexpr uint16_t kBdaPageSize = 0x4C;     // word: bytes of one page
constexpr uint16_t kBdaCursorPos = 0x50;    // page 0 cursor: column, then row
constexpr uint16_t kBdaCursorShape = 0x60;  // end scan line, then start scan line
constexpr uint16_t kBdaPage = 0x62;         // active page
constexpr uint16_t kBdaTicks = 0x6C;        // dword: timer ticks since start, 18.2 a second
constexpr uint16_t kBdaLastRow = 0x84;      // rows on screen minus one (24)

uint8_t peekb(uint16_t seg, uint16_t off);
void pokeb(uint16_t seg, uint16_t off, uint8_t value);
uint16_t peekw(uint16_t seg, uint16_t off);  // little-endian, byte by byte
void pokew(uint16_t seg, uint16_t off, uint16_t value);

struct Cell {
    uint8_t ch;
    uint8_t attr;
};
inline bool operator==(const Cell& a, const Cell& b) {
    return a.ch == b.ch && a.attr == b.attr;
}

// Direct typed access to the text screen; outside 0..79 x 0..24 a read is a blank cell and a
// write is dropped.
Cell cell(int col, int row);
void set_cell(int col, int row, Cell c);

// ---- BIOS video services (interrupt 10h, page 0 only) ------------------------------------------
struct VideoMode {
    uint8_t mode;     // 3 = 80 x 25 colour text, 7 = monochrome text
    uint8_t columns;  // 80
    uint8_t page;     // 0
};
VideoMode get_video_mode();  // function 0Fh
// Function 00h. Text modes 2, 3 and 7 are 80 x 25; bit 7 of the mode keeps the screen,
// otherwise it is cleared to blanks in 0x07. The cursor goes home with the mode's default shape.
void set_video_mode(uint8_t mode);

struct CursorState {
    uint8_t col;
    uint8_t row;
    uint8_t start;  // start scan line; bit 5 set hides the cursor
    uint8_t end;    // end scan line
};
void set_cursor_pos(uint8_t col, uint8_t row);      // function 02h
CursorState get_cursor();                           // function 03h
void set_cursor_shape(uint8_t start, uint8_t end);  // function 01h (CX = 2000h hides)
bool cursor_visible();                              // bit 5 of the start line clear

Cell read_cell_at_cursor();  // function 08h
// Function 09h: count copies of the cell from the cursor onward along the rows; the cursor
// does not move; cells past the end of the screen are dropped.
void write_cell_at_cursor(uint8_t ch, uint8_t attr, uint16_t count);
// Function 0Ah: the same, characters only, attributes kept.
void write_char_at_cursor(uint8_t ch, uint16_t count);

// Functions 06h and 07h: scroll the rectangle (inclusive corners, clamped to the screen) up or
// down by lines, filling the lines that open with blanks in fill_attr; lines = 0, or more than
// the rectangle holds, blanks it all. An inverted rectangle does nothing.
void scroll_up(uint8_t lines, uint8_t fill_attr, uint8_t top, uint8_t left, uint8_t bottom,
               uint8_t right);
void scroll_down(uint8_t lines, uint8_t fill_attr, uint8_t top, uint8_t left, uint8_t bottom,
                 uint8_t right);

int adapter();                    // 3: a VGA
int cpu();                        // 386
bool multitasker_present();       // false: no multitasker shares the screen
uint16_t shadow_video_segment();  // what a multitasker would hand out; the colour segment here

// ---- Timer -------------------------------------------------------------------------------------
// Monotonic milliseconds since the backend started (virtual in headless).
uint64_t now_ms();
// Presents the screen, then sleeps until the deadline (terminal: keys typed meanwhile are kept;
// headless: the virtual clock jumps at once). 0 returns at once after presenting.
void delay(unsigned ms);

// ---- Speaker -----------------------------------------------------------------------------------
// Sounds the terminal bell. At most one bell per kBellGapMs, so a held key gives no storm;
// the arguments (pitch and length on the PC) do not change the bell.
constexpr unsigned kBellGapMs = 250;
void noise(int cycles, int half_period);

// ---- DOS console and exit (interrupt 21h) ------------------------------------------------------
// Console output never lands on the text screen: while curses holds the terminal it is kept
// and written to stdout once the terminal has been given back (release or exit).
void dos_print(const char* text);  // function 09h: up to, not including, the '$'
void dos_putchar(uint8_t ch);      // function 02h; 7 rings the bell (see noise)
// Function 4Ch: gives the terminal back, writes kept console output, flushes, exits.
// Headless, it throws ProgramExit instead so a test can look at the status and the output.
[[noreturn]] void dos_exit(int status);

struct ProgramExit : std::runtime_error {
    explicit ProgramExit(int s) : std::runtime_error("program exit"), status(s) {}
    int status;
};

// ---- BIOS keyboard service (interrupt 16h) -----------------------------------------------------
// Function 00h: presents the screen and waits for a key. Headless with an empty script it
// throws ScriptExhausted.
BiosKey read_key();
// The key a picture screen waits for (see release_terminal): the next one typed from now,
// whole (an escape sequence is one key), never a reply of the terminal. It presents nothing;
// the program still ends on Ctrl-C and stops on Ctrl-Z meanwhile, and a resized terminal gets
// its picture redrawn. Headless, the next scripted key (ScriptExhausted when none is left).
BiosKey read_picture_key();
// Function 01h: a key is waiting (it stays waiting). Presents the screen. A caller that keeps
// polling an empty keyboard is a caller waiting for a key: each poll after the first waits up
// to idle_wait_ms for the terminal (-1: until something arrives, so an idle program sleeps; a
// caller with work of its own between polls passes a bound). Headless, a long run of empty
// polls throws ScriptExhausted.
bool key_waiting(int idle_wait_ms = -1);
// Function 03h/05h: typematic delay and rate codes; stored only.
void set_typematic(uint8_t delay_code, uint8_t rate_code);
uint8_t typematic_delay();
uint8_t typematic_rate();
// The shift byte lives at 0040:0017 (kBdaShift); read and write it with peekb/pokeb.

struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("the key script ran dry while the program waited") {}
};

// ---- Backends ----------------------------------------------------------------------------------
// Both start a fresh machine: mode 3, a blank screen (0x20 in 0x07), cursor home with shape 6-7,
// shift byte 0, clock 0. use_terminal() installs the signal and exit handlers; curses starts
// lazily, the first time the screen is presented after text use.
//
// A terminal of fewer than kMinColours colours is the monochrome adapter: the machine starts
// in mode 7 (cursor shape 11-12, the text at the monochrome segment as well), and the screen
// shows attributes as such an adapter does: a light background as reverse video, a bright
// foreground as bold. Headless takes the adapter it is told.
enum class Adapter { colour, monochrome };
constexpr int kMinColours = 8;
void use_headless(Adapter adapter = Adapter::colour);
void use_terminal();
bool is_headless();

// Makes the terminal show the current video memory now (also done by every wait).
void present();

// Hands the terminal to a picture screen (leaves curses): the alternate screen, cursor hidden,
// nothing echoed, keys typed meanwhile dropped (but for read_picture_key's); the picture goes
// straight to stdout. Kept console output is written once the terminal is given back.
// Text-mode output meanwhile only goes to video memory. After a stop (Ctrl-Z, then fg), and
// when the terminal changes size, redraw is called to put the picture back. reacquire_terminal()
// lets the next present take the terminal for the text screen (and redraw all of it). Both are
// harmless without a terminal.
void release_terminal(void (*redraw)() = nullptr);
void reacquire_terminal();
// Final restore, also run at exit and on fatal signals; idempotent.
void shutdown();

// What the terminal says of itself when asked: Device Attributes (sixel is attribute 4), the
// kitty graphics query and the pixel sizes. Zeros for what it did not say.
struct TerminalReport {
    bool answered = false;  // Device Attributes came back
    bool sixel = false;
    bool kitty = false;
    int text_w = 0, text_h = 0;    // the text area in pixels
    int cell_w = 0, cell_h = 0;    // one cell in pixels
    int sixel_registers = 0;       // colour registers of a sixel terminal
    int sixel_w = 0, sixel_h = 0;  // the largest sixel picture it shows
};
// Asks once, on the picture screen, waiting about 100 ms at most for Device Attributes. The
// replies are read off the input by the key decoder, whenever they come: a reply after the
// deadline still counts in later calls. Headless, nothing is asked.
TerminalReport terminal_report();
// Bytes straight to the terminal on standard output, past curses (pictures, queries, bell);
// safe in a signal handler. A terminal that went away drops them.
void write_terminal(const char* bytes, std::size_t n);
// The replies found in what a terminal sent back, told apart from keys as the key decoder does.
TerminalReport parse_terminal_replies(std::string_view bytes);

// Why the program cannot run in this terminal (standard input or output no terminal, TERM
// unset, unknown or dumb), or empty when it can.
std::string terminal_problem();

// stdout is a terminal that can show the program (terminal_problem() without standard input).
bool stdout_shows_screen();
// The terminal on stdout shows fewer than kMinColours colours (terminfo's count).
bool stdout_is_monochrome();
struct TermSize {
    int cols = 0;
    int rows = 0;
    int xpixels = 0;  // 0 when the terminal does not tell
    int ypixels = 0;
};
TermSize terminal_size();  // of stdout; zeros when it is no terminal

// ---- Glyphs and colours (shared by the terminal backend and tests) -----------------------------
// Code page 437 to Unicode, every byte a visible glyph (0x00 is a blank).
char32_t cp437_to_unicode(uint8_t ch);
// The byte of the upper half (128 to 255) that shows the character, if any: what a typed
// character that is not ASCII becomes.
std::optional<uint8_t> cp437_from_unicode(char32_t cp);
std::string cp437_to_utf8(std::string_view bytes);

// The terminal colours of a PC attribute: PC colour numbers (blue = 1, red = 4) become the
// terminal's (red = 1, blue = 4); bit 7 is a bright background, not blinking.
struct TermColour {
    int fg;     // 0-15 with 16 colours, else 0-7
    int bg;     // likewise
    bool bold;  // 8-colour terminals: the bright foreground
};
TermColour map_attribute(uint8_t attr, int terminal_colours);

// ---- Headless control for tests ----------------------------------------------------------------
namespace headless {
std::string row_bytes(int row);          // the 80 character bytes of a row, CP437
std::string row_text(int row);           // the same as UTF-8
std::vector<std::string> screen_text();  // 25 UTF-8 rows
uint8_t attr_at(int col, int row);

void push_key(BiosKey key);
void push_key(uint8_t ch, uint8_t scan);
// By name, as key_by_name knows them ("Up", "F1", "Ctrl-Q", "Esc", "a" ...); an unknown
// name throws std::invalid_argument.
void push_key(std::string_view name);
// Each byte of text as the key that types it (printable ASCII, Enter for '\r' or '\n').
void push_text(std::string_view text);
std::size_t keys_left();
void clear_keys();
// Consecutive empty key_waiting() polls allowed before ScriptExhausted (default 10000).
void set_poll_limit(unsigned polls);

uint64_t clock_ms();           // the virtual clock
unsigned beep_count();         // bells actually sounded
unsigned beep_requests();      // noise() and bell calls, sounded or not
unsigned present_count();      // times the screen was presented
std::string console_output();  // everything DOS output wrote
}  // namespace headless

}  // namespace pc
