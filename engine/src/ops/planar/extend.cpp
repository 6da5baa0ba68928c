/*
 * Extends the free ends of a polyline's paths straight on until they meet the extender. extend
 * copies the polyline and skips closed paths and ends shared with another path. For each other
 * end, reach casts a ray past the end, intersects it with the extender's GEOS form and keeps the
 * nearest meeting. moved places the new vertex and sets its z and m by the options, and extend_end
 * either replaces the end or adds a vertex. The result is null unless some end moved.
 */
#include "ops/planar/extend.h"

#include <cmath>
#include <limits>
#include <optional>

#include "model/engine_error.h"
#include "model/extent.h"
#include "model/multipart.h"
#include "ops/common/extents.h"
#include "ops/conversion/to_geos.h"

namespace ops {
namespace {

using model::Vertex;

// An end counts as shared when any other non-empty part starts or ends at the same x and y; only
// first and last vertices are compared.
bool shared_end(const std::vector<model::Part>& parts, size_t self, const Vertex& end) {
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i == self || parts[i].points.empty()) continue;
        if (model::same_xy(parts[i].points.front(), end) || model::same_xy(parts[i].points.back(), end)) return true;
    }
    return false;
}

// Where the ray from `end` away from `before` first meets the extender, as the fraction of
// the segment (before, end) by which the end moves on; none when it never does.
std::optional<double> reach(const Vertex& before, const Vertex& end, const GEOSGeometry* extender, double span) {
    const double dx = end.x - before.x, dy = end.y - before.y, len = std::hypot(dx, dy);
    if (len == 0) return std::nullopt;
    // The ray's length is len * far = span + len, longer than the combined extent's diagonal, so
    // it passes every point of the extender: len 2 and span 10 give far 6 and a ray 12 long.
    const double far = span / len + 1.0;
    const Vertex ray_ends[] = {end, {end.x + dx * far, end.y + dy * far}};
    GeosPtr ray = geos_line_string(ray_ends);
    GeosPtr meet = geos_check(GEOSIntersection_r(geos(), ray.get(), extender), "extend");
    GeosPtr points = geos_check(GEOSGeom_extractUniquePoints_r(geos(), meet.get()), "extend");
    std::optional<double> best;
    for (int i = 0, n = GEOSGetNumGeometries_r(geos(), points.get()); i < n; ++i) {
        double x = 0, y = 0;
        const GEOSGeometry* p = GEOSGetGeometryN_r(geos(), points.get(), i);
        GEOSGeomGetX_r(geos(), p, &x);
        GEOSGeomGetY_r(geos(), p, &y);
        // Projects the meeting point onto the segment direction in segment lengths: 3 units past
        // the end of a 2-unit segment gives t = 1.5. t > 0 drops the end itself, where the ray
        // starts.
        const double t = ((x - end.x) * dx + (y - end.y) * dy) / (len * len);
        if (t > 0 && (!best || t < *best)) best = t;
    }
    return best;
}

Vertex moved(const Vertex& before, const Vertex& end, double t, int32_t options) {
    // Continues each coordinate linearly: before x 0, end x 2 and t 1.5 give 2 + 2 * 1.5 = 5.
    const auto on = [t](double a, double b) { return b + (b - a) * t; };
    Vertex v{on(before.x, end.x), on(before.y, end.y), on(before.z, end.z), on(before.m, end.m)};
    // kKeepEndAttributes is tested first, so it wins when both attribute bits are set.
    if (options & kKeepEndAttributes) {
        v.z = end.z;
        v.m = end.m;
    } else if (options & kNoEndAttributes) {
        v.z = v.m = model::kNaN;
    }
    return v;
}

// The two free ends of a path.
enum class PathEnd { Start, End };

// Extends one end of `part`; whether it could.
bool extend_end(model::Part& part, PathEnd which, const GEOSGeometry* extender, double span, int32_t options) {
    const bool at_start = which == PathEnd::Start;
    auto& pts = part.points;
    const Vertex end = at_start ? pts.front() : pts.back();
    // Needs at least two vertices, which extend checks before calling.
    const Vertex before = at_start ? pts[1] : pts[pts.size() - 2];
    const auto t = reach(before, end, extender, span);
    if (!t) return false;
    const Vertex v = moved(before, end, *t, options);
    // Overwriting the end keeps the path's vertex count.
    if (options & kRelocateEnds) {
        (at_start ? pts.front() : pts.back()) = v;
    } else if (at_start) {
        pts.insert(pts.begin(), v);
    } else {
        pts.push_back(v);
    }
    return true;
}

}  // namespace

GeometryPtr extend(const model::Geometry& line, const model::Geometry& extender, int32_t options) {
    const ResultShape shape = shape_of(model::GeometryKind::Polyline, line, extender);
    const auto& source = static_cast<const model::Multipart&>(line);
    for (const auto& part : source.parts)
        if (model::has_curves(part))
            throw model::EngineError(model::kGeometryError, "A polyline with curves cannot be extended.");
    require_finite(line);
    require_finite(extender);
    if (is_empty(line) || is_empty(extender)) return nullptr;
    GeosPtr target = to_geos(extender);
    const auto box = combined_extent({&line, &extender});
    const double span = std::hypot(box->xy.xmax - box->xy.xmin, box->xy.ymax - box->xy.ymin);

    auto out = std::make_unique<model::Multipart>(source);
    out->set_spatial_reference(shape.spatial_reference);
    bool extended = false;
    for (size_t i = 0; i < out->parts.size(); ++i) {
        auto& part = out->parts[i];
        if (part.points.size() < 2) continue;
        const Vertex first = part.points.front(), last = part.points.back();
        if (model::same_xy(first, last)) continue;  // a closed path has no free end
        // shared_end reads the unchanged source, so an end moved earlier in the loop never alters
        // whether another path's end counts as shared.
        if (!(options & kNotFromStartPoint) && !shared_end(source.parts, i, first))
            extended |= extend_end(part, PathEnd::Start, target.get(), span, options);
        if (!(options & kNotFromEndPoint) && !shared_end(source.parts, i, last))
            extended |= extend_end(part, PathEnd::End, target.get(), span, options);
    }
    if (!extended) return nullptr;
    return out;
}

}  // namespace ops
