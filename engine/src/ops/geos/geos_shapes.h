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

// A GEOS line string of the given vertices.
GeosPtr geos_line_string(std::span<const model::Vertex> vertices);

// A GEOS linear ring of the given vertices, given open: the first is repeated at its end.
GeosPtr geos_ring(std::span<const model::Vertex> vertices);

// A GEOS polygon taking over its shell and holes (linear rings).
GeosPtr geos_polygon(GeosPtr shell, std::vector<GeosPtr> holes);

// A GEOS collection of the given type taking over `members`.
GeosPtr geos_collection(int type, std::vector<GeosPtr> members);

}  // namespace ops
