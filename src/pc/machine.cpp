/*
 * Emulates the PC that a text-mode program expects: video memory, BIOS data area, timer, speaker,
 * DOS output and keyboard. The emulated state sits in one global Machine, while a replaceable
 * Backend supplies time, display, input and sound. Drawing calls change the screen bytes in
 * Machine, and present() then lets the backend show them. Keys are taken from the queue in
 * Machine; when it is empty the backend waits for input, or a headless run ends with an exception.
 * Choosing a backend also resets the machine, so it has to come before any drawing or key pushing
 * that should last.
 */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "pc/backend.h"
#include "pc/pc.h"

namespace pc {

namespace detail {

namespace {

// The in-memory machine the tests drive: nothing is shown, time is virtual.
class HeadlessBackend final : public Backend {
  public:
    bool headless() const override { return true; }
    uint64_t now_ms() override { return clock_; }
    void present() override {}
    // Virtual time moves only here and never backwards: delay(50) at clock 100 returns at once
    // with the clock at 150.
    void sleep_until(uint64_t deadline_ms) override { clock_ = std::max(clock_, deadline_ms); }
    void wait_input(int) override {}
    void bell() override {}
    void console_write(const std::string&) override {}
    void release(void (*)()) override {}
    void reacquire() override {}
    // Takes from the same queue as read_key. An empty queue throws, since waiting could not bring
    // a key.
    BiosKey picture_key() override {
        auto& keys = machine().keys;
        if (keys.empty()) throw ScriptExhausted();
        const BiosKey k = keys.front();
        keys.pop_front();
        return k;
    }
    TerminalReport report() override { return {}; }
    void shutdown() override {}

  private:
    uint64_t clock_ = 0;
};

Machine g_machine;
std::unique_ptr<Backend> g_backend = std::make_unique<HeadlessBackend>();
// Globals in one file are initialised in order of definition, so this must stay below g_machine.
// It gives the machine its blank screen and BIOS values even if no use_ function is called.
const bool g_machine_ready = (reset_machine(), true);

}  // namespace

Machine& machine() {
    return g_machine;
}

void reset_machine() {
    Machine& m = g_machine;
    // Drops queued keys, counters and console text as well. The backend is left alone, so its
    // clock runs on.
    m = Machine{};
    for (int i = 0; i < kScreenBytes; i += 2) {
        m.screen[i] = 0x20;
        m.screen[i + 1] = 0x07;
    }
    m.bda[kBdaMode] = 3;
    m.bda[kBdaColumns] = kCols;
    m.bda[kBdaPageSize + 1] = 0x10;  // 4096 bytes a page
    // The end line goes in the low byte and the start line in the high byte, the order in which
    // get_cursor reads them.
    m.bda[kBdaCursorShape] = 7;
    m.bda[kBdaCursorShape + 1] = 6;
    m.bda[0x63] = 0xD4;  // CRT controller port 3D4h
    m.bda[0x64] = 0x03;
    m.bda[kBdaLastRow] = kRows - 1;
    m.bda[0x85] = 16;  // character height
}

Backend& backend() {
    return *g_backend;
}

// The old backend is shut down before it is replaced. Null is accepted, but then nothing may go
// through backend(), now_ms() and present() included, until another is set.
void set_backend(std::unique_ptr<Backend> b) {
    if (g_backend) g_backend->shutdown();
    g_backend = std::move(b);
}

}  // namespace detail

using detail::backend;
using detail::machine;

namespace {

// Something other than polling the keyboard happened: the next empty poll is not "more of
// the same" and must not sleep.
inline void activity() {
    machine().empty_polls = 0;
}

inline void text_use() {
    machine().text_used = true;
    activity();
}

// Where a segment:offset pair lands in the machine, from its 20-bit linear address.
struct Target {
    // Stays null when the address is outside the emulated memory; reads then give 0 and writes are
    // dropped.
    uint8_t* byte = nullptr;
    bool screen = false;
    bool ticks = false;
};

// Comparing linear addresses lets different pairs reach the same byte: 0040:0010 and 0041:0000 are
// both 0x410.
Target locate(uint16_t seg, uint16_t off) {
    const uint32_t linear = (uint32_t{seg} << 4) + off;
    Target t;
    // Both video segments map onto the one screen array, so a program may write to either.
    for (uint16_t video : {kColourSeg, kMonoSeg}) {
        const uint32_t base = uint32_t{video} << 4;
        if (linear >= base && linear < base + kScreenBytes) {
            t.byte = &machine().screen[linear - base];
            t.screen = true;
            return t;
        }
    }
    const uint32_t bda = uint32_t{kBiosSeg} << 4;
    if (linear >= bda && linear < bda + 256) {
        const uint32_t o = linear - bda;
        t.byte = &machine().bda[o];
        t.ticks = o >= kBdaTicks && o < kBdaTicks + 4u;
    }
    return t;
}

// Computes the tick count from the backend clock and stores it low byte first. At 10000 ms it is
// 182. It runs on each read of these bytes, so a value poked there does not last.
void refresh_ticks() {
    // 1193182 timer clocks a second, 65536 clocks a tick.
    const uint64_t ticks = now_ms() * 1193182ull / 65536000ull;
    for (int i = 0; i < 4; ++i)
        machine().bda[kBdaTicks + i] = static_cast<uint8_t>(ticks >> (8 * i));
}

// The cursor position is not clamped, so the index may lie past the screen, and a column beyond
// the right edge carries on: column kCols + 5 of row 2 becomes column 5 of row 3.
inline int cursor_index() {
    const auto& b = machine().bda;
    return b[kBdaCursorPos + 1] * kCols + b[kBdaCursorPos];
}

void blank_rect(int top, int left, int bottom, int right, uint8_t attr) {
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) set_cell(c, r, Cell{0x20, attr});
}

struct Rect {
    int top, left, bottom, right;
    bool empty() const { return top > bottom || left > right; }
};

// Limiting only the far edges is enough: a top or left outside the screen then exceeds bottom or
// right, and empty() reports it.
Rect clamp_rect(uint8_t top, uint8_t left, uint8_t bottom, uint8_t right) {
    return Rect{top, left, std::min<int>(bottom, kRows - 1), std::min<int>(right, kCols - 1)};
}

void ring_bell() {
    detail::Machine& m = machine();
    ++m.beep_requests;
    const uint64_t now = now_ms();
    // The gap runs from the last bell that sounded, not from the last request. Without any_bell, a
    // first bell at clock 0 would be taken for a repeat and dropped.
    if (m.any_bell && now - m.last_bell_ms < kBellGapMs) return;
    m.any_bell = true;
    m.last_bell_ms = now;
    ++m.beeps;
    backend().bell();
}

void console_out(const std::string& bytes) {
    if (bytes.empty()) return;
    machine().console += bytes;
    backend().console_write(bytes);
}

}  // namespace

// ---- Memory ------------------------------------------------------------------------------------

uint8_t peekb(uint16_t seg, uint16_t off) {
    const Target t = locate(seg, off);
    if (!t.byte) return 0;
    if (t.ticks) refresh_ticks();
    return *t.byte;
}

void pokeb(uint16_t seg, uint16_t off, uint8_t value) {
    const Target t = locate(seg, off);
    if (!t.byte) return;
    // Only screen writes count as text use; a poke into the BIOS data area leaves text_used and
    // the empty poll count as they were.
    if (t.screen) text_use();
    *t.byte = value;
}

uint16_t peekw(uint16_t seg, uint16_t off) {
    // The offset wraps within the segment, so the high byte of a word at FFFF comes from offset
    // 0000.
    return static_cast<uint16_t>(peekb(seg, off) |
                                 (peekb(seg, static_cast<uint16_t>(off + 1)) << 8));
}

void pokew(uint16_t seg, uint16_t off, uint16_t value) {
    pokeb(seg, off, static_cast<uint8_t>(value));
    pokeb(seg, static_cast<uint16_t>(off + 1), static_cast<uint8_t>(value >> 8));
}

Cell cell(int col, int row) {
    if (col < 0 || col >= kCols || row < 0 || row >= kRows) return Cell{0x20, 0x07};
    const auto& s = machine().screen;
    const int i = (row * kCols + col) * 2;
    return Cell{s[i], s[i + 1]};
}

void set_cell(int col, int row, Cell c) {
    // Returns before text_use(), so a write that misses the screen does not count as using it.
    if (col < 0 || col >= kCols || row < 0 || row >= kRows) return;
    text_use();
    auto& s = machine().screen;
    const int i = (row * kCols + col) * 2;
    s[i] = c.ch;
    s[i + 1] = c.attr;
}

// ---- BIOS video --------------------------------------------------------------------------------

VideoMode get_video_mode() {
    const auto& b = machine().bda;
    return VideoMode{b[kBdaMode], b[kBdaColumns], b[kBdaPage]};
}

void set_video_mode(uint8_t mode) {
    text_use();
    auto& b = machine().bda;
    // Bit 7 asks to keep the screen contents: 0x83 sets mode 3 without blanking, 0x03 blanks as
    // well.
    const uint8_t m = mode & 0x7F;
    b[kBdaMode] = m;
    b[kBdaColumns] = kCols;
    b[kBdaPage] = 0;
    b[kBdaCursorPos] = 0;
    b[kBdaCursorPos + 1] = 0;
    const bool mono = (m == 7 || m == 15);
    b[kBdaCursorShape + 1] = mono ? 11 : 6;
    b[kBdaCursorShape] = mono ? 12 : 7;
    if (!(mode & 0x80)) blank_rect(0, 0, kRows - 1, kCols - 1, 0x07);
}

void set_cursor_pos(uint8_t col, uint8_t row) {
    text_use();
    machine().bda[kBdaCursorPos] = col;
    machine().bda[kBdaCursorPos + 1] = row;
}

CursorState get_cursor() {
    activity();
    const auto& b = machine().bda;
    return CursorState{b[kBdaCursorPos], b[kBdaCursorPos + 1], b[kBdaCursorShape + 1],
                       b[kBdaCursorShape]};
}

void set_cursor_shape(uint8_t start, uint8_t end) {
    text_use();
    machine().bda[kBdaCursorShape + 1] = start;
    machine().bda[kBdaCursorShape] = end;
}

bool cursor_visible() {
    // Bit 5 of the start line hides the cursor, so set_cursor_shape(0x20, 0) makes this false.
    return (machine().bda[kBdaCursorShape + 1] & 0x20) == 0;
}

Cell read_cell_at_cursor() {
    activity();
    const int i = cursor_index();
    return cell(i % kCols, i / kCols);
}

void write_cell_at_cursor(uint8_t ch, uint8_t attr, uint16_t count) {
    text_use();
    const int start = cursor_index();
    // The run continues over row ends but stops at the last cell of the screen; nothing scrolls
    // and the cursor stays where it was.
    const int end = std::min(start + int{count}, kCols * kRows);
    for (int i = start; i < end; ++i) set_cell(i % kCols, i / kCols, Cell{ch, attr});
}

void write_char_at_cursor(uint8_t ch, uint16_t count) {
    text_use();
    const int start = cursor_index();
    const int end = std::min(start + int{count}, kCols * kRows);
    // Each cell keeps the attribute it already has.
    for (int i = start; i < end; ++i)
        set_cell(i % kCols, i / kCols, Cell{ch, cell(i % kCols, i / kCols).attr});
}

void scroll_up(uint8_t lines, uint8_t fill_attr, uint8_t top, uint8_t left, uint8_t bottom,
               uint8_t right) {
    text_use();
    const Rect r = clamp_rect(top, left, bottom, right);
    if (r.empty()) return;
    const int height = r.bottom - r.top + 1;
    // Zero lines means clear the whole rectangle, as does any count that would push out every row.
    if (lines == 0 || lines >= height) {
        blank_rect(r.top, r.left, r.bottom, r.right, fill_attr);
        return;
    }
    // Rows are copied from the top down so that each source is read before it is overwritten. With
    // top 2, bottom 5 and one line, rows 2 to 4 take rows 3 to 5, and row 5 is blanked.
    for (int row = r.top; row <= r.bottom - lines; ++row)
        for (int c = r.left; c <= r.right; ++c) set_cell(c, row, cell(c, row + lines));
    blank_rect(r.bottom - lines + 1, r.left, r.bottom, r.right, fill_attr);
}

void scroll_down(uint8_t lines, uint8_t fill_attr, uint8_t top, uint8_t left, uint8_t bottom,
                 uint8_t right) {
    text_use();
    const Rect r = clamp_rect(top, left, bottom, right);
    if (r.empty()) return;
    const int height = r.bottom - r.top + 1;
    if (lines == 0 || lines >= height) {
        blank_rect(r.top, r.left, r.bottom, r.right, fill_attr);
        return;
    }
    // The order is reversed here: going down from the top would repeat the first row through the
    // rectangle. With top 2, bottom 5 and one line, rows 5 to 3 take rows 4 to 2, then row 2 is
    // blanked.
    for (int row = r.bottom; row >= r.top + lines; --row)
        for (int c = r.left; c <= r.right; ++c) set_cell(c, row, cell(c, row - lines));
    blank_rect(r.top, r.left, r.top + lines - 1, r.right, fill_attr);
}

int adapter() {
    return 3;
}
int cpu() {
    return 386;
}
bool multitasker_present() {
    return false;
}
uint16_t shadow_video_segment() {
    return kColourSeg;
}

// ---- Timer and speaker -------------------------------------------------------------------------

uint64_t now_ms() {
    return backend().now_ms();
}

void delay(unsigned ms) {
    activity();
    // Shows what was drawn before the pause starts; a delay of 0 still does this much.
    present();
    if (ms == 0) return;
    backend().sleep_until(backend().now_ms() + ms);
}

// Both arguments are ignored: a call is one bell request, under the same minimum gap as the bell
// character.
void noise(int, int) {
    activity();
    ring_bell();
}

// ---- DOS ---------------------------------------------------------------------------------------

void dos_print(const char* text) {
    activity();
    if (!text) return;
    std::string out;
    for (const char* p = text; *p != '$'; ++p) {
        if (*p == '\0') break;  // an unterminated text must not run off its end
        if (*p == '\a') {
            // Text before the bell goes out first to keep the order: "ab\acd$" writes "ab", rings,
            // then writes "cd".
            console_out(out);
            out.clear();
            ring_bell();
        } else {
            out += *p;
        }
    }
    console_out(out);
}

void dos_putchar(uint8_t ch) {
    activity();
    if (ch == 7) {
        ring_bell();
        return;
    }
    console_out(std::string(1, static_cast<char>(ch)));
}

void dos_exit(int status) {
    // Headless, the exit becomes an exception so that the calling process lives on. Otherwise the
    // backend is shut down first, because std::exit does not unwind the stack.
    if (backend().headless()) throw ProgramExit(status);
    shutdown();
    std::fflush(stdout);
    std::exit(status);
}

// ---- Keyboard ----------------------------------------------------------------------------------

BiosKey read_key() {
    activity();
    machine().text_used = true;
    present();
    auto& keys = machine().keys;
    // A wait may end without a key, so the queue is checked again each time.
    while (keys.empty()) {
        if (backend().headless()) throw ScriptExhausted();
        backend().wait_input(-1);
    }
    const BiosKey k = keys.front();
    keys.pop_front();
    return k;
}

// Unlike read_key, this neither presents the screen nor marks the text screen as used.
BiosKey read_picture_key() {
    activity();
    return backend().picture_key();
}

bool key_waiting(int idle_wait_ms) {
    detail::Machine& m = machine();
    present();
    if (!m.keys.empty()) {
        m.empty_polls = 0;
        return true;
    }
    if (backend().headless()) {
        // Stops a script that polls forever. With a limit of 3, the fourth empty poll in a row
        // throws; any activity() in between starts the count again.
        if (++m.empty_polls > m.poll_limit) throw ScriptExhausted();
        return false;
    }
    // The first look costs nothing; a caller that keeps looking is waiting for a key, so let
    // it wait on each look instead of spinning.
    backend().wait_input(m.empty_polls > 0 ? idle_wait_ms : 0);
    ++m.empty_polls;
    if (!m.keys.empty()) {
        m.empty_polls = 0;
        return true;
    }
    return false;
}

void set_typematic(uint8_t delay_code, uint8_t rate_code) {
    machine().typematic_delay = delay_code;
    machine().typematic_rate = rate_code;
}
uint8_t typematic_delay() {
    return machine().typematic_delay;
}
uint8_t typematic_rate() {
    return machine().typematic_rate;
}

// ---- Backends ----------------------------------------------------------------------------------

namespace {

// Mode 7 as the BIOS leaves it at power-on, without counting as use of the text screen (which
// would take the terminal at once).
void start_as(Adapter adapter) {
    if (adapter != Adapter::monochrome) return;
    auto& b = machine().bda;
    b[kBdaMode] = 7;
    b[kBdaCursorShape + 1] = 11;
    b[kBdaCursorShape] = 12;
}

}  // namespace

void use_headless(Adapter adapter) {
    // A new backend starts the virtual clock at 0 again.
    detail::set_backend(std::make_unique<detail::HeadlessBackend>());
    detail::reset_machine();
    start_as(adapter);
}

void use_terminal() {
    // The argument of the later set_backend call is built before its body runs, so without this
    // step the new terminal backend would be created while the old one was still up.
    detail::set_backend(nullptr);
    detail::reset_machine();
    detail::set_backend(detail::make_terminal_backend());
    start_as(stdout_is_monochrome() ? Adapter::monochrome : Adapter::colour);
}

bool is_headless() {
    return backend().headless();
}

// Must not call activity(): key_waiting presents on each poll, and clearing empty_polls here would
// keep the poll limit from being reached.
void present() {
    ++machine().presents;
    backend().present();
}

void release_terminal(void (*redraw)()) {
    backend().release(redraw);
}
void reacquire_terminal() {
    backend().reacquire();
}
void shutdown() {
    backend().shutdown();
}

TerminalReport terminal_report() {
    return backend().report();
}

// ---- Headless control --------------------------------------------------------------------------

namespace headless {

// Gives kCols raw code page bytes, trailing blanks included; a row off the screen reads as spaces.
std::string row_bytes(int row) {
    std::string s;
    s.reserve(kCols);
    for (int c = 0; c < kCols; ++c) s += static_cast<char>(cell(c, row).ch);
    return s;
}

std::string row_text(int row) {
    return cp437_to_utf8(row_bytes(row));
}

std::vector<std::string> screen_text() {
    std::vector<std::string> rows;
    for (int r = 0; r < kRows; ++r) rows.push_back(row_text(r));
    return rows;
}

uint8_t attr_at(int col, int row) {
    return cell(col, row).attr;
}

void push_key(BiosKey key) {
    machine().keys.push_back(key);
    // A new key gives the script its full allowance of empty polls again.
    machine().empty_polls = 0;
}

void push_key(uint8_t ch, uint8_t scan) {
    push_key(BiosKey{ch, scan});
}

void push_key(std::string_view name) {
    const auto k = key_by_name(name);
    if (!k) throw std::invalid_argument("no key is called " + std::string(name));
    push_key(*k);
}

// Each character is looked up as a one-character key name. One without a key throws, with those
// before it already queued, and "\r\n" gives two Enters.
void push_text(std::string_view text) {
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            push_key("Enter");
        } else {
            push_key(std::string_view(&c, 1));
        }
    }
}

std::size_t keys_left() {
    return machine().keys.size();
}
void clear_keys() {
    machine().keys.clear();
}
void set_poll_limit(unsigned polls) {
    machine().poll_limit = polls;
}

uint64_t clock_ms() {
    return now_ms();
}
// Counts the bells that were passed to the backend; beep_requests() also includes those dropped
// for coming too soon.
unsigned beep_count() {
    return machine().beeps;
}
unsigned beep_requests() {
    return machine().beep_requests;
}
unsigned present_count() {
    return machine().presents;
}
// Holds the text since the last reset, without bell characters, which are diverted to ring_bell()
// before they get here.
std::string console_output() {
    return machine().console;
}

}  // namespace headless

}  // namespace pc
