// The C++ interface over the value computation: checks what comes in, converts nothing that
// would change a value's bits.
#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>

#include "astro/aspects.h"
#include "astro/ayanamsa.h"
#include "astro/events.h"
#include "astro/houses.h"
#include "astro/names.h"
#include "astro/positions.h"
#include "astro/zodiac.h"
#include "lib/compute.h"
#include "skyvane/skyvane.hpp"

namespace skyvane {

static_assert(body_count == astro::kBodyCount && point_count == astro::kPointCount);
static_assert(aspect_count == std::size(astro::kAspectCodes));
static_assert(house_system_count == astro::kHouseSystemCount);
static_assert(SKYVANE_NODE == astro::kNodePoint);

Error::Error(const std::string& what) : std::runtime_error(what) {}

namespace {

std::string number(double v) {
    char buf[32];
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
    if (!std::isfinite(longitude)) throw Error("longitude: not a finite number");
    double l = std::fmod(longitude, 360.0);
    if (l < 0) l += 360;
    const int s = static_cast<int>(l / 30);
    return s > 11 ? 11 : s;
}

std::string sign_code(int sign) {
    if (sign < 0 || sign > 11) throw Error("sign: " + std::to_string(sign) + " is outside 0 to 11");
    return astro::kSignCodes[sign];
}

namespace {

void check_house_system(int system) {
    if (system < 0 || system >= house_system_count)
        throw Error("house system: " + std::to_string(system) + " is outside 0 to " +
                    std::to_string(house_system_count - 1));
}

astro::Zodiac zodiac_of(const Zodiac& z) {
    if (z.ayanamsa < 0 || z.ayanamsa >= SKYVANE_AYANAMSA_COUNT)
        throw Error("ayanamsa: " + std::to_string(z.ayanamsa) + " is outside 0 to " +
                    std::to_string(SKYVANE_AYANAMSA_COUNT - 1));
    check_range("fixed ayanamsa", z.fixed_j2000_deg, -360, 360);
    astro::Zodiac out;
    out.sidereal = z.ayanamsa != 0;
    if (out.sidereal) out.ayanamsa = static_cast<astro::Ayanamsa>(z.ayanamsa - 1);
    out.j2000_deg = z.fixed_j2000_deg;
    return out;
}

void check_event_point(const char* what, int point, int lowest) {
    if (point < lowest || point > astro::kNodePoint)
        throw Error(std::string(what) + ": " + std::to_string(point) + " is outside " +
                    std::to_string(lowest) + " to " + std::to_string(astro::kNodePoint));
}

}  // namespace

Houses house_cusps(const Positions& p, int system) {
    check_house_system(system);
    const astro::HouseCusps c = astro::house_cusps_rad(
        static_cast<astro::HouseSystem>(system), p.sidereal_rad, p.obliquity_rad, p.latitude_rad);
    Houses h;
    for (int i = 0; i < 12; ++i) h.cusp[i] = c.cusp[static_cast<std::size_t>(i)];
    h.system = system;
    h.system_used = static_cast<int>(c.used);
    h.ascendant = c.ascendant;
    h.midheaven = c.midheaven;
    return h;
}

int house_of(const Houses& h, double longitude) {
    if (!std::isfinite(longitude)) throw Error("longitude: not a finite number");
    astro::HouseCusps c{};
    for (int i = 0; i < 12; ++i) c.cusp[static_cast<std::size_t>(i)] = h.cusp[i];
    return astro::house_of(c, longitude);
}

std::string house_system_name(int system) {
    check_house_system(system);
    return astro::house_system_name(static_cast<astro::HouseSystem>(system));
}

double ayanamsa(const Zodiac& z, double jd) {
    check_jd(jd);
    return astro::ayanamsa_deg(zodiac_of(z), jd);
}

double in_zodiac(const Zodiac& z, double jd, double tropical_longitude) {
    check_jd(jd);
    if (!std::isfinite(tropical_longitude)) throw Error("longitude: not a finite number");
    return astro::zodiac_longitude(zodiac_of(z), jd, tropical_longitude);
}

std::string ayanamsa_name(int index) {
    if (const char* name = skyvane_ayanamsa_name(index)) return name;
    throw Error("ayanamsa: " + std::to_string(index) + " is outside 0 to " +
                std::to_string(SKYVANE_AYANAMSA_COUNT - 1));
}

struct EventStream::State {
    astro::EventStream stream;
    explicit State(astro::EventQuery q) : stream(std::move(q)) {}
};

EventStream::EventStream(double from_jd, double to_jd, const std::vector<int>& stations_of,
                         const std::vector<Crossing>& crossings) {
    check_jd(from_jd);
    check_jd(to_jd);
    astro::EventQuery q;
    q.from_jd = from_jd;
    q.to_jd = to_jd;
    for (int p : stations_of) {
        check_event_point("station point", p, 0);
        q.stations.push_back(p);
    }
    for (const Crossing& c : crossings) {
        check_event_point("crossing point", c.point, 0);
        if (c.other != -1) {
            check_event_point("crossing other point", c.other, 0);
            if (c.point != moon || c.other == moon)
                throw Error("crossing: against another moving point, the point must be the Moon");
        } else if (!std::isfinite(c.fixed)) {
            throw Error("crossing: the fixed longitude is not finite");
        }
        for (double t : c.targets)
            if (!std::isfinite(t)) throw Error("crossing: a target is not finite");
        astro::Crossing x;
        x.point = c.point;
        x.other = c.other;
        x.fixed = c.fixed;
        x.targets = c.targets;
        q.crossings.push_back(std::move(x));
    }
    state_ = std::make_unique<State>(std::move(q));
}

EventStream::EventStream(EventStream&&) noexcept = default;
EventStream& EventStream::operator=(EventStream&&) noexcept = default;
EventStream::~EventStream() = default;

std::optional<Event> EventStream::next() {
    const std::optional<astro::Event> e = state_->stream.next();
    if (!e) return std::nullopt;
    Event out;
    out.kind = e->crossing < 0 ? SKYVANE_STATION : SKYVANE_CROSSING;
    out.point = e->point;
    out.crossing = e->crossing;
    out.target = e->target;
    out.retrograde = e->motion == astro::Motion::retrograde ? 1 : 0;
    out.increasing = e->increasing ? 1 : 0;
    out.jd = e->jd;
    out.longitude = e->longitude;
    return out;
}

EventStream stations(double from_jd, double to_jd, const std::vector<int>& bodies) {
    return EventStream(from_jd, to_jd, bodies, {});
}

EventStream ingresses(double from_jd, double to_jd, const std::vector<int>& bodies) {
    std::vector<Crossing> crossings;
    for (int b : bodies) {
        Crossing c{b, -1, 0, {}};
        for (int s = 0; s < 12; ++s) c.targets.push_back(30.0 * s);
        crossings.push_back(std::move(c));
    }
    return EventStream(from_jd, to_jd, {}, crossings);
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
    out.obliquity_rad = p.obliquity;
    out.latitude_rad = p.latitude_rad;
    out.sidereal_rad = p.sidereal;
    out.ascendant = p.ascendant;
    out.midheaven = p.midheaven;
    out.vertex = p.vertex;
    out.east_point = p.east_point;
}

}  // namespace libskyvane
