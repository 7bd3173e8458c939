// The C++ interface over the value computation: checks what comes in, converts nothing that
// would change a value's bits.
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "astro/aspects.h"
#include "astro/names.h"
#include "astro/positions.h"
#include "astro/zodiac.h"
#include "lib/compute.h"
#include "skyvane/skyvane.hpp"

namespace skyvane {

// Checks the caller's dates, places, orbs and indices, then passes the work to the astro code and
// hands back its numbers or table entries. A chart starts in positions(), which has compute_into()
// fill a record. aspect_grid() flattens two such records through chart_points() into one point
// numbering and compares them pair by pair. No state is kept between calls, and input that fails a
// check leaves as an Error.
static_assert(body_count == astro::kBodyCount && point_count == astro::kPointCount);
// The index checks below use the public count, so a code table of another length must stop the
// build.
static_assert(aspect_count == std::size(astro::kAspectCodes));

Error::Error(const std::string& what) : std::runtime_error(what) {}

namespace {

std::string number(double v) {
    char buf[32];
    // Seventeen significant digits tell any two doubles apart, so a value just past a limit is not
    // printed as the limit itself. The longest result, 24 characters, fits the buffer.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

void check_jd(double jd) {
    if (std::isnan(jd)) throw Error("jd: not a number");
    if (!astro::computable_jd(jd))
        throw Error("jd: " + number(jd) + " is outside " + number(min_jd) + " to " +
                    number(max_jd));
}

void check_range(const char* what, double v, double lo, double hi) {
    // Written as a negated test so that NaN, which fails both comparisons, is refused too. The
    // limits themselves pass.
    if (!(v >= lo && v <= hi))
        throw Error(std::string(what) + ": " + number(v) + " is outside " + number(lo) + " to " +
                    number(hi));
}

void check_point(int point) {
    if (point < 0 || point >= point_count)
        throw Error("point: " + std::to_string(point) + " is outside 0 to " +
                    std::to_string(point_count - 1));
}

}  // namespace

Positions positions(double jd, const Place& place, bool speeds) {
    Positions out;
    libskyvane::compute_into(jd, place, speeds, out);
    return out;
}

std::array<double, point_count> chart_points(const Positions& p) {
    std::array<double, point_count> points{};
    // A body's index is also its point number, so both orders must stay the same.
    for (int b = 0; b < body_count; ++b) points[b] = p.longitude[b];
    points[node] = p.node;
    points[ascendant] = p.ascendant;
    points[midheaven] = p.midheaven;
    points[vertex] = p.vertex;
    points[east_point] = p.east_point;
    return points;
}

int aspect(double a, double b, double orb) {
    check_range("orb", orb, 0, astro::kMaxOrb);
    if (!std::isfinite(a) || !std::isfinite(b)) throw Error("aspect: a longitude is not finite");
    return astro::aspect_index(a, b, orb);
}

AspectGrid aspect_grid(const Positions& a, const Positions& b, double sun_orb, double planet_orb) {
    check_range("sun orb", sun_orb, 0, astro::kMaxOrb);
    check_range("planet orb", planet_orb, 0, astro::kMaxOrb);
    const auto pa = chart_points(a), pb = chart_points(b);
    AspectGrid grid{};
    for (int i = 0; i < point_count; ++i) {
        for (int j = 0; j < point_count; ++j) {
            // The program's orb rule, on its points numbered from 1.
            const bool wide = i < 2 || j < 2 || j == vertex || j == east_point;
            // Rows come from a and columns from b. The vertex and east point widen the orb only as
            // columns, so swapping the charts can change a cell, not just transpose the grid.
            grid[i][j] = astro::aspect_index(pa[i], pb[j], wide ? sun_orb : planet_orb);
        }
    }
    return grid;
}

std::string aspect_code(int index) {
    if (index < 0 || index >= aspect_count)
        throw Error("aspect: no aspect " + std::to_string(index));
    return astro::kAspectCodes[index];
}

double aspect_angle(int index) {
    if (index < 0 || index >= aspect_count)
        throw Error("aspect: no aspect " + std::to_string(index));
    return astro::kAspectAngles[index];
}

std::string point_name(int point) {
    check_point(point);
    return astro::kPointNames[point];
}

int sign_of(double longitude) {
    // The remainder of an infinity is NaN, and converting that to int is undefined.
    if (!std::isfinite(longitude)) throw Error("longitude: not a finite number");
    double l = std::fmod(longitude, 360.0);
    // fmod keeps the sign of its argument: -10 stays -10, becomes 350 here and gives sign 11.
    if (l < 0) l += 360;
    const int s = static_cast<int>(l / 30);
    // A tiny negative such as -1e-20 rounds to exactly 360 after the addition, which would give
    // sign 12.
    return s > 11 ? 11 : s;
}

std::string sign_code(int sign) {
    if (sign < 0 || sign > 11) throw Error("sign: " + std::to_string(sign) + " is outside 0 to 11");
    return astro::kSignCodes[sign];
}

std::string version() {
    return SKYVANE_VERSION;
}

}  // namespace skyvane

namespace libskyvane {

void compute_into(double jd, const skyvane::Place& place, bool speeds, skyvane::Positions& out) {
    using namespace skyvane;
    check_jd(jd);
    check_range("latitude", place.latitude, -90, 90);
    check_range("longitude", place.longitude, -180, 180);
    // The result lands in a local first, so a throw from the computation also leaves the caller's
    // record untouched.
    const astro::Positions p = astro::compute_positions(
        astro::instant_at(jd), astro::Location{place.latitude, place.longitude},
        astro::Options{.speeds = speeds});
    out.jd = jd;
    for (int b = 0; b < body_count; ++b) {
        out.longitude[b] = p.longitude[b];
        out.latitude[b] = p.latitude[b];
        out.speed[b] = p.speed[b];
        out.retrograde[b] = p.retrograde[b] ? 1 : 0;
    }
    out.node = p.node;
    out.node_speed = p.node_speed;
    out.earth_sun_au = p.earth_sun_au;
    // Copied unconverted: the angles in the _rad fields must already arrive in radians, while
    // place is checked in degrees.
    out.obliquity_rad = p.obliquity;
    out.latitude_rad = p.latitude_rad;
    out.sidereal_rad = p.sidereal;
    out.ascendant = p.ascendant;
    out.midheaven = p.midheaven;
    out.vertex = p.vertex;
    out.east_point = p.east_point;
}

}  // namespace libskyvane
