// The application shell: the program's spine (title screen, backdrop, main menu, closing
// screen), today's date as a start, the nineteen-day table, the start-date form and the aspect
// screen. Everything works on the named start globals of astro/globals.h.
#pragma once

#include <cstdint>

#include "astro/ephemtable.h"
#include "ui/field.h"

namespace app {

// ---- Main menu -------------------------------------------------------------------------------
// The number (1 to 4) of the last item chosen: the item the menu highlights when it opens, and
// the test of the main loop (4 ends the program). Starts at 1.
extern std::int16_t lastChoice;
// The four items and the empty string that ends the list.
extern const char* choice[5];

// Window handles of the shell.
constexpr int kBackdrop = 1;    // full-screen backdrop
constexpr int kTable = 2;       // ephemeris table
constexpr int kCover = 3;       // "Calculating." cover, and the form's backdrop panel
constexpr int kMenu = 4;        // the menu's own window
constexpr int kAspectGrid = 5;  // aspect grid
constexpr int kHouses = 6;      // the aspect grid's houses window
constexpr int kForm = 7;        // entry forms

// The program itself: title screen, window system, menu loop, closing screen. Returns the
// exit status of a normal end, 0. Runs on whichever platform backend is in use.
int skyvane_main();
// Selects the terminal backend and runs the program (what build/skyvane does).
int terminal_main();

// One pass of the menu: shows it, carries out the choice.
void run_menu();

// The start globals from the system clock: date, 24-hour time, and the zone and
// daylight-saving state of the system for that instant (cal::now_start).
void getsysdate();

// The nineteen-day table into window 2 under its cover; window 2 is left open for the caller.
void run_ephemeris();

// How the header shows the start hour of the next table: typed on the form (12-hour with
// morneve) or taken from the system clock (24-hour). Set by run_entry_screen and getsysdate.
using astro::startClock;

// ---- Start-date form -------------------------------------------------------------------------
// The form's response record: each member holds its field's text and a terminating zero.
struct USERINFO {
    char month1[3];
    char day1[3];
    char year1[5];
    char hour1[3];
    char min1[3];
    char sec1[3];
    char morneve1[3];
    char zone1[3];
    char war1[2];
    char savings1[2];
};
extern USERINFO user;
// The form: ten fields and the entry that ends the array.
extern ui::KOV_DATA templateOne[11];

// Shows the start-date form, waits for Esc, sets the start globals from the answers.
void run_entry_screen();

// The zone answer of a form as TIMEZONE: the prompt counts the zones 1 to 24 westward, so an
// answer of 13 to 24 lies east of Greenwich (24 - answer hours) and gives answer - 24; any other
// answer is taken as typed.
std::int16_t zone_from_answer(long answer);

// ---- Aspect screen ---------------------------------------------------------------------------
// The aspect feature behind "&Calculate Aspects": a form for chart B and the two places and
// orbs, then the 15 x 15 grid of chart A against chart B.
void run_aspects();

// Puts the program back as at its start: the window and keyboard libraries (their reset), the
// shell's own state (lastChoice, the form answers, the aspect form's answers, the remembered
// chart A instant) and the start globals. For running the program more than once in one
// process.
void reset_state();

}  // namespace app
