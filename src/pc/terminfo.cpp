// What the terminal is, from terminfo and the kernel: whether the program can run in it, and
// its size. Apart from the backend: the terminfo header defines its capability names as macros.
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pc/backend.h"

// Last: the macros would rename our own declarations.
#include <curses.h>
#include <term.h>

namespace pc {
namespace detail {

bool terminfo_colours(const char* term, int* colours) {
    TERMINAL* before = cur_term;
    int err = 0;
    if (setupterm(term, STDOUT_FILENO, &err) != OK) {
        set_curterm(before);
        return false;
    }
    *colours = tigetnum("colors");
    TERMINAL* mine = set_curterm(before);
    if (mine != before) del_curterm(mine);
    return true;
}

}  // namespace detail

namespace {

std::string output_problem() {
    if (!isatty(STDOUT_FILENO)) return "standard output is not a terminal";
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') return "TERM is not set";
    if (std::strcmp(term, "dumb") == 0) return "the terminal (TERM=dumb) cannot show a screen";
    int colours = 0;  // a terminal of two colours runs as the monochrome adapter
    if (!detail::terminfo_colours(term, &colours))
        return std::string("TERM=") + term + " is not a terminal type known here";
    return {};
}

}  // namespace

std::string terminal_problem() {
    if (!isatty(STDIN_FILENO)) return "standard input is not a terminal";
    return output_problem();
}

bool stdout_shows_screen() {
    return output_problem().empty();
}

bool stdout_is_monochrome() {
    const char* term = std::getenv("TERM");
    int colours = 0;
    return term && detail::terminfo_colours(term, &colours) && colours < kMinColours;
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
