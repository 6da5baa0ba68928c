// Whether two segments share a point, told exactly, against GEOS's intersects of the same segments:
// every pair of segments between points of a small grid (crossing, touching at an end, ending on
// the other, overlapping along a line, lying on one line apart), and the same grid turned and
// shrunk so that every coordinate has many digits. A segment whose ends are equal is its point.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <utility>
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

// The grid shrunk by a power of two to where products of coordinates underflow, down to the
// smallest subnormal as its unit (segments one unit apart, touching or not): the same figure
// exactly, so the same answers as the grid itself.
TEST(SegmentsMeet, AnswersAtTheSmallestDoublesAsAtOrdinaryScales) {
    for (const auto& scale : {std::pair{0.0, -1074}, std::pair{0.0, -1000}, std::pair{0.3, -1000}}) {
        const double angle = scale.first;
        const int shrink = scale.second;
        std::vector<std::array<Vertex, 2>> plain, shrunk;
        const double c = std::cos(angle), s = std::sin(angle);
        for (int i = 0; i < 16; ++i)
            for (int j = i; j < 16; ++j) {
                const auto point = [&](int k) {
                    const double x = k % 4, y = k / 4;
                    return angle == 0 ? Vertex{x, y} : Vertex{c * x - s * y + 0.1, s * x + c * y + 0.7};
                };
                const Vertex a = point(i), b = point(j);
                plain.push_back({a, b});
                shrunk.push_back({Vertex{std::ldexp(a.x, shrink), std::ldexp(a.y, shrink)},
                                  Vertex{std::ldexp(b.x, shrink), std::ldexp(b.y, shrink)}});
            }
        for (size_t i = 0; i < plain.size(); ++i)
            for (size_t j = 0; j < plain.size(); ++j)
                ASSERT_EQ(ops::segments_meet(shrunk[i][0], shrunk[i][1], shrunk[j][0], shrunk[j][1]),
                          ops::segments_meet(plain[i][0], plain[i][1], plain[j][0], plain[j][1]))
                    << "shrunk by 2^" << shrink << ", turned " << angle << ": segments " << i << " and " << j;
    }
}

}  // namespace
