// The names of the bodies and chart points, in the order of the aspect grid's rows: the ten
// bodies of the table (Sun, Moon, Mercury ... Pluto), then the node and the four angles.
#pragma once

#include <span>

namespace astro {

// The points by name, as indexes of the tables below, of the aspect grid and of chartA/chartB.
enum Point : int {
    kSun,
    kMoon,
    kMercury,
    kVenus,
    kMars,
    kJupiter,
    kSaturn,
    kUranus,
    kNeptune,
    kPluto,
    kNode,
    kAscendant,
    kMidheaven,
    kVertex,
    kEastPoint,
};

inline constexpr int kBodyCount = kPluto + 1;
inline constexpr int kPointCount = kEastPoint + 1;

inline constexpr const char* kPointNames[kPointCount] = {
    "Sun",     "Moon",  "Mercury", "Venus",     "Mars",      "Jupiter", "Saturn",    "Uranus",
    "Neptune", "Pluto", "Node",    "Ascendant", "Midheaven", "Vertex",  "East Point"};
// Three letters at most, to fit over a grid cell.
inline constexpr const char* kPointShort[kPointCount] = {"Sun", "Moo", "Mer", "Ven", "Mar",
                                                         "Jup", "Sat", "Ura", "Nep", "Plu",
                                                         "Nod", "Asc", "MC",  "Vtx", "EP"};
// The bodies are the first kBodyCount points.
inline constexpr std::span<const char* const> kBodyNames{kPointNames, kBodyCount};

}  // namespace astro
