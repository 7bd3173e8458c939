// The truncated unit constants of the position theory and its chart angles.
#pragma once

namespace astro {

inline constexpr double QY = 57.29577951;  // degrees per radian
inline constexpr double QZ = 0.017453292;  // radians per degree
inline constexpr double H = 3.1415926;     // the half turn of the chart angles

}  // namespace astro
