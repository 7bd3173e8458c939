// Where things go on a chart wheel, as angles: the Ascendant is drawn on the left and the
// zodiac runs counter-clockwise from it, so an angle here is a longitude measured from the
// Ascendant. Glyphs that would overlap are spread apart along their ring; the pointer from a
// glyph still goes to the body's true place.
#pragma once

#include <vector>

namespace astro {

// The angle of a longitude on the wheel: counter-clockwise from the Ascendant, in [0, 360).
double wheel_angle(double longitude, double ascendant);

// Display angles for glyphs whose true angles are given (any order, any range): the result
// has the same order as the input, every angle in [0, 360). Neighbours around the ring end up
// at least min_gap degrees apart, each glyph moved as little as possible in the least-squares
// sense, and the order around the ring is kept, so no pointer crosses another. When the ring
// cannot hold them all min_gap apart, they are spread evenly instead.
std::vector<double> spread_glyphs(const std::vector<double>& angles, double min_gap);
// The same for glyphs of different widths: neighbours i and j end up at least
// half_widths[i] + half_widths[j] degrees apart. When the ring cannot hold them so, every
// width is scaled down alike until it can.
std::vector<double> spread_glyphs(const std::vector<double>& angles,
                                  const std::vector<double>& half_widths);

// One aspect line: a chart A point and a chart B point (indices from 0 in the point order of
// the aspect grid) and the aspect code of their grid cell.
struct AspectLine {
    int a;
    int b;
    const char* code;
};

// The lines of the aspect grid computed last (matrixcalc), between the first `points` points
// of each chart: every cell that holds an aspect. For a chart against itself (same_chart) a
// pair is one line and a point with itself none, so only the cells above the diagonal count.
std::vector<AspectLine> aspect_lines(int points, bool same_chart);

}  // namespace astro
