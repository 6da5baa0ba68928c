#include "ops/geodetic/turn_roles.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>

#include "model/engine_error.h"
#include "ops/conversion/from_geos.h"
#include "ops/conversion/planar.h"
#include "ops/conversion/to_geos.h"
#include "ops/curves/curve_measure.h"
#include "ops/rings/ring_reading.h"

namespace ops {
namespace {

using model::Vertex;
using Ring = std::vector<Vertex>;

// A ring spanning a turn less this share of it is taken to span the whole turn: the rounding of
// longitudes run on across the antimeridian, or of a projection's period, leaves no more.
constexpr double kWholeTurn = 1e-9;

// The places where the rings spanning less than a turn are read lie within two turns of x = 0; a
// ring spanning a turn is read over a margin more, so that its region covers all of them.
constexpr double kReach = 2.5;

void move(Ring& ring, double by) {
    for (Vertex& v : ring) v.x += by;
}

// The rings of a GEOS polygonal result: each polygon's exterior running as `clockwise` says, its
// holes the other way.
void append_rings(const GEOSGeometry* g, bool clockwise, std::vector<Ring>& out) {
    const int type = GEOSGeomTypeId_r(geos(), g);
    if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
        for (int k = 0, n = GEOSGetNumGeometries_r(geos(), g); k < n; ++k)
            append_rings(GEOSGetGeometryN_r(geos(), g, k), clockwise, out);
        return;
    }
    // (The cut can leave lines and points where the region only touches its edge.)
    if (type != GEOS_POLYGON || GEOSisEmpty_r(geos(), g) != 0) return;
    const auto add = [&](const GEOSGeometry* line, bool cw) {
        Ring ring = line_vertices(line, "turn region");
        ring.pop_back();  // GEOS repeats the first vertex
        if ((shoelace(ring) > 0) != cw) std::reverse(ring.begin(), ring.end());
        out.push_back(std::move(ring));
    };
    add(GEOSGetExteriorRing_r(geos(), g), clockwise);
    for (int k = 0, n = GEOSGetNumInteriorRings_r(geos(), g); k < n; ++k)
        add(GEOSGetInteriorRingN_r(geos(), g, k), !clockwise);
}

// The region of a ring spanning a whole turn as it repeats round the cylinder, over x within
// kReach turns of 0: its copies a turn apart united, then cut there. Each copy starts where the one
// before ends, the seams of neighbours meeting exactly, so that the union closes them. The rings of
// that region, the first the exterior standing for the ring; none where GEOS cannot unite them (a
// ring crossing itself), and the ring is read as it stands.
std::vector<Ring> turn_region(const Ring& ring, const Bounds& box, double turn, bool clockwise) {
    const double span = box.xmax - box.xmin;
    const double step = std::abs(span - turn) <= kWholeTurn * turn ? span : turn;
    // The copies from a west end within [-turn, 0), three turns either side.
    double west = box.xmin - (std::floor(box.xmin / turn) + 1) * turn - 3 * step;
    std::vector<GeosPtr> copies;
    try {
        for (int k = 0; k < 7; ++k, west += step) {
            Ring copy = ring;
            for (Vertex& v : copy) v.x = (v.x - box.xmin) + west;
            copies.push_back(geos_polygon(geos_ring(copy), {}));
        }
        const GeosPtr united = unary_union(geos_collection(GEOS_MULTIPOLYGON, std::move(copies)).get());
        const GeosPtr cut = geos_check(
            GEOSClipByRect_r(geos(), united.get(), -kReach * turn, box.ymin, kReach * turn, box.ymax), "turn region");
        std::vector<Ring> out;
        append_rings(cut.get(), clockwise, out);
        return out;
    } catch (const model::EngineError&) {
        return {};
    }
}

}  // namespace

std::vector<bool> exteriors_round_a_turn(std::vector<Ring> rings, double turn) {
    const size_t n = rings.size();
    std::vector<bool> exterior(n, true);
    if (n <= 1) return exterior;
    std::vector<RingShape> shapes;
    shapes.reserve(n);
    for (const Ring& ring : rings) shapes.push_back(ring_shape(ring));
    // Read after the rings themselves: the copies a turn over, and the rest of the regions of rings
    // spanning a turn (its holes, where the ring was closed round a notch at its seam).
    std::vector<Ring> more;
    for (size_t i = 0; i < n; ++i) {
        const Bounds box = shapes[i].box;
        const double span = box.xmax - box.xmin;
        if (!std::isfinite(span)) continue;
        if (span >= turn * (1 - kWholeTurn)) {
            std::vector<Ring> region = turn_region(rings[i], box, turn, shapes[i].signed_area > 0);
            if (region.empty()) continue;
            rings[i] = std::move(region.front());
            shapes[i] = ring_shape(rings[i]);
            std::move(region.begin() + 1, region.end(), std::back_inserter(more));
            continue;
        }
        const double turns = std::floor((box.xmin / 2 + box.xmax / 2) / turn + 0.5);
        if (turns != 0) {
            move(rings[i], -turns * turn);
            shapes[i] = ring_shape(rings[i]);
        }
        // A ring reaching past half a turn holds, on the cylinder, rings read on the other side.
        const double xmin = shapes[i].box.xmin, xmax = shapes[i].box.xmax;
        if (xmax > turn / 2 || xmin < -turn / 2) {
            more.push_back(rings[i]);
            move(more.back(), xmax > turn / 2 ? -turn : turn);
        }
    }
    std::vector<std::span<const Vertex>> all(rings.begin(), rings.end());
    for (const Ring& ring : more) {
        all.emplace_back(ring);
        shapes.push_back(ring_shape(ring));
    }
    const RingReading reading = read_rings(all, shapes, Overlaps::None);
    for (size_t i = 0; i < n; ++i) exterior[i] = reading.roles[i].exterior;
    return exterior;
}

}  // namespace ops
