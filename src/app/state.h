// State the shell keeps between its actions, beyond the start globals.
#pragma once

#include <optional>

#include "astro/start.h"

namespace app {

// The start and place records live beside their globals in the core.
using astro::current_place;
using astro::current_start;
using astro::Place;
using astro::set_place;
using astro::set_start;
using astro::StartInstant;

// The start of the most recent table (chart A of the aspect screen); empty before any table.
extern std::optional<StartInstant> lastTableStart;
void remember_table_start();

// The form answers (and remembered current fields) back as at start.
void reset_entry_screen();
void reset_aspects();

}  // namespace app
