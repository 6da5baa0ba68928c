#include "model/part.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>

#include "model/engine_error.h"
#include "model/part_storage.h"
#include "model/vertex_storage.h"

namespace model {
namespace {

[[noreturn]] void out_of_range(const char* what, uint64_t index, uint64_t size) {
    throw model::EngineError(model::kIndexOutOfRange, std::string("Index of ") + what + " out of range.",
                             "Index " + std::to_string(index) + " of " + std::to_string(size) + ".");
}

Curve curve_at(const Part& part, uint64_t index) {
    auto it = std::lower_bound(part.curves.begin(), part.curves.end(), index,
                               [](const auto& entry, uint64_t i) { return entry.first < i; });
    return it != part.curves.end() && it->first == index ? it->second : Curve{Line{}};
}

}  // namespace

// Parts converted one after another and kept alive together (the inputs of a union, the rings of a
// polygon) tend to grow as large as each other. The room the last part grown out of small storage
// reached is noted by the thread, and the next part, once it holds an eighth of that, takes all of it
// at once: the steps in between would each take a block, copy the part into it and give back the
// last, more than half of a part's whole conversion.
namespace {

// Room of a part beyond which its storage is cut from chunks (model/vertex_storage.h).
constexpr std::size_t kBlockRoom = kMappedFrom / sizeof(Vertex);
// A part takes the last part's room once its own growth asks for at least this part of it: a part
// that stops just past an eighth of it holds its vertices in eight times their room, where growth
// step by step leaves up to twice.
constexpr std::size_t kRoomAhead = 4;

struct Growth {
    std::size_t reached = 0;  // by the part growing now (or last grown)
    std::size_t last = 0;     // by the last part grown out of small storage before it
};

// A plain value, constant-initialised: reaching it costs one thread-local lookup.
thread_local Growth growth;

std::size_t room_to_grow_to(std::size_t capacity) {
    // A fresh part starts with room for five points, a square with its closing point (most rings of
    // real data have few vertices), then doubles through powers of two, the sizes the engine keeps
    // for the next part. A polygon of 10^5 small rings given room for sixteen points each took more
    // than one heap of a thread's arena (64 MiB).
    constexpr std::size_t kFirstRoom = 5;
    return capacity == 0 ? kFirstRoom : std::bit_ceil(capacity * 2);
}

}  // namespace

void grow_points(Vertices& points) {
    const std::size_t room = room_to_grow_to(points.capacity());
    Growth& g = growth;
    // Growth out of small storage starts a part (or a small one goes on): the part grown before it
    // has reached its room.
    if (points.capacity() < kBlockRoom && g.reached >= kBlockRoom) g.last = std::exchange(g.reached, 0);
    // Storage a part that ended left, already faulted in, comes first (model/part_storage.cpp).
    Vertices grown = kept_storage_for(room);
    if (grown.capacity() < room) {
        const bool ahead = room >= kBlockRoom && g.last > room && g.last / kRoomAhead <= room;
        grown = Vertices();
        grown.reserve(ahead ? g.last : room);
    }
    if (grown.capacity() >= kBlockRoom) g.reached = grown.capacity();
    grown.insert(grown.end(), points.begin(), points.end());
    points.swap(grown);
}

void add_segment(Part& part, const SegmentValue& segment, Dims dims) {
    if (part.points.empty()) {
        part.points.push_back(segment.start);
    } else if (!same_xy(part.points.back(), segment.start)) {
        throw model::EngineError(model::kGeometryError, "The segment does not start at the last point of the part.");
    }
    part.points.push_back(segment.end);
    if (is_curve(segment.curve)) part.curves.emplace_back(part.points.size() - 2, segment.curve);
    part.dims |= dims;
}

void close_ring(Part& part) {
    // A straight ring of three vertices closed by its third ([a, b, a], a ring collapsed to a
    // line) keeps that vertex: open, it would be a ring of two that its own text cannot rebuild.
    const bool keep_closing = part.points.size() == 3 && !has_curves(part);
    if (part.points.size() >= 2 && !keep_closing && same_xy(part.points.back(), part.points.front()))
        part.points.pop_back();
    part.ring = true;
}

void reverse_ring(Part& ring) {
    const uint64_t n = ring.points.size();
    if (n < 2) return;
    std::reverse(ring.points.begin() + 1, ring.points.end());
    for (auto& [index, curve] : ring.curves) {
        index = n - 1 - index;
        curve = reversed(curve);
    }
    std::reverse(ring.curves.begin(), ring.curves.end());
}

uint64_t segment_count(const Part& part) {
    const uint64_t n = part.points.size();
    return part.ring || n == 0 ? n : n - 1;
}

SegmentValue segment_at(const Part& part, uint64_t index) {
    if (index >= segment_count(part)) out_of_range("segment", index, segment_count(part));
    const auto& end = part.points[(index + 1) % part.points.size()];
    return SegmentValue{part.points[index], end, curve_at(part, index)};
}

int64_t segment_ending_at(const Part& part, uint64_t point) {
    if (point >= part.points.size()) out_of_range("point", point, part.points.size());
    if (point > 0) return static_cast<int64_t>(point - 1);
    return part.ring ? static_cast<int64_t>(part.points.size()) - 1 : -1;
}

}  // namespace model
