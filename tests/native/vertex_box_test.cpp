// The module's prediction that the engine will answer a relation from the boxes alone, over the
// table of pairs the engine's own rule is tested on (tests/engine/internal/common/boxes_apart_test.cpp):
// a pair the module takes apart and the engine does not would get the wrong answer, one the engine
// takes apart and the module does not would only be converted for nothing. Both must agree.
#include <gtest/gtest.h>

#include "../fixtures/box_pairs/box_pairs.h"
#include "core/geometry/vertex_box.h"

namespace {

core::geometry::VertexBox box(const box_pairs::Box& b) { return {b.xmin, b.ymin, b.xmax, b.ymax}; }

TEST(VertexBox, FindsApartThePairsOfTheTable) {
    for (const auto& pair : box_pairs::kPairs) {
        EXPECT_EQ(box(pair.a).apart_from(box(pair.b)), pair.apart) << pair.name;
        EXPECT_EQ(box(pair.b).apart_from(box(pair.a)), pair.apart) << pair.name << ", turned round";
    }
}

// Widened vertex by vertex as the engine widens a box: a NaN ordinate adds nothing to its side, and
// a geometry with no vertex keeps the empty box, apart from nothing.
TEST(VertexBox, WidensOverNaNOrdinatesAsTheEngineDoes) {
    core::geometry::VertexBox b;
    EXPECT_FALSE(b.apart_from({0, 0, 1, 1}));
    b.widen(5, NAN);
    b.widen(5, 5);
    b.widen(NAN, 6);
    EXPECT_EQ(b.xmin, 5);
    EXPECT_EQ(b.xmax, 5);
    EXPECT_EQ(b.ymin, 5);
    EXPECT_EQ(b.ymax, 6);
    EXPECT_TRUE(b.apart_from({0, 0, 1, 1}));
}

// What a difference leaves aside by: two boxes meet when they share a point, an edge or a corner
// being enough; a box without vertices is empty and meets no finite box.
TEST(VertexBox, MeetsWhatSharesAPointAndEmptyMeetsNothing) {
    const core::geometry::VertexBox unit{0, 0, 1, 1};
    struct Case {
        const char* name;
        core::geometry::VertexBox other;
        bool meets;
    };
    const Case cases[] = {
        {"overlapping", {0.5, 0.5, 2, 2}, true},  {"sharing an edge", {1, 0, 2, 1}, true},
        {"sharing a corner", {1, 1, 2, 2}, true}, {"apart in x", {1.5, 0, 2, 1}, false},
        {"apart in y", {0, -2, 1, -0.5}, false},  {"empty", {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unit.meets(c.other), c.meets) << c.name;
        EXPECT_EQ(c.other.meets(unit), c.meets) << c.name << ", turned round";
    }
    EXPECT_TRUE(core::geometry::VertexBox{}.empty());
    EXPECT_FALSE(unit.empty());
}

}  // namespace
