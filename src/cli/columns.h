// Which bodies and which values of the position record a command prints: the lists of
// --bodies and --fields.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "astro/planets.h"

namespace cli {

// The bodies of a comma-separated list of body names (any case: "sun,Moon,MARS"), as indices
// in the table's order (0 Sun ... 9 Pluto), in the order listed. Throws InputError naming the
// option for an unknown, empty or repeated name.
std::vector<int> parse_bodies(std::string_view option, std::string_view list);
// The same for any list of names (lower case): indices into keys, `what` naming them in the
// message ("a point").
std::vector<int> parse_points(std::string_view option, std::string_view list,
                              const std::vector<std::string>& keys, std::string_view what);
// The names of the first `count` chart points (kPointNames: the bodies, the node, the angles).
std::vector<std::string> point_keys(int count);
// Every body, in the table's order: what a command prints without --bodies.
std::vector<int> all_bodies();

// The record's values named by a comma-separated list of their names ("planet1,RP"), in the
// order listed. Throws InputError as parse_bodies does.
std::vector<const astro::RecordField*> parse_fields(std::string_view option, std::string_view list);
// The body a value of the record belongs to (planetN, retroN, BETAN: the body digit N), as an
// index in the table's order, or -1 for the node, the distance and the chart's values.
int body_of(const astro::RecordField& field);

// A body's digit in the record's names ('1' Sun ... '9' Neptune, '0' Pluto).
char body_digit(int body);

// ASCII letters in lower case: names are matched in any case.
std::string lower(std::string_view s);

// A body's name in lower case, as csv headers and --bodies write it.
std::string body_key(int body);
// A chart point's name in lower case ("node", "ascendant").
std::string point_key(int point);

}  // namespace cli
