// A polygon proven valid from its rings alone, without GEOS's validity check, where that is quick
// to prove: real data seldom has a ring touching another, and rings that touch nothing nest as a
// tree, so that the reading's roles make a valid polygon unless it left exteriors overlapping or
// put a hole inside another hole of its polygon.
#pragma once

#include "ops/conversion/to_geos.h"

namespace ops {

// True when the polygon GEOS is given for these rings is surely valid; false when it may not be,
// for GEOS to decide.
bool proven_valid(const PolygonRings& polygon);

}  // namespace ops
