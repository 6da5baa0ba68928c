// Whether a polyline and a polygon, or two polygons, share a point, answered from their vertices
// in one pass rather than by GEOS's prepared index over the whole of either: a line across 40,000
// parcels would otherwise have a GEOS polygon made of every parcel and every edge indexed, to find
// that its first segment crosses the first parcel's edge; and two neighbours whose boxes overlap
// but which lie apart would have GEOS's relate build the graph of both.
#pragma once

#include <optional>

#include "model/multipart.h"
#include "ops/planar/chains.h"
#include "ops/rings/box_holders.h"

namespace ops {

// Whether `line` (a polyline) and `area` (a polygon) share a point of their GEOS forms: some
// segment of a path meets an edge of a ring GEOS holds (crossing, touching or running along it),
// or else some path lies inside the area (one vertex of a path that meets no ring tells where all
// of it lies). Sides are decided exactly, as GEOS decides them. Nothing where a coordinate lies
// beyond what GEOS computes with: its relation tests refuse it.
std::optional<bool> line_meets_area(const model::Multipart& line, const model::Multipart& area);

// The same of two polygons: some edge of a ring of one meets an edge of a ring of the other, or
// else some ring of one lies inside the other. Nothing where a coordinate lies beyond what GEOS
// computes with, or where relate's reading of a multipolygon places a ring's vertex its own way.
std::optional<bool> areas_meet(const model::Multipart& a, const model::Multipart& b);

// Whether the pair is one of those two: a polygon with a polyline (either way round) or a polygon.
bool meeting_told_by_edges(const model::Geometry& a, const model::Geometry& b);

// line_meets_area or areas_meet, whichever the pair is; nothing for any other pair.
std::optional<bool> shapes_meet(const model::Geometry& a, const model::Geometry& b);

// Where the chains of others lie against an area once none of their edges meets its rings: each
// chain wholly inside the area or wholly outside, as its first vertex is. The area's rings are
// indexed once for all the chains asked.
class AreaPlaces {
public:
    explicit AreaPlaces(Chains& area);  // reads the roles of its rings, unless read
    AreaPlaces(const AreaPlaces&) = delete;
    AreaPlaces& operator=(const AreaPlaces&) = delete;

    // Whether some chain's first vertex does not lie outside the area; nothing where relate's
    // reading of that vertex is its own.
    std::optional<bool> any_inside(std::span<const Chain> chains) const;

private:
    Chains& area_;
    Scratch<Bounds> boxes_;  // the rings' boxes, which the index reads
    BoxHolders holders_;
};

}  // namespace ops
