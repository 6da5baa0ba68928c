#include "ops/planar/certain_inside.h"

#include <cmath>
#include <optional>

#include "model/vertex.h"
#include "ops/geos/geos_bounds.h"
#include "ops/planar/point_location.h"

namespace ops {
namespace {

using model::XY;

// The first coordinate GEOS holds of a geometry, if it holds any.
std::optional<XY> first_coordinate(const GEOSGeometry* g) {
    GEOSContextHandle_t ctx = geos();
    switch (GEOSGeomTypeId_r(ctx, g)) {
        case GEOS_POINT:
        case GEOS_LINESTRING:
        case GEOS_LINEARRING: {
            const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(ctx, g);
            unsigned int n = 0;
            XY p{};
            if (seq == nullptr || GEOSCoordSeq_getSize_r(ctx, seq, &n) == 0 || n == 0 ||
                GEOSCoordSeq_getXY_r(ctx, seq, 0, &p.x, &p.y) == 0)
                return std::nullopt;
            return p;
        }
        case GEOS_POLYGON:
            return first_coordinate(GEOSGetExteriorRing_r(ctx, g));
        case GEOS_MULTIPOINT:
        case GEOS_MULTILINESTRING:
        case GEOS_MULTIPOLYGON:
        case GEOS_GEOMETRYCOLLECTION:
            for (int i = 0, n = GEOSGetNumGeometries_r(ctx, g); i < n; ++i)
                if (auto p = first_coordinate(GEOSGetGeometryN_r(ctx, g, i))) return p;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// Whether p lies inside the bounds GEOS keeps of g, so that no ring of g need be read otherwise.
bool within_bounds(const GEOSGeometry* g, XY p) {
    const auto b = geos_bounds(g);
    return b && b->xmin < p.x && p.x < b->xmax && b->ymin < p.y && p.y < b->ymax;
}

}  // namespace

bool certainly_inside(const GEOSGeometry* area, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y) || !within_bounds(area, {x, y})) return false;
    GEOSContextHandle_t ctx = geos();
    const model::Vertex p{x, y};
    switch (GEOSGeomTypeId_r(ctx, area)) {
        case GEOS_POLYGON:
            return location_in_geos_area(area, p) == Location::Interior;
        case GEOS_MULTIPOLYGON:
            // Inside any one of them is inside the whole, whatever the others say of the point.
            for (int i = 0, n = GEOSGetNumGeometries_r(ctx, area); i < n; ++i)
                if (location_in_geos_area(GEOSGetGeometryN_r(ctx, area, i), p) == Location::Interior) return true;
            return false;
        default:
            return false;
    }
}

bool certainly_meet(const GEOSGeometry* a, const GEOSGeometry* b) {
    const auto in_b = first_coordinate(b);
    if (in_b && certainly_inside(a, in_b->x, in_b->y)) return true;
    const auto in_a = first_coordinate(a);
    return in_a && certainly_inside(b, in_a->x, in_a->y);
}

}  // namespace ops
