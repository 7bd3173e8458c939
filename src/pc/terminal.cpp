// The terminal backend: video memory shown through ncursesw, keys read from the terminal and
// decoded into PC keyboard pairs, and a terminal that is always given back as it was found.
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "pc/backend.h"
#include "pc/keydecode.h"
#include "pc/pc.h"

// After our own headers: curses defines function-like macros with common names.
#include <curses.h>
#undef timeout

namespace pc {

namespace {

// How long a lone Esc waits for the rest of a sequence.
constexpr int kEscapeDelayMs = 40;

// ---- State the signal handlers may touch ---------------------------------------------------
volatile sig_atomic_t g_signal = 0;       // a stop signal to act on in the main flow
volatile sig_atomic_t g_winch = 0;        // the terminal changed size
volatile sig_atomic_t g_curses_on = 0;    // the terminal is in our modes now
volatile sig_atomic_t g_in_wait = 0;      // the program sleeps in our wait loop
volatile sig_atomic_t g_handed_over = 0;  // a graphics screen holds the terminal
int g_pipe[2] = {-1, -1};                 // wakes poll() when a signal arrives
int g_tty_fd = -1;                        // the terminal whose modes we change
struct termios g_orig_modes;              // its modes as we found them
volatile sig_atomic_t g_have_orig = 0;
// What a crashing process writes to give the screen back: no allocation, no curses.
char g_restore_seq[256];
size_t g_restore_len = 0;

void wake() {
    if (g_pipe[1] >= 0) {
        const char c = 'x';
        [[maybe_unused]] ssize_t n = write(g_pipe[1], &c, 1);
    }
}

void on_stop_signal(int sig) {
    // While a graphics screen holds the terminal its own exit handler must run, so the signal
    // waits for the next pause even when it lands between two.
    if (!g_curses_on && !g_in_wait && !g_handed_over) {
        // Nothing of ours to undo and nobody to tell: the signal's own default action.
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    g_signal = sig;
    wake();
}

void on_winch(int) {
    g_winch = 1;
    wake();
}

void emergency_restore() {
    if (!g_curses_on) return;
    g_curses_on = 0;
    if (g_restore_len > 0) {
        [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, g_restore_seq, g_restore_len);
    }
    if (g_have_orig) tcsetattr(g_tty_fd, TCSANOW, &g_orig_modes);
}

void on_fatal_signal(int sig) {
    emergency_restore();
    signal(sig, SIG_DFL);
    raise(sig);
}

void install(int sig, void (*handler)(int), int flags) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = flags;
    sigaction(sig, &sa, nullptr);
}

uint64_t monotonic_ms() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

// A terminfo string, or null when the terminal lacks it.
const char* capability(const char* name) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return nullptr;
    return s;
}

void append_restore(const char* s) {
    if (!s) return;
    const size_t n = std::strlen(s);
    if (g_restore_len + n >= sizeof g_restore_seq) return;
    std::memcpy(g_restore_seq + g_restore_len, s, n);
    g_restore_len += n;
}

std::string console_bytes(const std::string& bytes) {
    // Printable bytes of the upper half are code page 437 text; controls go out as they are.
    std::string out;
    for (char c : bytes) {
        const auto b = static_cast<uint8_t>(c);
        if (b < 0x80) {
            out += c;
        } else {
            out += cp437_to_utf8(std::string_view(&c, 1));
        }
    }
    return out;
}

void ensure_utf8_locale() {
    // Only the character type: numbers must keep printing with a decimal point.
    std::setlocale(LC_CTYPE, "");
    const char* cs = nl_langinfo(CODESET);
    if (cs == nullptr || std::strcmp(cs, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

class TerminalBackend final : public detail::Backend {
  public:
    TerminalBackend() : start_ms_(monotonic_ms()) {}
    ~TerminalBackend() override { shutdown(); }

    bool headless() const override { return false; }
    uint64_t now_ms() override { return monotonic_ms() - start_ms_; }

    void present() override {
        act_on_signal();
        if (released_ || !detail::machine().text_used) return;
        if (!on_ && !start_curses()) return;
        if (g_winch) {
            g_winch = 0;
            layout();
        }
        if (small_) {
            if (!shown_valid_) {
                erase();
                show_size_notice();
                curs_set(0);
                shown_valid_ = true;
                refresh();
            }
            return;
        }
        bool changed = draw_cells();
        changed = place_cursor() || changed;
        if (changed) refresh();
        if (!style_out_.empty()) {
            std::fputs(style_out_.c_str(), stdout);
            std::fflush(stdout);
            style_out_.clear();
        }
    }

    void sleep_until(uint64_t deadline) override {
        for (uint64_t now = now_ms(); now < deadline; now = now_ms())
            wait_input(static_cast<int>(std::min<uint64_t>(deadline - now, 1000)));
    }

    void wait_input(int timeout_ms) override {
        act_on_signal();
        int t = timeout_ms;
        if (decoder_.pending()) {
            const uint64_t now = now_ms();
            const int left = now >= escape_deadline_ ? 0 : int(escape_deadline_ - now);
            if (t < 0 || left < t) t = left;
        }
        struct pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {g_pipe[0], POLLIN, 0}};
        g_in_wait = 1;
        const int n = poll(fds, g_pipe[0] >= 0 ? 2 : 1, t);
        g_in_wait = 0;
        if (n > 0) {
            if (g_pipe[0] >= 0 && (fds[1].revents & POLLIN)) {
                char buf[64];
                while (read(g_pipe[0], buf, sizeof buf) > 0) {
                }
            }
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) read_input();
        }
        act_on_signal();
        if (g_winch && on_) present();
        if (decoder_.pending() && now_ms() >= escape_deadline_) {
            std::vector<BiosKey> keys;
            decoder_.timeout(keys);
            queue(keys);
        }
    }

    void bell() override {
        if (on_) {
            beep();
        } else {
            [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, "\a", 1);
        }
    }

    void console_write(const std::string& bytes) override {
        const std::string out = console_bytes(bytes);
        if (on_) {
            pending_ += out;
        } else {
            std::fwrite(out.data(), 1, out.size(), stdout);
            std::fflush(stdout);
        }
    }

    void release() override {
        released_ = true;
        stop_curses();
        g_handed_over = 1;
    }

    void reacquire() override {
        act_on_signal();
        released_ = false;
        g_handed_over = 0;
    }

    void shutdown() override {
        g_handed_over = 0;
        released_ = true;
        stop_curses();
        std::fflush(stdout);
    }

  private:
    bool start_curses() {
        if (!isatty(STDOUT_FILENO) || !isatty(STDIN_FILENO)) {
            // Nowhere to draw; the program still runs against video memory.
            released_ = true;
            return false;
        }
        if (!scr_) {
            ensure_utf8_locale();
            g_tty_fd = STDIN_FILENO;
            if (tcgetattr(g_tty_fd, &g_orig_modes) == 0) g_have_orig = 1;
            scr_ = newterm(nullptr, stdout, stdin);
            if (!scr_) {
                std::fprintf(stderr, "Skyvane cannot drive this terminal (TERM=%s)\n",
                             std::getenv("TERM") ? std::getenv("TERM") : "");
                released_ = true;
                return false;
            }
            set_term(scr_);
            setup_colours();
            g_restore_len = 0;
            append_restore(capability("sgr0"));
            cursor_style_ = capability("Ss");
            cursor_reset_ = capability("Se");
            append_restore(cursor_reset_);
            append_restore(capability("cnorm"));
            append_restore(capability("rmcup"));
            install_fatal_handlers();
        } else {
            reset_prog_mode();
        }
        raw();
        noecho();
        nonl();
        keypad(stdscr, FALSE);
        meta(stdscr, TRUE);
        intrflush(stdscr, FALSE);
        leaveok(stdscr, FALSE);
        scrollok(stdscr, FALSE);
        on_ = true;
        g_curses_on = 1;
        cursor_shape_ = -1;
        layout();
        return true;
    }

    void stop_curses() {
        if (on_) {
            if (cursor_reset_ && cursor_styled_) {
                std::fputs(cursor_reset_, stdout);
                std::fflush(stdout);
            }
            cursor_styled_ = false;
            curs_set(1);
            refresh();
            endwin();
            on_ = false;
            g_curses_on = 0;
        }
        if (!pending_.empty()) {
            std::fwrite(pending_.data(), 1, pending_.size(), stdout);
            pending_.clear();
        }
        std::fflush(stdout);
    }

    void setup_colours() {
        colours_ = 0;
        if (!has_colors() || start_color() == ERR) return;
        if (COLORS >= 16 && COLOR_PAIRS >= 256) {
            colours_ = 16;
        } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
            colours_ = 8;
        } else {
            return;
        }
        // Pair 0 is the terminal's own default colours, which need not be grey on black.
        // Grey on black, the PC's 0x07, gets a pair of its own past the others when the
        // terminal has one to spare (a 64-pair terminal has not: it shows 0x07 in its
        // default colours).
        spare_pair_ = COLOR_PAIRS > colours_ * colours_;
        for (int bg = 0; bg < colours_; ++bg)
            for (int fg = 0; fg < colours_; ++fg) {
                const int pair = pair_of(fg, bg);
                if (pair != 0) init_extended_pair(pair, fg, bg);
            }
    }

    // The notice, centred, broken between its two halves and then between words as the
    // width demands.
    void show_size_notice() {
        char size[48];
        std::snprintf(size, sizeof size, "(this one is %d x %d)", COLS, LINES);
        const std::string first = "Skyvane needs a terminal of at least 80 x 25";
        std::vector<std::string> lines;
        if (int(first.size() + 1 + std::strlen(size)) <= COLS) {
            lines.push_back(first + " " + size);
        } else {
            for (const std::string& part : {first, std::string(size)}) {
                std::string line;
                std::size_t at = 0;
                while (at <= part.size()) {
                    std::size_t end = part.find(' ', at);
                    if (end == std::string::npos) end = part.size();
                    const std::string word = part.substr(at, end - at);
                    if (!line.empty() && int(line.size() + 1 + word.size()) > COLS) {
                        lines.push_back(line);
                        line.clear();
                    }
                    line += (line.empty() ? "" : " ") + word;
                    at = end + 1;
                }
                if (!line.empty()) lines.push_back(line);
            }
        }
        const int top = std::max(0, (LINES - int(lines.size())) / 2);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int left = std::max(0, (COLS - int(lines[i].size())) / 2);
            mvaddnstr(top + int(i), left, lines[i].c_str(), COLS - left);
        }
    }

    int pair_of(int fg, int bg) const {
        const int pair = bg * colours_ + (fg ^ 7);
        return (pair == 0 && spare_pair_) ? colours_ * colours_ : pair;
    }

    void layout() {
        struct winsize ws;
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
            (ws.ws_row != LINES || ws.ws_col != COLS))
            resize_term(ws.ws_row, ws.ws_col);
        small_ = COLS < kCols || LINES < kRows;
        ox_ = small_ ? 0 : (COLS - kCols) / 2;
        oy_ = small_ ? 0 : (LINES - kRows) / 2;
        erase();
        clearok(curscr, TRUE);
        shown_valid_ = false;
        cursor_shape_ = -1;
    }

    bool draw_cells() {
        const auto& screen = detail::machine().screen;
        bool changed = false;
        for (int i = 0; i < kCols * kRows; ++i) {
            const Cell c{screen[2 * i], screen[2 * i + 1]};
            if (shown_valid_ && shown_[i] == c) continue;
            shown_[i] = c;
            changed = true;
            draw_cell(i % kCols, i / kCols, c);
        }
        shown_valid_ = true;
        return changed;
    }

    void draw_cell(int col, int row, Cell c) {
        wchar_t text[2] = {static_cast<wchar_t>(cp437_to_unicode(c.ch)), 0};
        attr_t a = A_NORMAL;
        int pair = 0;
        if (colours_ > 0) {
            const TermColour t = map_attribute(c.attr, colours_);
            pair = pair_of(t.fg, t.bg);
            if (t.bold) a |= A_BOLD;
        } else {
            // No colours: the background shows as reverse video, a bright foreground as bold.
            if ((c.attr & 0x70) != 0 && (c.attr & 0x07) == 0) a |= A_REVERSE;
            if (c.attr & 0x08) a |= A_BOLD;
        }
        cchar_t cc;
        setcchar(&cc, text, a, 0, &pair);
        mvadd_wch(oy_ + row, ox_ + col, &cc);
    }

    // Puts the terminal's cursor where the BIOS has it, with its visibility and shape.
    bool place_cursor() {
        // Straight from the BIOS data area: asking the BIOS would count as program activity.
        const auto& bda = detail::machine().bda;
        const CursorState cs{bda[kBdaCursorPos], bda[kBdaCursorPos + 1], bda[kBdaCursorShape + 1],
                             bda[kBdaCursorShape]};
        const bool visible = (cs.start & 0x20) == 0 && cs.col < kCols && cs.row < kRows;
        int shape = 0;
        if (visible) {
            const int start = cs.start & 0x1F;
            const int end = cs.end & 0x1F;
            shape = (end >= start && end - start >= 3) ? 2 : 1;  // block : underline
        }
        const int col = visible ? cs.col : 0;
        const int row = visible ? cs.row : 0;
        if (shape == cursor_shape_ && col == cursor_col_ && row == cursor_row_) return false;
        if (shape != cursor_shape_) {
            curs_set(shape);
            // The terminal's own cursor styles, where it has them: steady block or underline.
            if (shape > 0 && cursor_style_) {
                // Written after curses has flushed its own output (see present).
                style_out_ = tiparm(cursor_style_, shape == 2 ? 2 : 4);
                cursor_styled_ = true;
            }
        }
        cursor_shape_ = shape;
        cursor_col_ = col;
        cursor_row_ = row;
        move(oy_ + row, ox_ + col);
        return true;
    }

    void read_input() {
        unsigned char buf[256];
        const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
            // The terminal went away: end as a hang-up would.
            g_signal = SIGHUP;
            return;
        }
        if (n < 0) return;
        std::vector<BiosKey> keys;
        decoder_.feed(buf, static_cast<std::size_t>(n), keys);
        queue(keys);
        if (decoder_.pending()) escape_deadline_ = now_ms() + kEscapeDelayMs;
    }

    static void queue(const std::vector<BiosKey>& keys) {
        for (const BiosKey& k : keys) detail::machine().keys.push_back(k);
    }

    // A stop signal from outside: give the terminal back, then end the way the signal does.
    // Without curses (a graphics screen pausing) the exit handlers of whoever holds the
    // terminal then must run, so it ends by exit with the shell's status for the signal.
    void act_on_signal() {
        const int sig = g_signal;
        if (sig == 0) return;
        g_signal = 0;
        const bool had_curses = on_;
        shutdown();
        if (!had_curses) std::exit(128 + sig);
        signal(sig, SIG_DFL);
        raise(sig);
        _exit(128 + sig);
    }

    static void install_fatal_handlers() {
        for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
            install(sig, on_fatal_signal, SA_RESETHAND | SA_NODEFER);
    }

    SCREEN* scr_ = nullptr;
    bool on_ = false;
    bool released_ = false;
    bool small_ = false;
    bool shown_valid_ = false;
    int colours_ = 0;
    bool spare_pair_ = false;
    int ox_ = 0;
    int oy_ = 0;
    int cursor_shape_ = -1;
    bool cursor_styled_ = false;
    std::string style_out_;  // the terminal's cursor style was changed: reset it at the end
    int cursor_col_ = -1;
    int cursor_row_ = -1;
    const char* cursor_style_ = nullptr;
    const char* cursor_reset_ = nullptr;
    uint64_t start_ms_;
    uint64_t escape_deadline_ = 0;
    std::array<Cell, kCols * kRows> shown_{};
    KeyDecoder decoder_;
    std::string pending_;
};

void at_exit_restore() {
    pc::shutdown();
}

void on_terminate() {
    pc::shutdown();
    std::abort();
}

}  // namespace

namespace detail {

std::unique_ptr<Backend> make_terminal_backend() {
    static bool once = false;
    if (!once) {
        once = true;
        if (pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) g_pipe[0] = g_pipe[1] = -1;
        for (int sig : {SIGTERM, SIGHUP, SIGINT}) install(sig, on_stop_signal, 0);
        install(SIGWINCH, on_winch, SA_RESTART);
        std::atexit(at_exit_restore);
        std::set_terminate(on_terminate);
    }
    return std::make_unique<TerminalBackend>();
}

}  // namespace detail

bool stdout_is_colour_terminal() {
    if (!isatty(STDOUT_FILENO)) return false;
    const char* term = std::getenv("TERM");
    return term != nullptr && *term != '\0' && std::strcmp(term, "dumb") != 0;
}

TermSize terminal_size() {
    TermSize s;
    struct winsize ws;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0) {
        s.cols = ws.ws_col;
        s.rows = ws.ws_row;
        s.xpixels = ws.ws_xpixel;
        s.ypixels = ws.ws_ypixel;
    }
    return s;
}

}  // namespace pc
