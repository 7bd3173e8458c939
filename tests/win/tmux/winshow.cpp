// winshow: one framed, titled window with a see-through shadow over a screen of digits, in a
// real terminal, until a key is pressed. For checking by eye or from a tmux script.
#include <cstdint>

#include "pc/pc.h"
#include "win/win.h"

int main() {
    pc::use_terminal();
    win::w_init();
    // Column c of every row holds the digit c mod 10, so that what shows through the shadow
    // can be told by its column.
    for (int r = 0; r < pc::kRows; ++r)
        for (int c = 0; c < pc::kCols; ++c)
            pc::set_cell(c, r, pc::Cell{static_cast<uint8_t>('0' + c % 10), 0x07});
    win::w_shade(0x08);
    win::w_def(1, 10, 5, 40, 12, 0x1E, 0x1F, 0xC4, 6);
    win::w_title(1, "Skyvane", 2, 4, 0x1A);
    win::w_open(1);
    win::w_puts(1, "Hello, terminal.");
    win::w_coff();
    pc::read_key();
    win::w_sclose(1, 5);
    win::w_remove(1);
    win::w_con();
    win::w_dinit();
    pc::shutdown();
    return 0;
}
