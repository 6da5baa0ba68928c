// Rings proven apart, against GEOS: a table of the ways rings meet (touching at a vertex, a vertex on
// an edge, edges crossing or running along each other, a ring turning back on itself) and of rings
// apart by only a unit in the last place; then random rings on a small grid, where they meet often,
// against GEOS's simplicity of their linework (closed lines meeting nowhere).
#include <geos_c.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <span>
#include <vector>

#include "ops/geos/geos_context.h"
#include "ops/geos/geos_shapes.h"
#include "ops/rings/disjoint_rings.h"

namespace {

using model::Vertex;
using Ring = model::Vertices;

using ops::RingsApart;

RingsApart apart(const std::vector<Ring>& rings) {
    std::vector<std::span<const Vertex>> spans(rings.begin(), rings.end());
    return ops::rings_apart(spans);
}

// Whether GEOS finds the closed lines of the rings meeting nowhere.
bool geos_simple(const std::vector<Ring>& rings) {
    std::vector<ops::GeosPtr> lines;
    for (const Ring& r : rings) {
        Ring closed = r;
        closed.push_back(r.front());
        lines.push_back(ops::geos_line_string(closed));
    }
    ops::GeosPtr all = ops::geos_collection(GEOS_MULTILINESTRING, std::move(lines));
    return GEOSisSimple_r(ops::geos(), all.get()) == 1;
}

Ring square(double x0, double y0, double size) {
    return {{x0, y0}, {x0, y0 + size}, {x0 + size, y0 + size}, {x0 + size, y0}};
}

struct Case {
    const char* name;
    std::vector<Ring> rings;
    RingsApart apart;
};

TEST(RingsApart, TellsEveryWayRingsMeet) {
    const double up = std::nextafter(1.0, 2.0);
    const std::vector<Case> cases = {
        {"two squares side by side", {square(0, 0, 1), square(2, 0, 1)}, RingsApart::Yes},
        {"a hole well inside its shell", {square(0, 0, 10), square(2, 2, 3)}, RingsApart::Yes},
        {"edges on one line with a gap between", {square(0, 0, 1), square(1.5, 0, 1)}, RingsApart::Yes},
        {"a vertex going straight on", {{{0, 0}, {0, 1}, {0, 2}, {2, 2}, {2, 0}}}, RingsApart::Yes},
        {"a hole touching its shell at a vertex", {square(0, 0, 10), {{0, 0}, {3, 4}, {4, 3}}}, RingsApart::Unproven},
        {"a hole's vertex on its shell's edge", {square(0, 0, 10), {{0, 5}, {3, 6}, {3, 4}}}, RingsApart::Unproven},
        {"squares sharing an edge", {square(0, 0, 1), square(1, 0, 1)}, RingsApart::Unproven},
        {"squares sharing part of an edge", {square(0, 0, 2), square(2, 1, 2)}, RingsApart::Unproven},
        {"squares crossing", {square(0, 0, 2), square(1, 1, 2)}, RingsApart::RingsCross},
        {"a hole crossing out of its shell", {square(0, 0, 10), {{8, 4}, {12, 5}, {12, 3}}}, RingsApart::RingsCross},
        {"a hole's corner touching its shell from inside",
         {square(0, 0, 10), {{10, 4}, {8, 5}, {8, 3}}},
         RingsApart::Unproven},
        {"a ring touching itself", {{{0, 0}, {1, 1}, {0, 2}, {2, 2}, {1, 1}, {2, 0}}}, RingsApart::RingMeetsItself},
        {"a bow tie", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}, RingsApart::RingMeetsItself},
        {"a ring crossing back over the run before", {{{0, 0}, {4, 4}, {3, 1}, {0, 0.5}}}, RingsApart::RingMeetsItself},
        {"a spike back along an edge", {{{0, 0}, {0, 4}, {4, 4}, {4, 0}, {4, 2}}}, RingsApart::RingMeetsItself},
        {"three vertices on one line", {{{0, 0}, {1, 0}, {2, 0}}}, RingsApart::RingMeetsItself},
        {"a ring over another's edge", {square(0, 0, 4), {{1, 0}, {1, 1}, {3, 1}, {3, 0}}}, RingsApart::Unproven},
        {"a unit in the last place apart", {square(0, 0, 1), square(up, 0, 1)}, RingsApart::Yes},
        {"a corner a unit in the last place short of an edge",
         {square(0, 0, 4), {{up, 2}, {3, 3}, {3, 1}}},
         RingsApart::Yes},
        {"a corner exactly on an edge", {square(0, 0, 4), {{4, 2}, {5, 3}, {5, 1}}}, RingsApart::Unproven},
        // Not proven either way, whatever GEOS says: GEOS is asked instead.
        {"a repeated vertex", {{{0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 0}}}, RingsApart::Unproven},
        {"a vertex without a place", {{{0, 0}, {0, NAN}, {1, 1}, {1, 0}}}, RingsApart::Unproven},
        {"a vertex at infinity", {{{0, 0}, {0, INFINITY}, {1, 1}, {1, 0}}}, RingsApart::Unproven},
        // Products of coordinate differences would overflow: the sides are not exact there.
        {"squares past the exact sides' reach", {square(0, 0, 1e120), square(2e120, 0, 1e120)}, RingsApart::Unproven},
        {"a ring of two vertices", {{{0, 0}, {1, 1}}}, RingsApart::Unproven},
    };
    for (const Case& c : cases) EXPECT_EQ(apart(c.rings), c.apart) << c.name;
}

TEST(RingsApart, AtTheSmallestDoublesAsAtOrdinaryScales) {
    // A ring's corners a few subnormal units apart: the grid's cells are too small for a double to
    // count them.
    EXPECT_EQ(apart({{{0x1p-1074, 0}, {0, -0x1p-1074}, {-0x1p-1074, 0x1p-1074}}}), RingsApart::Yes);
    // The same figure, exactly, shrunk by a power of two to where products of coordinates underflow:
    // the same answer, or none (GEOS then settles it), never another.
    const std::vector<Case> cases = {
        {"two squares side by side", {square(0, 0, 1), square(2, 0, 1)}, RingsApart::Yes},
        {"a hole's vertex on its shell's edge", {square(0, 0, 10), {{0, 5}, {3, 6}, {3, 4}}}, RingsApart::Unproven},
        {"squares crossing", {square(0, 0, 2), square(1, 1, 2)}, RingsApart::RingsCross},
        {"a bow tie", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}, RingsApart::RingMeetsItself},
    };
    for (const Case& c : cases) {
        std::vector<Ring> shrunk = c.rings;
        for (Ring& r : shrunk)
            for (Vertex& v : r) v = {std::ldexp(v.x, -1070), std::ldexp(v.y, -1070)};
        const RingsApart got = apart(shrunk);
        EXPECT_TRUE(got == c.apart || got == RingsApart::Unproven) << c.name;
    }
}

TEST(RingsApart, FarFromTheOriginAndWideOrFlat) {
    // Coordinates of ten digits and more, rings far wider than high, and many rings in a row: the
    // grid's cells are sized from them all.
    std::vector<Ring> row;
    for (int k = 0; k < 2000; ++k) row.push_back(square(1e9 + 3.0 * k, -2e6, 1));
    EXPECT_EQ(apart(row), RingsApart::Yes);
    row.push_back(square(1e9 + 3.0 * 1999 + 1, -2e6 + 0.5, 1));  // touching the last one's edge
    EXPECT_EQ(apart(row), RingsApart::Unproven);
}

TEST(RingsApart, AgreesWithGeosOnRandomRingsOfASmallGrid) {
    std::mt19937 random(5);
    std::uniform_int_distribution<int> coordinate(0, 6), count(3, 7), rings_of(1, 3);
    int proven = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        std::vector<Ring> rings(rings_of(random));
        for (Ring& r : rings) {
            const int n = count(random);
            while (static_cast<int>(r.size()) < n) {
                const Vertex v{static_cast<double>(coordinate(random)), static_cast<double>(coordinate(random))};
                if (r.empty() || v.x != r.back().x || v.y != r.back().y) r.push_back(v);
            }
            if (r.front().x == r.back().x && r.front().y == r.back().y) r.pop_back();
        }
        bool usable = true;
        for (const Ring& r : rings) usable = usable && r.size() >= 3;
        if (!usable) continue;
        const RingsApart a = apart(rings);
        // Never proven apart where they meet; and on rings this small, always proven where they don't.
        ASSERT_EQ(a == RingsApart::Yes, geos_simple(rings)) << "trial " << trial;
        // A ring said to meet itself does, on its own.
        const bool a_ring_not_simple =
            std::any_of(rings.begin(), rings.end(), [](const Ring& r) { return !geos_simple({r}); });
        ASSERT_TRUE(a != RingsApart::RingMeetsItself || a_ring_not_simple) << "trial " << trial;
        proven += a == RingsApart::Yes;
    }
    EXPECT_GT(proven, 100);  // the table of trials holds rings apart, not only rings that meet
}

}  // namespace
