/*
 * Expands the header's lists into storage for the globals, and resets them through default-built
 * records.
 */
#include "astro/globals.h"

#include "astro/start.h"

namespace astro {

#define ASTRO_DEFINE_GLOBAL(name, initial) std::int16_t name = initial;
ASTRO_START_GLOBALS(ASTRO_DEFINE_GLOBAL)
ASTRO_PLACE_GLOBALS(ASTRO_DEFINE_GLOBAL)
#undef ASTRO_DEFINE_GLOBAL

std::int16_t day = 0;
HourClock startClock = StartInstant{}.clock;
double juldate = 0;
double second_fraction = 0;

void reset_start_globals() {
    // This also puts second_fraction back to 0, so it needs no line below.
    set_start(StartInstant{});
    set_place(Place{});
    day = 0;
    juldate = 0;
}

}  // namespace astro
