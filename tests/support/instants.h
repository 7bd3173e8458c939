// Instants the tests' windows of time start from.
#pragma once

namespace testsupport {

inline constexpr double kJan2027 = 2461406.5;  // 2027-01-01 0h UT, a Julian date

}  // namespace testsupport
