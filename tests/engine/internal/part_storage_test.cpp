// Where the vertices of a converted geometry live: a builder hands its parts to the geometry without
// copying them, and the storage of a geometry that ends serves the next parts (a small part's the
// thread's next ones, a large part's the next that grows large), so converting one large geometry
// (or one of many parts) after another reuses memory instead of mapping it afresh.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "model/geometry_builder.h"
#include "model/kept_memory.h"
#include "model/multipart.h"
#include "model/mutable_part.h"
#include "model/part_storage.h"
#include "model/point.h"
#include "model/vertex_storage.h"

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
        model::Vertices points(kLarge, model::Vertex{1, 2});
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

// A geometry of many rings of some thousand vertices each (a city's boroughs) leaves the storage of
// every ring for the next geometry as large, which grows its rings into memory already faulted in:
// storage mapped afresh for each ring on every call cost more than the call's own work.
TEST(PartStorage, TheStorageOfManyLargeRingsServesAsManyNextRings) {
    constexpr size_t kRings = 16, kRing = 8'192;
    std::vector<const model::Vertex*> kept;
    {
        std::vector<model::Part> rings;
        for (size_t i = 0; i < kRings; ++i) {
            rings.push_back(model::Part{model::Vertices(kRing, model::Vertex{1, 2}), {}, true, {}});
            kept.push_back(rings.back().points.data());
        }
        model::Multipart polygon(GeometryKind::Polygon, std::move(rings), {});
    }
    std::vector<std::shared_ptr<model::Part>> next;
    for (size_t i = 0; i < kRings; ++i) {
        next.push_back(model::new_part_data());
        for (size_t k = 0; k < kRing; ++k) model::add_point(*next.back(), {1.0 * k, 0.0}, {});
    }
    for (const auto& ring : next) EXPECT_TRUE(std::ranges::find(kept, ring->points.data()) != kept.end());
}

// Parts converted one after another and held together grow as large as each other: a part grows
// at once into the room the last part grown large reached, once it holds an eighth of it, instead
// of taking, filling and giving back every power of two on the way.
TEST(PartStorage, APartGrowingAfterOneAsLargeSkipsTheStepsToItsRoom) {
    constexpr size_t kRoom = size_t{1} << 20;
    std::thread([] {
        auto first = model::new_part_data();
        for (size_t i = 0; i <= kRoom / 2; ++i) model::add_point(*first, {1.0 * i, 0.0}, {});
        const size_t room = first->points.capacity();  // kRoom, or more where it grew from kept storage
        auto next = model::new_part_data();
        std::vector<size_t> rooms;
        for (size_t i = 0; i <= kRoom / 2; ++i) {
            model::add_point(*next, {1.0 * i, 0.0}, {});
            if (rooms.empty() || rooms.back() != next->points.capacity()) rooms.push_back(next->points.capacity());
        }
        EXPECT_EQ(rooms.back(), room);
        EXPECT_EQ(std::ranges::count(rooms, room / 2), 0);
        EXPECT_EQ(next->points[kRoom / 2].x, kRoom / 2);
    }).join();
}

// The fresh room of a large part made whole at once (a copy, a boundary) is a power of two, like a
// grown part's: ended, it serves the next part that grows as large, where room for the part alone
// would be outgrown by its first vertex more and mapped afresh.
TEST(PartStorage, FreshRoomOfALargePartIsRoomAPartGrowsTo) {
    constexpr size_t kLarger = 4 * kLarge + 1;
    EXPECT_TRUE(std::has_single_bit(model::storage_for(kLarger).capacity()));
    const model::Part part{model::Vertices(kLarger, model::Vertex{1, 2}), {}, false, {}};
    const model::Part copy = model::part_copy(part);
    EXPECT_TRUE(std::has_single_bit(copy.points.capacity()));
    EXPECT_EQ(copy.points.size(), kLarger);
    EXPECT_EQ(copy.points.back().y, 2);
}

#ifndef __SANITIZE_ADDRESS__
// Storage beyond a page is cut from the engine's own chunks (the C library's blocks start with a
// header in their page): blocks of every size, taken and given back in any order, never overlap.
TEST(VertexStorage, BlocksOfEverySizeCutFromChunksNeverOverlap) {
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    std::vector<std::pair<unsigned char*, size_t>> blocks;
    for (size_t round = 0; round < 3; ++round)
        for (size_t bytes = model::kMappedFrom; bytes <= 4 * model::kChunk; bytes *= 2)
            for (size_t odd : {size_t{0}, bytes / 3}) {
                auto* p = static_cast<unsigned char*>(model::take_storage(bytes + odd));
                EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % page, 0u);
                blocks.emplace_back(p, bytes + odd);
            }
    // Given back in a scattered order, and taken again among those still in use.
    for (size_t i = 0; i < blocks.size(); i += 3) model::give_storage(blocks[i].first, blocks[i].second);
    for (size_t i = 0; i < blocks.size(); i += 3)
        blocks[i].first = static_cast<unsigned char*>(model::take_storage(blocks[i].second));
    for (size_t i = 0; i < blocks.size(); ++i) std::fill_n(blocks[i].first, blocks[i].second, i % 251);
    for (size_t i = 0; i < blocks.size(); ++i) {
        const auto [p, bytes] = blocks[i];
        EXPECT_TRUE(std::all_of(p, p + bytes, [&](unsigned char b) { return b == i % 251; })) << bytes;
        model::give_storage(p, bytes);
    }
}

// A chunk whose blocks are all given back is no longer mapped, beyond the few kept for the next
// storage: no thread of a pool, and no chunk of the engine's, keeps a call's memory. The process's
// main thread keeps more, for the next as many geometries held together; those beyond the few give
// way to large storage a part that ends would keep.
TEST(VertexStorage, ChunksWhollyGivenBackAreUnmappedBeyondTheSpareOnes) {
    // Chunks mapped once as many blocks as fill `spares` chunks and two more are given back,
    // against before them.
    const auto given_back = [](size_t spares) {
        const size_t before = model::mapped_chunks();
        std::vector<void*> blocks;
        while (model::mapped_chunks() < before + spares + 2) blocks.push_back(model::take_storage(64 << 10));
        for (void* p : blocks) model::give_storage(p, 64 << 10);
        return std::pair{model::mapped_chunks(), before};
    };
    std::thread([&] {
        const auto [after, before] = given_back(model::kSpareChunks);
        EXPECT_LE(after, before + model::kSpareChunks);
    }).join();
    const auto [after, before] = given_back(model::kMainThreadSpareChunks);
    EXPECT_LE(after, before + model::kMainThreadSpareChunks);
    EXPECT_GT(after, before + model::kSpareChunks);
    const size_t mapped = model::mapped_chunks();
    EXPECT_FALSE(model::give_back_spare_chunks(model::kMainThreadSpareChunks * model::kChunk));
    EXPECT_EQ(model::mapped_chunks(), mapped);
    EXPECT_TRUE(model::give_back_spare_chunks(3 * model::kChunk));
    EXPECT_EQ(model::mapped_chunks(), mapped - 3);
}

// Large storage that a part leaves once the allowance is spent takes the place of spare chunks beyond
// the few: the next part as large fills it instead of mapping and faulting in its own.
TEST(VertexStorage, SpareChunksBeyondTheFewGiveWayToLargeStorageAPartLeaves) {
    std::vector<void*> blocks;
    const size_t before = model::mapped_chunks();
    while (model::mapped_chunks() < before + model::kMainThreadSpareChunks)
        blocks.push_back(model::take_storage(64 << 10));
    for (void* p : blocks) model::give_storage(p, 64 << 10);
    size_t spent = 0;
    while (model::draw_shared(model::kChunk)) spent += model::kChunk;
    const size_t mapped = model::mapped_chunks();
    constexpr size_t kRoom = size_t{1} << 18;
    model::Vertices left;
    left.reserve(kRoom);
    const model::Vertex* storage = left.data();
    model::keep_vertex_storage(std::move(left));
    EXPECT_LT(model::mapped_chunks(), mapped);
    EXPECT_EQ(model::kept_storage_for(kRoom).data(), storage);
    model::return_shared(spent);
}
#endif

// A thread that drew more than the bound from the heap trims at the end of its call: when it holds
// neither part data nor a geometry (whose GEOS form is freed with it), and not while either lives.
TEST(KeptMemory, AThreadThatDrewMuchTrimsWhenItsLastPartAndGeometryEnd) {
    std::thread([] {
        model::ThreadState& t = model::thread_state;
        auto held = model::new_part_data();
        auto last = model::new_part_data();
        auto point = std::make_unique<model::Point>(model::Vertex{1, 2}, model::Dims{});
        t.heap_drawn = model::kTrimAfter + 1;
        held.reset();
        last.reset();
        EXPECT_GT(t.heap_drawn, model::kTrimAfter);  // the point lives on
        point.reset();
        EXPECT_EQ(t.heap_drawn, 0u);
        auto part = model::new_part_data();
        t.heap_drawn = model::kTrimAfter + 1;
        part.reset();
        EXPECT_EQ(t.heap_drawn, 0u);
        // A point read back, destroyed the way every vertex read back is, may end the call too.
        model::Point* read = model::Point::made(model::Vertex{3, 4}, {}, model::SpatialReferencePtr{});
        t.heap_drawn = model::kTrimAfter + 1;
        model::Point::destroy(read);
        EXPECT_EQ(t.heap_drawn, 0u);
        // A call that drew little ends without a trim, and the next call's draws are counted
        // afresh: a run of small calls never adds up to one.
        auto small = model::new_part_data();
        t.heap_drawn = model::kTrimAfter / 2;
        small.reset();
        EXPECT_EQ(t.heap_drawn, 0u);
        // Drawn from the heap again: counted.
        void* p = model::take_storage(1000);
        EXPECT_GE(t.heap_drawn, 1000u);
        model::give_storage(p, 1000);
    }).join();
}

// A call whose vertices sit in storage that draws nothing from the heap (kept by an earlier call, or
// mapped) still draws its working arrays from it: each vertex of the parts it made counts as they
// end, so that a pool thread's call on a large geometry is trimmed at its end.
TEST(KeptMemory, EveryVertexOfAPartThatEndsCountsTowardsTheTrim) {
    std::thread([] {
        model::ThreadState& t = model::thread_state;
        auto point = std::make_unique<model::Point>(model::Vertex{1, 2}, model::Dims{});  // the call goes on
        auto part = model::new_part_data();
        for (size_t i = 0; i < kLarge; ++i) model::add_point(*part, {1.0 * i, 0.0}, {});
        t.heap_drawn = 0;
        part.reset();
        EXPECT_GE(t.heap_drawn, kLarge * model::kHeapBytesPerVertexHeld);
        EXPECT_GT(t.heap_drawn, model::kTrimAfter);
    }).join();
}

}  // namespace
