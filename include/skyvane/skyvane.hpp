// Skyvane's ephemeris as a C++ library: the positions of the Sun, the Moon, the planets Mercury
// to Pluto and the Moon's node, their speeds, the chart angles, the aspect grid of two charts
// and the signs.
//
// Units, for every call: Julian days in Universal Time; degrees; longitudes of places EAST
// positive and latitudes north positive (the skyvane programs' own options count longitudes
// west positive: negate those). Bodies are numbered 0 Sun, 1 Moon, 2 Mercury ... 9 Pluto.
//
// Every call is safe from any number of threads at once. Failures are thrown as skyvane::Error,
// whose what() says what was wrong; nothing is printed.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "skyvane/skyvane.h"

namespace skyvane {

inline constexpr int body_count = SKYVANE_BODY_COUNT;
inline constexpr int point_count = SKYVANE_POINT_COUNT;
enum Body : int { sun, moon, mercury, venus, mars, jupiter, saturn, uranus, neptune, pluto };
// The points after the bodies, in the aspect grid's order.
enum Point : int { node = 10, ascendant, midheaven, vertex, east_point };

// The one exception type of the library.
class SKYVANE_API Error : public std::runtime_error {
  public:
    explicit Error(const std::string& what);
};

// The Julian dates the library computes for (about 32,000 BC to AD 22,700).
inline constexpr double min_jd = SKYVANE_MIN_JD;
inline constexpr double max_jd = SKYVANE_MAX_JD;

struct Place {
    double latitude = 0;   // degrees, north positive
    double longitude = 0;  // degrees, EAST positive
};

// The fields and units of skyvane_positions (skyvane/skyvane.h).
using Positions = skyvane_positions;

// The positions at jd for the place, with the speeds when asked. The angles read the instant's
// Universal Time of day to the nearest second. Throws Error for a Julian date that is not a
// number or out of range.
SKYVANE_API Positions positions(double jd, const Place& place = {}, bool speeds = false);

// The fifteen points of a chart in the aspect grid's order: the bodies, the node and the four
// angles.
SKYVANE_API std::array<double, point_count> chart_points(const Positions& p);

// An aspect: an index into the aspect codes, 0 for none.
SKYVANE_API int aspect(double a, double b, double orb);
using AspectGrid = std::array<std::array<int, point_count>, point_count>;
// Chart a's points (rows) against chart b's (columns): sun_orb for the Sun and the Moon of
// either chart and chart b's Vertex and East Point, planet_orb for the others (0 to 30).
SKYVANE_API AspectGrid aspect_grid(const Positions& a, const Positions& b, double sun_orb,
                                   double planet_orb);
inline constexpr int aspect_count = SKYVANE_ASPECT_COUNT;
SKYVANE_API std::string aspect_code(int aspect);  // "---", "CJN" ... "OPP"
SKYVANE_API double aspect_angle(int aspect);      // degrees

SKYVANE_API std::string point_name(int point);  // "Sun" ... "East Point"
SKYVANE_API int sign_of(double longitude);      // 0 Aries ... 11 Pisces
SKYVANE_API std::string sign_code(int sign);    // "AR" ... "PI"

// House cusps (systems 0 Placidus ... 10 Whole Sign, as in skyvane/skyvane.h), for the place
// and instant of p, tropical.
using Houses = skyvane_houses;
inline constexpr int house_system_count = SKYVANE_HOUSE_SYSTEM_COUNT;
SKYVANE_API Houses house_cusps(const Positions& p, int system);
SKYVANE_API int house_of(const Houses& h, double longitude);  // 1 to 12
SKYVANE_API std::string house_system_name(int system);

// The sidereal zodiac: 0 tropical, 1 Lahiri ... 6 a fixed value at J2000 (skyvane/skyvane.h).
struct Zodiac {
    int ayanamsa = 0;
    double fixed_j2000_deg = 0;
};
SKYVANE_API double ayanamsa(const Zodiac& z, double jd);  // degrees, 0 for the tropical
// A tropical longitude in the zodiac at jd, [0, 360).
SKYVANE_API double in_zodiac(const Zodiac& z, double jd, double tropical_longitude);
SKYVANE_API std::string ayanamsa_name(int ayanamsa);

// Events: the fields of skyvane_event; a crossing as in skyvane_crossing, its targets owned.
using Event = skyvane_event;
struct Crossing {
    int point = 0;
    int other = -1;
    double fixed = 0;
    std::vector<double> targets;
};

// The events of a search, computed as they are asked for (next(), or a range-for over the
// stream): the memory held does not grow with the range. A stream belongs to one thread at a
// time; any number of streams may run at once.
class SKYVANE_API EventStream {
  public:
    EventStream(double from_jd, double to_jd, const std::vector<int>& stations,
                const std::vector<Crossing>& crossings);
    EventStream(EventStream&&) noexcept;
    EventStream& operator=(EventStream&&) noexcept;
    ~EventStream();
    std::optional<Event> next();

    class iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Event;
        using difference_type = std::ptrdiff_t;
        using pointer = const Event*;
        using reference = const Event&;
        iterator() = default;
        explicit iterator(EventStream* s) : stream_(s) { ++*this; }
        const Event& operator*() const { return *current_; }
        const Event* operator->() const { return &*current_; }
        iterator& operator++() {
            current_ = stream_->next();
            if (!current_) stream_ = nullptr;
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(const iterator& o) const { return stream_ == o.stream_; }
        bool operator!=(const iterator& o) const { return stream_ != o.stream_; }

      private:
        EventStream* stream_ = nullptr;
        std::optional<Event> current_;
    };
    iterator begin() { return iterator(this); }
    iterator end() { return iterator(); }

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The stations of the bodies (the planets among them) with from_jd <= jd < to_jd.
SKYVANE_API EventStream stations(double from_jd, double to_jd, const std::vector<int>& bodies);
// Their sign entries: crossing i is bodies[i] at the targets 0, 30 ... 330; the sign entered is
// the target's index when increasing, the one before it (mod 12) when not.
SKYVANE_API EventStream ingresses(double from_jd, double to_jd, const std::vector<int>& bodies);

SKYVANE_API std::string version();

}  // namespace skyvane
