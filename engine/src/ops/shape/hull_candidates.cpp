#include "ops/shape/hull_candidates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include "ops/rings/exact_side.h"

namespace ops {
namespace {

using model::Vertex;

// GEOS reduces only a set of more than 50 distinct points; a smaller one it scans whole, and cut
// first it could keep other points of the hull's sides. Below kFewPoints the set costs it little.
constexpr size_t kReducedAbove = 50;
constexpr size_t kFewPoints = 64;

// Whether more than kReducedAbove of the points are distinct: counted among the first distinct
// ones found, which real vertices reach within a few dozen.
bool reduced_by_geos(std::span<const Vertex> points) {
    model::Vertices distinct;
    distinct.reserve(kReducedAbove + 1);
    for (const Vertex& p : points) {
        if (std::none_of(distinct.begin(), distinct.end(), [&](const Vertex& d) { return model::same_xy(d, p); }))
            distinct.push_back(p);
        if (distinct.size() > kReducedAbove) return true;
    }
    return false;
}

// GEOS's octagon: the extreme points in its order round the points (clockwise), each the first of
// equals, the sums rounded as GEOS rounds them; repeated neighbours once.
model::Vertices octagon(std::span<const Vertex> points) {
    std::array<const Vertex*, 8> e;
    e.fill(&points.front());
    for (const Vertex& p : points) {
        if (p.x < e[0]->x) e[0] = &p;
        if (p.x - p.y < e[1]->x - e[1]->y) e[1] = &p;
        if (p.y > e[2]->y) e[2] = &p;
        if (p.x + p.y > e[3]->x + e[3]->y) e[3] = &p;
        if (p.x > e[4]->x) e[4] = &p;
        if (p.x - p.y > e[5]->x - e[5]->y) e[5] = &p;
        if (p.y < e[6]->y) e[6] = &p;
        if (p.x + p.y < e[7]->x + e[7]->y) e[7] = &p;
    }
    model::Vertices ring;
    for (const Vertex* v : e)
        if (ring.empty() || !model::same_xy(ring.back(), *v)) ring.push_back(*v);
    // GEOS closes the ring with its first point again; one equal to it at the end (the extremes of a
    // rectangle) is an edge of no length there.
    if (ring.size() > 1 && model::same_xy(ring.back(), ring.front())) ring.pop_back();
    return ring;
}

// Whether the ring goes once round clockwise, every corner turning right or going straight on:
// then a point lies inside it or on it exactly when no edge has it on its left.
bool convex_clockwise(const model::Vertices& ring) {
    const size_t n = ring.size();
    if (n < 3) return false;
    bool turns = false;
    double turning = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vertex &a = ring[(i + n - 1) % n], &b = ring[i], &c = ring[(i + 1) % n];
        if (model::same_xy(a, c)) return false;
        const int side = orientation(a, b, c);
        if (side > 0) return false;
        if (side == 0 && (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) <= 0) return false;
        turns = turns || side < 0;
        turning += std::atan2((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x),
                              (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y));
    }
    // Once round is a whole turn; a ring round twice (a star) turns two.
    return turns && std::abs(turning + 2 * std::numbers::pi) < 1.0;
}

bool inside_or_on(const model::Vertices& ring, const Vertex& p) {
    for (size_t i = 0, n = ring.size(); i < n; ++i)
        if (orientation(ring[i], ring[(i + 1) % n], p) > 0) return false;
    return true;
}

}  // namespace

void keep_hull_candidates(std::vector<model::Vertex>& points) {
    if (points.size() < kFewPoints || !reduced_by_geos(points)) return;
    const model::Vertices ring = octagon(points);
    if (!convex_clockwise(ring)) return;
    const auto corner = [&](const Vertex& p) {
        return std::any_of(ring.begin(), ring.end(), [&](const Vertex& v) { return model::same_xy(v, p); });
    };
    std::erase_if(points, [&](const Vertex& p) { return inside_or_on(ring, p) && !corner(p); });
}

}  // namespace ops
