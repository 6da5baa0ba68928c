// Where the vertices of a converted geometry live: a builder hands its parts to the geometry without
// copying them, and the storage of a geometry that ends serves the next parts (a small part's the
// thread's next ones, a large part's the next that grows large), so converting one large geometry
// (or one of many parts) after another reuses memory instead of mapping it afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "model/geometry_builder.h"
#include "model/multipart.h"
#include "model/mutable_part.h"
#include "model/part_storage.h"

namespace {

using model::GeometryKind;

// Beyond the storage of small parts, which the thread keeps for its own next ones.
constexpr size_t kLarge = 200'000;

const model::Part& only_part(const model::Geometry& g) { return static_cast<const model::Multipart&>(g).parts.at(0); }

TEST(PartStorage, ABuilderHandsItsPartToTheGeometryUncopied) {
    model::GeometryBuilder builder(GeometryKind::Polygon, nullptr);
    const model::Vertex* stored = nullptr;
    {
        model::MutablePart part(nullptr);
        for (int i = 0; i < 5; ++i) model::add_point(part.edit(), {i * 0.5, (i % 2) * 0.25}, {});
        stored = part.part().points.data();
        builder.parts.push_back(part.share());
    }
    const auto first = builder.build();
    EXPECT_EQ(only_part(*first).points.data(), stored);
    // Held by the first geometry now, the part is copied into a second one.
    const auto second = builder.build();
    EXPECT_NE(only_part(*second).points.data(), stored);
    EXPECT_EQ(only_part(*second).points.size(), 5u);
}

TEST(PartStorage, ALargeGeometrysStorageServesTheNextPartThatGrowsLarge) {
    {
        std::vector<model::Vertex> points(kLarge, model::Vertex{1, 2});
        model::Multipart polygon(GeometryKind::Polygon, {model::Part{std::move(points), {}, true, {}}}, {});
    }
    // A part that stays small leaves it to a large one, which fills it (its own growth would have
    // gone through powers of two).
    auto small = model::new_part_data();
    for (int i = 0; i < 100; ++i) model::add_point(*small, {1.0 * i, 0.0}, {});
    EXPECT_LT(small->points.capacity(), kLarge);
    small.reset();
    auto next = model::new_part_data();
    for (size_t i = 0; i < kLarge; ++i) model::add_point(*next, {1.0 * i, 0.0}, {});
    EXPECT_EQ(next->points.capacity(), kLarge);
    EXPECT_EQ(next->points.size(), kLarge);
    EXPECT_EQ(next->points[kLarge - 1].x, kLarge - 1.0);
}

TEST(PartStorage, TheStorageOfManySmallPartsServesAsManyNextParts) {
    constexpr size_t kParts = 5'000;
    {
        std::vector<model::Part> parts(kParts);
        for (auto& part : parts) part.points.assign(6, model::Vertex{1, 2});
        model::Multipart polygon(GeometryKind::Polygon, std::move(parts), {});
    }
    // Each next part starts with room for the vertices of one of those: filled, it asks the heap
    // for nothing.
    std::vector<std::shared_ptr<model::Part>> next;
    for (size_t i = 0; i < kParts; ++i) next.push_back(model::new_part_data());
    EXPECT_TRUE(std::ranges::all_of(next, [](const auto& p) { return p->points.capacity() >= 6; }));
}

}  // namespace
