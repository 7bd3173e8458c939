// The zodiac longitudes are counted in: tropical (from the equinox of date) or sidereal (from a
// point fixed among the stars, the equinox's distance from it being the ayanamsa).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "astro/houses.h"

namespace astro {

enum class Ayanamsa { lahiri, fagan_bradley, krishnamurti, raman, yukteshwar, fixed };

struct Zodiac {
    bool sidereal = false;
    Ayanamsa ayanamsa = Ayanamsa::lahiri;
    double j2000_deg = 0;  // Ayanamsa::fixed: its value at 2000-01-01 12:00 TT
    bool operator==(const Zodiac&) const = default;
};

// The ayanamsa in degrees at a Julian date (0 for the tropical zodiac). Each named one is its
// published value at its epoch, carried by the general precession in longitude.
double ayanamsa_deg(const Zodiac&, double jd);

// A longitude (degrees) in the zodiac, in [0, 360).
double zodiac_longitude(const Zodiac&, double jd, double tropical_longitude);

// "lahiri", "fagan-bradley", "krishnamurti", "raman", "yukteshwar" (any case) or a number of
// degrees from -360 to 360; nothing for anything else.
std::optional<Zodiac> parse_ayanamsa(std::string_view);
// "Lahiri", ..., or for a fixed one its value ("24.5 deg").
std::string ayanamsa_name(const Zodiac&);
// "tropical", or "sidereal (Lahiri)".
std::string zodiac_title(const Zodiac&);

// The definitions: epoch (Julian date, TT) and the value there in degrees.
struct AyanamsaDefinition {
    Ayanamsa ayanamsa;
    const char* name;
    const char* key;
    double epoch_jd;
    double value_deg;
};
std::span<const AyanamsaDefinition> ayanamsa_definitions();

// The zodiac the table, the charts and the houses are given in; tropical unless chosen.
extern Zodiac zodiac;

// Turns every longitude of the position record (the bodies, the node and the four angles)
// into the zodiac, at the record's juldate. Nothing changes in the tropical zodiac.
void apply_zodiac_to_record(const Zodiac&);

// matrixcalc on the tropical longitudes of charts A and B, which hold charts in the zodiac at
// their own Julian dates: an aspect is an angle between two bodies, and the ayanamsas of two
// dates differ. The charts are left as they were.
void matrixcalc_tropical(const Zodiac&, double jd_a, double jd_b);

// The cusps and angles of a house division in the zodiac (the sidereal time stays).
HouseCusps cusps_in_zodiac(HouseCusps, const Zodiac&, double jd);

// The general precession in longitude from J2000 to a Julian date (TT), in degrees.
double general_precession_deg(double jd);

}  // namespace astro
