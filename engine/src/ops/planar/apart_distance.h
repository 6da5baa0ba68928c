// The distance between two polylines or polygons whose boxes lie apart, or which meet, found from
// their edges: GEOS's direct distance measures every segment of one against every segment of the
// other wherever two parts face each other (two countries of 60 vertices: 3,600 pairs), and its
// indexed form costs more to build than that on small parts.
#pragma once

#include <optional>

#include "model/geometry.h"
#include "ops/planar/chains.h"

namespace ops {

// The least distance between the chains of two geometries whose boxes lie apart (no vertex of
// either inside the other's box, so no edge meets an edge of the other and no area holds the
// other): the least distance between an edge of one and an edge of the other.
double distance_apart(const Chains& a, const Chains& b);

// The distance between two polylines or polygons where their edges alone give it: NaN where
// either holds nothing GEOS would hold, the distance between the edges of two whose boxes lie
// apart, 0 for a polygon that meets a polygon or a polyline. Nothing for any other pair, nor for
// coordinates beyond what GEOS computes with.
std::optional<double> distance_from_edges(const model::Geometry& a, const model::Geometry& b);

}  // namespace ops
