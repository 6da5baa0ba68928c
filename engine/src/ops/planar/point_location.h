// Where a point lies against an area, found without the intersection graph GEOS's relate builds
// of the whole area for it (which grows faster than the area: a point against a shell of 10,000
// holes takes it some 0.1 s): one pass over the rings whose boxes hold the point, sides decided
// exactly. One reading, by the crossing rule, named after what it is asked against: an area's GEOS
// form, a polygon, one ring, a polygon's rings classified once, or those of them near the point.
#pragma once

#include <cstdint>
#include <span>

#include "model/multipart.h"
#include "model/vertex.h"
#include "ops/conversion/to_geos.h"
#include "ops/geos/geos_context.h"
#include "ops/rings/crossing_counter.h"

namespace ops {

// Where `p` lies against `area` (a GEOS polygon or multipolygon), as GEOS's relate places a point:
// a polygon's shell read by the crossing rule, its holes taken away, a point on any of its rings
// on its boundary. Unknown where relate's reading of a multipolygon is its own: on the rings of two
// or more of its polygons (relate counts a point on an even number of them inside, which makes a
// shared edge of two parcels interior), or on one polygon's rings and inside another's; also for
// any other kind of geometry.
Location location_in_geos_area(const GEOSGeometry* area, const model::Vertex& p);

// The same against a polygon's rings in the roles its GEOS form gives them, read without making
// that form (nor looking for exteriors that cross, which it unites): a point inside one polygon
// and on no ring lies inside their union too, and a point on one polygon's rings and outside
// every other on its boundary. Unknown also where a coordinate lies beyond what GEOS computes
// with (its relate refuses it).
Location location_in_polygon(const model::Multipart& polygon, const model::Vertex& p);

// Where `p` lies against one open ring (the first vertex not repeated) whose box is `box`, by the
// crossing rule; Unknown for a ring beyond what GEOS computes with.
Location location_in_ring(std::span<const model::Vertex> ring, const Bounds& box, const model::Vertex& p);

// location_in_polygon against a polygon's rings classified once (Overlaps::None), for several points.
Location location_in_rings(const Classified& rings, const model::Vertex& p);

// location_in_rings reading only the rings `near` (in ascending order) of those classified: the rings whose
// boxes hold p, found through an index by a caller asking about many points.
Location location_in_rings_near(const Classified& rings, const model::Vertex& p, std::span<const uint32_t> near);

}  // namespace ops
