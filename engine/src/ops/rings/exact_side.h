// Sides decided exactly, for points closer to an edge than rounding lets a floating-point
// determinant tell (a hole thinner than that along its shell's edge). Where a point lies against a
// whole ring is counted by ops/rings/crossing_counter.h over these.
#pragma once

#include <algorithm>

#include "model/vertex.h"

namespace ops {

// 1 when p lies left of the line a -> b, -1 right of it, 0 on it: the determinant where its
// rounding error cannot change its sign, GEOS's robust orientation where it could, so that every
// sign is GEOS's (0 where GEOS refuses a NaN ordinate). The one orientation of the planar
// operations: rings, a cutter's sides, hulls and simplified lines ask it alike.
int orientation(const model::Vertex& a, const model::Vertex& b, const model::Vertex& p);

// Whether the segments a -> b and c -> d share a point, decided exactly: crossing, touching at an
// end or a vertex, or overlapping along a line. A segment whose ends are equal is the point.
bool segments_meet(const model::Vertex& a, const model::Vertex& b, const model::Vertex& c, const model::Vertex& d);

// Whether the segment p -> q passes through the inside of a ring (some point of it lies strictly
// inside), decided exactly, for a segment its ends do not settle: one running within rounding of
// the ring's boundary (a shared edge), or rings only a few units in the last place across. Given
// the ring's corners (each vertex with the vertices before and after it) one by one, with the side
// its inside lies on; corners whose edges and vertex lie off the segment's box may be left out.
// Where neither end lies inside, the segment enters exactly where it crosses an edge, or leaves
// the boundary into the inside at a point it touches: an end on an edge, or a vertex on it.
class SegmentEntry {
public:
    // inside: the ring's inside lies left of its edges (1) or right of them (-1, clockwise).
    SegmentEntry(const model::Vertex& p, const model::Vertex& q, int inside);

    // The corner at c, from a, on to d: its edge c -> d and the wedge at c. True once the segment
    // enters.
    bool corner(const model::Vertex& a, const model::Vertex& c, const model::Vertex& d) const;

private:
    // Whether the direction from c to w lies strictly inside the wedge a -> c -> d.
    bool into_wedge(const model::Vertex& a, const model::Vertex& c, const model::Vertex& d,
                    const model::Vertex& w) const;

    model::Vertex p_, q_;
    int inside_;
    double x0_, y0_, x1_, y1_;  // the segment's box
};

}  // namespace ops
