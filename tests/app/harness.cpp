/*
 * Drives the complete program in-process from a list of keys and collects the screens it showed.
 * run_program prepares the backend, graphics, clock and shell state, queues the keys, and installs
 * keep_screen as the key filter. When that filter finds the script shorter than before, it appends
 * a capture to the run. The filter reaches the run through file-level state, so only one run can
 * be under way at a time.
 */
#include "harness.h"

#include <time.h>

#include <cstdlib>

#include "../support/screen_rows.h"
#include "app/app.h"
#include "date/sccdate.h"
#include "gfx/gfx.h"
#include "pc/pc.h"
#include "ui/key.h"
#include "win/win.h"

namespace apptest {

namespace {

ProgramRun* current = nullptr;
std::size_t keysLeft = 0;

Screen capture() {
    Screen s;
    s.rows = pc::headless::screen_text();
    s.attrs.resize(80 * 25);
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) s.attrs[r * 80 + c] = pc::headless::attr_at(c, r);
    }
    return s;
}

std::int16_t keep_screen(std::int16_t key) {
    // Keys the form editor queues for itself leave the script as it was.
    const std::size_t left = pc::headless::keys_left();
    // With 5 keys left before and 4 now a screen is kept; with 4 and 4 nothing is.
    if (left < keysLeft && current) current->screens.push_back(capture());
    keysLeft = left;
    return key;
}

}  // namespace

std::string Screen::text(int col, int row, int n) const {
    return testsupport::row_text(rows.at(static_cast<std::size_t>(row)), col,
                                 static_cast<std::size_t>(n));
}

bool Screen::contains(const std::string& s) const {
    for (const std::string& r : rows) {
        if (r.find(s) != std::string::npos) return true;
    }
    return false;
}

void set_tz(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
}

ProgramRun run_program(const std::vector<std::string>& keys, std::time_t now, pc::Adapter adapter) {
    pc::use_headless(adapter);
    gfx::force_detection(gfx::Detection::offscreen);
    cal::set_clock_source(cal::fixed_clock(now));
    app::reset_state();
    for (const std::string& k : keys) pc::headless::push_key(k);
    ProgramRun run;
    current = &run;
    keysLeft = pc::headless::keys_left();
    ui::k_filter(keep_screen);
    try {
        run.status = app::skyvane_main();
    } catch (...) {
        // current points at the local run, so filter and pointer are dropped before unwinding
        // destroys it.
        ui::k_filter(nullptr);
        current = nullptr;
        cal::set_clock_source({});
        throw;
    }
    ui::k_filter(nullptr);
    current = nullptr;
    cal::set_clock_source({});
    return run;
}

bool no_windows_left() {
    // The screen record itself accounts for the 1 in both counts.
    if (win::w_numberdefined() != 1 || win::w_numberactive() != 1) return false;
    for (int h = 1; h <= 16; ++h) {
        if (win::w_set(h)) return false;
    }
    return true;
}

}  // namespace apptest
