#include <ctime>

#include "app/app.h"
#include "app/beg_end.h"
#include "app/look.h"
#include "app/state.h"
#include "app/sysdate.h"
#include "astro/globals.h"
#include "pc/pc.h"
#include "pc/sccdate.h"
#include "ui/key.h"
#include "ui/menu.h"
#include "win/win.h"

namespace app {

std::int16_t lastChoice = 1;
const char* choice[5] = {"&Use Another Start Date", "&Run Ephemeris", "&Calculate Aspects",
                         "Quit Program{^Q}", ""};
astro::HourClock startClock = astro::HourClock::typed12;
std::optional<StartInstant> lastTableStart;

StartInstant current_start() {
    using namespace astro;
    return {month,   dayofmonth, year, hours,   minutes,   seconds,
            morneve, TIMEZONE,   WAR,  SAVINGS, startClock};
}

void set_start(const StartInstant& s) {
    using namespace astro;
    month = s.month;
    dayofmonth = s.dayofmonth;
    year = s.year;
    hours = s.hours;
    minutes = s.minutes;
    seconds = s.seconds;
    morneve = s.morneve;
    TIMEZONE = s.TIMEZONE;
    WAR = s.WAR;
    SAVINGS = s.SAVINGS;
    startClock = s.clock;
}

void remember_table_start() {
    lastTableStart = current_start();
}

Place current_place() {
    using namespace astro;
    return {LATDEG, LATMIN, LATSEC, LONGDEG, LONGMIN, LONGSEC};
}

void set_place(const Place& p) {
    using namespace astro;
    LATDEG = p.LATDEG;
    LATMIN = p.LATMIN;
    LATSEC = p.LATSEC;
    LONGDEG = p.LONGDEG;
    LONGMIN = p.LONGMIN;
    LONGSEC = p.LONGSEC;
}

void getsysdate() {
    using namespace astro;
    // One reading of the clock: the date and the time of day are that one instant, so they
    // cannot straddle midnight, and the hour repeated in autumn keeps its own zone.
    const ClockStart s = clock_start_at(pc::sccnow().tv_sec);
    year = s.year;
    month = s.month;
    dayofmonth = s.dayofmonth;
    hours = s.hours;
    minutes = s.minutes;
    seconds = s.seconds;
    TIMEZONE = s.TIMEZONE;
    SAVINGS = s.SAVINGS;
    WAR = 0;
    morneve = 0;
    startClock = HourClock::system24;
}

void run_menu() {
    while (lastChoice != 4) {
        lastChoice = ui::m_menu(kMenu, choice, kMenuLeft, kMenuTop, kMenuColours, kMenuBorder,
                                win::kOpenExplode, lastChoice, kMenuMode);
        if (lastChoice < 1 || lastChoice > 4) {
            // Nothing the menu can return with these items; show it again, starting from the
            // first item.
            lastChoice = 1;
            continue;
        }
        win::w_sclose(kMenu, win::kCloseDissolve);
        switch (lastChoice) {
            case 1:
                run_entry_screen();
                run_ephemeris();
                ui::k_read();
                win::w_remove(kTable);
                return;
            case 2:
                getsysdate();
                run_ephemeris();
                ui::k_read();
                win::w_remove(kTable);
                return;
            case 3:
                run_aspects();
                return;
            default:
                return;
        }
    }
}

int skyvane_main() {
    beginning("Skyvane", 1500);

    win::w_init();
    win::w_shade(7);
    define_window(kBackdrop, kBackdropLook);
    title_window(kBackdrop, " Skyvane ");
    win::w_open(kBackdrop);
    win::w_coff();

    while (lastChoice != 4) run_menu();

    win::w_sclose(kBackdrop, win::kCloseDissolve);
    win::w_undef(kBackdrop);
    // The menu defines its window on first use and every pass only closes it: drop the
    // definition too, so that no window record outlives the window system.
    win::w_undef(kMenu);
    win::w_dinit();

    ending("Skyvane", "Thank You", 1500);
    return 0;
}

int terminal_main() {
    pc::use_terminal();
    return skyvane_main();
}

void reset_state() {
    lastChoice = 1;
    startClock = astro::HourClock::typed12;
    lastTableStart.reset();
    reset_entry_screen();
    reset_aspects();
    astro::reset_start_globals();
}

}  // namespace app
