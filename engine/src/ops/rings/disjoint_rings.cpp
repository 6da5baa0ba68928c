#include "ops/rings/disjoint_rings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>

#include "ops/common/bounds.h"
#include "ops/common/scratch.h"
#include "ops/rings/exact_side.h"

namespace ops {
namespace {

using model::Vertex;

// Beyond this, products of coordinate differences overflow, and the sides would not be exact.
constexpr double kLargest = 1e100;
// Strips there may be, and strips the runs' boxes may cover, per run; comparisons (of runs sharing
// a strip, and of their edges) per edge. Past any of them the rings crowd (or stretch) too much for
// strips to part them, and the proof is given up rather than grow faster than the edges do.
constexpr size_t kStripsPerRun = 2;
constexpr size_t kCoverPerRun = 8;
constexpr size_t kPairsPerEdge = 32;
// A strip's height, in the heights of runs' boxes on average.
constexpr double kRunsPerStrip = 2;

// A run of a ring's edges all heading into one quadrant (x and y each never decreasing, or never
// increasing), so that no two of its edges but neighbours can meet: between them lies a vertex
// each edge would have to reach back to, the coordinates moving only one way. Only edges of
// different runs need comparing, and only those of runs whose boxes meet.
struct Run {
    Bounds box;
    uint32_t ring, first, count;
    bool westward;   // x never increasing along it: its edges taken from the last for x ascending
    bool southward;  // y never increasing along it
};

// Edges a run holds at most: longer runs' boxes would reach round a bend over much empty space.
constexpr uint32_t kRunEdges = 32;

// The quadrant an edge heads into, by the signs of its run along x and y: 0 and 1 eastward (x never
// decreasing), 2 and 3 westward.
int quadrant(double dx, double dy) { return (dx < 0) * 2 + (dy < 0); }
bool westward(int quadrant) { return quadrant >= 2; }
bool southward(int quadrant) { return quadrant % 2 == 1; }

// Strips across the rings' box, each as high as a few runs' boxes on average, unless that makes
// more strips than kStripsPerRun a run (rings spread thin over a tall box). A run is filed in every
// strip its box covers, and within each strip the runs are swept along x.
class Strips {
public:
    Strips(double low, double high, size_t runs, double mean_height) : low_(low) {
        const double span = high - low;
        const size_t most = kStripsPerRun * runs + 1;
        double side = std::max(kRunsPerStrip * mean_height, span / static_cast<double>(most));
        if (!(side > 0)) side = 1;
        scale_ = 1 / side;
        // A span of subnormal strips (rings within a few units of the smallest doubles) has an
        // infinite scale, and so as many strips as it may.
        const double k = span * scale_;
        count_ = k < static_cast<double>(most - 1) ? static_cast<size_t>(std::max(k, 0.0)) + 1 : most;
    }

    size_t count() const { return count_; }
    // Monotone in the coordinate, so that a point of a box falls in a strip of the box's range.
    size_t at(double y) const {
        const double k = (y - low_) * scale_;
        if (!(k > 0)) return 0;
        return k >= static_cast<double>(count_ - 1) ? count_ - 1 : static_cast<size_t>(k);
    }

private:
    double low_, scale_;
    size_t count_;
};

// Keys of x along a strip: monotone (never less for a larger x), so that a run whose box starts at
// a key past another's end key starts past its end. All 0 where the box has no width a double can
// scale (the sweep then compares every pair of a strip, within the budget).
class SweepKeys {
public:
    SweepKeys(double low, double high) : low_(low), scale_(kTop / (high - low)) {
        if (!(std::isfinite(scale_) && scale_ > 0)) scale_ = 0;
    }
    uint32_t operator()(double x) const { return static_cast<uint32_t>(std::min((x - low_) * scale_, kTop)); }

private:
    static constexpr double kTop = 4294967295.0;
    double low_, scale_;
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

// A run's edges west to east, read from its ring's vertices at hand.
class RunEdges {
public:
    RunEdges(Rings rings, const Run& run) : ring_(rings[run.ring]), run_(run) {}
    uint32_t edge(uint32_t t) const { return edge_at(run_, t); }
    Bounds box(uint32_t t) const {
        const uint32_t e = edge(t);
        return segment_bounds(ring_[e], ring_[e + 1 == ring_.size() ? 0 : e + 1]);
    }

private:
    std::span<const Vertex> ring_;
    const Run& run_;
};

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

// The same, told first by the runs' headings. Where both head the same way along x, the first lies
// on one side of v's x and the second on the other (x moves one way only), so the two share only
// points at v's x: v alone, unless both edges at v run along that line (then the second turns back
// along the first, or, heading alike along y as well, they are one straight run split at its
// length, and share only v). Along y likewise. Runs turning back both ways are asked of their boxes.
bool shares_only_joint(Rings rings, const Run& a, const Run& b) {
    if (a.westward == b.westward && a.southward == b.southward) return true;
    const auto r = rings[a.ring];
    const size_t n = r.size(), joint = b.first;
    const Vertex &before = r[joint == 0 ? n - 1 : joint - 1], &v = r[joint], &after = r[joint + 1 == n ? 0 : joint + 1];
    if (a.westward == b.westward) return before.x != v.x || after.x != v.x;
    if (a.southward == b.southward) return before.y != v.y || after.y != v.y;
    return meet_only_at_joint(rings, a, b);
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
    const RunEdges of_a(rings, a), of_b(rings, b);
    uint32_t from = 0;
    for (uint32_t t = 0; t < a.count; ++t) {
        const Bounds e = of_a.box(t);
        if (e.xmax < west) continue;
        if (e.xmin > east) break;
        if (!e.meets(b.box)) continue;
        while (from < b.count && of_b.box(from).xmax < e.xmin) ++from;
        for (uint32_t u = from; u < b.count; ++u) {
            const Bounds f = of_b.box(u);
            if (f.xmin > e.xmax) break;
            if (++pairs > budget) return true;
            if (e.meets(f) && edges_meet(rings, a.ring, of_a.edge(t), b.ring, of_b.edge(u))) {
                crossing = a.ring != b.ring && edges_cross(rings, a.ring, of_a.edge(t), b.ring, of_b.edge(u));
                return true;
            }
        }
    }
    return false;
}

// The runs of the rings' edges, each with its box, and which runs share only their joint with the
// run after them in their ring (shares_only_joint), asked here, ring by ring, where the vertices
// about each joint are at hand rather than when a strip brings the two runs together. Unproven
// where a ring or an edge cannot be read (see rings_apart).
struct RunsRead {
    RingsApart unreadable = RingsApart::Yes;
    size_t edges = 0;
};

RunsRead read_runs(Rings rings, Scratch<Run>& runs, Scratch<uint32_t>& next, Scratch<char>& joint_apart) {
    RunsRead read;
    for (uint32_t r = 0; r < rings.size(); ++r) {
        const auto ring = rings[r];
        if (ring.size() < 3) return {RingsApart::Unproven, 0};
        const auto n = static_cast<uint32_t>(ring.size());
        read.edges += n;
        const auto first_run = static_cast<uint32_t>(runs.size());
        int before = -1;  // the quadrant of the edge before
        uint32_t count = 0;
        // Told once the ring is read, every edge read alike: a vertex without a place or at
        // infinity leaves the sum NaN or infinite.
        double sum = 0;
        bool repeated = false;
        for (uint32_t k = 0; k < n; ++k) {
            const Vertex &a = ring[k], &b = ring[k + 1 == n ? 0 : k + 1];
            const double dx = b.x - a.x, dy = b.y - a.y;
            sum += a.x + a.y;
            repeated |= (dx == 0) & (dy == 0);  // a difference of doubles is 0 only between equals
            const int q = quadrant(dx, dy);
            if (q != before || count == kRunEdges) {
                if (count != 0) runs.back().count = count;
                runs.push_back({Bounds{}, r, k, 0, westward(q), southward(q)});
                count = 0;
            }
            before = q;
            ++count;
        }
        if (!std::isfinite(sum) || repeated) return {RingsApart::Unproven, 0};
        runs.back().count = count;
        // A run's coordinates move one way only: its ends bound it, and the largest of them the
        // run's.
        const auto last_run = static_cast<uint32_t>(runs.size());
        for (uint32_t i = first_run; i < last_run; ++i) {
            Run& run = runs[i];
            run.box = segment_bounds(ring[run.first], ring[run.first + run.count == n ? 0 : run.first + run.count]);
            if (!(run.box.magnitude() <= kLargest)) return {RingsApart::Unproven, 0};
        }
        for (uint32_t i = first_run; i < last_run; ++i) {
            const uint32_t j = i + 1 == last_run ? first_run : i + 1;
            next.push_back(j);
            joint_apart.push_back(i != j && shares_only_joint(rings, runs[i], runs[j]) ? 1 : 0);
        }
    }
    return read;
}

// What the runs read tell, for the comparisons: the run after each in its ring, and whether the two
// share only their joint; the edges, whose number bounds the comparisons.
struct RunsOf {
    const Scratch<Run>& runs;
    const Scratch<uint32_t>& next;
    const Scratch<char>& joint_apart;
    size_t edges;

    // Whether the runs i and j are neighbours along a ring proven to share only their joint.
    bool apart_neighbours(uint32_t i, uint32_t j) const {
        return (next[i] == j && joint_apart[i] != 0) || (next[j] == i && joint_apart[j] != 0);
    }
};

// What two runs whose boxes meet tell: nothing (they are apart, or neighbours proven apart), or the
// answer for the whole rings, once they meet or the comparisons pass `budget`.
std::optional<RingsApart> compared(Rings rings, const RunsOf& of, uint32_t i, uint32_t j, size_t& pairs,
                                   size_t budget) {
    if (of.apart_neighbours(i, j)) return std::nullopt;
    bool crossing = false;
    const Run &a = of.runs[i], &b = of.runs[j];
    if (!runs_meet(rings, a, b, pairs, budget, crossing)) return std::nullopt;
    if (pairs > budget) return RingsApart::Unproven;
    if (a.ring == b.ring) return RingsApart::RingMeetsItself;
    return crossing ? RingsApart::RingsCross : RingsApart::Unproven;
}

// Runs below which a comparison sort beats the radix sort's passes over its counts.
constexpr size_t kRadixFrom = 1024;

// The runs' indexes ordered by their keys (below 2^32 each), each packed in one word with its key
// above it: a radix sort in passes of 11 bits over the keys, or a comparison sort of a few.
void sort_by_key(Scratch<uint64_t>& items) {
    if (items.size() < kRadixFrom) {
        std::sort(items.begin(), items.end());
        return;
    }
    Scratch<uint64_t> other(items.size(), 0);
    for (unsigned shift = 32; shift < 64; shift += 11) {
        std::array<uint32_t, 2049> start{};
        for (const uint64_t item : items) ++start[((item >> shift) & 2047) + 1];
        for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
        for (const uint64_t item : items) other[start[(item >> shift) & 2047]++] = item;
        items.swap(other);
    }
}

// The runs compared strip by strip: sorted by where their boxes start along x, each compared with
// those of its strip starting before its box ends, found by the keys filed with them side by side.
// Nothing is kept per run beyond its place in the strips and its key: a polygon of a million
// vertices needs tens of megabytes as it is, and memory the thread cannot keep is faulted in
// afresh at every call.
RingsApart swept_apart(Rings rings, const RunsOf& of, const Bounds& all, size_t budget) {
    const auto& runs = of.runs;
    const size_t count = runs.size();
    double heights = 0;
    for (const Run& run : runs) heights += run.box.ymax - run.box.ymin;
    const Strips strips(all.ymin, all.ymax, count, heights / static_cast<double>(count));
    const SweepKeys key(all.xmin, all.xmax);
    // Each run filed in every strip its box covers, in the order of x: counted, then placed.
    Scratch<uint32_t> start(strips.count() + 1, 0);
    size_t cover = 0;
    for (const Run& run : runs) {
        const size_t s0 = strips.at(run.box.ymin), s1 = strips.at(run.box.ymax);
        cover += s1 - s0 + 1;
        if (cover > kCoverPerRun * count) return RingsApart::Unproven;
        for (size_t s = s0; s <= s1; ++s) ++start[s + 1];
    }
    for (size_t s = 1; s < start.size(); ++s) start[s] += start[s - 1];
    Scratch<uint64_t> order;
    order.reserve(count);
    for (uint32_t i = 0; i < count; ++i) order.push_back(uint64_t{key(runs[i].box.xmin)} << 32 | i);
    sort_by_key(order);
    Scratch<uint32_t> filed(cover, 0), keys(cover, 0);
    {
        Scratch<uint32_t> place;
        place.assign(start.begin(), start.end() - 1);
        for (const uint64_t item : order) {
            const auto i = static_cast<uint32_t>(item);
            const Bounds& b = runs[i].box;
            for (size_t s = strips.at(b.ymin), s1 = strips.at(b.ymax); s <= s1; ++s) {
                const uint32_t k = place[s]++;
                filed[k] = i;
                keys[k] = static_cast<uint32_t>(item >> 32);
            }
        }
    }
    size_t pairs = 0;
    for (size_t strip = 0; strip + 1 < start.size(); ++strip) {
        const uint32_t last = start[strip + 1];
        for (uint32_t p = start[strip]; p < last; ++p) {
            const Bounds a = runs[filed[p]].box;
            const uint32_t end = key(a.xmax);
            for (uint32_t q = p + 1; q < last && keys[q] <= end; ++q) {
                if (++pairs > budget) return RingsApart::Unproven;
                const Bounds& b = runs[filed[q]].box;
                if (!a.meets(b)) continue;
                // Two runs whose boxes span several strips share all of them: asked in one only,
                // the strip of the low side of where their boxes meet.
                if (strips.at(std::max(a.ymin, b.ymin)) != strip) continue;
                if (auto answer = compared(rings, of, filed[p], filed[q], pairs, budget)) return *answer;
            }
        }
    }
    return RingsApart::Yes;
}

}  // namespace

RingsApart rings_apart(Rings rings) {
    Scratch<Run> runs;
    Scratch<uint32_t> next;
    Scratch<char> joint_apart;
    const RunsRead read = read_runs(rings, runs, next, joint_apart);
    if (read.unreadable != RingsApart::Yes) return read.unreadable;
    if (runs.empty()) return RingsApart::Yes;
    Bounds all;
    for (const Run& run : runs) all.join(run.box);
    const RunsOf of{runs, next, joint_apart, read.edges};
    return swept_apart(rings, of, all, kPairsPerEdge * read.edges);
}

}  // namespace ops
