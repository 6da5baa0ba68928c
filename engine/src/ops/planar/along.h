// Positions along a polyline, measured over its paths in order as one line.
#pragma once

#include "ops/conversion/results.h"

namespace ops {

// createPointAlong: the point `distance` (units of the reference) along the line, clamped to its
// ends (so any negative distance, or -infinity, gives the start and +infinity the end), z and m
// interpolated along the segment it falls on; an empty point for an empty line. A NaN distance is
// code 2 (kInvalidArgument, "The distance must be a number."); an infinite coordinate of the line
// is code 5 ("Coordinates must be finite."). The C function takes a polyline (another kind: code 3).
GeometryPtr point_along(const model::Geometry& line, double distance);

// fractionAlong: the fraction (0 to 1) of the line's length at the location nearest `point`.
// - With a `tolerance` of 0 or more: NaN when the point lies farther than it from the line.
// - With a negative tolerance: NaN only when the nearest location is an end of the line that the
//   point lies beyond.
// - NaN for an empty line or point and for a line of no length.
// - Refused: a NaN tolerance, code 2 ("The tolerance must be a number."); two different non-null
//   spatial references, code 7; an infinite coordinate, code 5.
double fraction_along(const model::Geometry& line, const model::Geometry& point, double tolerance);

}  // namespace ops
