#include "ops/planar/point_location.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "ops/geos/geos_bounds.h"
#include "ops/geos/geos_refusals.h"
#include "ops/rings/crossing_counter.h"

namespace ops {
namespace {

// Where p lies against a ring of GEOS; Unknown when GEOS gives no coordinates to read.
Location location_in_geos_ring(const GEOSGeometry* ring, const model::Vertex& p) {
    const auto box = geos_bounds(ring);
    if (!box) return Location::Exterior;
    if (p.x < box->xmin || p.x > box->xmax || p.y < box->ymin || p.y > box->ymax) return Location::Exterior;
    GEOSContextHandle_t ctx = geos();
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(ctx, ring);
    unsigned int n = 0;
    if (seq == nullptr || GEOSCoordSeq_getSize_r(ctx, seq, &n) == 0) return Location::Unknown;
    // Copied out in one call: reading GEOS's sequence a coordinate at a time costs a call each.
    thread_local std::vector<double> xy;
    xy.resize(2 * size_t{n});
    if (n > 0 && GEOSCoordSeq_copyToBuffer_r(ctx, seq, xy.data(), 0, 0) == 0) return Location::Unknown;
    CrossingCounter counter(p);
    for (unsigned int i = 0; i + 1 < n; ++i)
        if (!counter.edge({xy[2 * i], xy[2 * i + 1]}, {xy[2 * i + 2], xy[2 * i + 3]})) break;
    return counter.location();
}

Location in_polygon(const GEOSGeometry* polygon, const model::Vertex& p) {
    GEOSContextHandle_t ctx = geos();
    if (GEOSisEmpty_r(ctx, polygon) != 0) return Location::Exterior;
    const Location shell = location_in_geos_ring(GEOSGetExteriorRing_r(ctx, polygon), p);
    if (shell != Location::Interior) return shell;
    for (int i = 0, n = GEOSGetNumInteriorRings_r(ctx, polygon); i < n; ++i) {
        const Location hole = location_in_geos_ring(GEOSGetInteriorRingN_r(ctx, polygon, i), p);
        if (hole != Location::Exterior) return hole == Location::Interior ? Location::Exterior : hole;
    }
    return Location::Interior;
}

// Where p lies against a multipolygon from where it lies against each polygon: `inside` and `on`
// count the polygons that hold it inside and on their rings.
Location combined(int inside, int on) {
    if (on == 0) return inside > 0 ? Location::Interior : Location::Exterior;
    return on == 1 && inside == 0 ? Location::Boundary : Location::Unknown;
}

constexpr size_t kNone = ~size_t{0};

// Where p lies against `count` of the rings of `c`: ring_at(k) is the k-th read (in the rings'
// order), slot_of(i) the place of ring i among them (kNone for one not read: p lies outside it).
// Each exterior's side first, then its holes in order, the first that holds p or has it on its ring
// deciding, as GEOS reads a polygon.
template <typename RingAt, typename SlotOf>
Location located_among(const Classified& c, const model::Vertex& p, size_t count, RingAt ring_at, SlotOf slot_of) {
    const auto& roles = c.reading.roles;
    Scratch<Location> side(count, Location::Exterior);
    for (size_t k = 0; k < count; ++k) {
        const size_t i = ring_at(k);
        if (!roles[i].exterior) continue;
        side[k] = location_in_ring(c.rings[i], c.shapes[i].box, p);
        if (side[k] == Location::Unknown) return Location::Unknown;
    }
    Scratch<uint8_t> decided(count, uint8_t{0});
    for (size_t k = 0; k < count; ++k) {
        const size_t h = ring_at(k);
        if (roles[h].exterior) continue;
        const size_t o = slot_of(static_cast<size_t>(roles[h].owner));
        if (o == kNone || side[o] != Location::Interior || decided[o]) continue;
        const Location hole = location_in_ring(c.rings[h], c.shapes[h].box, p);
        if (hole == Location::Unknown) return Location::Unknown;
        if (hole == Location::Exterior) continue;
        side[o] = hole == Location::Boundary ? Location::Boundary : Location::Exterior;
        decided[o] = 1;
    }
    int inside = 0, on = 0;
    for (size_t k = 0; k < count; ++k) {
        if (!roles[ring_at(k)].exterior) continue;
        inside += side[k] == Location::Interior;
        on += side[k] == Location::Boundary;
    }
    return combined(inside, on);
}

}  // namespace

Location location_in_ring(std::span<const model::Vertex> ring, const Bounds& box, const model::Vertex& p) {
    if (!(box.magnitude() <= kGeosMagnitude)) return Location::Unknown;
    if (p.x < box.xmin || p.x > box.xmax || p.y < box.ymin || p.y > box.ymax) return Location::Exterior;
    CrossingCounter counter(p);
    for (size_t i = 0, n = ring.size(); i < n; ++i)
        if (!counter.edge(ring[i], ring[i + 1 == n ? 0 : i + 1])) break;
    return counter.location();
}

Location location_in_polygon(const model::Multipart& polygon, const model::Vertex& p) {
    return location_in_rings(classified(polygon, Overlaps::None), p);
}

Location location_in_rings(const Classified& c, const model::Vertex& p) {
    return located_among(
        c, p, c.rings.size(), [](size_t k) { return k; }, [](size_t i) { return i; });
}

Location location_in_rings_near(const Classified& c, const model::Vertex& p, std::span<const uint32_t> near) {
    const auto slot_of = [&](size_t i) {
        const auto at = std::lower_bound(near.begin(), near.end(), i);
        return at != near.end() && *at == i ? static_cast<size_t>(at - near.begin()) : kNone;
    };
    return located_among(
        c, p, near.size(), [&](size_t k) { return size_t{near[k]}; }, slot_of);
}

Location location_in_geos_area(const GEOSGeometry* area, const model::Vertex& p) {
    GEOSContextHandle_t ctx = geos();
    switch (GEOSGeomTypeId_r(ctx, area)) {
        case GEOS_POLYGON:
            return in_polygon(area, p);
        case GEOS_MULTIPOLYGON: {
            int inside = 0, on = 0;
            for (int i = 0, n = GEOSGetNumGeometries_r(ctx, area); i < n; ++i) {
                const GEOSGeometry* polygon = GEOSGetGeometryN_r(ctx, area, i);
                const auto box = geos_bounds(polygon);
                if (!box || p.x < box->xmin || p.x > box->xmax || p.y < box->ymin || p.y > box->ymax) continue;
                switch (in_polygon(polygon, p)) {
                    case Location::Interior:
                        ++inside;
                        break;
                    case Location::Boundary:
                        ++on;
                        break;
                    case Location::Exterior:
                        break;
                    case Location::Unknown:
                        return Location::Unknown;
                }
            }
            return combined(inside, on);
        }
        default:
            return Location::Unknown;
    }
}

}  // namespace ops
