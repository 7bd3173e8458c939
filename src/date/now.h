// The start instant from the system clock and the system's time zone. The zone is the C
// library's (TZ in any of its forms: unset, empty, a zone name or a rule such as EST5EDT), so
// that "now" agrees with what the rest of the system shows.
#pragma once

#include <ctime>
#include <optional>

#include "astro/start.h"

namespace cal {

// The start for one instant, read in the system zone: the local date and 24-hour time with
// the zone's whole-hour standard offset and a one-hour daylight saving as TIMEZONE and
// SAVINGS; where whole hours cannot carry the zone, the instant in Universal Time with
// TIMEZONE 0 (astro::start_for_offset).
astro::StartInstant start_at(std::time_t t);

// The start now: one reading of the clock (sccnow), so the date and the time of day cannot
// fall on either side of midnight or of a clock change.
astro::StartInstant now_start();

// The instant the system zone shows as this local date and time: the earlier one where the
// clock shows it twice, none where the clock skips it.
std::optional<std::time_t> system_instant(const astro::CivilTime& local);

}  // namespace cal
