// The relation tests of two geometries (the dimensionally extended nine-intersection model, as
// GEOS computes it). Two different non-null spatial references are an engine error, except for
// equality, which they simply fail.
#pragma once

#include "model/geometry.h"

namespace ops {

enum class Relation { Contains, Crosses, Disjoint, Equals, Intersects, Overlaps, Touches, Within };

// Whether `a` stands in relation `r` to `b`.
// - Spatial references: two different non-null ones are code 7 (kSpatialReferenceError, "The
//   geometries have different spatial references."), except for Equals, which answers false.
// - Equals: the same kind occupying the same space (an envelope never equals a polygon); two
//   empties of one kind are equal.
// - Geometries whose boxes lie apart answer from the boxes alone (Disjoint true, the rest false),
//   so an empty input is disjoint from everything and in no other relation.
// - Coordinates beyond kGeosMagnitude (1e100) are code 5 (kGeometryError, "Coordinates are too
//   large for the relation test."), where GEOS is asked; an answer the boxes or edges settle first
//   is given without that check.
// - An invalid polygon GEOS's graph gives up on is tested again with both inputs repaired (GEOS
//   make-valid), as the overlays work on them.
// - Shortcuts that give GEOS's answer sooner: Intersects and Disjoint answer from a single vertex
//   when the first vertex of either input lies certainly inside the other (by the crossing rule,
//   every orientation decided exactly). Of a polyline and a polygon, asked of neither before, they
//   are read from the edges in one pass: the two meet where a segment of a path meets an edge of a
//   ring GEOS holds (decided exactly, a path of no length being its point), or else where the first
//   vertex of some path lies inside the polygon; a collection's fixed geometry, asked again, is
//   answered by its prepared GEOS form.
bool relation(Relation r, const model::Geometry& a, const model::Geometry& b);

// Whether the pair's intersection matrix matches `pattern`: nine characters, each one of
// T F * 0 1 2 (upper case). Null is code 2 (kInvalidArgument, "Null relation pattern."); any other
// pattern is code 2, "Invalid relation pattern.". Spatial references, magnitudes and repair as
// relation().
bool relate(const model::Geometry& a, const model::Geometry& b, const char* pattern);

}  // namespace ops
