// The engine's rule for a relation answered from boxes alone, over the table of pairs the module's
// prediction of it is tested on too (tests/native/vertex_box_test.cpp): both must find the same
// pairs apart, each pair either way round.
#include <gtest/gtest.h>

#include "../../../fixtures/box_pairs/box_pairs.h"
#include "ops/common/bounds.h"

namespace {

ops::Bounds bounds(const box_pairs::Box& b) { return {b.xmin, b.ymin, b.xmax, b.ymax}; }

TEST(BoxesApart, FindsApartThePairsOfTheTable) {
    for (const auto& pair : box_pairs::kPairs) {
        EXPECT_EQ(ops::boxes_apart(bounds(pair.a), bounds(pair.b)), pair.apart) << pair.name;
        EXPECT_EQ(ops::boxes_apart(bounds(pair.b), bounds(pair.a)), pair.apart) << pair.name << ", turned round";
    }
}

}  // namespace
