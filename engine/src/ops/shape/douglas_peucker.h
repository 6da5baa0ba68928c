// Douglas-Peucker generalization that keeps exactly the vertices GEOS 3.11's simplifier keeps, for
// every tolerance, and handles lines, rings, polygons and collections as its transformer does. GEOS
// recurses once for every section it keeps, so a zig-zag of some ten thousand vertices overflows a
// thread's stack; here the sections wait on a list, and the farthest vertex of each is found
// without measuring every vertex of it (ops/shape/farthest_vertex.h).
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "model/vertex.h"
#include "ops/conversion/to_geos.h"
#include "ops/geos/geos_context.h"

namespace ops {

// The vertices Douglas-Peucker keeps within `tolerance`, in order: both ends, and the first
// farthest vertex of every section farther than the tolerance from its chord. `LineEnd::BackToFirst`
// generalizes the line with its first vertex repeated at its end (an open ring, closed), without a
// copy of it.
enum class LineEnd { AsGiven, BackToFirst };
model::Vertices douglas_peucker(std::span<const model::Vertex> line, double tolerance, LineEnd end = LineEnd::AsGiven);

// GEOSSimplify_r without its recursion: lines and free rings generalized (a ring left with fewer
// than four vertices becomes a line), polygon rings that collapse dropped (a polygon losing its
// exterior goes), and a polygonal result that is not valid repaired with a zero buffer. A GEOS
// type it does not know is code 99 (kInternal, "An unknown GEOS geometry type cannot be
// generalized.").
GeosPtr douglas_peucker(const GEOSGeometry* g, double tolerance);

// What a caller of the polygon generalizer may change: how a polygonal result that is not a valid
// area is repaired (GEOS's zero buffer when none is given), and where the polygon rings that
// collapse are kept, each as the vertices Douglas-Peucker kept of it, closed (fewer than four, or
// enclosing no area), in the order of the polygons and their rings. Collected in the one pass
// that generalizes them, so no ring is generalized twice.
struct AreaGeneralizing {
    std::function<GeosPtr(GeosPtr rough)> repair;
    std::vector<model::Vertices>* collapsed = nullptr;
};
GeosPtr douglas_peucker(const GEOSGeometry* g, double tolerance, const AreaGeneralizing& how);

// The polygon of these rings generalized, just as its GEOS form would be where that is made of
// them (exteriors that do not overlap), with no GEOS copy of the whole input made.
GeosPtr douglas_peucker(const PolygonRings& polygon, double tolerance, const AreaGeneralizing& how);

}  // namespace ops
