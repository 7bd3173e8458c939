// Checking the batch tool's option values. Every parser either returns a value in range or
// throws InputError with one line that names the option and says what was wrong.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "astro/positions.h"

namespace cli {

struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
    std::vector<std::string> more;  // lines shown under the message, such as candidates
};

struct Date {
    int year, month, day;
};

struct ClockTime {
    int hours, minutes, seconds;
};

// Degrees, minutes and seconds of arc, all three carrying the sign of the text.
struct Dms {
    int deg, min, sec;
};

int days_in_month(int year, int month);

// YYYY-MM-DD (month and day of one or two digits).
Date parse_date(std::string_view option, std::string_view text);
// HH:MM or HH:MM:SS on a 24-hour clock.
ClockTime parse_clock(std::string_view option, std::string_view text);
// A whole number in [lo, hi].
int parse_int(std::string_view option, std::string_view text, int lo, int hi);
// A finite decimal number.
double parse_real(std::string_view option, std::string_view text);
// A finite decimal number in [lo, hi].
double parse_real(std::string_view option, std::string_view text, double lo, double hi);
// The Julian dates the tool accepts: the computation's (astro/positions.h).
using astro::kMaxJd;
using astro::kMinJd;
// A finite number within kMinJd to kMaxJd.
double parse_jd(std::string_view option, std::string_view text);
// The same for a line of input: an empty string when it is a good date, else what is wrong.
std::string check_jd(std::string_view text, double* value);

// [-]D:M:S (or D:M, or D) with |D| at most max_deg, M and S 0 to 59, or decimal degrees
// [-]D.D (to the nearest second of arc), and the whole angle not beyond max_deg. The minus
// applies to every part.
Dms parse_dms(std::string_view option, std::string_view text, int max_deg);

// Degrees, minutes and seconds of arc followed by a hemisphere letter ("40:43N", "74:00W"):
// `plus` (N for a latitude, W for a longitude) keeps the sign, `minus` (S, E) turns it; without a
// letter as parse_dms. A minus sign and a letter together are bad input.
Dms parse_place_angle(std::string_view option, std::string_view text, int max_deg, char plus,
                      char minus);

// An ISO 8601 offset from Universal Time, +HH:MM, +HHMM or +HH (east positive, the sign
// required), at most 14 hours: seconds east of Greenwich.
long parse_utc_offset(std::string_view option, std::string_view text);

// A finite number read from text; false when the text is not one. Shared with the reading of
// standard input, where a bad line is reported and skipped instead of thrown.
bool read_real(std::string_view text, double* value);

// The pieces of `text` between the separators, an empty piece where two meet; one piece
// without a separator.
std::vector<std::string_view> split(std::string_view text, char sep);

// `s` without the white space at either end.
std::string_view trim(std::string_view s);

}  // namespace cli
