// Towns by name, from the GeoNames list of towns over 15,000 people (cities15000.txt, with
// admin1Codes.txt for the regions and countryInfo.txt for the countries), read when a name is
// looked up. The files' directory is SKYVANE_PLACES when that is set, else the one Debian's
// libtimezonemap-data installs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct Town {
    std::string name, region, country_code, country;
    double lat = 0, lon = 0;  // degrees, north and east positive
    std::string zone;         // IANA name
    long long population = 0;
};

// The directory the place files are read from.
std::string places_directory();

// Every town that matches the query, most populous first. The query is a name, then
// optionally ", REGION" and/or ", COUNTRY" (a code such as FR or US, or a name); names match
// whatever their case and accents, on the town's name, its ASCII form and its other names. A
// query that is not text, or files that cannot be read, throw InputError or SystemError.
std::vector<Town> find_towns(std::string_view option, std::string_view query);

// The one town the query means: the only match, or the most populous one where it has ten
// times the people of the next; otherwise InputError, with up to ten candidates.
Town pick_town(std::string_view option, std::string_view query);

// "7:45E", "74:00W": a longitude in degrees and minutes, for messages and headers.
std::string longitude_text(double lon_east);

}  // namespace cli
