// The part of a polygon, a polyline or a multipoint inside a rectangle, in one pass over the
// vertices of the parts that meet it. The rectangle is closed: what lies on its sides is inside.
//
// Polygons: each exterior is clipped with its holes on its own, so parts that touch or cross come
// back the parts they were (an exterior inside another is left to the overlay: see clip_polygon).
// Every ring, read with the polygon's inside on its right, is cut into the stretches it runs
// through the rectangle's inside; one sort of where those stretches meet the rectangle's boundary,
// walked clockwise, joins them into the pieces' exteriors. A ring that crosses
// nothing lies inside (kept as it is), or apart, or round the rectangle (one point of the rectangle
// settles which). Parts whose boxes the rectangle holds are copied whole, curves and all; parts whose
// boxes miss it are not clipped at all. The answer is the area of each part's intersection with the
// rectangle, as the overlay gives it, less what has no area (a ring touching the rectangle from
// outside, along a side or at a corner).
//
// Polylines: each path's stretches in the closed rectangle, those along its sides included, less
// mere touches at a point. Multipoints: the points in the closed rectangle.
//
// New vertices where an edge crosses a side get z and m interpolated along that edge; the corners of
// the rectangle get z interpolated along the side walked between the crossings they join, and no m.
// Which side a vertex lies on, and where an edge leaves the rectangle (through a side or a corner),
// is decided exactly; the crossing point itself is interpolated.
#pragma once

#include <memory>

#include "model/geometry.h"
#include "model/multipart.h"
#include "model/multipoint.h"
#include "ops/common/bounds.h"
#include "ops/conversion/from_geos.h"

namespace ops {

// The clipped polygon, or null where the joining meets what only the overlay settles (two
// stretches meeting the boundary at one point, a ring of no area, crossings that do not
// alternate in and out as they do for rings that do not cross themselves), or where an exterior
// lies inside another or equals it (a hole wound as an exterior is one, by the ring reading):
// the caller then clips that polygon's parts by the overlay (ops/planar/overlay.cpp), united
// where they overlap so. `box` has width and height.
std::unique_ptr<model::Geometry> clip_polygon(const model::Multipart& g, const Bounds& box, const ResultShape& shape);

std::unique_ptr<model::Geometry> clip_polyline(const model::Multipart& g, const Bounds& box, const ResultShape& shape);

std::unique_ptr<model::Geometry> clip_multipoint(const model::Multipoint& g, const Bounds& box,
                                                 const ResultShape& shape);

}  // namespace ops
