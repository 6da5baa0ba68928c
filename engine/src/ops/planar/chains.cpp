#include "ops/planar/chains.h"

#include <algorithm>

#include "ops/conversion/planar.h"
#include "ops/curves/curve_densify.h"

namespace ops {

using model::Vertex;

Chains paths_of(const model::Multipart& line) {
    Chains out;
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
        out.edges += out.held.rings[i].size();
    }
    return out;
}

bool within_magnitude(const Chains& c) { return c.chains.empty() || c.box.magnitude() <= kGeosMagnitude; }

}  // namespace ops
