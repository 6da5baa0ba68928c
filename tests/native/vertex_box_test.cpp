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

}  // namespace
