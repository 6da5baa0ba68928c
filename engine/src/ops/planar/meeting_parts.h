// The GEOS form of a polygon for a question about the points it shares with another geometry (their
// intersection, whether they touch): only the polygons (an exterior with its holes) that may share
// a point with it. GEOS's overlay and relate node every edge of both and locate every ring that
// meets nothing of the other in it; an island in the bay of a neighbour's box adds to that work and
// nothing to the answer.
#pragma once

#include "model/geometry.h"
#include "ops/geos/geos_context.h"

namespace ops {

// The form of `g` for what it shares with `other`: a polygon whose form is not made yet gives,
// made into `held`, its exteriors whose boxes meet other's box and which are not found apart from
// other (no edge meets an edge of other, the exterior lies outside other, no path or ring of other
// lies inside the exterior), each with its holes whose boxes meet other's box. Where
// exteriors overlap (their union stands for them), or other is no polyline or polygon, only the
// boxes decide: the rings whose boxes meet other's box; where every ring is kept, g's own form
// serves (kept in g). The one form of a geometry near another: every question about what two
// share asks it.
const GEOSGeometry* meeting_form(const model::Geometry& g, const model::Geometry& other, GeosPtr& held);

}  // namespace ops
