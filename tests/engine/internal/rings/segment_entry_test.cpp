// Whether a segment passes through a ring's inside, told exactly from its ends, its crossings of
// the ring's edges and the sides it leaves from the points where it touches them, against GEOS's
// relate of the segment and the ring's polygon: every segment between points of a small grid, so
// that segments run along edges, pass through vertices, end on edges and cut corners, against
// rings with corners turning either way, wound either way.
#include <gtest/gtest.h>

#include <vector>

#include "ops/geos/geos_context.h"
#include "ops/geos/geos_shapes.h"
#include "ops/rings/crossing_counter.h"
#include "ops/rings/exact_side.h"

namespace {

using model::Vertex;

bool entered(const Vertex& p, const Vertex& q, const model::Vertices& ring, int inside) {
    for (const Vertex& end : {p, q}) {
        ops::CrossingCounter side(end);
        for (size_t i = 0; i < ring.size(); ++i) side.edge(ring[i], ring[(i + 1) % ring.size()]);
        if (side.location() == ops::Location::Interior) return true;
    }
    const ops::SegmentEntry entry(p, q, inside);
    for (size_t i = 0, n = ring.size(); i < n; ++i)
        if (entry.corner(ring[(i + n - 1) % n], ring[i], ring[(i + 1) % n])) return true;
    return false;
}

bool peer(const Vertex& p, const Vertex& q, const model::Vertices& ring) {
    const Vertex ends[] = {p, q};
    ops::GeosPtr line = ops::geos_line_string(ends);
    ops::GeosPtr polygon = ops::geos_polygon(ops::geos_ring(ring), {});
    return GEOSRelatePattern_r(ops::geos(), line.get(), polygon.get(), "T********") == 1;
}

TEST(SegmentEntry, AgreesWithGeosRelateForEverySegmentOfAGrid) {
    // An L with a vertex where it goes straight on, and a cross, whose corners at the middle turn
    // away from the inside and see each other across it; as written, the inside on the right.
    const std::vector<model::Vertices> shapes = {
        {{0, 0}, {0, 3}, {0, 6}, {3, 6}, {3, 3}, {6, 3}, {6, 0}},
        {{2, 0}, {2, 2}, {0, 2}, {0, 4}, {2, 4}, {2, 6}, {4, 6}, {4, 4}, {6, 4}, {6, 2}, {4, 2}, {4, 0}},
    };
    for (const auto& shape : shapes)
        for (const bool clockwise : {true, false}) {
            model::Vertices ring = shape;
            if (!clockwise) ring.assign(shape.rbegin(), shape.rend());
            for (int a = 0; a < 81; ++a)
                for (int b = 0; b < 81; ++b) {
                    if (a == b) continue;
                    const Vertex p{a % 9 - 1.0, a / 9 - 1.0}, q{b % 9 - 1.0, b / 9 - 1.0};
                    ASSERT_EQ(entered(p, q, ring, clockwise ? -1 : 1), peer(p, q, ring))
                        << (clockwise ? "clockwise " : "counter-clockwise ") << p.x << "," << p.y << " -> " << q.x
                        << "," << q.y;
                }
        }
}

}  // namespace
