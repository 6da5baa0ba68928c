// Cutting by a polyline and closing gaps between polygons.
#pragma once

#include <vector>

#include "ops/conversion/results.h"

namespace ops {

// The pieces of `g` on the left of the cutter's direction (one geometry), then those on its
// right (one geometry), then every part the cutter does not divide, each as a geometry of its
// own; nothing when the cutter divides no part. Polylines and polygons (envelopes as polygons)
// can be cut; new vertices get z and m interpolated along the cut segment.
// - A piece's side is judged at the cutter's nearest point (the first of its segments at the least
//   distance; at a vertex the turn there decides), found through boxes over runs of segments, so a
//   long cutter costs the logarithm of its length per piece.
// - Nothing (an empty list) for points, multipoints, an empty `g`, or a cutter with no segment (the
//   C function takes a polyline cutter: another kind is code 3). A part with nothing to divide (an
//   envelope without width or height, a ring of no area, a path of no length) is neither cut nor
//   listed.
// - A part GEOS finds invalid (a ring that crosses or touches itself) is cut as its union (GEOS
//   make-valid), every face its rings go round kept, and listed as given where the cutter divides
//   none of it. Whether the part holds a face is settled by the way round the face runs along an
//   edge of the part's rings as written (exactly, with no probe: a face a few units in the last
//   place wide keeps its role), else by the part's nearest ring at a point inside the face where no
//   other edge comes within rounding of as near (exact orientations), and by GEOS's prepared polygon
//   elsewhere (ties, touching rings). The faces on one side are kept as they are where they share
//   no edge, dissolved as a coverage where they do (GEOS's general union where parts of the input
//   overlap).
// - Cost: a comb of 16,000 teeth is cut in about a second; what grows faster than linearly is
//   GEOS's noding of the boundary with the cutter.
// - Refused: two different non-null spatial references, code 7; an infinite coordinate, code 5
//   ("Coordinates must be finite."); coordinates beyond 1e100 where GEOS's overlay divides a part,
//   code 5.
Geometries cut(const model::Geometry& g, const model::Geometry& cutter);

// autoComplete: the faces enclosed by the new polylines together with the existing polygons'
// boundaries, minus the existing polygons: one polygon per face; nothing when no line is given.
// An existing geometry that is not a polygon or envelope is code 2 (kInvalidArgument, "The
// existing boundaries must be polygons."), a new one that is not a polyline code 2 ("The new
// boundaries must be polylines."); different spatial references code 7.
Geometries auto_complete(const std::vector<const model::Geometry*>& existing,
                         const std::vector<const model::Geometry*>& lines);

}  // namespace ops
