#include "astro/motion.h"

#include <algorithm>
#include <cmath>

#include "astro/events.h"
#include "astro/globals.h"
#include "astro/planets.h"

namespace astro {

namespace {

// Puts juldate and the position record back when the computation is done.
class KeepRecord {
  public:
    KeepRecord() : juldate_(juldate), record_(snapshot()) {}
    ~KeepRecord() {
        juldate = juldate_;
#define SKYVANE_RESTORE_FIELD(type, name, unit) name = record_.name;
        SKYVANE_POSITION_RECORD(SKYVANE_RESTORE_FIELD)
#undef SKYVANE_RESTORE_FIELD
    }
    KeepRecord(const KeepRecord&) = delete;
    KeepRecord& operator=(const KeepRecord&) = delete;

  private:
    double juldate_;
    PositionRecord record_;
};

// The longitudes of all bodies at jd, display order.
struct Longitudes {
    double at[kBodyCount];
};

Longitudes longitudes_at(double jd) {
    juldate = jd;
    planetscalc();
    Longitudes l;
    for (int b = 0; b < kBodyCount; ++b) l.at[b] = *kLongitudes[b];
    return l;
}

// b - a taken the short way round, in (-180, 180].
double turn(double a, double b) {
    double d = std::fmod(b - a, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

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
    const int s = static_cast<int>(std::floor(longitude / 30));
    return std::clamp(s, 0, 11);
}

void longitude_speeds(double jd, double speeds[kBodyCount]) {
    const KeepRecord keep;
    const Longitudes before = longitudes_at(jd - kSpeedHalfStep);
    const Longitudes after = longitudes_at(jd + kSpeedHalfStep);
    for (int b = 0; b < kBodyCount; ++b)
        speeds[b] = turn(before.at[b], after.at[b]) / (2 * kSpeedHalfStep);
}

MotionSearch::MotionSearch(Kind kind, double from_jd, double to_jd, std::span<const int> bodies)
    : kind_(kind) {
    EventQuery q;
    q.from_jd = from_jd;
    q.to_jd = to_jd;
    for (int body : bodies) {
        if (!known_body(body)) continue;
        if (kind == Kind::stations) {
            q.stations.push_back(body);
            continue;
        }
        Crossing c;
        c.point = body;
        for (int s = 0; s < 12; ++s) c.targets.push_back(30.0 * s);
        q.crossings.push_back(std::move(c));
    }
    stream_ = std::make_unique<EventStream>(std::move(q));
}

MotionSearch::~MotionSearch() = default;
MotionSearch::MotionSearch(MotionSearch&&) noexcept = default;

std::optional<MotionEvent> MotionSearch::next() {
    const std::optional<Event> e = stream_->next();
    if (!e) return std::nullopt;
    int sign = sign_of(e->longitude);
    // A planet that falls back over a boundary enters the sign below it.
    if (kind_ == Kind::ingresses && !e->increasing) sign = (sign + 11) % 12;
    return MotionEvent{e->point, e->motion, e->jd, e->longitude, sign};
}

std::vector<MotionEvent> find_stations(double from_jd, double to_jd, std::span<const int> bodies) {
    return all_of(MotionSearch(MotionSearch::Kind::stations, from_jd, to_jd, bodies));
}

std::vector<MotionEvent> find_ingresses(double from_jd, double to_jd, std::span<const int> bodies) {
    return all_of(MotionSearch(MotionSearch::Kind::ingresses, from_jd, to_jd, bodies));
}

}  // namespace astro
