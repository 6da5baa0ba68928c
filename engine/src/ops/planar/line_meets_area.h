// Whether a polyline and a polygon, or two polygons, share a point, answered from their vertices
// in one pass rather than by GEOS's prepared index over the whole of either: a line across 40,000
// parcels would otherwise have a GEOS polygon made of every parcel and every edge indexed, to find
// that its first segment crosses the first parcel's edge; and two neighbours whose boxes overlap
// but which lie apart would have GEOS's relate build the graph of both.
#pragma once

#include <optional>

#include "model/multipart.h"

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

}  // namespace ops
