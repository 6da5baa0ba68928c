// GEOS geometries made from engine vertices: points, line strings and linear rings, polygons and
// collections, each owned from the moment it is made. The one place vertices enter GEOS, for the
// conversion of whole geometries (ops/conversion/to_geos.h) and for the ring reading below it.
#pragma once

#include <span>
#include <vector>

#include "model/vertex.h"
#include "ops/geos/geos_context.h"

namespace ops {

// A GEOS point (empty for a vertex without x or y).
GeosPtr geos_point(const model::Vertex& v);

// A GEOS line string or linear ring (`close` repeats the first vertex) of the given vertices.
GeosPtr geos_line(std::span<const model::Vertex> vertices, bool close);

// A GEOS polygon taking over its shell and holes (linear rings).
GeosPtr geos_polygon(GeosPtr shell, std::vector<GeosPtr> holes);

// A GEOS collection of the given type taking over `members`.
GeosPtr geos_collection(int type, std::vector<GeosPtr> members);

}  // namespace ops
