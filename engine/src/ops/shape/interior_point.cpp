#include "ops/shape/interior_point.h"

#include <algorithm>
#include <cmath>

#include "ops/conversion/planar.h"
#include "ops/conversion/to_geos.h"

namespace ops {
namespace {

using model::Vertex;

// The height of one polygon's line: halfway between the nearest vertex heights at or below the
// middle of the exterior's box and above it.
struct Line {
    double middle = 0, below = 0, above = 0;
    double y() const { return (below + above) / 2; }
};

struct Crossing {
    uint32_t polygon;
    double x;
    bool operator<(const Crossing& o) const { return polygon != o.polygon ? polygon < o.polygon : x < o.x; }
};

// Where the edge a -> b meets the height y (which it crosses).
double crossing_x(const Vertex& a, const Vertex& b, double y) {
    if (a.x == b.x) return a.x;
    return a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
}

}  // namespace

std::optional<Vertex> interior_point(const model::Multipart& polygon) {
    // Exteriors that share area need not be united first: a point inside one of the polygons,
    // outside its own holes, lies in their union.
    const Classified c = classified(polygon, Overlaps::None);
    const auto& roles = c.reading.roles;
    const size_t n = c.rings.size();
    // Each ring's polygon: an exterior's own index, a hole's owner.
    const auto owner = [&](size_t i) { return roles[i].exterior ? i : static_cast<size_t>(roles[i].owner); };
    Scratch<Line> lines(n);
    for (size_t i = 0; i < n; ++i) {
        const Bounds& box = c.shapes[i].box;
        if (!(box.magnitude() <= kGeosMagnitude)) return std::nullopt;
        if (roles[i].exterior) lines[i] = {(box.ymin + box.ymax) / 2, box.ymin, box.ymax};
    }
    for (size_t i = 0; i < n; ++i) {
        Line& line = lines[owner(i)];
        // A ring wholly above or below the nearest heights found so far has none nearer.
        const Bounds& box = c.shapes[i].box;
        if (box.ymin > line.above || box.ymax < line.below) continue;
        for (const Vertex& v : c.rings[i]) {
            if (v.y <= line.middle)
                line.below = std::max(line.below, v.y);
            else
                line.above = std::min(line.above, v.y);
        }
    }
    // Every edge that crosses its polygon's line, counted half-open in y so that each ring
    // crosses it an even number of times.
    Scratch<Crossing> crossings;
    for (size_t i = 0; i < n; ++i) {
        const size_t p = owner(i);
        const double y = lines[p].y();
        if (c.shapes[i].box.ymin > y || c.shapes[i].box.ymax < y) continue;
        const auto ring = c.rings[i];
        for (size_t k = 0, m = ring.size(); k < m; ++k) {
            const Vertex &a = ring[k], &b = ring[k + 1 == m ? 0 : k + 1];
            if ((a.y > y) != (b.y > y)) crossings.push_back({static_cast<uint32_t>(p), crossing_x(a, b, y)});
        }
    }
    std::sort(crossings.begin(), crossings.end());
    // Between the first and second crossing of a polygon the line is inside it, between the second
    // and third outside, and so on.
    std::optional<Vertex> best;
    double widest = 0;
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
        const Crossing &from = crossings[k], &to = crossings[k + 1];
        if (from.polygon != to.polygon) return std::nullopt;  // an odd count: rounding, or no ring GEOS reads so
        if (to.x - from.x > widest) {
            widest = to.x - from.x;
            best = Vertex{(from.x + to.x) / 2, lines[from.polygon].y()};
        }
    }
    return best;
}

}  // namespace ops
