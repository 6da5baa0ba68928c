/*
 * Turns polyline paths and polygon rings into spans of straight vertices with boxes, copying only
 * the paths that need it. FiledEdges indexes the edges near a box in a BoxTree, and met_by walks
 * another set of chains against it, skipping any chain or edge whose box meets nothing filed.
 */
#include "ops/planar/chains.h"

#include <algorithm>

#include "ops/curves/curve_densify.h"
#include "ops/geos/geos_refusals.h"
#include "ops/rings/exact_side.h"

namespace ops {

using model::Vertex;

Chains paths_of(const model::Multipart& line) {
    Chains out;
    for (const auto& part : line.parts) {
        std::span<const Vertex> v = part.points;
        // Curves and unlocated vertices force a straight, located copy; other paths are viewed in
        // place.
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
        out.edges += v.size() - 1;
    }
    return out;
}

Chains rings_of(const model::Multipart& area) {
    Chains out{held_rings(area), {}, {}, {}};
    out.chains.reserve(out.held.rings.size());
    for (size_t i = 0; i < out.held.rings.size(); ++i) {
        out.chains.push_back({out.held.rings[i], out.held.shapes[i].box, true});
        out.box.join(out.held.shapes[i].box);
        // A closed chain has an edge back to its first vertex, so a ring of n vertices counts n
        // edges.
        out.edges += out.held.rings[i].size();
    }
    return out;
}

FiledEdges::FiledEdges(std::span<const Chain> filed, const Bounds& near) {
    for (const Chain& chain : filed) {
        if (!chain.box.meets(near)) continue;
        chain.each_edge([&](const Vertex& a, const Vertex& b) {
            const Bounds box = segment_bounds(a, b);
            if (box.meets(near)) edges_.push_back({&a, &b}), boxes_.push_back(box), box_.join(box);
            return true;
        });
    }
    // With nothing filed there is no tree, and met_by answers false.
    if (edges_.empty()) return;
    Scratch<uint32_t> ids;
    for (uint32_t i = 0; i < edges_.size(); ++i) ids.push_back(i);
    tree_.emplace(boxes_, std::move(ids));
}

bool FiledEdges::met_by(std::span<const Chain> asked) const {
    if (!tree_) return false;
    // The callback stops the walk at the first filed box the given box meets, so each answers
    // false exactly when one is met.
    const auto met = [&](const Bounds& box) { return !tree_->each(MeetsBox{box}, [](uint32_t) { return false; }); };
    for (const Chain& chain : asked) {
        if (!chain.box.meets(box_) || !met(chain.box)) continue;
        const bool all_apart = chain.each_edge([&](const Vertex& a, const Vertex& b) {
            const Bounds box = segment_bounds(a, b);
            if (!box.meets(box_)) return true;
            // The walk stops at the first filed edge this edge meets, which makes all_apart false.
            return tree_->each(MeetsBox{box},
                               [&](uint32_t e) { return !segments_meet(a, b, *edges_[e][0], *edges_[e][1]); });
        });
        if (!all_apart) return true;
    }
    return false;
}

// Empty chains have no coordinates for GEOS to refuse.
bool within_magnitude(const Chains& c) { return c.chains.empty() || c.box.magnitude() <= kGeosMagnitude; }

}  // namespace ops
