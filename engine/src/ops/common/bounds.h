// What the operations build of the engine's box (model/bounds.h, below them so that the model
// reads the same type): the rule of boxes apart, and the hierarchies that file
// boxes: the packed tree of rings and segments (ops/rings/box_tree.h), the runs of a path's
// segments (ops/planar/path_sides.h) and of a line's vertices (ops/shape/farthest_vertex.h).
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/bounds.h"
#include "ops/common/scratch.h"

namespace ops {

using model::Bounds;

// Whether two boxes lie apart, so that no point of one geometry can meet the other: no point of
// either box lies in the other, not even on its edge. A box with a NaN or infinite bound (an empty
// one among them) lies apart from nothing. The module predicts this from its own models, before it
// converts them, to spare the conversions (src/core/geometry/vertex_box.h): a change here must be
// made there too.
inline bool boxes_apart(const Bounds& a, const Bounds& b) {
    for (double v : {a.xmin, a.ymin, a.xmax, a.ymax, b.xmin, b.ymin, b.xmax, b.ymax})
        if (!std::isfinite(v)) return false;
    return a.xmax < b.xmin || b.xmax < a.xmin || a.ymax < b.ymin || b.ymax < a.ymin;
}

// The box of the segment a -> b (points of any kind with an x and a y).
template <typename Point>
Bounds segment_bounds(const Point& a, const Point& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// The box of the boxes first .. last (a node of a packed tree over them).
inline Bounds joined(const Bounds* first, const Bounds* last) {
    Bounds out;
    for (; first != last; ++first) out.join(*first);
    return out;
}

// The levels of a hierarchy over `boxes` in their order: level 0 joins them `fan` at a time, each
// further level joins `fan` boxes of the one below, up to the first level of `fan` boxes or fewer
// (level 0 is made even over fewer boxes). Level l's box k holds boxes [k fan^(l+1), (k+1) fan^(l+1)).
inline std::vector<Scratch<Bounds>> packed_levels(const std::vector<Bounds>& boxes, size_t fan) {
    std::vector<Scratch<Bounds>> levels;
    const std::vector<Bounds>* below = &boxes;
    do {
        Scratch<Bounds> level;
        level.reserve((below->size() + fan - 1) / fan);
        for (size_t i = 0; i < below->size(); i += fan)
            level.push_back(joined(below->data() + i, below->data() + std::min(i + fan, below->size())));
        levels.push_back(std::move(level));
        below = &levels.back();
    } while (below->size() > fan);
    return levels;
}

// The value just below v (v itself for NaN and -inf): a box whose upper bound is v reaches no
// further into a grid than that. (Without a call to nextafter, which the filing makes per box.)
inline double below(double v) {
    if (!(v > -HUGE_VAL)) return v;
    if (v == 0) return -std::numeric_limits<double>::denorm_min();
    const auto bits = std::bit_cast<uint64_t>(v);
    return std::bit_cast<double>(v > 0 ? bits - 1 : bits + 1);
}

}  // namespace ops
