// The points a convex hull is made of, found before GEOS sees them: GEOS files every point it is
// given in an ordered set (an allocation and a search each) before it throws away those inside the
// octagon of its extreme points, which for a real polygon is nearly all of them. The same octagon
// thrown away here, by the same rule, leaves GEOS the few points it would have kept, so that its
// hull is the one it gives of them all.
#pragma once

#include <vector>

#include "model/vertex.h"

namespace ops {

// Removes, keeping the order of the rest, every point GEOS's hull would drop as lying inside or on
// its octagon: the extreme points by x, y, x + y and x - y (the first of equals), in GEOS's order,
// with the repeated ones that follow each other left out. Each point is placed exactly. Nothing
// is removed where that octagon is no convex polygon (points on a line), nor from points GEOS
// would not reduce at all (50 distinct or fewer), nor from a few dozen.
void keep_hull_candidates(std::vector<model::Vertex>& points);

}  // namespace ops
