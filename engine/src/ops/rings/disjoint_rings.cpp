#include "ops/rings/disjoint_rings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ops/common/bounds.h"
#include "ops/common/scratch.h"
#include "ops/rings/exact_side.h"

namespace ops {
namespace {

using model::Vertex;

// Beyond this, products of coordinate differences overflow, and the sides would not be exact.
constexpr double kLargest = 1e100;
// Cells a grid may hold, and cells the runs' boxes may cover, per run; comparisons (of runs sharing
// a cell, and of their edges) per edge. Past any of them the rings crowd (or stretch) too much for
// a grid to part them, and the proof is given up rather than grow faster than the edges do.
constexpr size_t kCellsPerRun = 2;
constexpr size_t kCoverPerRun = 8;
constexpr size_t kPairsPerEdge = 32;
// A cell's side, in the reach (width and height) of a run's box on average.
constexpr double kRunsPerSide = 3;
// A cell of more runs than this has them sorted by x first, so that each is compared only with
// those its box reaches along x; fewer are all compared.
constexpr std::ptrdiff_t kSortFrom = 16;

// A run of a ring's edges all heading into one quadrant (x and y each never decreasing, or never
// increasing), so that no two of its edges but neighbours can meet: between them lies a vertex
// each edge would have to reach back to, the coordinates moving only one way. Only edges of
// different runs need comparing, and only those of runs whose boxes meet.
struct Run {
    Bounds box;
    uint32_t ring, first, count;
    bool westward;  // x never increasing along it: its edges taken from the last for x ascending
};

// Edges a run holds at most: longer runs' boxes would reach round a bend over much empty space.
constexpr uint32_t kRunEdges = 32;

int quadrant(const Vertex& a, const Vertex& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return dx >= 0 ? (dy >= 0 ? 0 : 3) : (dy >= 0 ? 1 : 2);
}

// A grid of square cells over the rings' box, each cell's runs filed together by a counting sort.
// Cells a few runs across, so that a shore crossing a cell leaves a few runs in it, unless that
// makes more cells than kCellsPerRun a run (rings spread thin over a wide box).
class Grid {
public:
    Grid(const Bounds& all, size_t runs, double mean_reach) : x0_(all.xmin), y0_(all.ymin) {
        const double w = all.xmax - all.xmin, h = all.ymax - all.ymin;
        const double cells = static_cast<double>(kCellsPerRun * runs);
        double side = std::max(kRunsPerSide * mean_reach, std::sqrt(w * h / cells));
        if (!(side > 0)) side = std::max(w, h) / cells;
        if (!(side > 0)) side = 1;
        scale_ = 1 / side;
        nx_ = along(w, kCellsPerRun * runs + 1);
        ny_ = along(h, (kCellsPerRun * runs + 1) / nx_ + 1);
    }

    size_t cells() const { return nx_ * ny_; }
    size_t column(double x) const { return at(x - x0_, nx_); }
    size_t row(double y) const { return at(y - y0_, ny_); }
    size_t cell(double x, double y) const { return row(y) * nx_ + column(x); }
    size_t width() const { return nx_; }

private:
    // Cells along a side of the box, from 1 to `most`. A side of subnormal cells (rings within a
    // few units of the smallest doubles) has an infinite scale, and so as many cells as it may.
    size_t along(double length, size_t most) const {
        const double k = length * scale_;
        return k < static_cast<double>(most - 1) ? static_cast<size_t>(std::max(k, 0.0)) + 1 : most;
    }

    // Monotone in the coordinate, so that a point of a box falls in a cell of the box's range.
    size_t at(double offset, size_t n) const {
        const double k = offset * scale_;
        if (!(k > 0)) return 0;
        return k >= static_cast<double>(n - 1) ? n - 1 : static_cast<size_t>(k);
    }

    double x0_, y0_, scale_;
    size_t nx_, ny_;
};

// Whether the edges a-b and b-c, one after the other, share more than b: only where c turns back
// along a-b (a spike).
bool turns_back(const Vertex& a, const Vertex& b, const Vertex& c) {
    if (orientation(a, b, c) != 0) return false;
    return a.x != b.x ? (b.x > a.x) != (c.x > b.x) : (b.y > a.y) != (c.y > b.y);
}

using Rings = std::span<const std::span<const Vertex>>;

const Vertex& start_of(Rings rings, uint32_t ring, uint32_t edge) { return rings[ring][edge]; }
const Vertex& end_of(Rings rings, uint32_t ring, uint32_t edge) {
    const auto r = rings[ring];
    return r[edge + 1 == r.size() ? 0 : edge + 1];
}

// Whether two edges share a point they should not: the vertex between two edges one after the
// other in their ring is theirs to share, and nothing else is.
bool edges_meet(Rings rings, uint32_t ring_e, uint32_t e, uint32_t ring_f, uint32_t f) {
    if (ring_e == ring_f) {
        const auto n = static_cast<uint32_t>(rings[ring_e].size());
        if ((e + 1) % n == f)
            return turns_back(start_of(rings, ring_e, e), end_of(rings, ring_e, e), end_of(rings, ring_f, f));
        if ((f + 1) % n == e)
            return turns_back(start_of(rings, ring_f, f), end_of(rings, ring_f, f), end_of(rings, ring_e, e));
    }
    return segments_meet(start_of(rings, ring_e, e), end_of(rings, ring_e, e), start_of(rings, ring_f, f),
                         end_of(rings, ring_f, f));
}

// The edge of a run `t`-th from its west end.
uint32_t edge_at(const Run& run, uint32_t t) { return run.westward ? run.first + run.count - 1 - t : run.first + t; }

Bounds edge_box(Rings rings, const Run& run, uint32_t t) {
    const uint32_t e = edge_at(run, t);
    return segment_bounds(start_of(rings, run.ring, e), end_of(rings, run.ring, e));
}

// The vertex of a run `s`-th from its west end (0 to count).
const Vertex& vertex_at(Rings rings, const Run& run, uint32_t s) {
    const auto r = rings[run.ring];
    const uint32_t k = run.westward ? run.first + run.count - s : run.first + s;
    return r[k >= r.size() ? k - r.size() : k];
}

// Whether the run `b` follows `a` along their ring (the last run of a ring followed by its first).
bool follows(Rings rings, const Run& a, const Run& b) {
    return a.ring == b.ring &&
           (a.first + a.count == b.first || (b.first == 0 && a.first + a.count == rings[a.ring].size()));
}

// Whether two runs one after the other in their ring, `a` then `b`, surely share only the vertex v
// between them. Both boxes hold v, and each run's vertices move away from v one way only: once a
// run's vertex next to v lies off the box the two boxes share, so do its vertices beyond, and only
// its edge at v can meet the other run. When that holds of both runs, only their edges at v can
// meet, and those share only v: to share more, one would have to turn back along the other, which
// would put the other's far vertex inside the shared box.
bool meet_only_at_joint(Rings rings, const Run& a, const Run& b) {
    const auto r = rings[a.ring];
    const size_t n = r.size(), joint = b.first;
    const Vertex &before = r[joint == 0 ? n - 1 : joint - 1], &after = r[joint + 1 == n ? 0 : joint + 1];
    const Bounds shared{std::max(a.box.xmin, b.box.xmin), std::max(a.box.ymin, b.box.ymin),
                        std::min(a.box.xmax, b.box.xmax), std::min(a.box.ymax, b.box.ymax)};
    return !shared.meets(segment_bounds(before, before)) && !shared.meets(segment_bounds(after, after));
}

// Whether two edges of different rings cross, each passing from one side of the other to the
// other side at a point inside both: no valid polygon has that, where rings may touch.
bool edges_cross(Rings rings, uint32_t ring_e, uint32_t e, uint32_t ring_f, uint32_t f) {
    const Vertex &a = start_of(rings, ring_e, e), &b = end_of(rings, ring_e, e);
    const Vertex &c = start_of(rings, ring_f, f), &d = end_of(rings, ring_f, f);
    return orientation(a, b, c) * orientation(a, b, d) < 0 && orientation(c, d, a) * orientation(c, d, b) < 0;
}

// Whether an edge of one run meets an edge of another. Both runs' edges, west to east, have their
// boxes' west and east sides never moving back west: each edge of one is compared with the edges
// of the other its box reaches along x, found by a walk that only moves on, so that two runs cost
// their edges and the pairs close along x, not the product of their lengths. True as well once
// `pairs` passes `budget`: nothing is proven then. `crossing` tells whether the edges found meeting
// cross (edges_cross).
bool runs_meet(Rings rings, const Run& a, const Run& b, size_t& pairs, size_t budget, bool& crossing) {
    const double west = std::max(a.box.xmin, b.box.xmin), east = std::min(a.box.xmax, b.box.xmax);
    uint32_t from = 0;
    for (uint32_t t = 0; t < a.count; ++t) {
        const Bounds e = edge_box(rings, a, t);
        if (e.xmax < west) continue;
        if (e.xmin > east) break;
        if (!e.meets(b.box)) continue;
        while (from < b.count && edge_box(rings, b, from).xmax < e.xmin) ++from;
        for (uint32_t u = from; u < b.count; ++u) {
            const Bounds f = edge_box(rings, b, u);
            if (f.xmin > e.xmax) break;
            if (++pairs > budget) return true;
            if (e.meets(f) && edges_meet(rings, a.ring, edge_at(a, t), b.ring, edge_at(b, u))) {
                crossing = a.ring != b.ring && edges_cross(rings, a.ring, edge_at(a, t), b.ring, edge_at(b, u));
                return true;
            }
        }
    }
    return false;
}

}  // namespace

RingsApart rings_apart(Rings rings) {
    Scratch<Run> runs;
    Bounds all;
    double reach = 0;
    size_t edges = 0;
    for (uint32_t r = 0; r < rings.size(); ++r) {
        const auto ring = rings[r];
        if (ring.size() < 3) return RingsApart::Unproven;
        const auto n = static_cast<uint32_t>(ring.size());
        edges += n;
        int before = -1;  // the quadrant of the edge before
        for (uint32_t k = 0; k < n; ++k) {
            const Vertex &a = ring[k], &b = ring[k + 1 == n ? 0 : k + 1];
            if (!(std::fabs(a.x) <= kLargest && std::fabs(a.y) <= kLargest)) return RingsApart::Unproven;  // NaN too
            if (a.x == b.x && a.y == b.y) return RingsApart::Unproven;
            const int q = quadrant(a, b);
            if (q != before || runs.back().count == kRunEdges) runs.push_back({Bounds{}, r, k, 0, q == 1 || q == 2});
            before = q;
            ++runs.back().count;
        }
    }
    // A run's coordinates move one way only: its ends bound it.
    for (Run& run : runs) run.box = segment_bounds(vertex_at(rings, run, 0), vertex_at(rings, run, run.count));
    if (runs.empty()) return RingsApart::Yes;
    for (const Run& run : runs) {
        all.join(run.box);
        reach += (run.box.xmax - run.box.xmin) + (run.box.ymax - run.box.ymin);
    }
    const Grid grid(all, runs.size(), reach / static_cast<double>(runs.size()));
    // Each run filed in every cell its box covers: counted, then placed.
    Scratch<uint32_t> start(grid.cells() + 1, 0);
    size_t cover = 0;
    for (const Run& run : runs) {
        const size_t c0 = grid.column(run.box.xmin), c1 = grid.column(run.box.xmax);
        const size_t r0 = grid.row(run.box.ymin), r1 = grid.row(run.box.ymax);
        cover += (c1 - c0 + 1) * (r1 - r0 + 1);
        if (cover > kCoverPerRun * runs.size()) return RingsApart::Unproven;
        for (size_t r = r0; r <= r1; ++r)
            for (size_t c = c0; c <= c1; ++c) ++start[r * grid.width() + c + 1];
    }
    for (size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
    Scratch<uint32_t> filed(cover, 0);
    {
        Scratch<uint32_t> next;
        next.assign(start.begin(), start.end() - 1);
        for (uint32_t i = 0; i < runs.size(); ++i) {
            const Bounds& b = runs[i].box;
            for (size_t r = grid.row(b.ymin), r1 = grid.row(b.ymax); r <= r1; ++r)
                for (size_t c = grid.column(b.xmin), c1 = grid.column(b.xmax); c <= c1; ++c)
                    filed[next[r * grid.width() + c]++] = i;
        }
    }
    const size_t budget = kPairsPerEdge * edges;
    size_t pairs = 0;
    for (size_t cell = 0; cell + 1 < start.size(); ++cell) {
        // A cell's runs by the west of their boxes, so that each meets only those that start
        // before it ends: a shore crossing a cell meets a few, not all of the cell's runs.
        const auto first = filed.begin() + start[cell], last = filed.begin() + start[cell + 1];
        const bool sorted = last - first > kSortFrom;
        if (sorted) std::sort(first, last, [&](uint32_t i, uint32_t j) { return runs[i].box.xmin < runs[j].box.xmin; });
        for (auto u = first; u != last; ++u) {
            const Run& a = runs[*u];
            for (auto v = u + 1; v != last && (!sorted || runs[*v].box.xmin <= a.box.xmax); ++v) {
                if (++pairs > budget) return RingsApart::Unproven;
                const Run& b = runs[*v];
                if (!a.box.meets(b.box)) continue;
                // Two runs whose boxes span several cells share all of them: asked in one only,
                // the cell of the low corner of where their boxes meet.
                if (grid.cell(std::max(a.box.xmin, b.box.xmin), std::max(a.box.ymin, b.box.ymin)) != cell) continue;
                // Most runs whose boxes meet are neighbours along a ring, sharing a vertex.
                if ((follows(rings, a, b) && meet_only_at_joint(rings, a, b)) ||
                    (follows(rings, b, a) && meet_only_at_joint(rings, b, a)))
                    continue;
                bool crossing = false;
                if (runs_meet(rings, a, b, pairs, budget, crossing)) {
                    if (pairs > budget) return RingsApart::Unproven;
                    if (a.ring == b.ring) return RingsApart::RingMeetsItself;
                    return crossing ? RingsApart::RingsCross : RingsApart::Unproven;
                }
            }
        }
    }
    return RingsApart::Yes;
}

}  // namespace ops
