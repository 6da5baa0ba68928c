// Engine geometries as GEOS geometries. Curves become chords (ops/curves/curve_densify.h); z travels
// with every vertex; m stays behind (GEOS carries none) and is restored afterwards by
// ops/conversion/vertex_attributes.h. What GEOS cannot hold is left out rather than refused, so every
// geometry converts: vertices without x or y, paths of fewer than two vertices, rings of fewer
// than three distinct vertices.
#pragma once

#include <algorithm>
#include <span>
#include <vector>

#include "model/geometry.h"
#include "model/multipart.h"
#include "ops/common/bounds.h"
#include "ops/common/scratch.h"
#include "ops/geos/geos_context.h"
#include "ops/geos/geos_shapes.h"
#include "ops/rings/ring_reading.h"

namespace ops {

// Point: a point (empty for NaN x or y). Multipoint: a multipoint. Polyline: a multi-line-string.
// Envelope: a rectangle (empty for the empty envelope). Polygon: a multipolygon whose rings take
// their roles from ops/rings/ring_reading.h, exteriors that overlap united. A kind outside these is
// code 2 (kInvalidArgument, "Unknown geometry kind.").
GeosPtr to_geos(const model::Geometry& g);

// The rings GEOS can hold, straight, with the part each came from and the role read_rings gives it.
// A part already straight, every vertex located, is read where it lies: the measures read every
// ring of a polygon, and a copy of each would cost them as much as the reading. Each part's
// vertices are read once: the pass that finds whether each has a place also gives the ring's box
// and area (any NaN makes the area NaN, and only then is every vertex asked). Questions that need
// only a few of a polygon's rings (a label point) read them here rather than build the GEOS form.
struct Classified {
    std::vector<model::Vertices> made;  // the straight vertices of the other parts
    Scratch<std::span<const model::Vertex>> rings;
    Scratch<size_t> part;
    Scratch<uint32_t> curved;   // the rings whose parts have curves
    Scratch<RingShape> shapes;  // each ring's box and area, as ring_shape gives them
    RingReading reading;
};
Classified classified(const model::Multipart& m, Overlaps overlaps, const Bounds* near = nullptr);

// The same rings, shapes and parts before their roles are read (`reading` left empty), for a
// question that their edges alone may answer (whether a line meets any of them).
Classified held_rings(const model::Multipart& m);

// A polygon's GEOS form (what to_geos makes of it); whether that is the union of exteriors that
// overlap (then the polygon as written is no valid GEOS polygon); and which parts are exteriors.
// Given a box `near`, only the rings whose boxes meet it: a form that holds the same points as the
// polygon everywhere near the box (the rings left out lie apart from it), for questions asked
// only there (what a small geometry meets of a shell of 40,000 holes needs few of them).
struct PolygonForm {
    GeosPtr geometry;
    bool united = false;
    std::vector<bool> exterior;
};
PolygonForm polygon_form(const model::Multipart& polygon, const Bounds* near = nullptr);

// The multipolygon of the exteriors `keep` keeps (by ring of `c`, its roles read), each with those
// of its holes `keep` keeps too.
GeosPtr polygons_of(const Classified& c, const std::vector<bool>& keep);

// The parts of a polygon that come near a box, for a question about that box alone: each exterior
// whose box meets it, as a GEOS polygon with those of its holes whose boxes meet it too, and
// whether the box holds the exterior's box. Exteriors are not united: parts that touch or overlap
// stay the parts they were; `nested` tells whether one exterior lies inside another or equals it
// (Overlaps::Nested), where the caller may need them united.
struct PolygonsNear {
    std::vector<GeosPtr> polygons;
    std::vector<bool> inside;
    bool nested = false;
};
PolygonsNear polygons_near(const model::Multipart& polygon, const Bounds& box);

// The rings a polygon's GEOS form is made of, before any GEOS geometry is: open, straight, each
// exterior followed by its holes, polygon by polygon in polygon_form's order. Work that changes
// every ring (generalize) runs on these rather than on a GEOS copy of each; where exteriors
// overlap (`united`), the GEOS form is their union, whose rings are none of these.
struct PolygonRings {
    std::vector<model::Vertices> made;  // straight copies of the parts that needed one
    std::vector<std::span<const model::Vertex>> rings;
    std::vector<size_t> starts;  // where each polygon's exterior stands in `rings`
    bool united = false;
};
PolygonRings polygon_rings(const model::Multipart& polygon);

// The multipolygon polygon_form makes of a polygon whose exteriors were not united, made from the
// rings polygon_rings read (an operation that first asks something of the rings then needs the
// GEOS form, without reading them again).
GeosPtr polygons_of(const PolygonRings& polygon);

// The area of a polygon's rings in the roles to_geos gives them: exteriors add and holes take
// away, each ring measured over its located vertices with its arcs exact; parts GEOS cannot hold
// count nothing. Overlapping exteriors each count, as GEOS measures such a multipolygon. (Not
// clamped: rounding can leave a polygon of no area a little below zero.)
double counted_area(const model::Multipart& polygon);

// Whether the vertices hold three distinct points: what a ring needs to become a GEOS ring.
// (Inline: every ring of every polygon read is asked.)
inline bool spans_area(std::span<const model::Vertex> v) {
    if (v.size() < 3) return false;
    const auto differs = [&](const model::Vertex& a) { return !model::same_xy(a, v.front()); };
    const auto second = std::find_if(v.begin(), v.end(), differs);
    if (second == v.end()) return false;
    return std::any_of(second, v.end(),
                       [&](const model::Vertex& a) { return differs(a) && !model::same_xy(a, *second); });
}

// Whether every located vertex (and envelope bound) is finite: overlays and buffers refuse
// infinite coordinates, on which GEOS's robust arithmetic gives no meaningful answer.
bool finite_coordinates(const model::Geometry& g);
// The same of one vertex: finite, or not located.
bool finite_where_located(const model::Vertex& v);

// Unless finite_coordinates(g), code 5 (kGeometryError, "Coordinates must be finite.").
void require_finite(const model::Geometry& g);

}  // namespace ops
