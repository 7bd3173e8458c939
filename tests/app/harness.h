// Runs the whole program on the headless backend with a key script, and keeps the screen as it
// stood each time the program read one of the scripted keys.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "pc/pc.h"

namespace apptest {

struct Screen {
    std::vector<std::string> rows;    // 25 rows of UTF-8 text
    std::vector<std::uint8_t> attrs;  // 80 x 25 attributes, row by row
    std::uint8_t attr(int col, int row) const { return attrs[row * 80 + col]; }
    // The text of columns [col, col + n) of a row (box characters count as one column).
    std::string text(int col, int row, int n) const;
    bool contains(const std::string& s) const;
};

struct ProgramRun {
    int status = -1;
    std::vector<Screen> screens;  // screens[i]: just before the program acted on key i
};

// Selects the headless backend, off-screen graphics, the clock fixed at `now` (TZ as set by
// the caller), and fresh shell state; then runs the program until it ends.
// The machine is the adapter given (a terminal of two colours is the monochrome one).
ProgramRun run_program(const std::vector<std::string>& keys, std::time_t now = 946684800,
                       pc::Adapter adapter = pc::Adapter::colour);

// Sets TZ for the rest of the test (and tzset).
void set_tz(const char* tz);

// Every window closed and undefined (only the screen record left).
bool no_windows_left();

}  // namespace apptest
