#include "ops/shape/interior_point.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "ops/conversion/to_geos.h"
#include "ops/geos/geos_refusals.h"

namespace ops {
namespace {

using model::Vertex;
using Ring = std::span<const Vertex>;

// The widest section found so far, and the polygon it cuts.
struct Section {
    double width = 0;
    size_t polygon = SIZE_MAX;
    Vertex middle;
};

// Where the edge a -> b meets the height y (which it crosses).
double crossing_x(const Vertex& a, const Vertex& b, double y) {
    if (a.x == b.x) return a.x;
    return a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
}

// The rings of each polygon, its exterior first and then its holes: members[start[p] ..
// start[p + 1]) for the polygon whose exterior is ring p (empty for a hole), laid out in one pass
// by counting, so that each polygon reads its own rings and no other's.
struct RingsByPolygon {
    Scratch<uint32_t> start, members;
    explicit RingsByPolygon(const Classified& c) {
        const auto& roles = c.reading.roles;
        const size_t n = c.rings.size();
        const auto owner = [&](size_t i) { return roles[i].exterior ? i : static_cast<size_t>(roles[i].owner); };
        start.assign(n + 1, 0);
        for (size_t i = 0; i < n; ++i) ++start[owner(i) + 1];
        for (size_t p = 0; p < n; ++p) start[p + 1] += start[p];
        members.resize(n);
        Scratch<uint32_t> next;
        next.assign(start.begin(), start.end() - 1);
        // Exteriors first: each is its own polygon's first member.
        for (size_t i = 0; i < n; ++i)
            if (roles[i].exterior) members[next[i]++] = static_cast<uint32_t>(i);
        for (size_t i = 0; i < n; ++i)
            if (!roles[i].exterior) members[next[owner(i)]++] = static_cast<uint32_t>(i);
    }
    std::span<const uint32_t> of(size_t p) const { return {members.data() + start[p], start[p + 1] - start[p]}; }
};

// A height strictly between two neighbouring vertex heights of the polygon within its exterior's
// box, the nearest such to `middle`: where the heights nearest the middle are adjacent doubles,
// halfway between them rounds onto one of them, and the line would run along a horizontal edge or
// through an apex there, which the half-open count of crossings misses. `middle` where every two
// neighbouring heights are adjacent doubles (no point written in doubles lies strictly inside).
double height_between_vertices(const Classified& c, std::span<const uint32_t> rings, double middle) {
    const Bounds& box = c.shapes[rings[0]].box;
    Scratch<double> heights;
    for (const uint32_t i : rings)
        for (const Vertex& v : c.rings[i])
            if (v.y >= box.ymin && v.y <= box.ymax) heights.push_back(v.y);
    std::sort(heights.begin(), heights.end());
    double best = middle, off = INFINITY;
    for (size_t k = 0; k + 1 < heights.size(); ++k) {
        const double y = (heights[k] + heights[k + 1]) / 2;
        if (heights[k] < y && y < heights[k + 1] && std::fabs(y - middle) < off) best = y, off = std::fabs(y - middle);
    }
    return best;
}

// The height of one polygon's line: halfway between the nearest vertex heights at or below the
// middle of the exterior's box and above it, so that it meets no vertex. A ring wholly above or
// below the nearest heights found so far has none nearer, and is not read.
double line_height(const Classified& c, std::span<const uint32_t> rings) {
    const Bounds& box = c.shapes[rings[0]].box;
    const double middle = (box.ymin + box.ymax) / 2;
    double below = box.ymin, above = box.ymax;
    for (const uint32_t i : rings) {
        const Bounds& b = c.shapes[i].box;
        if (b.ymin > above || b.ymax < below) continue;
        // Kept in locals rather than in a result in memory, which every vertex would otherwise
        // store and the next load again. (A branch on the side suits real rings, whose vertices
        // stay on one side of the middle for long runs; a mask costs more there.)
        double low = below, high = above;
        for (const Vertex& v : c.rings[i]) {
            low = v.y <= middle ? std::max(low, v.y) : low;
            high = v.y > middle ? std::min(high, v.y) : high;
        }
        below = low, above = high;
    }
    const double y = (below + above) / 2;
    // Halfway between two doubles lies strictly between them wherever some double does.
    return below < y && y < above ? y : height_between_vertices(c, rings, middle);
}

// Adds to xs where each edge of the ring crosses the height y, counted half-open in y so that
// the ring crosses it an even number of times.
void crossings(Ring ring, double y, Scratch<double>& xs) {
    const size_t m = ring.size();
    bool above = ring[m - 1].y > y;
    for (size_t k = 0; k < m; ++k) {
        const bool now = ring[k].y > y;
        if (now != above) xs.push_back(crossing_x(ring[k == 0 ? m - 1 : k - 1], ring[k], y));
        above = now;
    }
}

// Makes the widest section of polygon p on its line the best where it is wider than the best (or
// as wide, of a polygon before it). False where the line crosses the polygon's rings an odd number
// of times (rounding, or no ring GEOS reads so).
bool widest_section(const Classified& c, size_t p, std::span<const uint32_t> rings, Section& best,
                    Scratch<double>& xs) {
    const double y = line_height(c, rings);
    xs.clear();
    for (const uint32_t i : rings)
        if (c.shapes[i].box.ymin <= y && c.shapes[i].box.ymax >= y) crossings(c.rings[i], y, xs);
    if (xs.size() % 2 != 0) return false;
    std::sort(xs.begin(), xs.end());
    // Between the first and second crossing the line is inside the polygon, between the second
    // and third outside, and so on.
    for (size_t k = 0; k + 1 < xs.size(); k += 2) {
        const double width = xs[k + 1] - xs[k];
        if (width > best.width || (width == best.width && width > 0 && p < best.polygon))
            best = {width, p, Vertex{(xs[k] + xs[k + 1]) / 2, y}};
    }
    return true;
}

}  // namespace

std::optional<Vertex> interior_point(const model::Multipart& polygon) {
    // Exteriors that share area need not be united first: a point inside one of the polygons,
    // outside its own holes, lies in their union.
    const Classified c = classified(polygon, Overlaps::None);
    const size_t n = c.rings.size();
    for (size_t i = 0; i < n; ++i)
        if (!(c.shapes[i].box.magnitude() <= kGeosMagnitude)) return std::nullopt;
    // The boxes tell that the rings read are finite. The parts not read (too few vertices) and
    // the own vertices of parts with curves are asked here, so that no caller reads every vertex
    // again to refuse an infinite one.
    for (size_t p = 0, k = 0; p < polygon.parts.size(); ++p) {
        const model::Part& part = polygon.parts[p];
        const bool read = k < c.part.size() && c.part[k] == p;
        k += read;
        if ((!read || model::has_curves(part)) &&
            !std::all_of(part.points.begin(), part.points.end(), finite_where_located))
            return std::nullopt;
    }
    const RingsByPolygon rings(c);
    // No section is wider than its polygon's box: once the polygon of the widest box is cut, the
    // polygons whose boxes are narrower than the section found are never read (the islands off a
    // coast).
    const auto width = [&](size_t p) { return c.shapes[p].box.xmax - c.shapes[p].box.xmin; };
    size_t widest = n;
    for (size_t p = 0; p < n; ++p)
        if (c.reading.roles[p].exterior && (widest == n || width(p) > width(widest))) widest = p;
    Section best;
    Scratch<double> xs;
    if (widest < n && !widest_section(c, widest, rings.of(widest), best, xs)) return std::nullopt;
    for (size_t p = 0; p < n; ++p) {
        if (p == widest || !c.reading.roles[p].exterior) continue;
        if (width(p) < best.width || (width(p) == best.width && p > best.polygon)) continue;
        if (!widest_section(c, p, rings.of(p), best, xs)) return std::nullopt;
    }
    if (best.width > 0) return best.middle;
    return std::nullopt;
}

}  // namespace ops
