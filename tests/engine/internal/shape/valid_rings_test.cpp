// Polygons proven valid from their rings, against GEOS's validity of the polygon the engine gives
// it: rings apart but nested the wrong way for their roles (a hole in a hole, an exterior inside
// another), rings apart and nested rightly in either winding, and random squares nested at random.
#include <geos_c.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <vector>

#include "internal/rings/square_ring.h"
#include "model/multipart.h"
#include "ops/conversion/to_geos.h"
#include "ops/geos/geos_context.h"
#include "ops/geos/geos_shapes.h"
#include "ops/shape/valid_rings.h"

namespace {

using model::Vertex;
using ring_test::polygon;
using ring_test::Ring;
using ring_test::square;

using ops::Validity;

Validity proven(const model::Multipart& m) { return ops::proven_validity(ops::polygon_rings(m)); }
bool geos_valid(const model::Multipart& m) { return GEOSisValid_r(ops::geos(), ops::to_geos(m).get()) == 1; }

struct Case {
    const char* name;
    std::vector<Ring> rings;
    Validity proven;
};

TEST(ProvenValidity, NeverWhereGeosDisagrees) {
    const std::vector<Case> cases = {
        {"a shell and a hole", {square(0, 0, 10, true), square(2, 2, 3, false)}, Validity::Valid},
        {"a shell and a hole, wound the other way", {square(0, 0, 10, false), square(2, 2, 3, true)}, Validity::Valid},
        {"an island in a lake with a pond",
         {square(0, 0, 10, true), square(1, 1, 8, false), square(2, 2, 6, true), square(3, 3, 2, false)},
         Validity::Valid},
        {"holes side by side",
         {square(0, 0, 10, true), square(1, 1, 3, false), square(5, 5, 3, false)},
         Validity::Valid},
        {"a hole in a hole",
         {square(0, 0, 10, true), square(1, 1, 8, false), square(2, 2, 3, false)},
         Validity::Unknown},
        {"an exterior inside another", {square(0, 0, 10, true), square(2, 2, 3, true)}, Validity::Unknown},
        {"a hole touching its shell", {square(0, 0, 10, true), square(0, 2, 3, false)}, Validity::Unknown},
        {"a shell crossing itself", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}, Validity::Invalid},
        {"a hole touching itself",
         {square(0, 0, 10, true), {{6, 2}, {4, 4}, {6, 6}, {2, 6}, {4, 4}, {2, 2}}},
         Validity::Invalid},
        {"a counter-clockwise ring outside every shell (an exterior)",
         {square(0, 0, 10, true), square(20, 2, 3, false)},
         Validity::Valid},
    };
    for (const Case& c : cases) {
        const model::Multipart m = polygon(c.rings);
        EXPECT_EQ(proven(m), c.proven) << c.name;
        EXPECT_TRUE(proven(m) == Validity::Unknown || (proven(m) == Validity::Valid) == geos_valid(m)) << c.name;
    }
}

TEST(ProvenValidity, RandomNestedSquaresAreProvenOnlyWhereGeosAgrees) {
    // Squares on a grid of sizes, so that they nest, touch, share edges and overlap, each wound
    // either way: the reading takes them by winding or by nesting.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> place(0, 8), size(1, 8), count(2, 5), turn(0, 1);
    int proven_cases = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        std::vector<Ring> rings;
        for (int k = count(random); k > 0; --k)
            rings.push_back(square(place(random), place(random), size(random), turn(random) == 1));
        const model::Multipart m = polygon(rings);
        const Validity known = proven(m);
        if (known == Validity::Unknown) continue;
        proven_cases += known == Validity::Valid;
        ASSERT_EQ(known == Validity::Valid, geos_valid(m)) << "trial " << trial;
    }
    EXPECT_GT(proven_cases, 100);
}

// GEOS's validity of the polygons as given: each exterior at a start, its holes after it.
bool geos_valid_as_given(const std::vector<Ring>& rings, const std::vector<size_t>& starts) {
    std::vector<ops::GeosPtr> polygons;
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t end = k + 1 < starts.size() ? starts[k + 1] : rings.size();
        std::vector<ops::GeosPtr> holes;
        for (size_t h = starts[k] + 1; h < end; ++h) holes.push_back(ops::geos_ring(rings[h]));
        polygons.push_back(ops::geos_polygon(ops::geos_ring(rings[starts[k]]), std::move(holes)));
    }
    ops::GeosPtr all = ops::geos_collection(GEOS_MULTIPOLYGON, std::move(polygons));
    return GEOSisValid_r(ops::geos(), all.get()) == 1;
}

Validity as_given(const std::vector<Ring>& rings, const std::vector<size_t>& starts) {
    return ops::validity_as_given(std::vector<std::span<const Vertex>>(rings.begin(), rings.end()), starts);
}

TEST(ProvenValidAsGiven, OnlyWhereTheRingsHoldTheRolesGiven) {
    // Generalized rings keep the places of the input's: a hole may have left its shell, or a
    // shell may have come to lie inside another, with no edges meeting.
    struct Given {
        const char* name;
        std::vector<Ring> rings;
        std::vector<size_t> starts;
        Validity proven;
    };
    const std::vector<Given> cases = {
        {"a shell and its hole", {square(0, 0, 10, true), square(2, 2, 3, false)}, {0}, Validity::Valid},
        {"two shells, each with its hole",
         {square(0, 0, 10, true), square(2, 2, 3, false), square(20, 0, 10, true), square(22, 2, 3, false)},
         {0, 2},
         Validity::Valid},
        {"a hole that left its shell", {square(0, 0, 10, true), square(12, 2, 3, false)}, {0}, Validity::Unknown},
        {"holes given to each other's shell",
         {square(0, 0, 10, true), square(22, 2, 3, false), square(20, 0, 10, true), square(2, 2, 3, false)},
         {0, 2},
         Validity::Unknown},
        {"a shell inside another", {square(0, 0, 10, true), square(2, 2, 3, true)}, {0, 1}, Validity::Unknown},
        {"a shell crossing itself", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}, {0}, Validity::Invalid},
        // Generalized shores cut across islands and holes; rings that only touch are GEOS's to judge.
        {"a hole crossing its shell", {square(0, 0, 10, true), square(8, 2, 3, false)}, {0}, Validity::Invalid},
        {"two shells crossing", {square(0, 0, 10, true), square(8, 8, 5, true)}, {0, 1}, Validity::Invalid},
        {"a hole touching its shell", {square(0, 0, 10, true), square(7, 2, 3, false)}, {0}, Validity::Unknown},
        {"an island in its lake",
         {square(0, 0, 10, true), square(1, 1, 8, false), square(2, 2, 6, true)},
         {0, 2},
         Validity::Valid},
    };
    for (const Given& c : cases) {
        EXPECT_EQ(as_given(c.rings, c.starts), c.proven) << c.name;
        EXPECT_TRUE(c.proven == Validity::Unknown ||
                    (c.proven == Validity::Valid) == geos_valid_as_given(c.rings, c.starts))
            << c.name;
    }
}

TEST(ProvenValidAsGiven, RandomSquaresInRandomRolesAreProvenOnlyWhereGeosAgrees) {
    std::mt19937 random(13);
    std::uniform_int_distribution<int> place(0, 12), size(1, 8), count(2, 6), turn(0, 1), split(0, 2);
    int proven_cases = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        std::vector<Ring> rings;
        std::vector<size_t> starts{0};
        for (int k = count(random); k > 0; --k) {
            if (!rings.empty() && split(random) == 0) starts.push_back(rings.size());
            rings.push_back(square(place(random), place(random), size(random), turn(random) == 1));
        }
        const Validity known = as_given(rings, starts);
        if (known == Validity::Unknown) continue;
        proven_cases += known == Validity::Valid;
        ASSERT_EQ(known == Validity::Valid, geos_valid_as_given(rings, starts)) << "trial " << trial;
    }
    EXPECT_GT(proven_cases, 100);
}

// Whether the polygon was proven valid, failing the test when GEOS finds its form invalid.
bool judged_valid(const std::vector<Ring>& rings) {
    const model::Multipart p = polygon(rings);
    const ops::PolygonRings read = ops::polygon_rings(p);
    const bool proven = ops::proven_validity(read) == ops::Validity::Valid;
    if (proven) {
        EXPECT_EQ(GEOSisValid_r(ops::geos(), ops::polygons_of(read).get()), 1);
        EXPECT_EQ(GEOSEquals_r(ops::geos(), ops::polygons_of(read).get(), ops::to_geos(p).get()), 1);
    }
    return proven;
}

Ring shell(double x, double y, double s) { return square(x, y, s, true); }
Ring hole(double x, double y, double s) { return square(x, y, s, false); }

// Buffer gives GEOS a polygon proven valid as it stands: every form proven valid, made from the
// rings read for the proof, must be valid to GEOS and the form to_geos makes. A table of the ways
// real rings go wrong, then many small polygons on a grid of a few points, where edges touch,
// cross, run along each other and come back to their vertices.
TEST(ProvenValidForm, TellsValidOnlyWhereGeosAgrees) {
    struct Case {
        const char* name;
        std::vector<Ring> rings;
        bool judged;
    };
    const Case cases[] = {
        {"a square", {shell(0, 0, 4)}, true},
        {"a square with a hole", {shell(0, 0, 4), hole(1, 1, 2)}, true},
        {"an island in a lake with a pond", {shell(0, 0, 9), hole(1, 1, 7), shell(2, 2, 5), hole(3, 3, 1)}, true},
        {"islands apart", {shell(0, 0, 1), shell(2, 0, 1), shell(0, 2, 1)}, true},
        {"a straight run", {{{0, 0}, {0, 2}, {0, 4}, {4, 4}, {4, 0}}}, true},
        // An edge of no length is left to GEOS, which decides what a repeated vertex touches.
        {"repeated vertices", {{{0, 0}, {0, 0}, {0, 4}, {4, 4}, {4, 4}, {4, 0}}}, false},
        {"the other winding", {hole(0, 0, 4), shell(1, 1, 2)}, true},
        {"a bow tie", {{{0, 0}, {0, 4}, {4, 0}, {4, 4}}}, false},
        {"a ring touching itself", {{{0, 0}, {0, 4}, {2, 4}, {2, 2}, {3, 2}, {2, 4}, {4, 4}, {4, 0}}}, false},
        {"a spike back along an edge", {{{0, 0}, {0, 4}, {4, 4}, {4, 0}, {2, 0}, {3, 0}}}, false},
        {"a spike into the inside", {{{0, 0}, {0, 4}, {2, 4}, {2, 2}, {2, 4}, {4, 4}, {4, 0}}}, false},
        {"three vertices on a line", {{{0, 0}, {1, 1}, {3, 3}}}, false},
        {"a hole touching its shell", {shell(0, 0, 4), hole(0, 1, 2)}, false},
        {"a hole crossing its shell", {shell(0, 0, 4), hole(3, 1, 2)}, false},
        {"a hole inside another", {shell(0, 0, 9), hole(1, 1, 7), hole(2, 2, 3)}, false},
        {"holes sharing an edge", {shell(0, 0, 9), hole(1, 1, 2), hole(3, 1, 2)}, false},
        {"parcels sharing an edge", {shell(0, 0, 2), shell(2, 0, 2)}, false},
        {"parcels meeting at a corner", {shell(0, 0, 2), shell(2, 2, 2)}, false},
        {"exteriors that overlap", {shell(0, 0, 3), shell(2, 2, 3)}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(judged_valid(c.rings), c.judged) << c.name;
}

TEST(ProvenValidForm, NeverJudgesValidWhatGeosFindsInvalidOnAGrid) {
    std::mt19937 rng(36);
    std::uniform_int_distribution<int> coordinate(0, 4), vertices(3, 7), rings(1, 3);
    int judged = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        std::vector<Ring> polygon_rings(rings(rng));
        for (auto& ring : polygon_rings) {
            ring.resize(vertices(rng));
            for (auto& v : ring) v = Vertex{double(coordinate(rng)), double(coordinate(rng))};
        }
        judged += judged_valid(polygon_rings);
    }
    EXPECT_GT(judged, 100);  // the check above has valid forms to see, not only refusals
}

}  // namespace
