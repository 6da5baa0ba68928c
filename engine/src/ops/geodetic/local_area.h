// The area of a small ring in a local Lambert azimuthal equal-area plane about one of its vertices.
// GeographicLib's area series reckons each edge against the equator and carries about 1e-4 m² of
// its own rounding (more round a pole, where results come in whole 1/32 m²), which is all of the
// area of a ring of square millimetres. The plane is equal-area exactly, and written here in
// differences from the centre (of latitude, of the sine of the authalic latitude, of longitude) so
// that a ring keeps its digits however small it is; its edges, which bow there by about their
// distance from the centre over the earth's radius squared, are followed by points close enough
// that the bow is left under 1e-11 of the area.
#pragma once

#include <optional>
#include <vector>

#include "ops/geodetic/geodesy.h"

namespace ops {

// The signed area (positive when the region lies left of the ring as it runs, as GeographicLib
// gives it) of the ring through `points`, its edges of the given type (Geodesic or Loxodrome);
// `series` is GeographicLib's value of it. None where the series' own error stays under 1e-9 of
// its value, and where the ring is too large for the plane (over 100 km from its first vertex, or
// needing more points than a few per vertex): the series stands there.
std::optional<double> local_region(const GeodeticFrame& frame, CurveType type, const std::vector<LonLat>& points,
                                   double series);

}  // namespace ops
