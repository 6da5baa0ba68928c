#include "ops/planar/measure.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/envelope.h"
#include "model/multipart.h"
#include "ops/common/spatial_references.h"
#include "ops/conversion/results.h"
#include "ops/conversion/to_geos.h"
#include "ops/curves/curve_measure.h"
#include "ops/planar/apart_distance.h"

namespace ops {
namespace {

// GEOS's direct distance passes over the pairs of parts whose boxes lie farther apart than the
// least distance found so far, and over the segments far from the other part's box, but measures
// every segment of one part against every segment of the other where two large parts face each
// other. Prepared, one geometry gives a tree of its segments and a locator for its area, built
// once: the other's segments are looked up in the tree (0 without a search where they meet or one
// holds the other). An area is the one prepared: GEOS asks a prepared line only about segments,
// and would measure a line inside the other's area as far from it as from its boundary. Distance
// is symmetric, so either may be. That pays for one part against one part from this many pairs of
// vertices; parts of many rings (islands, lakes) are left to the direct distance, whose boxes spare
// it most pairs. Both measure a pair of segments alike, so both give the same least distance.
constexpr double kPreparedFrom = 1e5;

double geos_distance(const GEOSGeometry* a, const GEOSGeometry* b) {
    double d = 0;
    const auto one_part = [](const GEOSGeometry* g) {
        if (GEOSGetNumGeometries_r(geos(), g) != 1) return false;
        const GEOSGeometry* part = GEOSGetGeometryN_r(geos(), g, 0);
        return GEOSGeomTypeId_r(geos(), part) != GEOS_POLYGON || GEOSGetNumInteriorRings_r(geos(), part) == 0;
    };
    const double pairs = double(GEOSGetNumCoordinates_r(geos(), a)) * double(GEOSGetNumCoordinates_r(geos(), b));
    if (pairs < kPreparedFrom || !one_part(a) || !one_part(b)) {
        geos_status(GEOSDistance_r(geos(), a, b, &d), "distance");
        return d;
    }
    if (GEOSGeom_getDimensions_r(geos(), b) == 2 && GEOSGeom_getDimensions_r(geos(), a) < 2) std::swap(a, b);
    const GeosPrepared prepared(GEOSPrepare_r(geos(), a));
    if (prepared == nullptr) geos_failed("distance");
    geos_status(GEOSPreparedDistance_r(geos(), prepared.get(), b, &d), "distance");
    return d;
}

bool has_area(const model::Geometry& g) {
    return g.kind() == model::GeometryKind::Polygon || g.kind() == model::GeometryKind::Envelope;
}

bool has_length(const model::Geometry& g) { return dimension_of(g.kind()) > 0; }

// The area of the polygon the rings mean, arcs measured exactly: exteriors add and holes take away,
// the roles those of to_geos.
double polygon_area(const model::Multipart& polygon) {
    if (polygon.parts.size() == 1) return std::abs(ring_area(polygon.parts.front()));
    return std::max(counted_area(polygon), 0.0);
}

}  // namespace

double area(const model::Geometry& g) {
    if (!has_area(g)) return 0.0;
    if (g.kind() == model::GeometryKind::Envelope) {
        if (is_empty(g)) return 0.0;
        const auto& e = static_cast<const model::Envelope&>(g);
        return std::abs((e.xy.xmax - e.xy.xmin) * (e.xy.ymax - e.xy.ymin));
    }
    return polygon_area(static_cast<const model::Multipart&>(g));
}

double length(const model::Geometry& g) {
    if (!has_length(g) || is_empty(g)) return 0.0;
    if (g.kind() == model::GeometryKind::Envelope) {
        const auto& e = static_cast<const model::Envelope&>(g);
        return 2 * (std::abs(e.xy.xmax - e.xy.xmin) + std::abs(e.xy.ymax - e.xy.ymin));
    }
    // Every part over its located vertices (a part of fewer than two measures 0), in one pass where
    // all are located; a ring too thin to span an area is measured as the closed path it still is.
    double sum = 0.0;
    for (const auto& part : static_cast<const model::Multipart&>(g).parts) sum += part_length(part);
    return sum;
}

double distance(const model::Geometry& a, const model::Geometry& b) {
    common_spatial_reference(a, b);
    if (is_empty(a) || is_empty(b)) return model::kNaN;
    if (const auto d = distance_from_edges(a, b)) return *d;
    GeosPtr ga = to_geos(a), gb = to_geos(b);
    if (GEOSisEmpty_r(geos(), ga.get()) == 1 || GEOSisEmpty_r(geos(), gb.get()) == 1) return model::kNaN;
    return geos_distance(ga.get(), gb.get());
}

}  // namespace ops
