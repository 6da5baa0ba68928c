#include "ops/geos/geos_bounds.h"

#include <algorithm>
#include <cmath>

#include "model/extent.h"
#include "model/multipart.h"

namespace ops {

namespace {

// The box of a polyline's or polygon's vertices when none of its parts has curves (whose extent
// reaches past the vertices): one pass over x and y alone, where the extent widens z and m too. A
// vertex without x or y adds nothing to the side it lacks (std::min and std::max keep the box
// against NaN).
std::optional<Bounds> straight_box(const model::Geometry& g) {
    if (g.kind() != model::GeometryKind::Polyline && g.kind() != model::GeometryKind::Polygon) return std::nullopt;
    const auto& parts = static_cast<const model::Multipart&>(g).parts;
    if (std::any_of(parts.begin(), parts.end(), [](const model::Part& p) { return model::has_curves(p); }))
        return std::nullopt;
    Bounds box;
    for (const auto& part : parts)
        for (const auto& v : part.points) {
            box.xmin = std::min(box.xmin, v.x), box.xmax = std::max(box.xmax, v.x);
            box.ymin = std::min(box.ymin, v.y), box.ymax = std::max(box.ymax, v.y);
        }
    return box;
}

}  // namespace

std::optional<Bounds> finite_box(const model::Geometry& g) {
    std::optional<Bounds> box;
    if (const GEOSGeometry* form = g.geos_form.made()) {
        box = geos_bounds(form);
    } else if (auto straight = straight_box(g)) {
        box = straight;
    } else {
        box = model::extent_of(g)->xy.ordered();
    }
    if (!box) return std::nullopt;
    for (double v : {box->xmin, box->ymin, box->xmax, box->ymax})
        if (!std::isfinite(v)) return std::nullopt;
    return box;
}

std::optional<Bounds> geos_bounds(const GEOSGeometry* g) {
    GEOSContextHandle_t ctx = geos();
    Bounds b{};
    if (GEOSisEmpty_r(ctx, g) != 0 || GEOSGeom_getXMin_r(ctx, g, &b.xmin) == 0 ||
        GEOSGeom_getYMin_r(ctx, g, &b.ymin) == 0 || GEOSGeom_getXMax_r(ctx, g, &b.xmax) == 0 ||
        GEOSGeom_getYMax_r(ctx, g, &b.ymax) == 0)
        return std::nullopt;
    return b;
}

}  // namespace ops
