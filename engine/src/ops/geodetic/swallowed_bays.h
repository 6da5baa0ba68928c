// The bays of a ring that a buffer's distance swallows, closed across their mouths before the ring
// is offset. Each inward step of a coast makes a loop in the raw offset curve once the distance is
// long against it, and noding those loops was most of the work of a large buffer of a detailed
// coast; the loops lie inside the buffer, and so does every bay whose mouth the distance spans.
//
// A run of the ring between stations a and b is left out, and the ring goes straight from a to b,
// where every station of the run lies on the chord's inner side (right of a -> b, the offset lying
// on the left): the region the ring holds then only grows (by the bay), so no point of the offset
// lies nearer the ring than the offset distance. It may lie farther: a point at the distance d
// from the chord's middle lies at most sqrt(d² + (L/2)²) from a or b (L the chord's length), and at
// most d + h from the run, h the farthest its stations stand from the chord. A run is left out
// where the lesser of those passes d by no more than the allowance, which the caller takes off
// the distance and the deviation of the offset: its vertices then lie within the deviation
// inside the distance of the ring as given.
#pragma once

#include <functional>
#include <vector>

#include "model/vertex.h"
#include "ops/geodetic/offset_curve.h"

namespace ops {

// `stations` closes on the first; `plane` holds their places in a gnomonic plane (straight lines
// there follow the geodesics, and lengths are at least the ellipsoid's, to within a margin the
// test takes), one for each. `spacing`: the offset's own; no chord is made longer than its samples.
// The stations kept, in order, the first and the last among them, with the directions recomputed
// where a run was left out. Each chord looked at is tested in constant time, against the run it spans.
std::vector<Station> bays_closed(const GeographicLib::Geodesic& geodesic, const std::vector<Station>& stations,
                                 const model::Vertices& plane, const OffsetSpacing& spacing, double allowance);

}  // namespace ops
