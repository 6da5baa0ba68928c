// The one orientation every planar path uses against GEOS's robust orientation index, which the
// rings, the cutter's sides and the hull's corners all once called on their own: the signs must
// be GEOS's wherever GEOS answers, on points a few units in the last place off a line at every
// magnitude (products that underflow into subnormals and that near overflow included). Where
// GEOS's own products underflow (every ordinate under 2^-500) it calls separate points a line;
// there the sign must be the one GEOS gives of the same points scaled by an exact power of two,
// which changes no side. A NaN ordinate, which GEOS refuses, has no side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "ops/geos/geos_context.h"
#include "ops/rings/exact_side.h"

namespace {

using model::Vertex;

int geos_orientation(const Vertex& a, const Vertex& b, const Vertex& p) {
    return GEOSOrientationIndex_r(ops::geos(), a.x, a.y, b.x, b.y, p.x, p.y);
}

// GEOS's sign of the three points, asked where its products do not underflow.
int exact_orientation(const Vertex& a, const Vertex& b, const Vertex& p) {
    const double largest =
        std::max({std::abs(a.x), std::abs(a.y), std::abs(b.x), std::abs(b.y), std::abs(p.x), std::abs(p.y)});
    if (!(largest < 0x1p-500)) return geos_orientation(a, b, p);
    const auto lifted = [](const Vertex& v) { return Vertex{std::ldexp(v.x, 600), std::ldexp(v.y, 600)}; };
    return geos_orientation(lifted(a), lifted(b), lifted(p));
}

TEST(Orientation, GivesGeosSignsForPointsNearALineAtEveryMagnitude) {
    std::mt19937_64 random(48);
    std::uniform_real_distribution<double> unit(-1.0, 1.0), along(-0.5, 1.5);
    std::uniform_int_distribution<int> ulps(-4, 4);
    for (const double scale : {1.0, 1e-8, 1e8, 1e-150, 1e-155, 1e-160, 1e-165, 1e-300, 1e100, 1e150, 1e153}) {
        for (int i = 0; i < 20000; ++i) {
            const Vertex a{unit(random) * scale, unit(random) * scale};
            const Vertex b = i % 3 == 0 ? Vertex{a.x + unit(random) * scale * 1e-6, a.y + unit(random) * scale * 1e-6}
                                        : Vertex{unit(random) * scale, unit(random) * scale};
            const double t = along(random);
            Vertex p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
            for (int k = ulps(random); k != 0; k += k > 0 ? -1 : 1)
                p.x = std::nextafter(p.x, k > 0 ? INFINITY : -INFINITY);
            ASSERT_EQ(ops::orientation(a, b, p), exact_orientation(a, b, p))
                << std::hexfloat << a.x << "," << a.y << " -> " << b.x << "," << b.y << " at " << p.x << "," << p.y;
        }
    }
}

TEST(Orientation, SettlesPlainAndNonFiniteCasesAsGeos) {
    const struct {
        Vertex a, b, p;
        int side;
    } cases[] = {
        {{0, 0}, {1, 0}, {0.5, 1}, 1},           {{0, 0}, {1, 0}, {0.5, -1}, -1}, {{0, 0}, {1, 1}, {3, 3}, 0},
        {{0.1, 0.1}, {0.3, 0.3}, {0.2, 0.2}, 0}, {{0, 0}, {0, 0}, {1, 1}, 0},     {{0, 0}, {1, 0}, {NAN, 1}, 0},
        {{0, 0}, {INFINITY, 0}, {1, 1}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ops::orientation(c.a, c.b, c.p), c.side) << c.p.x << "," << c.p.y;
        // GEOS refuses a NaN ordinate (2): no side.
        const int peer = geos_orientation(c.a, c.b, c.p);
        EXPECT_EQ(peer == 2 ? 0 : peer, c.side) << c.p.x << "," << c.p.y;
    }
}

}  // namespace
