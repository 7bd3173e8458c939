// keyecho: shows the code k_read gives for every key, and appends it to a log file, one code a
// line, until q. For checking a real terminal's keys by hand or from a tmux script.
#include <cstdio>
#include <string>

#include "pc/pc.h"
#include "ui/key.h"

namespace {

void put_text(int col, int row, const std::string& text, uint8_t attr) {
    for (unsigned char c : text) pc::set_cell(col++, row, pc::Cell{c, attr});
}

}  // namespace

int main(int argc, char** argv) {
    std::FILE* log = argc > 1 ? std::fopen(argv[1], "w") : nullptr;
    if (argc > 1 && !log) {
        std::perror(argv[1]);
        return 1;
    }
    pc::use_terminal();
    pc::set_video_mode(3);
    put_text(0, 0, "keyecho: each key shows its code; q ends.", 0x1F);
    std::string line;
    for (;;) {
        const int16_t key = ui::k_read();
        if (key == 'q') break;
        if (log) {
            std::fprintf(log, "%d\n", key);
            std::fflush(log);
        }
        line += std::to_string(key) + " ";
        if (line.size() > 78) line.erase(0, line.size() - 78);
        put_text(0, 2, std::string(80, ' '), 0x07);
        put_text(0, 2, line, 0x0F);
        pc::present();
    }
    if (log) std::fclose(log);
    pc::shutdown();
    return 0;
}
