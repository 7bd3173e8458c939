// The event engine: when a moving point's longitude, less a fixed longitude or another moving
// point's, passes an angle, and when a planet stands still. It samples every whole Universal
// Time day (0h UT), brackets each event between samples, refines it to a fixed precision of
// the program's own longitudes and hands the events out in time order as it goes, so that the
// memory it holds is a few days' events whatever the range, and an instant depends neither on
// where the range starts nor on the zone the caller reads it in.
//
// Points are numbered as the aspect grid's rows: 0 Sun, 1 Moon, 2 Mercury ... 9 Pluto, 10 the
// node (kPointNames). The engine reads the positions as values (astro/positions.h) and
// touches no global, so that streams may run at once on any number of threads.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "astro/ayanamsa.h"
#include "astro/motion.h"
#include "astro/names.h"

namespace astro {

// The ten bodies and the Moon's mean node.
inline constexpr int kMovingCount = kBodyCount + 1;
inline constexpr int kNodePoint = kBodyCount;

// Refinement stops when the instant is known to this many days (under 0.1 s).
inline constexpr double kEventPrecision = 1e-6;

// Whether a point turns retrograde and direct (the planets; not the Sun, the Moon, the node).
bool has_stations(int point);

// An angle to watch: the longitude of `point` less `reference` (the longitude of the moving
// point `other`, or `fixed` when other is -1) passing any of `targets` (degrees, taken modulo
// 360). With another moving point, `point` must be the Moon, which outruns all the others, so
// that the difference only grows. The longitudes are read in `zodiac`: a fixed longitude in a
// sidereal zodiac stays among the stars while the equinox moves.
struct Crossing {
    int point = 0;
    int other = -1;
    double fixed = 0;
    std::vector<double> targets;
    Zodiac zodiac = {};
};

struct Event {
    int crossing;      // index into EventQuery::crossings; -1 for a station
    int target;        // index into the crossing's targets; -1 for a station
    int point;         // the moving point
    Motion motion;     // station: the motion that begins; crossing: the point's at the instant
    bool increasing;   // crossing: the difference grows through the target
    double jd;         // Julian date (UT)
    double longitude;  // the point's longitude at jd, degrees [0, 360), in the crossing's zodiac
};

struct EventQuery {
    double from_jd = 0, to_jd = 0;  // events with from_jd <= jd < to_jd
    std::vector<int> stations;      // the planets whose stations are wanted
    std::vector<Crossing> crossings;
};

// The events of a query, in time order (equal instants: stations first, then the crossings in
// the order of the query), computed as they are asked for.
class EventStream {
  public:
    explicit EventStream(EventQuery query);
    ~EventStream();
    EventStream(const EventStream&) = delete;
    EventStream& operator=(const EventStream&) = delete;

    // The next event, or nothing once the range is done.
    std::optional<Event> next();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace astro
