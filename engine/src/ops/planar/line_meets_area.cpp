#include "ops/planar/line_meets_area.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "ops/common/bounds.h"
#include "ops/common/scratch.h"
#include "ops/conversion/planar.h"
#include "ops/conversion/to_geos.h"
#include "ops/curves/curve_densify.h"
#include "ops/planar/point_location.h"
#include "ops/rings/box_holders.h"
#include "ops/rings/box_tree.h"
#include "ops/rings/exact_side.h"

namespace ops {
namespace {

using model::Vertex;
using Edge = std::array<const Vertex*, 2>;

// Consecutive vertices of a path, or of a ring with the edge back to its first vertex.
struct Chain {
    std::span<const Vertex> vertices;
    Bounds box;
    bool closed;

    template <typename F>
    bool each_edge(F f) const {
        const size_t n = vertices.size(), edges = closed ? n : n - 1;
        for (size_t i = 0; i < edges; ++i)
            if (!f(vertices[i], vertices[i + 1 == n ? 0 : i + 1])) return false;
        return true;
    }
    size_t edges() const { return closed ? vertices.size() : vertices.size() - 1; }
};

// The paths GEOS holds of a polyline (straight, located vertices, two at least) with their boxes.
struct Paths {
    std::vector<std::vector<Vertex>> made;  // the straight vertices of parts that needed a copy
    Scratch<Chain> chains;
    Bounds box;
};

Paths paths_of(const model::Multipart& line) {
    Paths out;
    for (const auto& part : line.parts) {
        std::span<const Vertex> v = part.points;
        if (model::has_curves(part) || !std::all_of(v.begin(), v.end(), model::located)) {
            // Moving `made` as it grows keeps each path's own buffer where the span points.
            out.made.push_back(straight_vertices(part));
            v = out.made.back();
        }
        if (v.size() < 2) continue;
        Bounds box;
        for (const Vertex& p : v) box.join({p.x, p.y, p.x, p.y});
        out.chains.push_back({v, box, false});
        out.box.join(box);
    }
    return out;
}

// Whether some edge of `asked` meets some edge of `filed`: the edges of `filed` near `asked` go
// into a packed tree of their boxes, and each edge of `asked` near them reads the few whose boxes
// it meets; a chain of `asked` none of whose boxes it meets is passed over whole.
bool edges_meet(std::span<const Chain> filed, const Bounds& filed_box, std::span<const Chain> asked,
                const Bounds& asked_box) {
    Scratch<Edge> edges;
    Scratch<Bounds> boxes;
    for (const Chain& chain : filed) {
        if (!chain.box.meets(asked_box)) continue;
        chain.each_edge([&](const Vertex& a, const Vertex& b) {
            const Bounds box = segment_bounds(a, b);
            if (box.meets(asked_box)) edges.push_back({&a, &b}), boxes.push_back(box);
            return true;
        });
    }
    if (edges.empty()) return false;
    Scratch<uint32_t> ids;
    for (uint32_t i = 0; i < edges.size(); ++i) ids.push_back(i);
    const BoxTree tree(boxes, std::move(ids));
    const auto met = [&](const Bounds& box) { return !tree.each(MeetsBox{box}, [](uint32_t) { return false; }); };
    for (const Chain& chain : asked) {
        if (!chain.box.meets(filed_box) || !met(chain.box)) continue;
        const bool all_apart = chain.each_edge([&](const Vertex& a, const Vertex& b) {
            const Bounds box = segment_bounds(a, b);
            if (!box.meets(filed_box)) return true;
            return tree.each(MeetsBox{box},
                             [&](uint32_t e) { return !segments_meet(a, b, *edges[e][0], *edges[e][1]); });
        });
        if (!all_apart) return true;
    }
    return false;
}

size_t edge_count(std::span<const Chain> chains) {
    size_t n = 0;
    for (const Chain& c : chains) n += c.edges();
    return n;
}

// The rings GEOS holds of a polygon as closed chains, with their box.
struct HeldArea {
    Classified c;
    Scratch<Chain> rings;
    Bounds box;
    size_t edges = 0;
};

HeldArea held_area(const model::Multipart& area) {
    HeldArea out{held_rings(area), {}, {}};
    out.rings.reserve(out.c.rings.size());
    for (size_t i = 0; i < out.c.rings.size(); ++i) {
        out.rings.push_back({out.c.rings[i], out.c.shapes[i].box, true});
        out.box.join(out.c.shapes[i].box);
    }
    out.edges = edge_count(out.rings);
    return out;
}

// Whether the chains lie within what GEOS computes with (its relation tests refuse the rest).
bool within_magnitude(std::span<const Chain> chains, const Bounds& box) {
    return chains.empty() || box.magnitude() <= kGeosMagnitude;
}

// Whether some edge of one meets some edge of the other; the side with fewer edges is filed (the
// tree costs more an edge than a question does).
bool chains_meet(std::span<const Chain> a, const Bounds& a_box, size_t a_edges, std::span<const Chain> b,
                 const Bounds& b_box, size_t b_edges) {
    return a_edges <= b_edges ? edges_meet(a, a_box, b, b_box) : edges_meet(b, b_box, a, a_box);
}

// Once no chain meets a ring of `area`, each chain lies wholly inside the area or wholly outside,
// as its first vertex does: whether any does not lie outside. Nothing where relate's reading of
// that vertex is its own.
std::optional<bool> some_chain_inside(std::span<const Chain> chains, HeldArea& area) {
    if (area.c.reading.roles.empty()) area.c.reading = read_rings(area.c.rings, area.c.shapes, Overlaps::None);
    Scratch<Bounds> boxes;
    boxes.reserve(area.c.rings.size());
    Scratch<uint32_t> ids;
    for (uint32_t i = 0; i < area.c.rings.size(); ++i) boxes.push_back(area.c.shapes[i].box), ids.push_back(i);
    const BoxHolders holders(boxes, std::move(ids));
    Scratch<uint32_t> near;
    for (const Chain& chain : chains) {
        const Vertex& p = chain.vertices.front();
        const Bounds at{p.x, p.y, p.x, p.y};
        if (!area.box.meets(at)) continue;
        near.clear();
        holders.each_holder(at, [&](uint32_t i) {
            near.push_back(i);
            return true;
        });
        std::sort(near.begin(), near.end());
        const Location where = locate(area.c, p, near);
        if (where == Location::Unknown) return std::nullopt;
        if (where != Location::Exterior) return true;
    }
    return false;
}

}  // namespace

std::optional<bool> line_meets_area(const model::Multipart& line, const model::Multipart& area) {
    const Paths paths = paths_of(line);
    HeldArea held = held_area(area);
    if (!within_magnitude(paths.chains, paths.box) || !within_magnitude(held.rings, held.box)) return std::nullopt;
    if (paths.chains.empty() || held.rings.empty() || !paths.box.meets(held.box)) return false;
    if (chains_meet(paths.chains, paths.box, edge_count(paths.chains), held.rings, held.box, held.edges)) return true;
    return some_chain_inside(paths.chains, held);
}

std::optional<bool> areas_meet(const model::Multipart& a, const model::Multipart& b) {
    HeldArea first = held_area(a), second = held_area(b);
    if (!within_magnitude(first.rings, first.box) || !within_magnitude(second.rings, second.box)) return std::nullopt;
    if (first.rings.empty() || second.rings.empty() || !first.box.meets(second.box)) return false;
    if (chains_meet(first.rings, first.box, first.edges, second.rings, second.box, second.edges)) return true;
    // No ring meets a ring of the other: the two share a point only where a ring of one lies inside
    // the other (an area whose boundary lies outside the other, and the other's outside it, lies
    // apart from it).
    const auto inside = some_chain_inside(first.rings, second);
    if (inside != false) return inside;
    return some_chain_inside(second.rings, first);
}

}  // namespace ops
