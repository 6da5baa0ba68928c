// Overlays of two geometries and their relatives. Result kinds: an intersection has the lower
// dimension of its inputs (a point when either lower input is a point), an empty geometry of
// that kind when nothing meets; a difference has the kind of its first input (a polygon for an
// envelope); union and symmetric difference need inputs of one dimension (a multipoint for
// points) and refuse mixed ones. Envelopes act as polygons.
#pragma once

#include <vector>

#include "model/envelope.h"
#include "ops/conversion/results.h"

namespace ops {

enum class Overlay { Intersection, Union, Difference, SymmetricDifference };

// The overlay of `a` and `b` (intersection, union, difference, symmetric difference).
// - Kinds: intersection, the lower dimension of its inputs (a point when that input is a point),
//   empty of that kind when nothing of that dimension meets (two crossing polylines give an empty
//   polyline); difference, the first input's kind (an envelope gives a polygon); union and
//   symmetric difference, the one dimension of both (points give a multipoint). Mixed dimensions
//   there are code 5 (kGeometryError, "The geometries of a union [symmetric difference] must have
//   one dimension."), but an empty input has none to mix: the result takes the other's kind, of two
//   empties the higher one.
// - Spatial references: two different non-null ones are code 7; the result takes the common one.
// - Refused with code 5: an infinite coordinate ("Coordinates must be finite."), a coordinate
//   beyond kGeosMagnitude (1e100: "Coordinates are too large for the ..."), and input GEOS still
//   refuses once repaired ("The geometry operation failed: ...").
// - z and m of the result as ops/conversion/results.h gives them (new vertices: NaN m).
GeometryPtr overlay(Overlay op, const model::Geometry& a, const model::Geometry& b);

// The intersection split by dimension: a multipoint of the points, a polyline of the lines, a
// polygon of the areas, in that order, each only when not empty (no item for inputs that do not
// meet, or empty ones). Refusals as overlay().
Geometries intersections(const model::Geometry& a, const model::Geometry& b);

// The part of `g` inside the envelope `e`, of g's kind (an envelope clips to an envelope).
// - The envelope is closed: lines and points on its sides are kept. A polygon is clipped part by
//   part, each exterior with its holes, so parts that touch or cross stay the parts they were,
//   each the area of its intersection with the rectangle (ops/planar/rect_clip.h); what has no
//   area (a ring touching the rectangle from outside) is left out. Where an exterior the
//   rectangle meets lies inside another or equals it (as a hole wound like an exterior is read),
//   the parts are united first, as intersection() unites them, so that no area counts twice.
// - The whole geometry, curves kept, when all of it lies inside. An envelope without width or
//   height, or an empty one, gives an empty geometry of g's kind unless `g` lies wholly in it; an
//   empty `g` gives an empty result.
// - New vertices on the envelope's sides get z and m interpolated along the cut segment; the
//   rectangle's corners take z interpolated along the side walked between the crossings they
//   join, and no m.
// - Refused with code 5: infinite coordinates of `g` or `e` ("Coordinates must be finite."), and
//   coordinates beyond 1e100 ("Coordinates are too large for the clip."). Spatial references as
//   overlay().
GeometryPtr clip(const model::Geometry& g, const model::Envelope& e);

// unionCollection: the union of all, of the one dimension of the geometries that are not empty
// (of empties alone, the highest; empties are left out). No geometries is code 2
// (kInvalidArgument, "No geometries to unite."); mixed dimensions, and the refusals of overlay(),
// are code 5; two different spatial references code 7.
GeometryPtr union_all(const std::vector<const model::Geometry*>& geometries);

}  // namespace ops
