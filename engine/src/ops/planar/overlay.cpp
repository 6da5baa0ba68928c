#include "ops/planar/overlay.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "model/engine_error.h"
#include "model/extent.h"
#include "model/multipart.h"
#include "model/multipoint.h"
#include "model/point.h"
#include "ops/common/spatial_references.h"
#include "ops/conversion/geos_form.h"
#include "ops/conversion/to_geos.h"
#include "ops/geos/geos_refusals.h"
#include "ops/planar/meeting_parts.h"
#include "ops/planar/rect_clip.h"

namespace ops {
namespace {

using model::GeometryKind;
using model::Vertex;

GEOSGeometry* run(Overlay op, const GEOSGeometry* a, const GEOSGeometry* b) {
    switch (op) {
        case Overlay::Intersection:
            return GEOSIntersection_r(geos(), a, b);
        case Overlay::Union:
            return GEOSUnion_r(geos(), a, b);
        case Overlay::Difference:
            return GEOSDifference_r(geos(), a, b);
        case Overlay::SymmetricDifference:
            return GEOSSymDifference_r(geos(), a, b);
    }
    return nullptr;
}

[[noreturn]] void mixed_dimensions(const char* what) {
    throw model::EngineError(model::kGeometryError,
                             std::string("The geometries of a ") + what + " must have one dimension.",
                             "Points, polylines and polygons cannot be combined with each other.");
}

GeometryKind result_kind(Overlay op, const model::Geometry& a, const model::Geometry& b) {
    const int da = dimension_of(a.kind()), db = dimension_of(b.kind());
    switch (op) {
        case Overlay::Intersection: {
            const int d = std::min(da, db);
            const bool point =
                (da == d && a.kind() == GeometryKind::Point) || (db == d && b.kind() == GeometryKind::Point);
            return point ? GeometryKind::Point : kind_of_dimension(d);
        }
        case Overlay::Difference:
            return a.kind() == GeometryKind::Envelope ? GeometryKind::Polygon : a.kind();
        case Overlay::Union:
        case Overlay::SymmetricDifference:
            // An empty input has no dimension to mix: the result is the other input's kind, and
            // of two empties the higher dimension's, as GEOS makes it.
            if (da != db && is_empty(a) && is_empty(b)) return kind_of_dimension(std::max(da, db));
            if (da != db && is_empty(b)) return kind_of_dimension(da);
            if (da != db && is_empty(a)) return kind_of_dimension(db);
            if (da != db) mixed_dimensions(op == Overlay::Union ? "union" : "symmetric difference");
            return kind_of_dimension(da);
    }
    return a.kind();
}

GeosPtr computed(Overlay op, const GEOSGeometry* a, const GEOSGeometry* b) {
    return with_repair(
        "overlay", [op](const GEOSGeometry* x, const GEOSGeometry* y) { return run(op, x, y); }, a, b);
}

// Whether every vertex GEOS would be given of `g` has a z: none of an envelope's (its rectangle
// is flat), each of a geometry with z unless one is missing.
bool every_z(const model::Geometry& g) {
    if (!g.dims.has_z) return false;
    const auto has_z = [](const Vertex& v) { return !std::isnan(v.z); };
    switch (g.kind()) {
        case GeometryKind::Point:
            return has_z(static_cast<const model::Point&>(g).vertex);
        case GeometryKind::Multipoint:
            return std::ranges::all_of(static_cast<const model::Multipoint&>(g).points, has_z);
        case GeometryKind::Polyline:
        case GeometryKind::Polygon:
            return std::ranges::all_of(static_cast<const model::Multipart&>(g).parts,
                                       [&](const model::Part& p) { return std::ranges::all_of(p.points, has_z); });
        case GeometryKind::Envelope:
            return false;
    }
    return false;
}

// GEOS's z of a result vertex is its input vertex's, or interpolated along the edges that cross
// there; a vertex with neither (one of an input without z, or where edges without z cross) takes
// the average z of the input vertices about it over the extent of all GEOS is given. Where that
// may happen both inputs go whole, so that every z is the one GEOS computes on the whole of both,
// whichever rings the shortcut to the parts that meet would leave out.
GeosPtr intersected(const model::Geometry& a, const model::Geometry& b) {
    if ((a.dims.has_z || b.dims.has_z) && !(every_z(a) && every_z(b)))
        return computed(Overlay::Intersection, geos_form(a), geos_form(b));
    GeosPtr held_a, held_b;
    return computed(Overlay::Intersection, meeting_form(a, b, held_a), meeting_form(b, a, held_b));
}

bool inside(const model::Envelope& outer, const model::Envelope& inner) {
    return outer.xy.ordered().holds(inner.xy.ordered());
}

GeometryPtr clip_envelope(const model::Envelope& g, const model::Envelope& e, const ResultShape& shape) {
    const Bounds a = g.xy.ordered(), b = e.xy.ordered();
    const Bounds common{std::max(a.xmin, b.xmin), std::max(a.ymin, b.ymin), std::min(a.xmax, b.xmax),
                        std::min(a.ymax, b.ymax)};
    auto out = std::make_unique<model::Envelope>(g);
    if (g.empty() || e.empty() || common.xmin > common.xmax || common.ymin > common.ymax) {
        out->xy = model::kNoBounds;
        out->z = out->m = model::Range{};
    } else {
        out->xy = common;
    }
    out->set_spatial_reference(shape.spatial_reference);
    return out;
}

// Copies of the members of g that have area.
void add_areas(const GEOSGeometry* g, std::vector<GeosPtr>& out) {
    for (int k = 0, n = GEOSGetNumGeometries_r(geos(), g); k < n; ++k) {
        const GEOSGeometry* member = GEOSGetGeometryN_r(geos(), g, k);
        if (GEOSGeom_getDimensions_r(geos(), member) == 2 && GEOSisEmpty_r(geos(), member) == 0)
            out.push_back(geos_check(GEOSGeom_clone_r(geos(), member), "clip"));
    }
}

// The union of the polygons, each of its polygons a part that no box holds.
PolygonsNear united(std::vector<GeosPtr> polygons) {
    const GeosPtr whole = unary_union(geos_collection(GEOS_MULTIPOLYGON, std::move(polygons)).get());
    PolygonsNear out;
    add_areas(whole.get(), out.polygons);
    out.inside.assign(out.polygons.size(), false);
    return out;
}

// A polygon's parts clipped each on its own by the overlay, for the polygons whose rings the
// rectangle clip (ops/planar/rect_clip.h) leaves to it (rings crossing themselves or each other,
// stretches meeting the rectangle at one point, exteriors inside others). Parts are clipped apart
// so that parts which touch, or cross, come back the parts they were rather than dissolved into
// one; where an exterior lies inside another (a hole wound as an exterior, as the ring reading
// reads it) the parts are united first, as every overlay takes them, so that the inner adds no
// area twice and clip gives what intersect gives. Only the parts whose boxes meet the envelope
// are made at all, and those it holds whole are kept as they are.
// GEOS's rectangle clipper closes each piece of a polygon along the rectangle's edges by
// measuring it against every other piece, which grows with the square of the pieces (a comb of
// 15,000 teeth clipped across them takes some twenty seconds); the overlay finds the same area in
// n log n.
GeosPtr clipped_parts(const model::Multipart& g, const Bounds& box) {
    PolygonsNear near = polygons_near(g, box);
    if (near.nested) near = united(std::move(near.polygons));
    const Vertex corners[] = {{box.xmin, box.ymin}, {box.xmin, box.ymax}, {box.xmax, box.ymax}, {box.xmax, box.ymin}};
    GeosPtr rectangle = geos_polygon(geos_ring(corners), {});
    std::vector<GeosPtr> kept;
    for (size_t i = 0; i < near.polygons.size(); ++i) {
        if (near.inside[i]) {
            kept.push_back(std::move(near.polygons[i]));
            continue;
        }
        add_areas(computed(Overlay::Intersection, near.polygons[i].get(), rectangle.get()).get(), kept);
    }
    return geos_collection(GEOS_MULTIPOLYGON, std::move(kept));
}

}  // namespace

GeometryPtr overlay(Overlay op, const model::Geometry& a, const model::Geometry& b) {
    const ResultShape shape = shape_of(result_kind(op, a, b), a, b);
    require_finite(a);
    require_finite(b);
    GeosPtr r = op == Overlay::Intersection ? intersected(a, b) : computed(op, geos_form(a), geos_form(b));
    return result_of(r.get(), shape, {&a, &b});
}

Geometries intersections(const model::Geometry& a, const model::Geometry& b) {
    const ResultShape base = shape_of(GeometryKind::Multipoint, a, b);
    require_finite(a);
    require_finite(b);
    GeosPtr r = intersected(a, b);
    Geometries out;
    for (int d = 0; d <= 2; ++d) {
        ResultShape shape = base;
        shape.kind = kind_of_dimension(d);
        GeometryPtr part = result_of(r.get(), shape, {&a, &b});
        if (!is_empty(*part)) out.push_back(std::move(part));
    }
    return out;
}

GeometryPtr clip(const model::Geometry& g, const model::Envelope& e) {
    const GeometryKind kind = g.kind();
    ResultShape shape = shape_of(kind, g, e);
    shape.dims = g.dims;
    if (kind == GeometryKind::Envelope) return clip_envelope(static_cast<const model::Envelope&>(g), e, shape);
    const auto extent = model::extent_of(g);
    if (!e.empty() && !extent->empty() && inside(e, *extent)) {
        GeometryPtr whole = g.clone();
        whole->set_spatial_reference(shape.spatial_reference);
        return whole;
    }
    const Bounds box = e.xy.ordered();
    // An envelope without width or height holds no region to clip to, whatever is clipped (and
    // GEOS's rectangle clipper refuses one): what does not lie wholly in it is left out.
    if (e.empty() || extent->empty() || box.xmin == box.xmax || box.ymin == box.ymax) return empty_geometry(shape);
    require_finite(e);
    // A finite extent has every coordinate finite; one that is not (an infinity, or a vertex
    // without y whose x is infinite) is asked vertex by vertex, and clipped as GEOS is given it.
    const Bounds& bounds = extent->xy;
    const bool finite_extent = std::isfinite(bounds.xmin) && std::isfinite(bounds.ymin) && std::isfinite(bounds.xmax) &&
                               std::isfinite(bounds.ymax);
    if (!finite_extent) require_finite(g);
    if (finite_extent && kind != GeometryKind::Point) {
        check_magnitude(bounds, "clip");
        if (kind == GeometryKind::Polygon) check_magnitude(box, "clip");
        if (kind == GeometryKind::Polyline) return clip_polyline(static_cast<const model::Multipart&>(g), box, shape);
        if (kind == GeometryKind::Multipoint)
            return clip_multipoint(static_cast<const model::Multipoint&>(g), box, shape);
        if (auto clipped = clip_polygon(static_cast<const model::Multipart&>(g), box, shape)) return clipped;
    }
    // A point, and the polygons whose rings the joining along the rectangle cannot settle.
    GeosPtr r = kind == GeometryKind::Polygon
                    ? clipped_parts(static_cast<const model::Multipart&>(g), box)
                    : with_repair(
                          "clip",
                          [&](const GEOSGeometry* x, const GEOSGeometry*) {
                              return GEOSClipByRect_r(geos(), x, box.xmin, box.ymin, box.xmax, box.ymax);
                          },
                          to_geos(g).get());
    return result_of(r.get(), shape, {&g}, VertexAttributes::NewVertices::Interpolated);
}

GeometryPtr union_all(const std::vector<const model::Geometry*>& geometries) {
    if (geometries.empty())
        throw model::EngineError(model::kInvalidArgument, "No geometries to unite.",
                                 "The union of nothing is not defined.");
    // The dimension of the first geometry that is not empty: empties have none to mix. Of empties
    // alone, the highest, as GEOS unites them.
    const auto located =
        std::find_if(geometries.begin(), geometries.end(), [](const auto* g) { return !is_empty(*g); });
    const auto dimension = [](const auto* g) { return dimension_of(g->kind()); };
    const int d = located != geometries.end() ? dimension(*located)
                                              : dimension(*std::ranges::max_element(geometries, {}, dimension));
    const ResultShape shape = shape_of(kind_of_dimension(d), geometries);
    std::vector<GeosPtr> members;
    for (const auto* g : geometries) {
        // Empties add nothing; GEOS's unary union of a polygon and an empty point reads the
        // point's missing coordinate (a crash), so they never reach it.
        if (is_empty(*g)) continue;
        if (dimension_of(g->kind()) != d) mixed_dimensions("union");
        require_finite(*g);
        members.push_back(to_geos(*g));
    }
    if (members.empty()) return empty_geometry(shape);
    return united(std::move(members), shape, geometries);
}

}  // namespace ops
