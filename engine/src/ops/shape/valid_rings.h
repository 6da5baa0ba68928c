// A polygon proven valid (or not) from its rings alone, without GEOS's validity check, where that is quick
// to prove: real data seldom has a ring touching another, and rings that touch nothing nest as a
// tree, so that the reading's roles make a valid polygon unless it left exteriors overlapping or
// put a hole inside another hole of its polygon.
#pragma once

#include "ops/conversion/to_geos.h"

namespace ops {

// Whether the polygon GEOS is given for these rings is surely valid, surely not (a ring meets
// itself, or two rings cross), or may be either, for GEOS to decide.
enum class Validity { Valid, Invalid, Unknown };
Validity proven_validity(const PolygonRings& polygon);

// Whether the polygons of these open rings, each exterior at `starts` followed by its holes (as
// PolygonRings holds them), are surely valid as given (rings apart, and read in exactly these
// roles, with no exteriors overlapping and no hole inside another), surely not (a ring meets
// itself, or two rings cross), or may be either.
Validity validity_as_given(std::span<const std::span<const model::Vertex>> rings, const std::vector<size_t>& starts);

}  // namespace ops
