// House cusps in eleven systems, from the sidereal time, obliquity and latitude that the chart
// angles of planetscalc use, and the house a longitude falls in.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace astro {

enum class HouseSystem {
    placidus,
    koch,
    regiomontanus,
    campanus,
    porphyry,
    alcabitius,
    topocentric,
    meridian,
    morinus,
    equal,
    whole_sign
};
inline constexpr int kHouseSystemCount = 11;

struct HouseCusps {
    std::array<double, 12> cusp;        // degrees [0,360), cusp 1 first
    HouseSystem asked, used;            // used != asked where the system is undefined (Porphyry)
    double ascendant, midheaven, armc;  // degrees
};

// From the program's own sidereal time (armc, degrees), obliquity (radians), latitude (radians).
// The sidereal time becomes radians as planetscalc turns it (and 0 becomes 0.0001 there too),
// so for the record's values cusp 1 and cusp 10 are its Ascendant and Midheaven to the bit.
HouseCusps house_cusps(HouseSystem, double armc_deg, double obliquity_rad, double latitude_rad);
// The same with the sidereal time already in radians, as the record holds it (RTASC4).
HouseCusps house_cusps_rad(HouseSystem, double armc_rad, double obliquity_rad, double latitude_rad);
// From the position record planetscalc left (RTASC4, OB, LAT4, ASCENDANT, MIDHEAVEN).
HouseCusps record_house_cusps(HouseSystem);

// The division with every longitude less offset degrees (a sidereal zodiac): the Whole Sign
// cusps are whole signs again, from the moved Ascendant.
HouseCusps offset_cusps(HouseCusps, double offset_deg);

int house_of(const HouseCusps&, double longitude);  // 1..12; on a cusp: the house it begins

std::optional<HouseSystem> parse_house_system(std::string_view);  // any case, one-letter codes
const char* house_system_name(HouseSystem);                       // "Placidus", ...
const char* house_system_key(HouseSystem);                        // "placidus", "whole-sign"
char house_system_code(HouseSystem);                              // 'P', ... 'W'
std::span<const HouseSystem> house_systems();                     // all eleven, in enum order

// Whether the system divides the quadrants between the angles (and so is undefined at a pole).
bool is_quadrant_system(HouseSystem);

// The chart angles of planetscalc (degrees, [0, 360)), from the sidereal time and latitude in
// radians as the record holds them. The Ascendant is the ecliptic point on the eastern horizon.
double chart_ascendant(double armc_rad, double obliquity_rad, double latitude_rad);
double chart_midheaven(double armc_rad, double obliquity_rad);

}  // namespace astro
