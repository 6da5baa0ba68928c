// The one reading of a polygon's rings. Every operation reads polygons through here (to_geos and
// the measures), so no two of them can disagree about a ring's role.
//
// Rings written the model's way (clockwise exteriors, counter-clockwise holes) are read by their
// winding: that is how every result of the engine is written, so a result read back means exactly
// what GEOS returned, and a clockwise ring inside another clockwise ring stays a second exterior
// (overlapping parts), as a multipolygon written that way means. The rings are written that way
// when at least one runs clockwise and every counter-clockwise ring lies within the box of a
// clockwise one (a hole lies within its exterior, so its box within the exterior's box).
//
// Any other rings (the other winding, as OGC and GeoJSON write them, or all one way) are read by
// nesting: each ring's parent is the smallest ring holding it; a ring at an even depth of that
// chain is an exterior, one at an odd depth a hole of its parent.
#pragma once

#include <span>
#include <vector>

#include "model/vertex.h"
#include "ops/common/bounds.h"
#include "ops/common/scratch.h"
#include "ops/rings/crossing_counter.h"

namespace ops {

struct RingRole {
    bool exterior = true;
    int owner = -1;  // for a hole, the index of the exterior it belongs to
};

struct RingReading {
    Scratch<RingRole> roles;
    // Each ring's area as its shoelace gives it (unsigned): the reading needs it, and the measures
    // of straight rings take it from here rather than read every vertex again.
    Scratch<double> areas;
    // Whether two exteriors may cover the same region (one inside another outside its holes, two
    // equal exteriors, and with Overlaps::Crossing two that cross): GEOS's overlays and relation
    // tests take such a polygon only once its parts are united. Exteriors that only touch (parcels
    // sharing edges or corners) do not overlap: GEOS's overlays and point location take them.
    bool overlapping = false;
};

// What one pass over a ring's vertices tells: its box and its shoelace area, positive clockwise
// (NaN where a vertex has no place). The reading asks both of every ring, and a caller that reads
// the vertices anyway (to see whether each has a place) takes them in the same pass.
struct RingShape {
    Bounds box;
    double signed_area = 0;
};
RingShape ring_shape(std::span<const model::Vertex> ring);

// Which overlaps of exteriors `overlapping` reports: none at all (what the measures need, which
// count each exterior); those found while reading the roles (an exterior held by another, equal
// exteriors); or those and every pair of exteriors whose boundaries cross into each other, which
// GEOS needs united.
enum class Overlaps { None, Nested, Crossing };

// The roles of the rings. Rings are given open (the first vertex not repeated), straight (curves
// already turned into chords) and without NaN vertices. A ring holds another when the first vertex
// of the other that lies clearly off its boundary (not on it, nor within rounding of it) lies
// inside it; when every vertex tried lies on its boundary, a point strictly inside the other ring
// decides, exactly where it too lies within rounding of the boundary. In the nesting reading equal
// rings hold neither. Each ring's candidate holders are the rings whose boxes hold its box, found
// through an index of boxes (ops/rings/box_holders.h) and tried smallest first; the first that holds it
// is its parent.
// The cost grows as n log n in rings for every arrangement whose rings are not nested many deep; a
// ring asked about many others (a shell with many holes) files its edges by height (by width where
// its edges crowd every height: a coast of long narrow bays), so that each question reads a few of
// its edges rather than all.
RingReading read_rings(const std::vector<model::Vertices>& rings, Overlaps overlaps = Overlaps::Nested);
RingReading read_rings(std::span<const std::span<const model::Vertex>> rings, Overlaps overlaps);
// The same, given each ring's shape as ring_shape gives it. With `near`, for a question about that
// box alone, an exterior is asked whether it lies in another only where its box meets `near`.
RingReading read_rings(std::span<const std::span<const model::Vertex>> rings, std::span<const RingShape> shapes,
                       Overlaps overlaps, const Bounds* near = nullptr);

// Where p lies against an open ring: on its boundary also within rounding of it, so that Interior
// and Exterior are certain.
Location point_side(const model::Vertex& p, const model::Vertices& ring);

}  // namespace ops
