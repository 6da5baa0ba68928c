// Topological cleaning. A polygon comes out valid: rings oriented as this engine's rings are
// (exteriors clockwise, holes counter-clockwise), self-intersections resolved (GEOS make-valid,
// structure method), repeated vertices and parts without area removed. A polygon valid but for the
// winding of its rings has those rings turned round, curves, z and m kept, and no repair. A polyline loses repeated
// vertices and zero-length parts (curves kept), a multipoint its duplicates; points and
// envelopes need nothing. Vertices without x or y go too.
#pragma once

#include "ops/conversion/results.h"

namespace ops {

// The cleaned geometry, of the input's kind.
// - A polygon already clean is returned as it is (curves kept). One valid but for its winding
//   (OGC's, or every ring one way) has only the rings that run against their role turned round
//   from the same first vertex, curves, z and m kept; a ring holding a full turn of an arc is
//   repaired into chords instead (a full circle reads back counter-clockwise however it ran). Any
//   other polygon is repaired (GEOS make-valid, structure method; repeated vertices and parts
//   without area removed; exteriors clockwise, holes counter-clockwise).
// - A polyline loses repeated vertices and zero-length parts (curves kept), a multipoint its
//   duplicate points; points and envelopes are copied. Empties stay empty.
// - Refused, for polygons only: a coordinate beyond 1e100 in magnitude (where the polygon is not
//   already clean, turned round included), code 5 (kGeometryError, "Coordinates are too large for
//   the repair."); an infinite coordinate of a polygon to repair, code 5 ("Coordinates must be
//   finite.").
GeometryPtr simplify(const model::Geometry& g);

// isSimple: true exactly when simplify would change nothing (so a self-crossing polyline is
// simple). Never fails, infinite coordinates included.
bool is_simple(const model::Geometry& g);

}  // namespace ops
