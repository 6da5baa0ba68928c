// The steps of rounding noise left out of a path before GEOS buffers it: only steps within a few
// units in the last place of the coordinates' magnitude, however large or small, and the path's
// ends (and every kept vertex's z and m) where they were.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ops/shape/buffer_paths.h"

namespace {

using model::Vertex;

// `x` moved by `ulps` units in the last place.
double ulps(double x, int ulps) {
    for (; ulps > 0; --ulps) x = std::nextafter(x, INFINITY);
    for (; ulps < 0; ++ulps) x = std::nextafter(x, -INFINITY);
    return x;
}

struct Case {
    const char* what;
    model::Vertices path;
    model::Vertices kept;
};

TEST(BufferPaths, StepsWithinRoundingAreLeftOutAndTheEndsStay) {
    const double u = ulps(1, 1), d = ulps(1, -2);
    const Case cases[] = {
        {"steps at the start and in between",
         {{1, 1, 7}, {u, u}, {1, d}, {1, 1}, {-0.2, 1.5}, {ulps(-0.2, 1), 1.5}, {3, 3}},
         {{1, 1, 7}, {-0.2, 1.5}, {3, 3}}},
        {"steps at the end give way to the last vertex",
         {{0, 0}, {10, 0, 1}, {ulps(10, 2), 0, 2}, {ulps(10, 1), 0, 3}},
         {{0, 0}, {ulps(10, 1), 0, 3}}},
        {"a path that never leaves its start is its start twice",
         {{1, 1, 5}, {u, 1}, {1, d, 6}},
         {{1, 1, 5}, {1, 1, 5}}},
        {"exact repeats", {{2, 3}, {2, 3}, {4, 5}, {4, 5}}, {{2, 3}, {4, 5}}},
        {"a step of five units is kept", {{1, 1}, {ulps(1, 5), 1}}, {{1, 1}, {ulps(1, 5), 1}}},
        {"steps near zero are as long as their magnitude",
         {{0, 0}, {1e-300, 0}, {2e-300, 1e-300}},
         {{0, 0}, {1e-300, 0}, {2e-300, 1e-300}}},
        {"the larger coordinate sets the rounding", {{-1e6, 0}, {-1e6, 1e-12}, {-1e6, 1}}, {{-1e6, 0}, {-1e6, 1}}},
    };
    for (const auto& c : cases) {
        model::Vertices made;
        const auto kept = ops::without_near_repeats(c.path, made);
        ASSERT_EQ(kept.size(), c.kept.size()) << c.what;
        for (size_t i = 0; i < kept.size(); ++i) {
            EXPECT_EQ(kept[i].x, c.kept[i].x) << c.what << " " << i;
            EXPECT_EQ(kept[i].y, c.kept[i].y) << c.what << " " << i;
            EXPECT_EQ(std::isnan(kept[i].z), std::isnan(c.kept[i].z)) << c.what << " " << i;
            if (!std::isnan(c.kept[i].z)) {
                EXPECT_EQ(kept[i].z, c.kept[i].z) << c.what << " " << i;
            }
        }
    }
}

}  // namespace
