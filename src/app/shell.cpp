#include <utility>

#include "app/app.h"
#include "app/beg_end.h"
#include "app/look.h"
#include "app/state.h"
#include "astro/globals.h"
#include "date/now.h"
#include "gfx/gfx.h"
#include "pc/pc.h"
#include "ui/key.h"
#include "ui/menu.h"
#include "win/win.h"

namespace app {

namespace {
// The menu starts on its first item.
constexpr std::int16_t kInitialChoice = 1;
}  // namespace

std::int16_t lastChoice = kInitialChoice;
const char* choice[5] = {"&Use Another Start Date", "&Run Ephemeris", "&Calculate Aspects",
                         "Quit Program{^Q}", ""};
std::optional<StartInstant> lastTableStart;

void remember_table_start() {
    lastTableStart = current_start();
}

void getsysdate() {
    set_start(cal::now_start());
}

void run_menu() {
    // F10 ends the menu as Esc does, and quits: the key users of such programs expect.
    static constexpr int16_t kMenuExitKeys[] = {ui::K_ESC, ui::K_F10, 0};
    while (lastChoice != 4) {
        const int16_t* keys = std::exchange(ui::__menuExitKeys, kMenuExitKeys);
        lastChoice = ui::m_menu(kMenu, choice, kMenuLeft, kMenuTop, kMenuColours, kMenuBorder,
                                win::kOpenExplode, lastChoice, kMenuMode);
        ui::__menuExitKeys = keys;
        if (ui::__menuKey == ui::K_F10) lastChoice = 4;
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
    use_monochrome_map();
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
    win::reset();
    ui::reset();
    gfx::reset();
    lastChoice = kInitialChoice;
    lastTableStart.reset();
    reset_entry_screen();
    reset_aspects();
    astro::reset_start_globals();
}

}  // namespace app
