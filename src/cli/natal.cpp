#include "cli/natal.h"

#include <CLI/CLI.hpp>

#include "astro/globals.h"
#include "astro/names.h"
#include "astro/planets.h"

namespace cli {

void add_natal_options(CLI::App* app, NatalOptions& o) {
    add_start_options(app, o.start, "natal-");
    add_place_options(app, o.place, "natal-");
    app->get_option("--natal-date")->required();
}

Natal resolve_natal(const NatalOptions& o) {
    const Start start = resolve_start(o.start, o.place);
    Natal n{start.juldate, resolve_place(o.place), {}};
    use_start(start);
    astro::set_place(n.place);
    astro::planetscalc();
    for (int b = 0; b < astro::kBodyCount; ++b) n.longitude[b] = *astro::kLongitudes[b];
    n.longitude[astro::kBodyCount] = astro::nnode;
    n.longitude[kAscendantPoint] = astro::ASCENDANT;
    n.longitude[kMidheavenPoint] = astro::MIDHEAVEN;
    return n;
}

Angles angles_at(double jd, const astro::Place& place) {
    astro::set_start(astro::start_at_juldate(jd));
    astro::juldate = jd;
    astro::set_place(place);
    astro::planetscalc();
    return {astro::ASCENDANT, astro::MIDHEAVEN};
}

}  // namespace cli
