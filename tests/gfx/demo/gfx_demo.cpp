// Shows the title screen (or, with "closing", the closing screen) in the terminal, as the
// program does at start and end. Used by the tmux test and for looking at the screens by hand.
#include <cstring>

#include "app/beg_end.h"
#include "pc/pc.h"

int main(int argc, char** argv) {
    pc::use_terminal();
    if (argc > 1 && std::strcmp(argv[1], "closing") == 0)
        app::ending("Skyvane", "Thank You", 1500);
    else
        app::beginning("Skyvane", 1500);
    pc::dos_exit(0);
}
