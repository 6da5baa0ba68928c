/*
 * Gathers every located input vertex, part after part, into one array with a run for each part,
 * files each distinct position in an open-addressing table whose occurrences lie together in input
 * order, and, for interpolated new vertices, indexes every segment of nonzero length by a widened
 * box. restore reads one result part: place_each settles each vertex whose position has a single
 * occurrence or lies on a segment, and only when a position is passed more than once does
 * match_passages walk the part from an anchor, in the direction runs_forward finds, picking each
 * passage in turn. found_ and certain_ carry one part's state from place_each to match_passages.
 */
#include "ops/conversion/vertex_attributes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>

#include "model/multipart.h"
#include "model/multipoint.h"
#include "model/point.h"
#include "ops/common/place_hash.h"
#include "ops/common/segment_foot.h"
#include "ops/curves/curve_densify.h"

namespace ops {
namespace {

using model::located;
using model::Vertex;

// The low bits choose a slot and the upper 32 bits serve as the fingerprint kept in it.
size_t hash_of(const Vertex& v) { return static_cast<size_t>(place_hash(v.x, v.y)); }

// z only where GEOS gave none, unless `passage` says which of several input vertices at this
// position the result vertex is: GEOS's noding gives every passage the z of one of them.
void take(Vertex& v, const Vertex& from, bool passage = false) {
    // m is always copied, so an input vertex without m leaves the result's m NaN.
    if (std::isnan(v.z) || (passage && !std::isnan(from.z))) v.z = from.z;
    v.m = from.m;
}

}  // namespace

VertexAttributes::VertexAttributes(const std::vector<const model::Geometry*>& inputs, NewVertices new_vertices)
    : new_vertices_(new_vertices) {
    // Only multiparts are counted for the reserve; points add a vertex each as they come.
    size_t vertices = 0;
    for (const auto* g : inputs)
        if (const auto* m = dynamic_cast<const model::Multipart*>(g))
            for (const auto& part : m->parts) vertices += part.points.size();
    vertices_.reserve(vertices);  // curves' chords may add more
    for (const auto* g : inputs) add(*g);
    file_positions();
    if (new_vertices_ == NewVertices::Interpolated) file_segments();
}

void VertexAttributes::add_run(std::span<const Vertex> vertices, bool ring) {
    const auto begin = static_cast<uint32_t>(vertices_.size());
    for (const auto& v : vertices) {
        // Unlocated vertices are skipped, so indices count located ones only; a part with none
        // adds no run, so run_of never meets an empty run.
        if (!located(v)) continue;
        vertices_.push_back(v);
        scale_ = std::max({scale_, std::abs(v.x), std::abs(v.y)});
    }
    if (vertices_.size() > begin) runs_.push_back({begin, static_cast<uint32_t>(vertices_.size()), ring});
}

void VertexAttributes::add(const model::Geometry& g) {
    switch (g.kind()) {
        case model::GeometryKind::Point:
            add_run({&static_cast<const model::Point&>(g).vertex, 1}, false);
            break;
        case model::GeometryKind::Multipoint:
            for (const auto& v : static_cast<const model::Multipoint&>(g).points) add_run({&v, 1}, false);
            break;
        case model::GeometryKind::Polyline:
        case model::GeometryKind::Polygon: {
            // One scratch serves every part: add_run copies the vertices out before the next part
            // reuses it.
            model::Vertices scratch;
            for (const auto& part : static_cast<const model::Multipart&>(g).parts)
                add_run(straight_vertices(part, scratch), part.ring);
            break;
        }
        case model::GeometryKind::Envelope:
            break;
    }
}

size_t VertexAttributes::slot_of(const Vertex& v) const {
    // An entry is fingerprint | (number + 1), so its upper half compares directly with this
    // fingerprint.
    const uint64_t hash = hash_of(v), fingerprint = hash >> 32 << 32;
    const size_t mask = table_.size() - 1;
    size_t slot = hash & mask;
    // Linear probing ends at a free slot or at an entry whose fingerprint matches and whose first
    // occurrence has v's x and y.
    for (; table_[slot] != 0; slot = (slot + 1) & mask) {
        const uint64_t entry = table_[slot];
        if ((entry & ~uint64_t{0xFFFFFFFF}) == fingerprint &&
            model::same_xy(vertices_[first_of_[(entry & 0xFFFFFFFF) - 1]], v))
            break;
    }
    return slot;
}

void VertexAttributes::file_positions() {
    if (vertices_.empty()) return;
    // Twice the vertex count rounded up to a power of two (5 vertices give 16 slots) lets `mask`
    // stand for the modulus and keeps the table at most half full, so every probe finds a free
    // slot.
    table_.assign(std::bit_ceil(2 * vertices_.size()), 0);
    Scratch<uint32_t> number(vertices_.size());
    Scratch<uint32_t> count;
    for (uint32_t i = 0; i < vertices_.size(); ++i) {
        const size_t slot = slot_of(vertices_[i]);
        if (table_[slot] == 0) {
            first_of_.push_back(i);
            count.push_back(0);
            // The number is stored plus one, so that 0 marks a free slot.
            table_[slot] = hash_of(vertices_[i]) >> 32 << 32 | first_of_.size();
        }
        number[i] = static_cast<uint32_t>((table_[slot] & 0xFFFFFFFF) - 1);
        ++count[number[i]];
    }
    // Each position's occurrences together, in input order.
    occurrence_begin_.assign(first_of_.size() + 1, 0);
    // Prefix sums of the counts: counts {2, 1, 3} give begins {0, 2, 3, 6}.
    for (size_t k = 0; k < count.size(); ++k) occurrence_begin_[k + 1] = occurrence_begin_[k] + count[k];
    occurrences_.resize(vertices_.size());
    Scratch<uint32_t> next;
    next.assign(occurrence_begin_.begin(), occurrence_begin_.end() - 1);
    // A counting sort; as i rises, each position's occurrences come out ascending, which pick's
    // binary searches need.
    for (uint32_t i = 0; i < vertices_.size(); ++i) occurrences_[next[number[i]]++] = i;
}

void VertexAttributes::file_segments() {
    // Each box widened past the tolerance and the rounding of the distance, so that every segment
    // a scan of them all would take holds the point asked about.
    const double margin = 2 * tolerance();
    std::vector<Bounds>& boxes = segment_bounds_;
    boxes.reserve(vertices_.size());
    segments_.reserve(vertices_.size());
    for (const auto& run : runs_) {
        if (run.end - run.begin < 2) continue;
        // A ring's last vertex also joins back to its first: run [4, 7) gives segments 4-5, 5-6
        // and 6-4.
        const uint32_t last = run.ring ? run.end : run.end - 1;
        for (uint32_t i = run.begin; i < last; ++i) {
            const uint32_t j = i + 1 < run.end ? i + 1 : run.begin;
            const Vertex &a = vertices_[i], &b = vertices_[j];
            const double dx = b.x - a.x, dy = b.y - a.y;
            if (dx * dx + dy * dy == 0) continue;  // no direction to measure along
            segments_.push_back({i, j});
            const Bounds box = segment_bounds(a, b);
            boxes.push_back({box.xmin - margin, box.ymin - margin, box.xmax + margin, box.ymax + margin});
        }
    }
    Scratch<uint32_t> ids;
    ids.resize(boxes.size());
    std::iota(ids.begin(), ids.end(), 0u);
    // segment_boxes_ reads `boxes` where it lies, which is why the class is neither copied nor
    // moved.
    segment_boxes_.emplace(boxes, std::move(ids));
}

VertexAttributes::Occurrences VertexAttributes::occurrences(const Vertex& v) const {
    if (table_.empty() || !located(v)) return {};
    const uint64_t entry = table_[slot_of(v)];
    if (entry == 0) return {};
    const uint32_t k = static_cast<uint32_t>((entry & 0xFFFFFFFF) - 1);
    return Occurrences(occurrences_).subspan(occurrence_begin_[k], occurrence_begin_[k + 1] - occurrence_begin_[k]);
}

const VertexAttributes::Run& VertexAttributes::run_of(uint32_t vertex) const {
    // Runs are ordered by begin: the last run beginning at or before the vertex holds it.
    return *std::prev(
        std::upper_bound(runs_.begin(), runs_.end(), vertex, [](uint32_t i, const Run& r) { return i < r.begin; }));
}

VertexAttributes::Pick VertexAttributes::pick(Occurrences found, Position at, bool forward) const {
    // With one occurrence, or no place yet, the earliest input vertex wins and the walk stands at
    // it.
    if (found.size() == 1 || at < 0) return {found.front(), 2 * static_cast<Position>(found.front()), false};
    // at / 2 is the vertex for both 2 i (at it) and 2 i + 1 (on the segment from it).
    const Run& run = run_of(static_cast<uint32_t>(at / 2));
    const auto first = std::lower_bound(found.begin(), found.end(), run.begin);
    const auto end = std::lower_bound(first, found.end(), run.end);
    if (first == end) return {found.front(), -1, false};  // the walk has left the part it stood in
    // The attributes stay the earliest input's; only the walk moves to this run's single
    // occurrence.
    if (end - first == 1) return {found.front(), 2 * static_cast<Position>(*first), false};
    uint32_t k = 0;
    if (forward) {
        // The first occurrence strictly past the walk: at 10 (vertex 5) with occurrences {3, 8},
        // vertex 8.
        const auto after =
            std::upper_bound(first, end, at, [](Position p, uint32_t i) { return p < 2 * static_cast<Position>(i); });
        if (after != end)
            k = *after;
        else if (run.ring)
            k = *first;
        else
            k = found.front();
    } else {
        const auto before =
            std::lower_bound(first, end, at, [](uint32_t i, Position p) { return 2 * static_cast<Position>(i) < p; });
        if (before != first)
            k = *std::prev(before);
        else if (run.ring)
            k = *std::prev(end);
        else
            k = found.front();
    }
    return {k, 2 * static_cast<Position>(k), true};
}

std::optional<std::pair<Vertex, VertexAttributes::Position>> VertexAttributes::interpolated(const Vertex& v) const {
    if (!segment_boxes_ || !located(v)) return std::nullopt;
    const double tolerance = this->tolerance();
    double best = std::numeric_limits<double>::infinity();
    uint32_t nearest = 0;
    // Every segment within the tolerance is visited (its widened box holds v); the nearest wins,
    // and on a tie the first in input order.
    segment_boxes_->each_holder({v.x, v.y, v.x, v.y}, [&](uint32_t s) {
        const double d = segment_foot(vertices_[segments_[s].a], vertices_[segments_[s].b], v.x, v.y).distance;
        // Equal distances keep the lower segment index, the first in input order.
        if (d <= tolerance && (d < best || (d == best && s < nearest))) {
            best = d;
            nearest = s;
        }
        return true;
    });
    if (best == std::numeric_limits<double>::infinity()) return std::nullopt;
    const Vertex &a = vertices_[segments_[nearest].a], &b = vertices_[segments_[nearest].b];
    const double f = segment_foot(a, b, v.x, v.y).along;
    // z and m vary linearly along the segment; the walk stands on it, 2 a + 1.
    return std::pair{Vertex{v.x, v.y, a.z + (b.z - a.z) * f, a.m + (b.m - a.m) * f},
                     2 * static_cast<Position>(segments_[nearest].a) + 1};
}

bool VertexAttributes::place_each(std::span<Vertex> part) const {
    found_.assign(part.size(), {});
    // -1: no place known for the vertex yet.
    certain_.assign(part.size(), -1);
    bool passed_again = false;
    for (size_t i = 0; i < part.size(); ++i) {
        found_[i] = occurrences(part[i]);
        if (found_[i].size() == 1) {
            take(part[i], vertices_[found_[i].front()]);
            certain_[i] = 2 * static_cast<Position>(found_[i].front());
        } else if (found_[i].empty()) {
            const auto on_segment = interpolated(part[i]);
            // m is NaN unless a segment gives one; z stays as GEOS gave it when none is near.
            part[i].m = model::kNaN;
            if (!on_segment) continue;
            take(part[i], on_segment->first);
            certain_[i] = on_segment->second;
        } else {
            passed_again = true;
        }
    }
    return passed_again;
}

bool VertexAttributes::runs_forward(size_t anchor, bool ring) const {
    const size_t n = certain_.size();
    const Position from = certain_[anchor];
    const Run& run = run_of(static_cast<uint32_t>(from / 2));
    // Positions span twice the run's vertices. On a ring, forward when the way ahead is at most
    // half round: 10 vertices give span 20, and from 2 to 18 is (18 - 2 + 20) % 20 = 16 > 10, so
    // backward.
    const Position span = 2 * static_cast<Position>(run.end - run.begin);
    for (size_t step = 1; step < n; ++step) {
        const size_t i = (anchor + step) % n;
        // A path does not wrap past its last vertex.
        if (!ring && i < anchor) break;
        const Position to = certain_[i];
        // Two new vertices on one segment, or a place in another part, tell no direction.
        if (to < 0 || to == from || to / 2 < run.begin || to / 2 >= run.end) continue;
        return run.ring ? (to - from + span) % span <= span / 2 : to > from;
    }
    // With no second place in the run to compare, forward is assumed.
    return true;
}

void VertexAttributes::match_passages(std::span<Vertex> part, bool ring) const {
    const size_t n = part.size();
    // n when no vertex has a certain place.
    const auto anchor =
        static_cast<size_t>(std::ranges::find_if(certain_, [](Position p) { return p >= 0; }) - certain_.begin());
    const bool forward = anchor == n || runs_forward(anchor, ring);
    const auto step = [&](size_t i, Position& at, bool onwards) {
        // A vertex already settled only moves the walk to its place.
        if (found_[i].size() < 2) {
            if (certain_[i] >= 0) at = certain_[i];
            return;
        }
        const Pick p = pick(found_[i], at, onwards);
        take(part[i], vertices_[p.vertex], p.passage);
        if (p.position >= 0) at = p.position;
    };
    // From the anchor onwards (round a ring), then for a path back from it to its start.
    const size_t start = anchor < n ? anchor : 0;
    Position at = -1;
    for (size_t k = 0; k < n; ++k) {
        const size_t i = (start + k) % n;
        if (!ring && i < start) break;
        step(i, at, forward);
    }
    // A path's vertices before the anchor are walked back from it, the other way.
    at = certain_[start];
    if (!ring)
        for (size_t i = start; i-- > 0;) step(i, at, !forward);
}

void VertexAttributes::restore(std::span<Vertex> part, bool ring) const {
    // The closing vertex is left out so that it is not matched as another passage of the first,
    // then takes the first vertex's attributes.
    const bool closed = ring && part.size() >= 2 && model::same_xy(part.front(), part.back());
    const auto open = part.first(closed ? part.size() - 1 : part.size());
    if (place_each(open)) match_passages(open, ring);
    if (closed) take(part.back(), part.front());
}

}  // namespace ops
