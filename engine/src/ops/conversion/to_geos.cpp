#include "ops/conversion/to_geos.h"

#include <algorithm>
#include <cmath>

#include "model/engine_error.h"
#include "model/envelope.h"
#include "model/multipart.h"
#include "model/multipoint.h"
#include "model/point.h"
#include "ops/common/scratch.h"
#include "ops/curves/curve_densify.h"
#include "ops/curves/curve_measure.h"
#include "ops/geos/geos_refusals.h"
#include "ops/rings/ring_reading.h"

namespace ops {
namespace {

using model::located;
using model::Vertex;

GeosPtr multipoint(const model::Multipoint& mp) {
    std::vector<GeosPtr> points;
    points.reserve(mp.points.size());
    for (const auto& v : mp.points)
        if (located(v)) points.push_back(geos_point(v));
    return geos_collection(GEOS_MULTIPOINT, std::move(points));
}

GeosPtr polyline(const model::Multipart& m) {
    std::vector<GeosPtr> lines;
    lines.reserve(m.parts.size());
    model::Vertices scratch;
    for (const auto& part : m.parts) {
        const auto& vertices = straight_vertices(part, scratch);
        if (vertices.size() >= 2) lines.push_back(geos_line_string(vertices));
    }
    return geos_collection(GEOS_MULTILINESTRING, std::move(lines));
}

}  // namespace

Classified held_rings(const model::Multipart& m) {
    Classified c;
    auto& shapes = c.shapes;
    c.rings.reserve(m.parts.size()), c.part.reserve(m.parts.size()), shapes.reserve(m.parts.size());
    for (size_t p = 0; p < m.parts.size(); ++p) {
        const model::Part& part = m.parts[p];
        std::span<const Vertex> vertices = part.points;
        const bool curves = model::has_curves(part);
        RingShape shape = curves ? RingShape{} : ring_shape(vertices);
        if (curves || (std::isnan(shape.signed_area) && !std::all_of(vertices.begin(), vertices.end(), located))) {
            // Moving `made` as it grows keeps each ring's own buffer where the spans point.
            c.made.push_back(straight_vertices(part));
            vertices = c.made.back();
            shape = ring_shape(vertices);
        }
        if (!spans_area(vertices)) continue;
        if (curves) c.curved.push_back(static_cast<uint32_t>(c.rings.size()));
        c.rings.push_back(vertices);
        c.part.push_back(p);
        shapes.push_back(shape);
    }
    return c;
}

Classified classified(const model::Multipart& m, Overlaps overlaps, const Bounds* near) {
    Classified c = held_rings(m);
    c.reading = read_rings(c.rings, c.shapes, overlaps, near);
    return c;
}

namespace {

// For each part, whether its ring is an exterior (false for holes and for parts GEOS cannot hold).
std::vector<bool> exteriors(const Classified& c, size_t parts) {
    std::vector<bool> out(parts, false);
    for (size_t i = 0; i < c.rings.size(); ++i) out[c.part[i]] = c.reading.roles[i].exterior;
    return out;
}

}  // namespace

// A multipolygon of the rings in their roles. Exteriors that share area, nested or crossing, make a
// multipolygon GEOS misreads (its overlays take the covered region for a hole, or give up), so
// their union stands for it: the same region, which is what the polygon means to every GEOS
// operation.
namespace {

// The exteriors `keep` keeps, each a GEOS polygon with those of its holes `keep` keeps too, in the
// order of the rings; `kept` is told each such exterior's ring as its polygon is made.
template <typename Keep, typename Kept>
std::vector<GeosPtr> polygons_kept(const Classified& c, Keep keep, Kept kept) {
    const auto& roles = c.reading.roles;
    std::vector<std::vector<GeosPtr>> holes(c.rings.size());
    for (size_t h = 0; h < c.rings.size(); ++h)
        if (!roles[h].exterior && keep(h) && keep(roles[h].owner))
            holes[roles[h].owner].push_back(geos_ring(c.rings[h]));
    std::vector<GeosPtr> polygons;
    for (size_t i = 0; i < c.rings.size(); ++i) {
        if (!roles[i].exterior || !keep(i)) continue;
        polygons.push_back(geos_polygon(geos_ring(c.rings[i]), std::move(holes[i])));
        kept(i);
    }
    return polygons;
}

}  // namespace

PolygonForm polygon_form(const model::Multipart& m, const Bounds* near) {
    const Classified c = classified(m, Overlaps::Crossing);
    const auto keep = [&](size_t i) { return near == nullptr || c.shapes[i].box.meets(*near); };
    std::vector<GeosPtr> polygons = polygons_kept(c, keep, [](size_t) {});
    PolygonForm form{geos_collection(GEOS_MULTIPOLYGON, std::move(polygons)), c.reading.overlapping,
                     exteriors(c, m.parts.size())};
    if (!form.united) return form;
    form.geometry = unary_union(form.geometry.get());
    // GEOS's union of a single polygon is that polygon; the polygon's form stays a multipolygon.
    if (GEOSGeomTypeId_r(geos(), form.geometry.get()) == GEOS_POLYGON) {
        std::vector<GeosPtr> one;
        one.push_back(std::move(form.geometry));
        form.geometry = geos_collection(GEOS_MULTIPOLYGON, std::move(one));
    }
    return form;
}

PolygonRings polygon_rings(const model::Multipart& m) {
    Classified c = classified(m, Overlaps::Crossing);
    const auto& roles = c.reading.roles;
    PolygonRings out;
    out.united = c.reading.overlapping;
    // Each exterior's holes counted first, so that every polygon's place in `rings` is known;
    // then each ring put in its place, an exterior's holes after it in the order of the parts.
    std::vector<size_t> next(c.rings.size(), 0);
    for (size_t h = 0; h < c.rings.size(); ++h)
        if (!roles[h].exterior) ++next[roles[h].owner];
    size_t at = 0;
    for (size_t i = 0; i < c.rings.size(); ++i)
        if (roles[i].exterior) {
            out.starts.push_back(at);
            const size_t holes = next[i];
            next[i] = at + 1;
            at += 1 + holes;
        }
    out.rings.resize(at);
    for (size_t i = 0, polygon = 0; i < c.rings.size(); ++i)
        out.rings[roles[i].exterior ? out.starts[polygon++] : next[roles[i].owner]++] = c.rings[i];
    out.made = std::move(c.made);  // the spans point into its rings' own buffers, which stay put
    return out;
}

GeosPtr polygons_of(const PolygonRings& p) {
    std::vector<GeosPtr> polygons;
    polygons.reserve(p.starts.size());
    for (size_t k = 0; k < p.starts.size(); ++k) {
        const size_t end = k + 1 < p.starts.size() ? p.starts[k + 1] : p.rings.size();
        std::vector<GeosPtr> holes;
        for (size_t h = p.starts[k] + 1; h < end; ++h) holes.push_back(geos_ring(p.rings[h]));
        polygons.push_back(geos_polygon(geos_ring(p.rings[p.starts[k]]), std::move(holes)));
    }
    return geos_collection(GEOS_MULTIPOLYGON, std::move(polygons));
}

GeosPtr polygons_of(const Classified& c, const std::vector<bool>& keep) {
    return geos_collection(GEOS_MULTIPOLYGON, polygons_kept(
                                                  c, [&](size_t i) { return bool(keep[i]); }, [](size_t) {}));
}

PolygonsNear polygons_near(const model::Multipart& m, const Bounds& box) {
    const Classified c = classified(m, Overlaps::Nested, &box);
    const auto near = [&](size_t i) { return c.shapes[i].box.meets(box); };
    PolygonsNear out;
    out.nested = c.reading.overlapping;
    out.polygons = polygons_kept(c, near, [&](size_t i) { out.inside.push_back(box.holds(c.shapes[i].box)); });
    return out;
}

namespace {

// An envelope without width or height is the segment or point it covers: as a rectangle of no
// area GEOS would find it both meeting a square whose edge it lies on and apart from it.
GeosPtr rectangle(const model::Envelope& e) {
    if (e.empty()) return geos_check(GEOSGeom_createEmptyPolygon_r(geos()), "empty polygon");
    const auto [x0, y0, x1, y1] = e.xy.ordered();
    if (x0 == x1 && y0 == y1) return geos_point({x0, y0});
    if (x0 == x1 || y0 == y1) {
        const Vertex segment[] = {{x0, y0}, {x1, y1}};
        return geos_line_string(segment);
    }
    const Vertex ring[] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    return geos_polygon(geos_ring(ring), {});
}

template <typename F>
bool all_vertices(const model::Geometry& g, F ok) {
    switch (g.kind()) {
        case model::GeometryKind::Point:
            return ok(static_cast<const model::Point&>(g).vertex);
        case model::GeometryKind::Multipoint:
            return std::all_of(static_cast<const model::Multipoint&>(g).points.begin(),
                               static_cast<const model::Multipoint&>(g).points.end(), ok);
        case model::GeometryKind::Envelope: {
            const auto& e = static_cast<const model::Envelope&>(g);
            return ok(Vertex{e.xy.xmin, e.xy.ymin}) && ok(Vertex{e.xy.xmax, e.xy.ymax});
        }
        case model::GeometryKind::Polyline:
        case model::GeometryKind::Polygon:
            for (const auto& part : static_cast<const model::Multipart&>(g).parts)
                if (!std::all_of(part.points.begin(), part.points.end(), ok)) return false;
            return true;
    }
    return true;
}

}  // namespace

GeosPtr to_geos(const model::Geometry& g) {
    switch (g.kind()) {
        case model::GeometryKind::Point:
            return geos_point(static_cast<const model::Point&>(g).vertex);
        case model::GeometryKind::Multipoint:
            return multipoint(static_cast<const model::Multipoint&>(g));
        case model::GeometryKind::Polyline:
            return polyline(static_cast<const model::Multipart&>(g));
        case model::GeometryKind::Polygon:
            return polygon_form(static_cast<const model::Multipart&>(g)).geometry;
        case model::GeometryKind::Envelope:
            return rectangle(static_cast<const model::Envelope&>(g));
    }
    throw model::EngineError(model::kInvalidArgument, "Unknown geometry kind.");
}

double counted_area(const model::Multipart& polygon) {
    const Classified c = classified(polygon, Overlaps::None);
    const auto& roles = c.reading.roles;
    const auto& areas = c.reading.areas;
    double sum = 0.0;
    for (size_t i = 0; i < c.rings.size(); ++i) sum += roles[i].exterior ? areas[i] : -areas[i];
    // Rings with arcs count their arcs exactly, not the chords their reading took.
    for (uint32_t i : c.curved) {
        const double exact = std::abs(ring_area(polygon.parts[c.part[i]]));
        sum += roles[i].exterior ? exact - areas[i] : areas[i] - exact;
    }
    return sum;
}

bool finite_where_located(const Vertex& v) {
    return std::isnan(v.x) || std::isnan(v.y) || (std::isfinite(v.x) && std::isfinite(v.y));
}

bool finite_coordinates(const model::Geometry& g) { return all_vertices(g, finite_where_located); }

void require_finite(const model::Geometry& g) {
    if (!finite_coordinates(g))
        throw model::EngineError(model::kGeometryError, "Coordinates must be finite.",
                                 "The geometry holds an infinite coordinate.");
}

}  // namespace ops
