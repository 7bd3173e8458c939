/*
 * Finds stations and sign entries by turning a list of bodies into an EventQuery, then reshaping
 * what the EventStream returns. The MotionSearch constructor builds the query, next() pulls one
 * event at a time, and the find_ functions drain a search into a vector. Speeds take a separate
 * path straight through compute_positions, so the global record is not involved.
 */
#include "astro/motion.h"

#include <algorithm>
#include <cmath>

#include "astro/events.h"
#include "astro/globals.h"
#include "astro/planets.h"
#include "astro/positions.h"

namespace astro {

namespace {

bool known_body(int body) {
    return body >= 0 && body < kBodyCount;
}

std::vector<MotionEvent> all_of(MotionSearch search) {
    std::vector<MotionEvent> found;
    while (const std::optional<MotionEvent> e = search.next()) found.push_back(*e);
    return found;
}

}  // namespace

int sign_of(double longitude) {
    // 95.2 / 30 floors to 3. The clamp keeps a longitude of exactly 360, which gives 12, inside
    // the table of signs.
    const int s = static_cast<int>(std::floor(longitude / 30));
    return std::clamp(s, 0, 11);
}

void longitude_speeds(double jd, double speeds[kBodyCount]) {
    // The speeds depend on neither the clock nor the place.
    const Positions p = compute_positions(Instant{jd, 0}, Location{}, Options{.speeds = true});
    for (int b = 0; b < kBodyCount; ++b) speeds[b] = p.speed[b];
}

MotionSearch::MotionSearch(Kind kind, double from_jd, double to_jd, std::span<const int> bodies,
                           const Zodiac& sky_zodiac)
    : kind_(kind), zodiac_(sky_zodiac) {
    EventQuery q;
    q.from_jd = from_jd;
    q.to_jd = to_jd;
    for (int body : bodies) {
        // Numbers outside 0..9 are dropped silently, so a list with no valid body yields an empty
        // query.
        if (!known_body(body)) continue;
        if (kind == Kind::stations) {
            q.stations.push_back(body);
            continue;
        }
        Crossing c;
        c.point = body;
        c.zodiac = sky_zodiac;
        // The targets are the sign boundaries 0, 30 ... 330, measured in the zodiac of the
        // crossing.
        for (int s = 0; s < 12; ++s) c.targets.push_back(30.0 * s);
        q.crossings.push_back(std::move(c));
    }
    stream_ = std::make_unique<EventStream>(std::move(q));
}

// Defined here because unique_ptr needs the complete EventStream to destroy it, and the header
// only declares that class.
MotionSearch::~MotionSearch() = default;
MotionSearch::MotionSearch(MotionSearch&&) noexcept = default;

std::optional<MotionEvent> MotionSearch::next() {
    const std::optional<Event> e = stream_->next();
    if (!e) return std::nullopt;
    // A crossing was already searched in the chosen zodiac; a station was not, so its longitude is
    // converted here.
    const double longitude =
        kind_ == Kind::stations ? zodiac_longitude(zodiac_, e->jd, e->longitude) : e->longitude;
    // Falling back over 30 gives sign 1, then (1 + 11) % 12 = 0; over 0 it gives 11.
    int sign = sign_of(longitude);
    // A planet that falls back over a boundary enters the sign below it.
    if (kind_ == Kind::ingresses && !e->increasing) sign = (sign + 11) % 12;
    return MotionEvent{e->point, e->motion, e->jd, longitude, sign};
}

std::vector<MotionEvent> find_stations(double from_jd, double to_jd, std::span<const int> bodies) {
    return all_of(MotionSearch(MotionSearch::Kind::stations, from_jd, to_jd, bodies));
}

std::vector<MotionEvent> find_ingresses(double from_jd, double to_jd, std::span<const int> bodies) {
    return all_of(MotionSearch(MotionSearch::Kind::ingresses, from_jd, to_jd, bodies));
}

}  // namespace astro
