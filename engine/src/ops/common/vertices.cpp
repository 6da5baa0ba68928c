/*
 * Builds the polygon an envelope stands for: one unclosed four-vertex ring that takes the
 * envelope's dimensions and spatial reference.
 */
#include "ops/common/vertices.h"

#include <algorithm>
#include <cmath>

namespace ops {

std::unique_ptr<model::Multipart> envelope_polygon(const model::Envelope& e) {
    std::vector<model::Part> parts;
    if (!e.empty()) {
        model::Part ring;
        ring.ring = true;
        ring.dims = e.dims;
        const double z = e.z.min, m = e.m.min;
        // From the ordered corners the ring goes up the left side first, (x0,y0), (x0,y1),
        // (x1,y1), (x1,y0), which is clockwise with y pointing up.
        const auto [x0, y0, x1, y1] = e.xy.ordered();
        ring.points = {{x0, y0, z, m}, {x0, y1, z, m}, {x1, y1, z, m}, {x1, y0, z, m}};
        parts.push_back(std::move(ring));
    }
    auto polygon = std::make_unique<model::Multipart>(model::GeometryKind::Polygon, std::move(parts), e.dims);
    polygon->set_spatial_reference(e.spatial_reference());
    return polygon;
}

}  // namespace ops
