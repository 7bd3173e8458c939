// pc-demo: draws a framed, titled window with a shadow straight into video memory and shows
// the BIOS pair of every key until Esc. For trying the terminal backend by hand or in tmux.
#include <cstdio>
#include <cstring>

#include "pc/pc.h"

namespace {

void put_text(int col, int row, const char* text, uint8_t attr) {
    for (; *text; ++text, ++col) pc::set_cell(col, row, pc::Cell{uint8_t(*text), attr});
}

void frame(int l, int t, int r, int b, uint8_t attr) {
    for (int c = l + 1; c < r; ++c) {
        pc::set_cell(c, t, {0xCD, attr});
        pc::set_cell(c, b, {0xCD, attr});
    }
    for (int row = t + 1; row < b; ++row) {
        pc::set_cell(l, row, {0xBA, attr});
        pc::set_cell(r, row, {0xBA, attr});
        for (int c = l + 1; c < r; ++c) pc::set_cell(c, row, {0x20, attr});
    }
    pc::set_cell(l, t, {0xC9, attr});
    pc::set_cell(r, t, {0xBB, attr});
    pc::set_cell(l, b, {0xC8, attr});
    pc::set_cell(r, b, {0xBC, attr});
}

}  // namespace

int main(int argc, char** argv) {
    const bool once = argc > 1 && std::strcmp(argv[1], "--once") == 0;
    pc::use_terminal();
    pc::set_video_mode(3);
    for (int row = 0; row < pc::kRows; ++row)
        for (int col = 0; col < pc::kCols; ++col) pc::set_cell(col, row, {0xB0, 0x17});
    frame(10, 4, 60, 14, 0x1F);
    // See-through shadow: the backdrop's characters in dark grey on black.
    for (int row = 5; row <= 15; ++row) pc::set_cell(61, row, {pc::cell(61, row).ch, 0x08});
    for (int col = 11; col <= 61; ++col) pc::set_cell(col, 15, {pc::cell(col, 15).ch, 0x08});
    put_text(31, 4, "\xB5 pc-demo \xC6", 0x1E);
    put_text(12, 6, "Keys show as (character, scan code); Esc ends.", 0x1F);
    for (int a = 0; a < 16; ++a) {
        pc::set_cell(12 + 2 * a, 8, {0xDB, uint8_t(a)});
        pc::set_cell(12 + 2 * a, 9, {'A', uint8_t(a << 4 | 0x0F)});
    }
    put_text(12, 10, "\x01\x02\x03\x04\x05\x06\x0E\x0F\x10\x11\x18\x19\x1A\x1B\x7F", 0x1F);
    pc::set_cursor_pos(12, 12);
    if (once) {
        pc::delay(200);
        pc::shutdown();
        return 0;
    }
    for (;;) {
        const pc::BiosKey k = pc::read_key();
        char line[48];
        std::snprintf(line, sizeof line, "key: ch %3u  scan 0x%02X  code %3u      ", k.ch, k.scan,
                      k.ch ? k.ch : k.scan + 128u);
        put_text(12, 12, line, 0x1F);
        if (k.ch == 27) break;
    }
    pc::shutdown();
    return 0;
}
