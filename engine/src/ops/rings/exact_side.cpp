#include "ops/rings/exact_side.h"

#include <algorithm>
#include <cmath>

#include "ops/common/bounds.h"
#include "ops/geos/geos_context.h"

namespace ops {

namespace {

// Below this magnitude the products of differences of coordinates may underflow: to zero, or to
// subnormals that keep only a few digits.
constexpr double kUnderflowing = 0x1p-500;
// The power of two that lifts such coordinates (subnormal ones included) clear of underflow, and
// keeps them clear of overflow; scaling by it is exact.
constexpr int kLift = 600;

model::Vertex lifted(const model::Vertex& v) { return {std::ldexp(v.x, kLift), std::ldexp(v.y, kLift)}; }

}  // namespace

int orientation(const model::Vertex& a, const model::Vertex& b, const model::Vertex& p) {
    // The determinant's rounding error, differences included, is below (3 + 16 eps) eps times the
    // sum of its two products' magnitudes (eps = 2^-53).
    constexpr double kError = 3.3306690738754722e-16;
    const double left = (a.x - p.x) * (b.y - p.y), right = (a.y - p.y) * (b.x - p.x);
    const double det = left - right;
    const double bound = kError * (std::abs(left) + std::abs(right));
    if (det > bound) return 1;
    if (-det > bound) return -1;
    // Near the smallest doubles the products underflow, and both the bound above and GEOS's
    // orientation read a determinant gone to zero as three points on a line, however far apart.
    // Scaled by a power of two, the points are the same figure.
    const double largest =
        std::max({std::abs(a.x), std::abs(a.y), std::abs(b.x), std::abs(b.y), std::abs(p.x), std::abs(p.y)});
    if (largest > 0 && largest < kUnderflowing) return orientation(lifted(a), lifted(b), lifted(p));
    const int o = GEOSOrientationIndex_r(geos(), a.x, a.y, b.x, b.y, p.x, p.y);
    return o == 1 || o == -1 ? o : 0;
}

bool segments_meet(const model::Vertex& a, const model::Vertex& b, const model::Vertex& c, const model::Vertex& d) {
    const int c_side = orientation(a, b, c), d_side = orientation(a, b, d);
    if (c_side * d_side > 0) return false;
    const int a_side = orientation(c, d, a), b_side = orientation(c, d, b);
    if (a_side * b_side > 0) return false;
    if (c_side != 0 || d_side != 0) return true;
    // All four on one line (a segment of no length lies on every line through it, and another
    // segment off its point was refused above): they meet where their boxes do.
    return segment_bounds(a, b).meets(segment_bounds(c, d));
}

namespace {

bool within(const model::Vertex& v, double x0, double y0, double x1, double y1) {
    return v.x >= x0 && v.x <= x1 && v.y >= y0 && v.y <= y1;
}

// Whether v, on the line through c and d, lies strictly between them.
bool between(const model::Vertex& c, const model::Vertex& d, const model::Vertex& v) {
    if (model::same_xy(v, c) || model::same_xy(v, d)) return false;
    return within(v, std::min(c.x, d.x), std::min(c.y, d.y), std::max(c.x, d.x), std::max(c.y, d.y));
}

}  // namespace

SegmentEntry::SegmentEntry(const model::Vertex& p, const model::Vertex& q, int inside)
    : p_(p),
      q_(q),
      inside_(inside),
      x0_(std::min(p.x, q.x)),
      y0_(std::min(p.y, q.y)),
      x1_(std::max(p.x, q.x)),
      y1_(std::max(p.y, q.y)) {}

bool SegmentEntry::into_wedge(const model::Vertex& a, const model::Vertex& c, const model::Vertex& d,
                              const model::Vertex& w) const {
    const bool after_a = orientation(a, c, w) == inside_, before_d = orientation(c, d, w) == inside_;
    // A corner turning towards the inside (or going straight on) holds the wedge both edges bound;
    // one turning away holds what either edge has on its inside.
    const int turn = orientation(a, c, d);
    return turn == inside_ || turn == 0 ? after_a && before_d : after_a || before_d;
}

bool SegmentEntry::corner(const model::Vertex& a, const model::Vertex& c, const model::Vertex& d) const {
    if (std::max(c.x, d.x) >= x0_ && std::min(c.x, d.x) <= x1_ && std::max(c.y, d.y) >= y0_ &&
        std::min(c.y, d.y) <= y1_) {
        const int op = orientation(c, d, p_), oq = orientation(c, d, q_);
        if (op * oq < 0 && orientation(p_, q_, c) * orientation(p_, q_, d) < 0) return true;
        if (op == 0 && oq == inside_ && between(c, d, p_)) return true;
        if (oq == 0 && op == inside_ && between(c, d, q_)) return true;
    }
    if (!within(c, x0_, y0_, x1_, y1_) || orientation(p_, q_, c) != 0) return false;
    return (!model::same_xy(c, q_) && into_wedge(a, c, d, q_)) || (!model::same_xy(c, p_) && into_wedge(a, c, d, p_));
}

}  // namespace ops
