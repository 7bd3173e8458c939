// The C interface: the C++ calls with their exceptions turned into a status and a message
// kept per thread.
#include <cmath>
#include <exception>
#include <limits>
#include <new>
#include <string>

#include "astro/aspects.h"
#include "astro/names.h"
#include "astro/zodiac.h"
#include "lib/compute.h"
#include "skyvane/skyvane.h"
#include "skyvane/skyvane.hpp"

namespace {

// Written on failure only, so a success leaves the older message in place; callers must go by the
// status, not by the text.
thread_local std::string last_error;

// Runs the call; a failure becomes its status and the thread's message.
template <class Call>
skyvane_status guarded(Call call) {
    // The handlers are tried in order, so the one for std::exception has to stay last: it would
    // also take bad_alloc, and the fixed message would be lost.
    try {
        call();
        return SKYVANE_OK;
    } catch (const skyvane::Error& e) {
        last_error = e.what();
        return SKYVANE_BAD_ARGUMENT;
    } catch (const std::bad_alloc&) {
        last_error = "out of memory";
        return SKYVANE_FAILED;
    } catch (const std::exception& e) {
        last_error = e.what();
        return SKYVANE_FAILED;
    }
}

skyvane_status null_argument(const char* what) {
    last_error = std::string(what) + ": a null pointer";
    return SKYVANE_BAD_ARGUMENT;
}

}  // namespace

extern "C" {

skyvane_status skyvane_compute(double jd, const skyvane_place* place, int speeds,
                               skyvane_positions* out) {
    // Checked here because the call below dereferences it. A null place, by contrast, is allowed
    // and becomes a default Place.
    if (!out) return null_argument("out");
    const skyvane::Place where =
        place ? skyvane::Place{place->latitude, place->longitude} : skyvane::Place{};
    return guarded([&] { libskyvane::compute_into(jd, where, speeds != 0, *out); });
}

void skyvane_chart_points(const skyvane_positions* positions, double points[SKYVANE_POINT_COUNT]) {
    // There is no status to return, so a null pointer just leaves points as it was.
    if (!positions || !points) return;
    const auto p = skyvane::chart_points(*positions);
    for (int i = 0; i < SKYVANE_POINT_COUNT; ++i) points[i] = p[i];
}

skyvane_status skyvane_aspect(double a, double b, double orb, int* aspect) {
    if (!aspect) return null_argument("aspect");
    return guarded([&] { *aspect = skyvane::aspect(a, b, orb); });
}

skyvane_status skyvane_aspect_grid(const skyvane_positions* a, const skyvane_positions* b,
                                   double sun_orb, double planet_orb,
                                   int grid[SKYVANE_POINT_COUNT * SKYVANE_POINT_COUNT]) {
    if (!a || !b || !grid) return null_argument("aspect grid");
    return guarded([&] {
        // The whole grid is worked out before the first write, so a failure leaves the caller's
        // array unchanged. The copy goes row by row: g[2][3] lands at 2 * SKYVANE_POINT_COUNT + 3.
        const skyvane::AspectGrid g = skyvane::aspect_grid(*a, *b, sun_orb, planet_orb);
        for (int i = 0; i < SKYVANE_POINT_COUNT; ++i)
            for (int j = 0; j < SKYVANE_POINT_COUNT; ++j)
                grid[SKYVANE_POINT_COUNT * i + j] = g[i][j];
    });
}

const char* skyvane_aspect_code(int aspect) {
    return aspect >= 0 && aspect < SKYVANE_ASPECT_COUNT ? astro::kAspectCodes[aspect] : nullptr;
}

double skyvane_aspect_angle(int aspect) {
    // NaN rather than 0 for a bad index, since 0 is itself an aspect's angle, the conjunction's.
    return aspect >= 0 && aspect < SKYVANE_ASPECT_COUNT ? astro::kAspectAngles[aspect]
                                                        : std::numeric_limits<double>::quiet_NaN();
}

const char* skyvane_point_name(int point) {
    return point >= 0 && point < SKYVANE_POINT_COUNT ? astro::kPointNames[point] : nullptr;
}

int skyvane_sign_of(double longitude) {
    // 0 is a valid sign, so a longitude that is not finite gives -1, for which skyvane_sign_code
    // returns null.
    return std::isfinite(longitude) ? skyvane::sign_of(longitude) : -1;
}

const char* skyvane_sign_code(int sign) {
    return sign >= 0 && sign < 12 ? astro::kSignCodes[sign] : nullptr;
}

const char* skyvane_last_error(void) {
    // The pointer goes into the thread's own string: a later failure on the same thread may change
    // or free it, so a caller who wants to keep the text must copy it.
    return last_error.c_str();
}

const char* skyvane_version(void) {
    return SKYVANE_VERSION;
}
}
