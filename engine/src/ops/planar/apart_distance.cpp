#include "ops/planar/apart_distance.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/multipart.h"
#include "ops/planar/line_meets_area.h"
#include "ops/rings/box_tree.h"

namespace ops {
namespace {

using model::Vertex;

// The square of the distance between two boxes (0 where they meet).
double gap2(const Bounds& p, const Bounds& q) {
    const double dx = std::max({0.0, q.xmin - p.xmax, p.xmin - q.xmax});
    const double dy = std::max({0.0, q.ymin - p.ymax, p.ymin - q.ymax});
    return dx * dx + dy * dy;
}

double between(const Vertex& p, const Vertex& q) {
    const double dx = p.x - q.x, dy = p.y - q.y;
    return std::sqrt(dx * dx + dy * dy);
}

// The distance from p to the segment a -> b: to the nearer end where p's foot falls outside it,
// else the cross product over the segment's length. Each step is rounded as GEOS rounds it (the
// foot's place as a fraction of the length, the cross product over the squared length times the
// length), so that the least distance is GEOS's to the last bit.
double to_segment(const Vertex& p, const Vertex& a, const Vertex& b) {
    if (a.x == b.x && a.y == b.y) return between(p, a);
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    const double foot = ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
    if (foot <= 0.0) return between(p, a);
    if (foot >= 1.0) return between(p, b);
    const double cross = ((a.y - p.y) * dx - (a.x - p.x) * dy) / length2;
    return std::abs(cross) * std::sqrt(length2);
}

// Two segments that do not meet are nearest at an end of one; a segment of no length is its
// point.
double segments_apart(const Vertex& a0, const Vertex& a1, const Vertex& b0, const Vertex& b1) {
    if (a0.x == a1.x && a0.y == a1.y) return to_segment(a0, b0, b1);
    if (b0.x == b1.x && b0.y == b1.y) return to_segment(b1, a0, a1);
    return std::min({to_segment(a0, b0, b1), to_segment(a1, b0, b1), to_segment(b0, a0, a1), to_segment(b1, a0, a1)});
}

// The vertex of the chains nearest to a box: with the other's, a pair whose distance bounds the
// answer from above before any edge is read.
const Vertex& nearest_to(const Chains& c, const Bounds& box) {
    const Vertex* best = &c.chains.front().vertices.front();
    double least = INFINITY;
    for (const Chain& chain : c.chains)
        for (const Vertex& v : chain.vertices)
            if (const double g = gap2({v.x, v.y, v.x, v.y}, box); g < least) least = g, best = &v;
    return *best;
}

struct Edges {
    Scratch<std::array<const Vertex*, 2>> ends;
    Scratch<Bounds> boxes;
};

// The edges of `c` within `reach` of a box (reach squared), with their boxes.
Edges edges_within(const Chains& c, const Bounds& box, double reach2) {
    Edges out;
    for (const Chain& chain : c.chains) {
        if (gap2(chain.box, box) > reach2) continue;
        chain.each_edge([&](const Vertex& a, const Vertex& b) {
            const Bounds edge = segment_bounds(a, b);
            if (gap2(edge, box) <= reach2) out.ends.push_back({&a, &b}), out.boxes.push_back(edge);
            return true;
        });
    }
    return out;
}

// Some margin over the least distance found, so that no box within it is lost to rounding.
constexpr double kMargin = 1 + 1e-12;

// The boxes of a tree within reach of a box, the reach read at every node: the least distance
// found so far, which shrinks as the walk goes, so that the nodes it leaves out are those farther
// than it by their true distance, not only those outside a square round the box.
struct WithinReach {
    Bounds b;
    const double* reach2;
    bool operator()(const Bounds& n) const { return gap2(n, b) <= *reach2; }
};

bool finite(const Bounds& b) {
    return std::isfinite(b.xmin) && std::isfinite(b.ymin) && std::isfinite(b.xmax) && std::isfinite(b.ymax);
}

// The chains GEOS holds of a polyline or polygon; nothing for a polygon whose exteriors overlap,
// whose GEOS form is their union, with rings of its own.
std::optional<Chains> chains_of(const model::Geometry& g) {
    const auto& m = static_cast<const model::Multipart&>(g);
    if (g.kind() == model::GeometryKind::Polyline) return paths_of(m);
    Chains c = rings_of(m);
    if (c.held.rings.size() > 1) {
        c.held.reading = read_rings(c.held.rings, c.held.shapes, Overlaps::Crossing);
        if (c.held.reading.overlapping) return std::nullopt;
    }
    return c;
}

}  // namespace

double distance_apart(const Chains& a, const Chains& b) {
    double best = between(nearest_to(a, b.box), nearest_to(b, a.box));
    double reach2 = best * best * kMargin;
    // The edges of b near a's box go into a tree; a's edges near b's box ask it, nearest first, each
    // for the edges within the least distance found so far, which shrinks as they go.
    Edges filed = edges_within(b, a.box, reach2);
    Scratch<uint32_t> ids;
    for (uint32_t i = 0; i < filed.ends.size(); ++i) ids.push_back(i);
    const BoxTree tree(filed.boxes, std::move(ids));
    Edges asking = edges_within(a, b.box, reach2);
    Scratch<std::pair<double, uint32_t>> order;
    for (uint32_t i = 0; i < asking.ends.size(); ++i) order.push_back({gap2(asking.boxes[i], b.box), i});
    std::sort(order.begin(), order.end());
    for (const auto& [gap, i] : order) {
        if (gap > reach2) break;
        const Bounds& near = asking.boxes[i];
        const auto* a0 = asking.ends[i][0];
        const auto* a1 = asking.ends[i][1];
        tree.each(WithinReach{near, &reach2}, [&](uint32_t e) {
            if (gap2(near, filed.boxes[e]) > reach2) return true;
            const double d = segments_apart(*a0, *a1, *filed.ends[e][0], *filed.ends[e][1]);
            if (d < best) best = d, reach2 = best * best * kMargin;
            return true;
        });
    }
    return best;
}

std::optional<double> distance_from_edges(const model::Geometry& a, const model::Geometry& b) {
    using model::GeometryKind;
    const auto multipart = [](const model::Geometry& g) {
        return g.kind() == GeometryKind::Polyline || g.kind() == GeometryKind::Polygon;
    };
    if (!multipart(a) || !multipart(b)) return std::nullopt;
    const auto ca = chains_of(a), cb = chains_of(b);
    if (!ca || !cb) return std::nullopt;
    if (ca->chains.empty() || cb->chains.empty()) return model::kNaN;
    if (!within_magnitude(*ca) || !within_magnitude(*cb) || !finite(ca->box) || !finite(cb->box)) return std::nullopt;
    if (!ca->box.meets(cb->box)) return distance_apart(*ca, *cb);
    // Boxes that meet: 0 where a polygon meets the other, else GEOS's own distance.
    if (shapes_meet(a, b) == true) return 0.0;
    return std::nullopt;
}

}  // namespace ops
