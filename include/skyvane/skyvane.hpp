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
#include <stdexcept>
#include <string>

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

SKYVANE_API std::string version();

}  // namespace skyvane
