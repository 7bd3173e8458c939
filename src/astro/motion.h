// The motion of the bodies in longitude, from planetscalc's own longitudes: speeds, stations
// (where a planet turns retrograde or direct) and ingresses (where a body enters a sign).
// Bodies are numbered in display order, 0 Sun, 1 Moon, 2 Mercury ... 9 Pluto (kBodyNames).
// Every function here leaves juldate and the position record as it found them.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "astro/ayanamsa.h"
#include "astro/names.h"

namespace astro {

// The sampling step of the searches, in days, on whole Universal Time days. Two stations fewer
// than two steps apart could fall between samples unseen; from 1600 to 2400 a planet's
// consecutive stations are never closer than 19.7 days (Mercury's retrograde arcs; Venus 40,
// Mars 59, the others over 100), so one day misses none. The Moon, the fastest, moves under
// 16 degrees a day, so a day holds at most one of its sign entries or phases.
inline constexpr double kSearchStep = 1.0;

// The longitude speed in degrees per day of every body at jd, display order: the series
// differentiated in the same pass as the longitudes (compute_positions with the speeds).
void longitude_speeds(double jd, double speeds[kBodyCount]);

enum class Motion { retrograde, direct };

struct MotionEvent {
    int body;          // display order, 0 Sun ... 9 Pluto
    Motion kind;       // station: the motion that begins; ingress: the motion at the crossing
    double jd;         // the instant, Julian date (UT)
    double longitude;  // degrees, [0, 360); for an ingress the boundary crossed
    int sign;          // 0 Aries ... 11 Pisces; for an ingress the sign entered
};

// The sign a longitude is in, 0 Aries ... 11 Pisces.
int sign_of(double longitude);

class EventStream;

// The stations or the sign entries of the given bodies with from_jd <= jd < to_jd, in time
// order, found as they are asked for (astro/events.h): the memory held stays a few days'
// events whatever the range. Ingresses are counted both ways: a retrograde planet that falls
// back into a sign enters it again. The Sun and the Moon never station and are passed over.
// Longitudes and signs are the zodiac's (the instant of a station is the same in any).
class MotionSearch {
  public:
    enum class Kind { stations, ingresses };
    MotionSearch(Kind kind, double from_jd, double to_jd, std::span<const int> bodies,
                 const Zodiac& sky_zodiac = {});
    ~MotionSearch();
    MotionSearch(MotionSearch&&) noexcept;
    std::optional<MotionEvent> next();

  private:
    Kind kind_;
    Zodiac zodiac_;
    std::unique_ptr<EventStream> stream_;
};

// All of a search at once.
std::vector<MotionEvent> find_stations(double from_jd, double to_jd, std::span<const int> bodies);
std::vector<MotionEvent> find_ingresses(double from_jd, double to_jd, std::span<const int> bodies);

}  // namespace astro
