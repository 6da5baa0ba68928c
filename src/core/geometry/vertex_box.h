// The box of a model geometry's vertices in x and y, read from the model itself: a relation test
// whose two boxes lie apart is answered without converting either geometry into the engine, and a
// difference leaves out the items whose boxes miss the primary's (the box of an engine extent,
// python/operations/differences.cpp). It is
// widened as the engine widens the box of the same vertices (a NaN ordinate adds nothing to its
// side), and apart_from is the engine's rule for boxes apart (engine/src/ops/common/bounds.h,
// boxes_apart), so that both find a pair apart alike. The rule stands here a second time because
// the module reaches the engine only through its C functions, and asking the engine would take the
// very conversions the prediction spares; the two are tested on one table of pairs
// (tests/fixtures/box_pairs), and a change to either must be made to both.
#pragma once

#include <algorithm>
#include <cmath>

namespace core::geometry {

struct VertexBox {
    double xmin = HUGE_VAL, ymin = HUGE_VAL, xmax = -HUGE_VAL, ymax = -HUGE_VAL;

    void widen(double x, double y) {
        xmin = std::min(xmin, x), xmax = std::max(xmax, x);
        ymin = std::min(ymin, y), ymax = std::max(ymax, y);
    }
    // The box of both: the bounds of a box are never NaN, so this is widen of every vertex of o.
    void join(const VertexBox& o) {
        xmin = std::min(xmin, o.xmin), xmax = std::max(xmax, o.xmax);
        ymin = std::min(ymin, o.ymin), ymax = std::max(ymax, o.ymax);
    }
    // A box without vertices holds nothing: its minimum lies above its maximum.
    bool empty() const { return xmin > xmax || ymin > ymax; }
    // Whether the two share a point, if only on an edge; a box without vertices meets no finite box.
    bool meets(const VertexBox& o) const {
        return xmin <= o.xmax && o.xmin <= xmax && ymin <= o.ymax && o.ymin <= ymax;
    }
    // A box without vertices, or with an infinite one, is never taken to lie apart from anything.
    bool finite() const {
        return std::isfinite(xmin) && std::isfinite(ymin) && std::isfinite(xmax) && std::isfinite(ymax);
    }
    // Apart: both finite, and no point of one box is in the other, not even on its edge.
    bool apart_from(const VertexBox& o) const {
        return finite() && o.finite() && (xmax < o.xmin || o.xmax < xmin || ymax < o.ymin || o.ymax < ymin);
    }
};

}  // namespace core::geometry
