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

}  // namespace

std::optional<bool> line_meets_area(const model::Multipart& line, const model::Multipart& area) {
    const Paths paths = paths_of(line);
    Classified c = held_rings(area);
    Scratch<Chain> rings;
    rings.reserve(c.rings.size());
    Bounds area_box;
    for (size_t i = 0; i < c.rings.size(); ++i) {
        rings.push_back({c.rings[i], c.shapes[i].box, true});
        area_box.join(c.shapes[i].box);
    }
    if (!paths.chains.empty() && !(paths.box.magnitude() <= kGeosMagnitude)) return std::nullopt;
    if (!rings.empty() && !(area_box.magnitude() <= kGeosMagnitude)) return std::nullopt;
    if (paths.chains.empty() || rings.empty() || !paths.box.meets(area_box)) return false;
    // The side with fewer edges is filed: the tree costs more an edge than a question does.
    const bool meet = edge_count(paths.chains) <= edge_count(rings)
                          ? edges_meet(paths.chains, paths.box, rings, area_box)
                          : edges_meet(rings, area_box, paths.chains, paths.box);
    if (meet) return true;
    // No path meets a ring: each lies wholly inside the area or wholly outside, as its first
    // vertex does.
    c.reading = read_rings(c.rings, c.shapes, Overlaps::None);
    Scratch<Bounds> boxes;
    boxes.reserve(c.rings.size());
    Scratch<uint32_t> ids;
    for (uint32_t i = 0; i < c.rings.size(); ++i) boxes.push_back(c.shapes[i].box), ids.push_back(i);
    const BoxHolders holders(boxes, std::move(ids));
    Scratch<uint32_t> near;
    for (const Chain& path : paths.chains) {
        const Vertex& p = path.vertices.front();
        const Bounds at{p.x, p.y, p.x, p.y};
        if (!area_box.meets(at)) continue;
        near.clear();
        holders.each_holder(at, [&](uint32_t i) {
            near.push_back(i);
            return true;
        });
        std::sort(near.begin(), near.end());
        const Location where = locate(c, p, near);
        if (where == Location::Unknown) return std::nullopt;
        if (where != Location::Exterior) return true;
    }
    return false;
}

}  // namespace ops
