#include "ops/shape/shape.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "model/engine_error.h"
#include "model/envelope.h"
#include "model/multipart.h"
#include "model/point.h"
#include "ops/common/scratch.h"
#include "ops/common/spatial_references.h"
#include "ops/common/vertex_budget.h"
#include "ops/conversion/to_geos.h"
#include "ops/curves/curve_densify.h"
#include "ops/curves/curve_measure.h"
#include "ops/geos/geos_refusals.h"
#include "ops/planar/measure.h"
#include "ops/shape/buffer_paths.h"
#include "ops/shape/douglas_peucker.h"
#include "ops/shape/hull_candidates.h"
#include "ops/shape/interior_point.h"
#include "ops/shape/valid_rings.h"

namespace ops {
namespace {

using model::GeometryKind;

[[noreturn]] void invalid(const std::string& message) { throw model::EngineError(model::kInvalidArgument, message); }

GeometryKind area_kind(const model::Geometry& g) {
    return g.kind() == GeometryKind::Envelope ? GeometryKind::Polygon : g.kind();
}

// The ring's vertices copied once into room for the closing one: a copy of the ring has room for
// its own vertices only, and the closing vertex would copy them all again.
model::Part closed_path(const model::Part& ring) {
    model::Part path;
    path.points = model::storage_for(ring.points.size() + 1);
    path.points.assign(ring.points.begin(), ring.points.end());
    if (!path.points.empty()) path.points.push_back(path.points.front());
    path.curves = ring.curves;
    path.dims = ring.dims;
    return path;
}

GeometryPtr polygon_boundary(const model::Multipart& polygon) {
    std::vector<model::Part> paths;
    for (const auto& ring : polygon.parts)
        if (!ring.points.empty()) paths.push_back(closed_path(ring));
    auto out = std::make_unique<model::Multipart>(GeometryKind::Polyline, std::move(paths), polygon.dims);
    out->set_spatial_reference(polygon.spatial_reference());
    return out;
}

// The envelope as a polygon of one clockwise ring; no ring for the empty envelope.
model::Multipart envelope_polygon(const model::Envelope& e) {
    std::vector<model::Part> rings;
    if (!is_empty(e)) {
        const auto [x0, y0, x1, y1] = e.xy.ordered();
        model::Part p;
        p.points = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
        p.ring = true;
        rings.push_back(std::move(p));
    }
    model::Multipart polygon(GeometryKind::Polygon, std::move(rings), model::Dims{});
    polygon.set_spatial_reference(e.spatial_reference());
    return polygon;
}

GeometryKind kind_of_geos(const GEOSGeometry* g, GeometryKind fallback) {
    switch (GEOSGeomTypeId_r(geos(), g)) {
        case GEOS_POINT:
            return GeometryKind::Point;
        case GEOS_MULTIPOINT:
            return GeometryKind::Multipoint;
        case GEOS_LINESTRING:
        case GEOS_MULTILINESTRING:
            return GeometryKind::Polyline;
        case GEOS_POLYGON:
        case GEOS_MULTIPOLYGON:
            return GeometryKind::Polygon;
        default:
            return fallback;
    }
}

// `g` itself when valid, else its valid form: GEOS's buffer builder leaks what it built when it
// gives up on an invalid polygon, so such input is repaired before rather than after a failure.
GeosPtr valid_area(GeosPtr g) {
    if (GEOSisValid_r(geos(), g.get()) == 1) return g;
    geos_reset_error();
    return make_valid(g.get());
}

void check_buffer_magnitude(const GEOSGeometry* g, double distance) {
    if (std::fabs(distance) > kGeosMagnitude)
        throw model::EngineError(model::kGeometryError, "The buffer distance is too large.",
                                 "Buffers take distances up to 1e100.");
    check_magnitude(g, "buffer");
}

GeosPtr geos_hull(const GEOSGeometry* input) {
    check_magnitude(input, "convex hull");
    return geos_check(GEOSConvexHull_r(geos(), input), "convex hull");
}

GeometryPtr hull_of(const GEOSGeometry* input, const ResultShape& base,
                    std::initializer_list<const model::Geometry*> inputs) {
    GeosPtr hull = geos_hull(input);
    ResultShape shape = base;
    if (GEOSisEmpty_r(geos(), hull.get()) == 0) shape.kind = kind_of_geos(hull.get(), base.kind);
    return result_of(hull.get(), shape, inputs);
}

// The vertices of the rings GEOS would be given for the polygon, as one GEOS line: a polygon's
// hull is the hull of those vertices whatever the rings' roles, so the rings need no reading and
// no polygon is built. Null when no ring remains.
GeosPtr ring_vertices_line(const model::Multipart& polygon) {
    // Gathered in storage the thread keeps, with room for every vertex made at once: growing a
    // fresh vector of a large polygon's vertices cost more than GEOS's hull of them.
    Scratch<model::Vertex> all;
    size_t count = 0;
    for (const auto& part : polygon.parts) count += part.points.size();
    all.reserve(count);
    model::Vertices scratch;
    for (const auto& part : polygon.parts) {
        const auto& vertices = straight_vertices(part, scratch);
        if (spans_area(vertices)) all.insert(all.end(), vertices.begin(), vertices.end());
    }
    if (all.empty()) return nullptr;
    keep_hull_candidates(all);
    return geos_line_string(all);
}

// The GEOS form of `g` to buffer, valid. GEOS's own validity test nodes every edge (a tenth of the
// buffer of a country); a polygon whose rings prove it valid is given to GEOS as it stands, in the
// form made from the rings read for the proof, and only the rest is asked about. A polyline's
// paths go in the form GEOS's buffer builds rightly (ops/shape/buffer_paths.h), never repaired:
// GEOS calls a path whose vertices coincide invalid, and its repair drops it, where the buffer
// of it is the disc about its point.
GeosPtr buffer_input(const model::Geometry& g, double distance) {
    // A polygon's rings are read once: its form is made from them whether or not they prove it
    // valid, except where exteriors overlap, whose form is their union.
    std::optional<PolygonRings> rings;
    if (g.kind() == GeometryKind::Polygon) rings = polygon_rings(static_cast<const model::Multipart&>(g));
    const bool valid = rings && proven_validity(*rings) == Validity::Valid;
    GeosPtr form = rings && !rings->united ? polygons_of(*rings)
                   : g.kind() == GeometryKind::Polyline
                       ? buffer_paths(static_cast<const model::Multipart&>(g), distance)
                       : to_geos(g);
    check_buffer_magnitude(form.get(), distance);
    const bool paths = g.kind() == GeometryKind::Polyline;
    return valid || paths ? std::move(form) : valid_area(std::move(form));
}

GeosPtr buffer_geos(const model::Geometry& input, double distance) {
    GeosPtr g = buffer_input(input, distance);
    const GeosBufferParams params(GEOSBufferParams_create_r(geos()));
    if (!params || GEOSBufferParams_setQuadrantSegments_r(geos(), params.get(), kBufferQuadrantSegments) == 0)
        geos_failed("buffer");
    return with_repair(
        "buffer",
        [&](const GEOSGeometry* x, const GEOSGeometry*) {
            return GEOSBufferWithParams_r(geos(), x, params.get(), distance);
        },
        g.get());
}

void check_distance(double distance) {
    if (!std::isfinite(distance)) invalid("The buffer distance must be a finite number.");
}

// The densified line's vertices with z and m: the input's own at its vertices, interpolated by
// distance along the input segment in between. Densify keeps every input vertex in order, so
// one walk along both lines matches them (no search per vertex).
model::Vertices along_segments(const model::Vertices& input, model::Vertices dense) {
    size_t j = 0;  // the input segment (j, j + 1) being walked
    for (auto& v : dense) {
        while (j + 1 < input.size() && model::same_xy(v, input[j + 1])) ++j;  // through repeated vertices too
        if (model::same_xy(v, input[j])) {
            v = input[j];
            continue;
        }
        if (j + 1 >= input.size()) continue;
        const auto &a = input[j], &b = input[j + 1];
        const double whole = std::hypot(b.x - a.x, b.y - a.y);
        const double f = whole > 0 ? std::hypot(v.x - a.x, v.y - a.y) / whole : 0.0;
        v.z = a.z + (b.z - a.z) * f;
        v.m = a.m + (b.m - a.m) * f;
    }
    return dense;
}

// Whether the vertices are all at one place (or there are none).
bool degenerate_points(const model::Vertices& points) {
    return std::all_of(points.begin(), points.end(),
                       [&](const model::Vertex& v) { return model::same_xy(v, points.front()); });
}

bool degenerate(const model::Part& p) { return degenerate_points(p.points); }

// The collapsed rings, z and m restored from `input`, added to `out` as rings.
void keep_collapsed_rings(model::Multipart& out, const std::vector<model::Vertices>& rings,
                          const model::Geometry& input) {
    if (rings.empty()) return;
    std::vector<GeosPtr> lines;
    lines.reserve(rings.size());
    for (const auto& ring : rings) lines.push_back(geos_line_string(ring));
    GeosPtr all = geos_collection(GEOS_MULTILINESTRING, std::move(lines));
    GeometryPtr paths = result_of(all.get(), shape_of(GeometryKind::Polyline, input), {&input});
    // Kept closed: a ring of fewer than three vertices cannot be held by every reader.
    for (auto& path : static_cast<model::Multipart&>(*paths).parts) {
        path.ring = true;
        out.parts.push_back(std::move(path));
    }
}

// The repair of a generalized area that is not valid. Of a valid input, GEOS's zero buffer, which
// its own simplifier gives. Of an input that was not valid already, the structure's repair
// instead: the zero buffer would keep one lobe of a ring that crosses itself and drop the other.
// The input is asked only here: testing the whole input at every call cost more than the
// generalization, and repairing it first meant resolving every crossing of the whole input, where
// only those the generalized rings keep are left to resolve here.
GeosPtr generalized_area_repair(const std::function<bool()>& input_valid, GeosPtr rough) {
    if (input_valid()) return geos_check(GEOSBuffer_r(geos(), rough.get(), 0.0, 8), "generalize");
    geos_reset_error();
    return make_valid(rough.get());
}

// A polyline generalized path by path, as GEOS generalizes the lines it is given (paths of fewer
// than two vertices are none); the vertices Douglas-Peucker keeps are the input's own, z and m
// included, so no position is looked up (a path that comes back to a point passes it with other
// values). A path it leaves without length is a degenerate part: removed only when asked.
GeometryPtr generalized_paths(const model::Multipart& polyline, double max_offset, DegenerateParts degenerate_parts) {
    auto out = std::make_unique<model::Multipart>(GeometryKind::Polyline, std::vector<model::Part>{}, polyline.dims);
    out->set_spatial_reference(polyline.spatial_reference());
    for (const auto& part : polyline.parts) {
        auto vertices = straight_vertices(part);
        if (vertices.size() < 2) continue;
        model::Part p;
        p.points = douglas_peucker(vertices, max_offset);
        for (auto& v : p.points) {
            if (!polyline.dims.has_z) v.z = model::kNaN;
            if (!polyline.dims.has_m) v.m = model::kNaN;
        }
        p.dims = polyline.dims;
        if (degenerate_parts == DegenerateParts::Remove && degenerate(p)) continue;
        out->parts.push_back(std::move(p));
    }
    return out;
}

}  // namespace

GeometryPtr boundary(const model::Geometry& g) {
    switch (g.kind()) {
        case GeometryKind::Polygon:
            return polygon_boundary(static_cast<const model::Multipart&>(g));
        case GeometryKind::Envelope:
            return polygon_boundary(envelope_polygon(static_cast<const model::Envelope&>(g)));
        case GeometryKind::Polyline: {
            GeosPtr gg = to_geos(g);
            GeosPtr b = geos_check(GEOSBoundary_r(geos(), gg.get()), "boundary");
            return result_of(b.get(), shape_of(GeometryKind::Multipoint, g), {&g});
        }
        default:
            return empty_geometry(shape_of(GeometryKind::Multipoint, g));
    }
}

GeometryPtr convex_hull(const model::Geometry& g) {
    require_finite(g);
    if (g.kind() == GeometryKind::Polygon)
        if (GeosPtr vertices = ring_vertices_line(static_cast<const model::Multipart&>(g)))
            return hull_of(vertices.get(), shape_of(GeometryKind::Polygon, g), {&g});
    GeosPtr gg = to_geos(g);
    return hull_of(gg.get(), shape_of(area_kind(g), g), {&g});
}

Geometries convex_hulls(const std::vector<const model::Geometry*>& geometries, Hulls hulls) {
    Geometries out;
    if (hulls == Hulls::Each) {
        for (const auto* g : geometries) out.push_back(convex_hull(*g));
        return out;
    }
    if (geometries.empty()) return out;
    std::vector<GeosPtr> members;
    for (const auto* g : geometries) {
        require_finite(*g);
        members.push_back(to_geos(*g));
    }
    GeosPtr all = geos_collection(GEOS_GEOMETRYCOLLECTION, std::move(members));
    GeosPtr hull = geos_hull(all.get());
    ResultShape shape = shape_of(GeometryKind::Polygon, geometries);
    if (GEOSisEmpty_r(geos(), hull.get()) == 0) shape.kind = kind_of_geos(hull.get(), shape.kind);
    out.push_back(result_of(hull.get(), shape, geometries));
    return out;
}

GeometryPtr buffer(const model::Geometry& g, double distance) {
    check_distance(distance);
    require_finite(g);
    GeosPtr b = buffer_geos(g, distance);
    return result_of(b.get(), shape_of(GeometryKind::Polygon, g), {&g});
}

Geometries buffers(const std::vector<const model::Geometry*>& geometries, const std::vector<double>& distances,
                   BufferResults results) {
    if (!geometries.empty() && distances.empty()) invalid("No buffer distances were given for the geometries.");
    for (double d : distances) check_distance(d);
    Geometries out;
    if (results == BufferResults::Each) {
        for (size_t i = 0; i < geometries.size(); ++i)
            out.push_back(buffer(*geometries[i], distances[std::min(i, distances.size() - 1)]));
        return out;
    }
    if (geometries.empty()) return out;
    const ResultShape shape = shape_of(GeometryKind::Polygon, geometries);
    std::vector<GeosPtr> members;
    for (size_t i = 0; i < geometries.size(); ++i) {
        require_finite(*geometries[i]);
        members.push_back(buffer_geos(*geometries[i], distances[std::min(i, distances.size() - 1)]));
    }
    out.push_back(united(std::move(members), shape, geometries));
    return out;
}

GeometryPtr densify(const model::Geometry& g, double max_segment_length) {
    if (!(max_segment_length > 0) || !std::isfinite(max_segment_length))
        invalid("The maximum segment length must be a positive number.");
    if (dimension_of(g.kind()) == 0) return g.clone();
    require_finite(g);
    require_vertex_budget(length(g) / max_segment_length);
    // Part by part, as lines: GEOS densifies a polygon as a whole only to rebuild it with a zero
    // buffer, which would change an invalid polygon's shape (and leaks when that buffer fails).
    const std::optional<model::Multipart> from_envelope =
        g.kind() == GeometryKind::Envelope ? std::optional(envelope_polygon(static_cast<const model::Envelope&>(g)))
                                           : std::nullopt;
    const auto& source = from_envelope ? *from_envelope : static_cast<const model::Multipart&>(g);
    auto out = std::make_unique<model::Multipart>(source.kind(), std::vector<model::Part>{}, g.dims);
    out->set_spatial_reference(g.spatial_reference());
    for (const auto& part : source.parts) {
        auto vertices = straight_vertices(part);
        if (!degenerate_points(vertices)) {
            if (part.ring) vertices.push_back(vertices.front());
            GeosPtr line = geos_line_string(vertices);
            GeosPtr dense = geos_check(GEOSDensify_r(geos(), line.get(), max_segment_length), "densify");
            vertices = along_segments(vertices, line_vertices(dense.get(), "densify"));
            if (part.ring) vertices.pop_back();
        }
        model::Part p;
        p.points = std::move(vertices);
        p.ring = part.ring;
        p.dims = g.dims;
        out->parts.push_back(std::move(p));
    }
    return out;
}

GeometryPtr generalize(const model::Geometry& g, double max_offset, DegenerateParts degenerate_parts) {
    if (!(max_offset >= 0) || !std::isfinite(max_offset)) invalid("The maximum offset must be a number of at least 0.");
    if (dimension_of(g.kind()) == 0) return g.clone();
    require_finite(g);
    // Douglas-Peucker works on the curves' chords, which can outnumber the vertices many times.
    if (const auto* multipart = dynamic_cast<const model::Multipart*>(&g)) {
        double chords = 0;
        for (const auto& part : multipart->parts) chords += added_chord_vertices(part);
        require_vertex_budget(chords, "The curves of the geometry make too many chords to generalize.");
    }
    if (g.kind() == GeometryKind::Polyline)
        return generalized_paths(static_cast<const model::Multipart&>(g), max_offset, degenerate_parts);
    // GEOS drops polygon rings that collapse; they are degenerate parts, kept unless asked.
    std::vector<model::Vertices> collapsed;
    GeosPtr gg;  // the input's GEOS form, made only when asked for
    const auto input = [&] {
        if (gg == nullptr) gg = to_geos(g);
        return gg.get();
    };
    // The rings are generalized where they lie, unless GEOS reads the polygon as the union of
    // exteriors that overlap: then the union's rings are generalized.
    std::optional<PolygonRings> rings;
    if (g.kind() == GeometryKind::Polygon) rings = polygon_rings(static_cast<const model::Multipart&>(g));
    // Rings proven apart, or a ring proven to meet itself, spare GEOS's check of the whole input,
    // which cost more than the rest.
    const std::function<bool()> input_valid = [&] {
        const Validity known = rings ? proven_validity(*rings) : Validity::Unknown;
        return known == Validity::Valid || (known == Validity::Unknown && GEOSisValid_r(geos(), input()) == 1);
    };
    const AreaGeneralizing how{[&](GeosPtr rough) { return generalized_area_repair(input_valid, std::move(rough)); },
                               degenerate_parts == DegenerateParts::Remove ? nullptr : &collapsed};
    GeosPtr s =
        rings && !rings->united ? douglas_peucker(*rings, max_offset, how) : douglas_peucker(input(), max_offset, how);
    GeometryPtr out = result_of(s.get(), shape_of(GeometryKind::Polygon, g), {&g});
    keep_collapsed_rings(static_cast<model::Multipart&>(*out), collapsed, g);
    return out;
}

GeometryPtr label_point(const model::Geometry& g) {
    const ResultShape shape = shape_of(GeometryKind::Point, g);
    if (g.kind() == GeometryKind::Envelope && !is_empty(g)) {
        const auto& e = static_cast<const model::Envelope&>(g);
        auto p = std::make_unique<model::Point>(model::Vertex{(e.xy.xmin + e.xy.xmax) / 2, (e.xy.ymin + e.xy.ymax) / 2},
                                                g.dims);
        p->set_spatial_reference(g.spatial_reference());
        return p;
    }
    if (is_empty(g)) return empty_geometry(shape);
    // A polygon's interior point tells that its coordinates are finite: they are asked only where
    // it gives none.
    if (g.kind() == GeometryKind::Polygon)
        if (const auto inside = interior_point(static_cast<const model::Multipart&>(g))) {
            GeosPtr p = geos_check(GEOSGeom_createPointFromXY_r(geos(), inside->x, inside->y), "label point");
            return result_of(p.get(), shape, {&g});
        }
    require_finite(g);
    GeosPtr gg = to_geos(g);
    GeosPtr p = with_repair(
        "label point", [](const GEOSGeometry* x, const GEOSGeometry*) { return GEOSPointOnSurface_r(geos(), x); },
        gg.get());
    return result_of(p.get(), shape, {&g});
}

}  // namespace ops
