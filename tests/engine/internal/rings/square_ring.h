// The ring the ring tests build most: an axis-parallel square, open, wound either way; and the
// polygon of rings they ask about.
#pragma once

#include <algorithm>
#include <vector>

#include "model/multipart.h"
#include "model/vertex.h"

namespace ring_test {

using Ring = model::Vertices;

// An open square, clockwise or counter-clockwise.
inline Ring square(double x0, double y0, double size, bool clockwise) {
    Ring r{{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
    if (clockwise) std::reverse(r.begin(), r.end());
    return r;
}

// A polygon of the rings as they are, without z or m.
inline model::Multipart polygon(const std::vector<Ring>& rings) {
    std::vector<model::Part> parts;
    for (const Ring& r : rings) parts.push_back({r, {}, true, {}});
    return model::Multipart(model::GeometryKind::Polygon, std::move(parts), model::Dims{});
}

}  // namespace ring_test
