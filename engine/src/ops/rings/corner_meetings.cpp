#include "ops/rings/corner_meetings.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "ops/common/bounds.h"
#include "ops/common/scratch.h"
#include "ops/rings/exact_side.h"

namespace ops {
namespace {

using model::Vertex;

struct Edge {
    Bounds box;
    const Vertex* a;
    const Vertex* b;
    uint32_t ring;
    uint32_t k;      // the edge's place among its ring's edges of some length
    uint32_t count;  // how many such edges the ring has
};

// Whether f is the edge after e along their ring (f starts where e ends).
bool follows(const Edge& e, const Edge& f) { return e.ring == f.ring && f.k == (e.k + 1 == e.count ? 0 : e.k + 1); }

// Whether the corner p -> v -> q runs back along itself: q on the line through p and v, on p's side.
// (For points on one line each difference keeps its sign when rounded, so the sum of products does.)
bool turns_back(const Vertex& p, const Vertex& v, const Vertex& q) {
    return orientation(p, v, q) == 0 && (p.x - v.x) * (q.x - v.x) + (p.y - v.y) * (q.y - v.y) > 0;
}

// Whether two edges whose boxes meet share a point they may not share.
bool meet(const Edge& e, const Edge& f) {
    if (follows(e, f)) return turns_back(*e.a, *e.b, *f.b);
    if (follows(f, e)) return turns_back(*f.a, *f.b, *e.b);
    // With their boxes meeting, the segments share a point exactly when neither lies wholly on one
    // side of the other's line (two on one line then overlap or touch).
    return orientation(*e.a, *e.b, *f.a) * orientation(*e.a, *e.b, *f.b) <= 0 &&
           orientation(*f.a, *f.b, *e.a) * orientation(*f.a, *f.b, *e.b) <= 0;
}

// Comparisons the sweep makes at most, a few an edge: real rings keep a handful of edges across
// any vertical line, and past this GEOS's own indexed noding is the better judge.
size_t comparison_budget(size_t edges) { return 16 * edges + 4096; }

}  // namespace

bool rings_meet_only_at_corners(std::span<const std::span<const Vertex>> rings) {
    Scratch<Edge> edges;
    for (uint32_t r = 0; r < rings.size(); ++r) {
        const auto ring = rings[r];
        const size_t first = edges.size();
        for (size_t i = 0; i < ring.size(); ++i) {
            const Vertex& a = ring[i];
            const Vertex& b = ring[i + 1 == ring.size() ? 0 : i + 1];
            if (model::same_xy(a, b)) continue;
            edges.push_back({segment_bounds(a, b), &a, &b, r, static_cast<uint32_t>(edges.size() - first), 0});
        }
        const auto count = static_cast<uint32_t>(edges.size() - first);
        // A ring of two edges runs back along itself; GEOS would not have been given one of fewer.
        if (count < 3) return false;
        for (size_t e = first; e < edges.size(); ++e) edges[e].count = count;
    }
    // Sweeping by x: the edges still reaching the sweep's x are the only ones a new edge can meet.
    // (The order is sorted as keys with the edges' places, lighter to move than the edges.)
    Scratch<std::pair<double, uint32_t>> order;
    order.reserve(edges.size());
    for (uint32_t i = 0; i < edges.size(); ++i) order.emplace_back(edges[i].box.xmin, i);
    std::sort(order.begin(), order.end());
    Scratch<uint32_t> active;
    size_t budget = comparison_budget(edges.size());
    for (const auto& [xmin, i] : order) {
        const Edge& e = edges[i];
        if (active.size() > budget) return false;
        budget -= active.size();
        size_t kept = 0;
        for (const uint32_t j : active) {
            const Edge& f = edges[j];
            if (f.box.xmax < e.box.xmin) continue;  // passed: dropped from the sweep
            active[kept++] = j;
            if (f.box.ymin <= e.box.ymax && e.box.ymin <= f.box.ymax && meet(e, f)) return false;
        }
        active.resize(kept);
        active.push_back(i);
    }
    return true;
}

}  // namespace ops
