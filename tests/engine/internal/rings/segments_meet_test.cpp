// Whether two segments share a point, told exactly, against GEOS's intersects of the same segments:
// every pair of segments between points of a small grid (crossing, touching at an end, ending on
// the other, overlapping along a line, lying on one line apart), and the same grid turned and
// shrunk so that every coordinate has many digits. A segment whose ends are equal is its point.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "ops/geos/geos_context.h"
#include "ops/geos/geos_shapes.h"
#include "ops/rings/exact_side.h"

namespace {

using model::Vertex;

ops::GeosPtr peer_of(const Vertex& a, const Vertex& b) {
    if (a.x == b.x && a.y == b.y) return ops::geos_point(a);
    const Vertex ends[] = {a, b};
    return ops::geos_line_string(ends);
}

TEST(SegmentsMeet, AgreesWithGeosForEveryPairOfSegmentsOfAGrid) {
    for (const double angle : {0.0, 0.3}) {
        model::Vertices points;
        const double c = std::cos(angle) / 3, s = std::sin(angle) / 3;
        for (int i = 0; i < 16; ++i) {
            const double x = i % 4, y = i / 4;
            points.push_back(angle == 0 ? Vertex{x, y} : Vertex{c * x - s * y + 0.1, s * x + c * y + 0.7});
        }
        std::vector<std::array<Vertex, 2>> segments;
        for (size_t i = 0; i < points.size(); ++i)
            for (size_t j = i; j < points.size(); ++j) segments.push_back({points[i], points[j]});
        std::vector<ops::GeosPtr> peers;
        for (const auto& [a, b] : segments) peers.push_back(peer_of(a, b));
        for (size_t i = 0; i < segments.size(); ++i)
            for (size_t j = 0; j < segments.size(); ++j) {
                const auto& [a, b] = segments[i];
                const auto& [p, q] = segments[j];
                const bool expected = GEOSIntersects_r(ops::geos(), peers[i].get(), peers[j].get()) == 1;
                ASSERT_EQ(ops::segments_meet(a, b, p, q), expected)
                    << "turned " << angle << ": " << a.x << "," << a.y << " -> " << b.x << "," << b.y << " and " << p.x
                    << "," << p.y << " -> " << q.x << "," << q.y;
            }
    }
}

}  // namespace
