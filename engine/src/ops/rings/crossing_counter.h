// Where a point lies against a ring, by the crossing rule: a ray from the point towards +x, each
// edge counted half-open in y (as GEOS's point locator counts it), the point inside where the ray
// crosses the ring's edges an odd number of times. Every reading of a point against rings counts
// its crossings here, exactly or within a band of rounding.
#pragma once

#include <algorithm>
#include <cmath>

#include "model/vertex.h"
#include "ops/rings/exact_side.h"

namespace ops {

// Where a point lies against a ring or an area. Unknown: what cannot be told (a ring GEOS gives no
// coordinates of, a coordinate past what GEOS computes with, a reading of its own).
enum class Location { Interior, Boundary, Exterior, Unknown };

// The crossings of one point's ray with a ring's edges, given one by one in any order; edges
// neither reaching the point's height nor holding it may be left out.
class CrossingCounter {
public:
    // Exactly: the point is on the boundary only where it lies on an edge, every side decided by
    // orientation().
    explicit CrossingCounter(const model::Vertex& p) : p_(p) {}

    // Within `band`: a point nearer an edge's line than the band, within the edge's
    // box widened by it, counts as on the edge, so that the sign of a floating-point determinant is
    // certain wherever it is read. A point that cannot be placed at all (infinities) is on it too.
    CrossingCounter(const model::Vertex& p, double band) : p_(p), band_(band), banded_(true) {}

    // One edge a -> b; false once the point is on the boundary.
    bool edge(const model::Vertex& a, const model::Vertex& b) {
        const bool crosses = (a.y > p_.y) != (b.y > p_.y);
        const auto [x0, x1] = std::minmax(a.x, b.x);
        if (p_.x < x0 - band_) {
            inside_ = inside_ != crosses;  // the whole edge lies to the right of p
            return true;
        }
        if (p_.x > x1 + band_) return true;
        const auto [y0, y1] = std::minmax(a.y, b.y);
        if (!crosses && (p_.y < y0 - band_ || p_.y > y1 + band_)) return true;
        const int o = side_of(a, b);
        if (o == 0) {
            boundary_ = true;
            return false;
        }
        // Left of an upward edge, or right of a downward one: the edge crosses the ray.
        if (crosses && (b.y > a.y) == (o > 0)) inside_ = !inside_;
        return true;
    }

    // A run of edges from `first` to `last` lying wholly right of the point (beyond the band): it
    // crosses the ray as often as its ends lie on either side of the point's height, whatever it
    // does between them.
    void run_right(const model::Vertex& first, const model::Vertex& last) {
        inside_ = inside_ != ((first.y > p_.y) != (last.y > p_.y));
    }

    Location location() const {
        return boundary_ ? Location::Boundary : inside_ ? Location::Interior : Location::Exterior;
    }

private:
    // 1 when p lies left of a -> b, -1 right of it, 0 on it (or within the band of it).
    int side_of(const model::Vertex& a, const model::Vertex& b) const {
        if (!banded_) return orientation(a, b, p_);
        // The distance from the edge's line is |det| over the edge's length, here over |dx| + |dy|,
        // which is no less; off the band the sign of det is certain.
        const double det = (a.x - p_.x) * (b.y - p_.y) - (a.y - p_.y) * (b.x - p_.x);
        if (!(std::abs(det) > band_ * (std::abs(b.x - a.x) + std::abs(b.y - a.y)))) return 0;
        return det > 0 ? 1 : -1;
    }

    model::Vertex p_;
    double band_ = 0;
    bool banded_ = false;
    bool inside_ = false;
    bool boundary_ = false;
};

}  // namespace ops
