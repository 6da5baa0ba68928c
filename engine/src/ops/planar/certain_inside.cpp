#include "ops/planar/certain_inside.h"

#include <cmath>
#include <optional>
#include <vector>

#include "model/vertex.h"
#include "ops/conversion/planar.h"
#include "ops/rings/crossing_counter.h"

namespace ops {
namespace {

using model::XY;

// Where p lies against a closed ring of GEOS (its first vertex repeated at its end) by the crossing
// rule; Unknown where GEOS gives no ring to read.
Location ring_location(const GEOSGeometry* ring, XY p, std::vector<double>& xy) {
    GEOSContextHandle_t ctx = geos();
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(ctx, ring);
    unsigned int n = 0;
    if (seq == nullptr || GEOSCoordSeq_getSize_r(ctx, seq, &n) == 0 || n < 4) return Location::Unknown;
    xy.resize(2 * size_t{n});
    if (GEOSCoordSeq_copyToBuffer_r(ctx, seq, xy.data(), 0, 0) == 0) return Location::Unknown;
    CrossingCounter counter({p.x, p.y});
    for (unsigned int i = 0; i + 1 < n; ++i)
        if (!counter.edge({xy[2 * i], xy[2 * i + 1]}, {xy[2 * i + 2], xy[2 * i + 3]})) break;
    return counter.location();
}

// Where p lies against a polygon of GEOS: inside its shell and outside its holes is its interior.
Location polygon_location(const GEOSGeometry* polygon, XY p, std::vector<double>& xy) {
    GEOSContextHandle_t ctx = geos();
    const Location shell = ring_location(GEOSGetExteriorRing_r(ctx, polygon), p, xy);
    if (shell != Location::Interior) return shell;
    const int holes = GEOSGetNumInteriorRings_r(ctx, polygon);
    for (int i = 0; i < holes; ++i) {
        const Location hole = ring_location(GEOSGetInteriorRingN_r(ctx, polygon, i), p, xy);
        if (hole != Location::Exterior) return hole == Location::Interior ? Location::Exterior : hole;
    }
    return Location::Interior;
}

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
    std::vector<double> xy;
    const XY p{x, y};
    switch (GEOSGeomTypeId_r(ctx, area)) {
        case GEOS_POLYGON:
            return polygon_location(area, p, xy) == Location::Interior;
        case GEOS_MULTIPOLYGON:
            // Inside any one of them is inside the whole, whatever the others say of the point.
            for (int i = 0, n = GEOSGetNumGeometries_r(ctx, area); i < n; ++i)
                if (polygon_location(GEOSGetGeometryN_r(ctx, area, i), p, xy) == Location::Interior) return true;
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
