// Whether rings meet anywhere but where each edge hands over to the next: the part of GEOS's
// validity that costs (noding every edge against every other), decided in one sweep, so that an
// operation which must not give GEOS an invalid polygon asks GEOS only about polygons whose rings
// may touch or cross.
#pragma once

#include <span>

#include "model/vertex.h"

namespace ops {

// True when it is certain that no two edges of the rings share a point, except each edge and the
// next one of its ring at their common vertex (turning, or going straight on): every ring simple,
// no two touching. False when some do meet (a crossing, a touch, a ring running back along itself)
// or the sweep would cost more than a few comparisons an edge (edges piled up in x), which it does
// not find out. Rings are given open, straight, without NaN vertices; repeated vertices are
// edges of no length and count as nothing.
bool rings_meet_only_at_corners(std::span<const std::span<const model::Vertex>> rings);

}  // namespace ops
