// Inside the library: the positions written straight into the caller's record, which the C
// interface hands out. Checks everything before it writes anything; throws skyvane::Error.
#pragma once

#include "skyvane/skyvane.hpp"

// Not in the namespace skyvane, whose symbols the library exports.
namespace libskyvane {

void compute_into(double jd, const skyvane::Place& place, bool speeds, skyvane::Positions& out);

}  // namespace libskyvane
