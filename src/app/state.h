// State the shell keeps between its actions, beyond the start globals.
#pragma once

#include <cstdint>
#include <optional>

#include "astro/ephemtable.h"

namespace app {

// The clock part of the start globals: everything caljuldt2 and the chart angles read.
struct StartInstant {
    std::int16_t month;
    std::int16_t dayofmonth;
    std::int16_t year;
    std::int16_t hours;
    std::int16_t minutes;
    std::int16_t seconds;
    std::int16_t morneve;
    std::int16_t TIMEZONE;
    std::int16_t WAR;
    std::int16_t SAVINGS;
    astro::HourClock clock;
};

// Reads and writes the start globals as one record.
StartInstant current_start();
void set_start(const StartInstant& s);

// The start of the most recent table (chart A of the aspect screen); empty before any table.
extern std::optional<StartInstant> lastTableStart;
void remember_table_start();

// The place globals as one record.
struct Place {
    std::int16_t LATDEG, LATMIN, LATSEC, LONGDEG, LONGMIN, LONGSEC;
};
Place current_place();
void set_place(const Place& p);

// The form answers (and remembered current fields) back as at start.
void reset_entry_screen();
void reset_aspects();

}  // namespace app
