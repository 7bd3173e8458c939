// The batch tool skyvane-ephem: the nineteen-day table, the full position record for given
// Julian dates, and the aspect grid of two instants, for use from scripts.
#pragma once

#include <iosfwd>
#include <string>

#include "cli/parse.h"

namespace cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 2;

// Runs the tool on the given arguments (argv[0] is the program name). Reads Julian dates from
// in for `positions --jd -`. Returns the exit status.
int run(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err);

// The system's view of local time at a civil date and clock time: the hours to add to local
// standard time to get Greenwich time, and whether daylight-saving time is in force.
struct LocalZone {
    int zone;
    int savings;
    bool whole_hours;  // false when the standard offset is not a whole number of hours
};
LocalZone system_zone(const Date& date, const ClockTime& time);

// Shortest text that reads back as exactly the same double.
std::string real_text(double v);

}  // namespace cli
