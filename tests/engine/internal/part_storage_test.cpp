// Where the vertices of a converted geometry live: a builder hands its parts to the geometry without
// copying them, and the storage of a geometry that ends serves the thread's next parts, so
// converting one large geometry (or one of many parts) after another reuses memory instead of
// mapping it afresh.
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

// Beyond the storage every part keeps for the next one whatever it used.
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

TEST(PartStorage, ALargeGeometrysStorageServesTheNextPartThatOutgrowsSmallStorageWhileItIsUsed) {
    {
        std::vector<model::Vertex> points(kLarge, model::Vertex{1, 2});
        model::Multipart polygon(GeometryKind::Polygon, {model::Part{std::move(points), {}, true, {}}}, {});
    }
    // A part starts in small storage, so a geometry of many small rings does not spend the large
    // storage; past it, the part takes the largest kept.
    auto next = model::new_part_data();
    for (int i = 0; i < 100; ++i) model::add_point(*next, {1.0 * i, 0.0}, {});
    EXPECT_GE(next->points.capacity(), kLarge);
    // A small part in large storage leaves most of it unused: it goes when the part ends.
    next.reset();
    EXPECT_LT(model::vertex_storage_for(100, model::Fit::Largest).capacity(), kLarge);
}

// An operation's copy of its input (a moved polygon, a boundary) is made while the input lives:
// its rings take the kept storage that fits each, not the largest and not the heap's.
TEST(PartStorage, ACopysPartsFillTheKeptStorageThatFitsThem) {
    const model::Vertex* fitting = nullptr;
    const model::Vertex* larger = nullptr;
    {
        std::vector<model::Part> rings(2);
        rings[0].points.assign(5'000, model::Vertex{1, 2});
        rings[1].points.assign(1'003, model::Vertex{1, 2});
        fitting = rings[1].points.data();
        larger = rings[0].points.data();
        model::Multipart kept(GeometryKind::Polygon, std::move(rings), {});
    }
    std::vector<model::Part> rings(2);
    rings[0].points.assign(1'001, model::Vertex{3, 4});
    rings[1].points.assign(4'999, model::Vertex{5, 6});
    const model::Multipart polygon(GeometryKind::Polygon, std::move(rings), {});
    const auto copy = polygon.clone();
    const auto& parts = static_cast<const model::Multipart&>(*copy).parts;
    EXPECT_EQ(parts[0].points.data(), fitting);
    EXPECT_EQ(parts[1].points.data(), larger);
    ASSERT_EQ(parts[0].points.size(), 1'001u);
    ASSERT_EQ(parts[1].points.size(), 4'999u);
    EXPECT_EQ(parts[0].points.back().y, 4.0);
    EXPECT_EQ(parts[1].points.front().x, 5.0);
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
