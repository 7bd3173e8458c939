// The terminal backend: video memory shown through ncursesw, keys read from the terminal and
// decoded into PC keyboard pairs, and a terminal that is always given back as it was found.
//
// The terminal is held by curses for the text screen or for pictures (hold.h). On a picture
// screen what is typed is dropped, but for the key a picture waits for (read_picture_key);
// the terminal's replies are read from the same input whenever they come.
#include <langinfo.h>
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
#include <deque>
#include <string>
#include <vector>

#include "pc/backend.h"
#include "pc/hold.h"
#include "pc/keydecode.h"
#include "pc/pc.h"

// After our own headers: curses defines function-like macros with common names.
#include <curses.h>
#undef timeout

namespace pc {

namespace {

using namespace detail;

// What a picture screen takes and gives back. The same for every terminal the pictures are
// written for (they speak these sequences themselves).
constexpr char kPixelsEnter[] = "\x1b[?1049h\x1b[?25l\x1b[0m\x1b[2J";
constexpr char kPixelsLeave[] = "\x1b[0m\x1b[2J\x1b[?25h\x1b[?1049l";
// How long the start-up questions wait for Device Attributes, the reply that ends them.
constexpr int kQueryDeadlineMs = 100;

// A terminfo string, or null when the terminal lacks it.
const char* capability(const char* name) {
    char* s = tigetstr(name);
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return nullptr;
    return s;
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

// The text screen's modes on top of curses' cbreak and noecho: Ctrl-S and Ctrl-Q reach the
// program, Ctrl-V is a key, and the terminal's interrupt, quit and suspend keys keep working.
void text_modes() {
    struct termios t;
    if (tcgetattr(kTty, &t) != 0) return;
    t.c_iflag &= ~tcflag_t(IXON);
    t.c_lflag &= ~tcflag_t(IEXTEN);
    t.c_lflag |= ISIG;
    tcsetattr(kTty, TCSANOW, &t);
}

class TerminalBackend final : public detail::Backend {
  public:
    TerminalBackend() : start_ms_(monotonic_ms()) {}
    ~TerminalBackend() override { shutdown(); }

    bool headless() const override { return false; }
    uint64_t now_ms() override { return monotonic_ms() - start_ms_; }

    void present() override {
        act_on_signal();
        if (handed_over_ || !detail::machine().text_used) return;
        if (hold_ != Hold::curses && !start_curses()) return;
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
        draw_cells();
        place_cursor();
        refresh();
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
        if (const auto due = decoder_.deadline()) {
            const uint64_t now = now_ms();
            const int left = now >= *due ? 0 : int(*due - now);
            if (t < 0 || left < t) t = left;
        }
        if (wait_readable(t)) read_input();
        act_on_signal();
        if (g_winch && hold_ == Hold::curses) present();
        if (g_winch && hold_ == Hold::pictures && redraw_) {
            // The picture is fitted to the terminal's new size.
            g_winch = 0;
            redraw_();
        }
        std::vector<BiosKey> keys;
        decoder_.tick(now_ms(), keys);
        deliver(keys);
    }

    void bell() override {
        if (hold_ == Hold::curses) {
            beep();
        } else {
            write_terminal("\a", 1);
        }
    }

    void console_write(const std::string& bytes) override {
        const std::string out = console_bytes(bytes);
        if (hold_ != Hold::none) {
            pending_ += out;
        } else {
            std::fwrite(out.data(), 1, out.size(), stdout);
            std::fflush(stdout);
        }
    }

    void release(void (*redraw)()) override {
        act_on_signal();
        redraw_ = redraw;
        handed_over_ = true;
        if (isatty(STDOUT_FILENO) && isatty(kTty)) hold_pictures();
    }

    void reacquire() override {
        act_on_signal();
        handed_over_ = false;
        redraw_ = nullptr;
        // The picture modes stay until the text screen takes the terminal, so nothing typed
        // meanwhile is echoed; what was typed is dropped then.
    }

    BiosKey picture_key() override {
        act_on_signal();
        picture_keys_.clear();
        want_picture_key_ = true;
        while (picture_keys_.empty()) wait_input(-1);
        want_picture_key_ = false;
        const BiosKey k = picture_keys_.front();
        picture_keys_.clear();
        return k;
    }

    TerminalReport report() override {
        if (!asked_) {
            asked_ = true;
            ask_terminal();
        }
        return report_;
    }

    void shutdown() override {
        handed_over_ = false;
        redraw_ = nullptr;
        give_back();
        if (!pending_.empty()) {
            std::fwrite(pending_.data(), 1, pending_.size(), stdout);
            pending_.clear();
        }
        std::fflush(stdout);
    }

  private:
    enum class Hold { none, pictures, curses };

    void hold_pictures() {
        if (hold_ == Hold::pictures) return;
        if (hold_ == Hold::curses) stop_curses();
        begin_hold(kPixelsLeave);
        picture_modes();
        std::fflush(stdout);
        write_terminal(kPixelsEnter, sizeof kPixelsEnter - 1);
        hold_ = Hold::pictures;
        decoder_.reset();
    }

    void leave_pictures() {
        write_terminal(kPixelsLeave, sizeof kPixelsLeave - 1);
        restore_modes();
        hold_ = Hold::none;
        end_hold();
    }

    void give_back() {
        if (hold_ == Hold::curses) stop_curses();
        if (hold_ == Hold::pictures) leave_pictures();
    }

    bool start_curses() {
        if (no_terminal_) return false;
        if (!isatty(STDOUT_FILENO) || !isatty(kTty)) {
            // Nowhere to draw; the program still runs against video memory.
            no_terminal_ = true;
            return false;
        }
        const bool from_pictures = hold_ == Hold::pictures;
        begin_hold(kPixelsLeave);
        if (from_pictures) {
            // Curses takes the modes it finds as the user's: give it those. Keys typed on the
            // graphic screen go with them.
            restore_modes();
            tcflush(kTty, TCIFLUSH);
            decoder_.reset();
        }
        if (!scr_) {
            ensure_utf8_locale();
            scr_ = newterm(nullptr, stdout, stdin);
            if (!scr_) {
                std::fprintf(stderr, "skyvane: cannot drive this terminal (TERM=%s)\n",
                             std::getenv("TERM") ? std::getenv("TERM") : "");
                if (from_pictures) write_terminal(kPixelsLeave, sizeof kPixelsLeave - 1);
                end_hold();
                hold_ = Hold::none;
                no_terminal_ = true;
                return false;
            }
            set_term(scr_);
            setup_colours();
            cursor_style_ = capability("Ss");
            cursor_reset_ = capability("Se");
            install_fatal_handlers();
        } else {
            reset_prog_mode();
        }
        set_restore("");
        append_restore(capability("sgr0"));
        append_restore(cursor_reset_);
        append_restore(capability("cnorm"));
        append_restore(capability("rmcup"));
        cbreak();
        noecho();
        nonl();
        text_modes();
        def_prog_mode();
        keypad(stdscr, FALSE);
        meta(stdscr, TRUE);
        intrflush(stdscr, FALSE);
        leaveok(stdscr, FALSE);
        scrollok(stdscr, FALSE);
        hold_ = Hold::curses;
        cursor_shape_ = -1;
        layout();
        return true;
    }

    void stop_curses() {
        if (hold_ != Hold::curses) return;
        if (cursor_reset_ && cursor_styled_) {
            std::fputs(cursor_reset_, stdout);
            std::fflush(stdout);
        }
        cursor_styled_ = false;
        curs_set(1);
        refresh();
        endwin();
        std::fflush(stdout);
        hold_ = Hold::none;
        end_hold();
    }

    // Ctrl-Z or a stop signal: the terminal goes back to the shell, and is taken again, with
    // everything redrawn, once the program runs on.
    void suspend() {
        const Hold was = hold_;
        give_back();
        std::fflush(stdout);
        stop_here();
        take_again(was);
    }

    void take_again(Hold was) {
        if (was == Hold::curses) {
            if (hold_ == Hold::curses) {
                // Modes and screen may have been changed by whoever had the terminal.
                reset_prog_mode();
                layout();
            }
            present();
        } else if (was == Hold::pictures) {
            hold_ = Hold::none;
            hold_pictures();
            if (redraw_) redraw_();
        }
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

    void draw_cells() {
        const auto& screen = detail::machine().screen;
        for (int i = 0; i < kCols * kRows; ++i) {
            const Cell c{screen[2 * i], screen[2 * i + 1]};
            if (shown_valid_ && shown_[i] == c) continue;
            shown_[i] = c;
            draw_cell(i % kCols, i / kCols, c);
        }
        shown_valid_ = true;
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
            // No colours: attributes as the monochrome adapter shows them. Black on black is
            // nothing, black on a light background reverse video, blue on black underlined,
            // a bright foreground bold.
            const int fg = c.attr & 0x07, bg = (c.attr >> 4) & 0x07;
            if (fg == 0 && bg == 0) text[0] = L' ';
            if (fg == 0 && bg != 0) a |= A_REVERSE;
            if (fg == 1 && bg == 0) a |= A_UNDERLINE;
            if (c.attr & 0x08) a |= A_BOLD;
        }
        cchar_t cc;
        setcchar(&cc, text, a, 0, &pair);
        mvadd_wch(oy_ + row, ox_ + col, &cc);
    }

    // Puts the terminal's cursor where the BIOS has it, with its visibility and shape. Every
    // time: drawing cells moves the terminal's cursor even when the BIOS one stays.
    void place_cursor() {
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
        if (shape != cursor_shape_) {
            curs_set(shape);
            // The terminal's own cursor styles, where it has them: steady block or underline.
            if (shape > 0 && cursor_style_) {
                // Written after curses has flushed its own output (see present).
                style_out_ = tiparm(cursor_style_, shape == 2 ? 2 : 4);
                cursor_styled_ = true;
            }
            cursor_shape_ = shape;
        }
        move(oy_ + (visible ? cs.row : 0), ox_ + (visible ? cs.col : 0));
    }

    // The bytes waiting on the terminal, or empty; a terminal that went away ends the program
    // as a hang-up would.
    std::string read_bytes() {
        char buf[256];
        const ssize_t n = read(kTty, buf, sizeof buf);
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
            g_signal = SIGHUP;
            return {};
        }
        return n < 0 ? std::string() : std::string(buf, std::size_t(n));
    }

    // Replies count whenever they come (a late one still tells what the terminal can do);
    // keys go where they are wanted.
    void read_input() {
        const std::string bytes = read_bytes();
        std::vector<BiosKey> keys;
        decoder_.feed(bytes, now_ms(), keys);
        for (const std::string& reply : decoder_.take_replies()) detail::read_reply(reply, report_);
        deliver(keys);
    }

    // Keys typed on a picture screen go nowhere, but for the one a picture waits for.
    void deliver(const std::vector<BiosKey>& keys) {
        if (want_picture_key_) {
            picture_keys_.insert(picture_keys_.end(), keys.begin(), keys.end());
            return;
        }
        if (hold_ == Hold::pictures) return;
        for (const BiosKey& k : keys) detail::machine().keys.push_back(k);
    }

    // Asks once, on the picture screen, within one short deadline; every byte that comes back
    // meanwhile is taken, so none reaches the screen or the keys.
    void ask_terminal() {
        if (!isatty(STDOUT_FILENO) || !isatty(kTty)) return;
        hold_pictures();
        const std::string ask = detail::terminal_queries(std::getenv("TERM"));
        write_terminal(ask.data(), ask.size());
        const uint64_t end = now_ms() + kQueryDeadlineMs;
        for (uint64_t now = now_ms(); now < end && !report_.answered; now = now_ms()) {
            act_on_signal();
            if (wait_readable(int(end - now))) read_input();
        }
        act_on_signal();
    }

    // A signal from outside: Ctrl-Z stops, anything else gives the terminal back and ends the
    // way the signal does. On a picture screen the program's own exit handlers must run too,
    // so it ends by exit with the shell's status for the signal.
    void act_on_signal() {
        const int sig = g_signal;
        if (sig == 0) {
            if (g_cont) {
                g_cont = 0;
                take_again(hold_);
            }
            return;
        }
        g_signal = 0;
        if (sig == SIGTSTP) {
            suspend();
            return;
        }
        const bool pictures = hold_ != Hold::curses;
        shutdown();
        if (pictures) std::exit(128 + sig);
        end_by(sig);
    }

    SCREEN* scr_ = nullptr;
    Hold hold_ = Hold::none;
    bool handed_over_ = false;  // a picture screen has the terminal
    void (*redraw_)() = nullptr;
    bool no_terminal_ = false;
    bool small_ = false;
    bool shown_valid_ = false;
    int colours_ = 0;
    bool spare_pair_ = false;
    int ox_ = 0;
    int oy_ = 0;
    int cursor_shape_ = -1;
    bool cursor_styled_ = false;
    std::string style_out_;  // a cursor style to write once curses has flushed its output
    const char* cursor_style_ = nullptr;
    const char* cursor_reset_ = nullptr;
    uint64_t start_ms_;
    std::array<Cell, kCols * kRows> shown_{};
    KeyDecoder decoder_;
    std::string pending_;
    bool asked_ = false;
    TerminalReport report_;
    bool want_picture_key_ = false;
    std::deque<BiosKey> picture_keys_;
};

}  // namespace

namespace detail {

std::unique_ptr<Backend> make_terminal_backend() {
    install_signal_handlers(pc::shutdown);
    return std::make_unique<TerminalBackend>();
}

}  // namespace detail

}  // namespace pc
