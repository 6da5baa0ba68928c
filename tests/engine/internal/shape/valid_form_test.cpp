// A polygon proven valid from its rings is buffered as it stands: proving an invalid one valid
// would change the buffer. Every form proven valid is checked against GEOS's own validity test: a
// table of the ways real rings go wrong, then many small polygons on a grid of a few points, where
// edges touch, cross, run along each other and come back to their vertices.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "model/multipart.h"
#include "ops/conversion/to_geos.h"
#include "ops/geos/geos_context.h"
#include "ops/shape/valid_rings.h"

namespace {

using model::Vertex;
using Rings = std::vector<std::vector<Vertex>>;

model::Multipart polygon(const Rings& rings) {
    std::vector<model::Part> parts;
    for (const auto& r : rings) {
        model::Part p;
        p.points = r;
        p.ring = true;
        parts.push_back(std::move(p));
    }
    return model::Multipart(model::GeometryKind::Polygon, std::move(parts), model::Dims{});
}

// Whether the polygon was proven valid, failing the test when GEOS finds its form invalid.
bool judged_valid(const Rings& rings) {
    const model::Multipart p = polygon(rings);
    const ops::PolygonRings read = ops::polygon_rings(p);
    const bool proven = ops::proven_validity(read) == ops::Validity::Valid;
    if (proven) {
        EXPECT_EQ(GEOSisValid_r(ops::geos(), ops::polygons_of(read).get()), 1);
        EXPECT_EQ(GEOSEquals_r(ops::geos(), ops::polygons_of(read).get(), ops::to_geos(p).get()), 1);
    }
    return proven;
}

// Clockwise square of side s at (x, y), and the same counter-clockwise (a hole).
std::vector<Vertex> square(double x, double y, double s) { return {{x, y}, {x, y + s}, {x + s, y + s}, {x + s, y}}; }
std::vector<Vertex> hole(double x, double y, double s) { return {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}}; }

TEST(ProvenValidForm, TellsValidOnlyWhereGeosAgrees) {
    struct Case {
        const char* name;
        Rings rings;
        bool judged;
    };
    const Case cases[] = {
        {"a square", {square(0, 0, 4)}, true},
        {"a square with a hole", {square(0, 0, 4), hole(1, 1, 2)}, true},
        {"an island in a lake with a pond", {square(0, 0, 9), hole(1, 1, 7), square(2, 2, 5), hole(3, 3, 1)}, true},
        {"islands apart", {square(0, 0, 1), square(2, 0, 1), square(0, 2, 1)}, true},
        {"a straight run", {{{0, 0}, {0, 2}, {0, 4}, {4, 4}, {4, 0}}}, true},
        // An edge of no length is left to GEOS, which decides what a repeated vertex touches.
        {"repeated vertices", {{{0, 0}, {0, 0}, {0, 4}, {4, 4}, {4, 4}, {4, 0}}}, false},
        {"the other winding", {hole(0, 0, 4), square(1, 1, 2)}, true},
        {"a bow tie", {{{0, 0}, {0, 4}, {4, 0}, {4, 4}}}, false},
        {"a ring touching itself", {{{0, 0}, {0, 4}, {2, 4}, {2, 2}, {3, 2}, {2, 4}, {4, 4}, {4, 0}}}, false},
        {"a spike back along an edge", {{{0, 0}, {0, 4}, {4, 4}, {4, 0}, {2, 0}, {3, 0}}}, false},
        {"a spike into the inside", {{{0, 0}, {0, 4}, {2, 4}, {2, 2}, {2, 4}, {4, 4}, {4, 0}}}, false},
        {"three vertices on a line", {{{0, 0}, {1, 1}, {3, 3}}}, false},
        {"a hole touching its shell", {square(0, 0, 4), hole(0, 1, 2)}, false},
        {"a hole crossing its shell", {square(0, 0, 4), hole(3, 1, 2)}, false},
        {"a hole inside another", {square(0, 0, 9), hole(1, 1, 7), hole(2, 2, 3)}, false},
        {"holes sharing an edge", {square(0, 0, 9), hole(1, 1, 2), hole(3, 1, 2)}, false},
        {"parcels sharing an edge", {square(0, 0, 2), square(2, 0, 2)}, false},
        {"parcels meeting at a corner", {square(0, 0, 2), square(2, 2, 2)}, false},
        {"exteriors that overlap", {square(0, 0, 3), square(2, 2, 3)}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(judged_valid(c.rings), c.judged) << c.name;
}

TEST(ProvenValidForm, NeverJudgesValidWhatGeosFindsInvalidOnAGrid) {
    std::mt19937 rng(36);
    std::uniform_int_distribution<int> coordinate(0, 4), vertices(3, 7), rings(1, 3);
    int judged = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        Rings polygon_rings(rings(rng));
        for (auto& ring : polygon_rings) {
            ring.resize(vertices(rng));
            for (auto& v : ring) v = Vertex{double(coordinate(rng)), double(coordinate(rng))};
        }
        judged += judged_valid(polygon_rings);
    }
    EXPECT_GT(judged, 100);  // the check above has valid forms to see, not only refusals
}

}  // namespace
