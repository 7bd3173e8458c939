// The batch tool skyvane-ephem: the nineteen-day table, the full position record for given
// Julian dates, and the aspect grid of two instants, for use from scripts.
#pragma once

#include <iosfwd>
#include <string>

#include "cli/parse.h"

namespace cli {

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the system failed: a write, a read, the clock
inline constexpr int kExitBadInput = 2;
// Standard output is a pipe whose reader has gone (with SIGPIPE ignored): nothing is said, and
// the status is the one the shell shows when the signal ends the program.
inline constexpr int kExitBrokenPipe = 141;

// Runs the tool on the given arguments (argv[0] is the program name). Reads Julian dates from
// in for `positions --jd -`. Makes out throw on a failed write and flushes it before it
// returns; the reasons for failed writes and reads are known when out and in run on an
// FdOutBuf and an FdInBuf (output.h). Returns the exit status.
int run(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err);

// Shortest text that reads back as exactly the same double.
std::string real_text(double v);

}  // namespace cli
