// The ring the ring tests build most: an axis-parallel square, open, wound either way.
#pragma once

#include <algorithm>
#include <vector>

#include "model/vertex.h"

namespace ring_test {

using Ring = model::Vertices;

// An open square, clockwise or counter-clockwise.
inline Ring square(double x0, double y0, double size, bool clockwise) {
    Ring r{{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
    if (clockwise) std::reverse(r.begin(), r.end());
    return r;
}

}  // namespace ring_test
