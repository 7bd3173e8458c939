// Apart from the backend: the terminfo header defines its capability names as macros.
#include <unistd.h>

#include "pc/backend.h"

// Last: the macros would rename our own declarations.
#include <curses.h>
#include <term.h>

namespace pc::detail {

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

}  // namespace pc::detail
