#include "ops/planar/line_meets_area.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <numeric>
#include <span>
#include <vector>

#include "ops/common/bounds.h"
#include "ops/common/place_hash.h"
#include "ops/common/scratch.h"
#include "ops/conversion/to_geos.h"
#include "ops/planar/chains.h"
#include "ops/planar/point_location.h"
#include "ops/rings/box_holders.h"
#include "ops/rings/box_tree.h"
#include "ops/rings/exact_side.h"

namespace ops {
namespace {

using model::Vertex;

// Whether a vertex of one is a vertex of the other (the same coordinates): then they meet.
// Neighbours in real data share the vertices of their border, and a table of one side's vertices
// near the other finds one sooner than a tree of its edges is built.
bool share_a_vertex(const Chains& a, const Chains& b) {
    const auto near = [](const Chains& c, const Bounds& box, auto f) {
        for (const Chain& chain : c.chains)
            if (chain.box.meets(box))
                for (const Vertex& v : chain.vertices)
                    if (box.meets({v.x, v.y, v.x, v.y}) && !f(v)) return false;
        return true;
    };
    Scratch<const Vertex*> filed;
    near(a, b.box, [&](const Vertex& v) {
        filed.push_back(&v);
        return true;
    });
    if (filed.empty()) return false;
    const size_t mask = std::bit_ceil(2 * filed.size()) - 1;
    Scratch<const Vertex*> table(mask + 1, nullptr);
    for (const Vertex* v : filed)
        for (size_t k = place_hash(v->x, v->y) & mask;; k = (k + 1) & mask)
            if (table[k] == nullptr) {
                table[k] = v;
                break;
            }
    return !near(b, a.box, [&](const Vertex& v) {
        for (size_t k = place_hash(v.x, v.y) & mask; table[k] != nullptr; k = (k + 1) & mask)
            if (table[k]->x == v.x && table[k]->y == v.y) return false;
        return true;
    });
}

// Whether some edge of one meets some edge of the other; the side with fewer edges is filed (the
// tree costs more an edge than a question does).
bool chains_meet(const Chains& a, const Chains& b) {
    if (share_a_vertex(a, b)) return true;
    const auto& [filed, asked] = a.edges <= b.edges ? std::pair{&a, &b} : std::pair{&b, &a};
    return FiledEdges(filed->chains, asked->box).met_by(asked->chains);
}

// The boxes of an area's rings, with the roles of its rings read first unless read.
Scratch<Bounds> ring_boxes(Classified& c) {
    if (c.reading.roles.empty()) c.reading = read_rings(c.rings, c.shapes, Overlaps::None);
    Scratch<Bounds> boxes;
    boxes.reserve(c.rings.size());
    for (uint32_t i = 0; i < c.rings.size(); ++i) boxes.push_back(c.shapes[i].box);
    return boxes;
}

Scratch<uint32_t> first_ids(size_t count) {
    Scratch<uint32_t> ids(count);
    std::iota(ids.begin(), ids.end(), 0U);
    return ids;
}

}  // namespace

AreaPlaces::AreaPlaces(Chains& area)
    : area_(area), boxes_(ring_boxes(area.held)), holders_(boxes_, first_ids(boxes_.size())) {}

std::optional<bool> AreaPlaces::any_inside(std::span<const Chain> chains) const {
    Scratch<uint32_t> near;
    for (const Chain& chain : chains) {
        const Vertex& p = chain.vertices.front();
        const Bounds at{p.x, p.y, p.x, p.y};
        if (!area_.box.meets(at)) continue;
        near.clear();
        holders_.each_holder(at, [&](uint32_t i) {
            near.push_back(i);
            return true;
        });
        std::sort(near.begin(), near.end());
        const Location where = location_in_rings_near(area_.held, p, near);
        if (where == Location::Unknown) return std::nullopt;
        if (where != Location::Exterior) return true;
    }
    return false;
}

std::optional<bool> line_meets_area(const model::Multipart& line, const model::Multipart& area) {
    const Chains paths = paths_of(line);
    Chains rings = rings_of(area);
    if (!within_magnitude(paths) || !within_magnitude(rings)) return std::nullopt;
    if (paths.chains.empty() || rings.chains.empty() || !paths.box.meets(rings.box)) return false;
    if (chains_meet(paths, rings)) return true;
    return AreaPlaces(rings).any_inside(paths.chains);
}

std::optional<bool> areas_meet(const model::Multipart& a, const model::Multipart& b) {
    Chains first = rings_of(a), second = rings_of(b);
    if (!within_magnitude(first) || !within_magnitude(second)) return std::nullopt;
    if (first.chains.empty() || second.chains.empty() || !first.box.meets(second.box)) return false;
    if (chains_meet(first, second)) return true;
    // No ring meets a ring of the other: the two share a point only where a ring of one lies inside
    // the other (an area whose boundary lies outside the other, and the other's outside it, lies
    // apart from it).
    const auto inside = AreaPlaces(second).any_inside(first.chains);
    if (inside != false) return inside;
    return AreaPlaces(first).any_inside(second.chains);
}

bool meeting_told_by_edges(const model::Geometry& a, const model::Geometry& b) {
    using model::GeometryKind;
    const auto multipart = [](const model::Geometry& g) {
        return g.kind() == GeometryKind::Polyline || g.kind() == GeometryKind::Polygon;
    };
    return multipart(a) && multipart(b) && (a.kind() == GeometryKind::Polygon || b.kind() == GeometryKind::Polygon);
}

std::optional<bool> shapes_meet(const model::Geometry& a, const model::Geometry& b) {
    using model::GeometryKind;
    if (!meeting_told_by_edges(a, b)) return std::nullopt;
    const auto &ma = static_cast<const model::Multipart&>(a), &mb = static_cast<const model::Multipart&>(b);
    if (a.kind() == b.kind()) return areas_meet(ma, mb);
    return a.kind() == GeometryKind::Polyline ? line_meets_area(ma, mb) : line_meets_area(mb, ma);
}

}  // namespace ops
