// An axis-parallel box by its x and y ranges: the engine's one box type. The operations read and
// return it in their planar checks, the projection of envelopes and their box hierarchies
// (ops/common/bounds.h holds what they build of it). A box made without bounds holds nothing:
// joined to another, it gives the other.
#pragma once

#include <algorithm>
#include <cmath>

namespace model {

struct Bounds {
    double xmin = HUGE_VAL, ymin = HUGE_VAL, xmax = -HUGE_VAL, ymax = -HUGE_VAL;
    // (Every comparison made, without a branch: the indexes ask these of many boxes at once.)
    bool holds(const Bounds& o) const {
        return (xmin <= o.xmin) & (ymin <= o.ymin) & (xmax >= o.xmax) & (ymax >= o.ymax);
    }
    // Whether the two share area: boxes that only touch along an edge or at a corner do not.
    bool overlaps(const Bounds& o) const {
        return (xmin < o.xmax) & (o.xmin < xmax) & (ymin < o.ymax) & (o.ymin < ymax);
    }
    // Whether the two meet, if only along an edge or at a corner (the flat box of an axis-parallel
    // segment meets what it touches).
    bool meets(const Bounds& o) const {
        return (xmin <= o.xmax) & (o.xmin <= xmax) & (ymin <= o.ymax) & (o.ymin <= ymax);
    }
    void join(const Bounds& o) {
        xmin = std::min(xmin, o.xmin), ymin = std::min(ymin, o.ymin);
        xmax = std::max(xmax, o.xmax), ymax = std::max(ymax, o.ymax);
    }
    // The box with each range low to high: an envelope keeps its bounds in the order it was given
    // them, and what reads it as a region reads this. (A NaN end stays where it is.)
    Bounds ordered() const {
        const auto [x0, x1] = std::minmax(xmin, xmax);
        const auto [y0, y1] = std::minmax(ymin, ymax);
        return {x0, y0, x1, y1};
    }
    double magnitude() const { return std::max({std::abs(xmin), std::abs(xmax), std::abs(ymin), std::abs(ymax)}); }
};

}  // namespace model
