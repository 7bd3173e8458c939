// Every intermediate value of one planetscalc run at a Julian date, from the start and place
// globals as they start.
#pragma once

#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/trace.h"

namespace astro_test {

inline astro::debug::Trace trace_at(double jd) {
    astro::reset_start_globals();
    astro::juldate = jd;
    astro::debug::Trace t{};
    astro::debug::planetscalc(astro::debug::Method::fast, &t);
    return t;
}

}  // namespace astro_test
