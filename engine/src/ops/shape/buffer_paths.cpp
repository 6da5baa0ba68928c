#include "ops/shape/buffer_paths.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "model/vertex.h"
#include "ops/curves/curve_densify.h"
#include "ops/geos/geos_shapes.h"

namespace ops {
namespace {

using model::Vertex;

// At least four units in the last place of the larger magnitude (DBL_EPSILON times a magnitude is
// one unit or more): rounding noise reaches two on either side of a recorded point.
constexpr double kNearRepeat = 4 * DBL_EPSILON;

bool near_repeat(const Vertex& a, const Vertex& b) {
    const double within = kNearRepeat * std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
    return std::fabs(a.x - b.x) <= within && std::fabs(a.y - b.y) <= within;
}

}  // namespace

std::span<const Vertex> without_near_repeats(std::span<const Vertex> path, model::Vertices& kept) {
    // Real paths have no such steps: they are read where they lie, with no copy.
    const auto first = std::adjacent_find(path.begin(), path.end(), near_repeat);
    if (first == path.end()) return path;
    kept.assign(path.begin(), first + 1);
    bool last_left_out = true;
    for (auto v = first + 2; v < path.end(); ++v) {
        last_left_out = near_repeat(kept.back(), *v);
        if (!last_left_out) kept.push_back(*v);
    }
    if (last_left_out) {
        // The path ends where it ended (its end cap stands there): the vertices near its end give way.
        const Vertex last = path.back();
        while (kept.size() > 1 && near_repeat(kept.back(), last)) kept.pop_back();
        const Vertex start = kept.front();
        kept.push_back(kept.size() == 1 && near_repeat(start, last) ? start : last);
    }
    return kept;
}

namespace {

// Whether GEOS may build the inner side of the closed path wrongly as a ring: whether the distance
// reaches the ring's area over its length. The largest circle inside a convex ring has at least
// that radius, so a shorter distance cannot reach across it; a ring that doubles back on itself
// has little area for its length. Rings of real data far larger than the distance keep GEOS's
// ring treatment, which builds their buffer in half the time.
bool ring_within_reach(std::span<const Vertex> ring, double distance) {
    double twice_area = 0, length = 0;
    const Vertex& o = ring.front();  // coordinates taken from the first vertex keep their digits
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
        const double x0 = ring[i].x - o.x, y0 = ring[i].y - o.y, x1 = ring[i + 1].x - o.x, y1 = ring[i + 1].y - o.y;
        twice_area += x0 * y1 - x1 * y0;
        length += std::hypot(x1 - x0, y1 - y0);
    }
    return 2 * distance * length >= std::fabs(twice_area);
}

}  // namespace

GeosPtr buffer_paths(const model::Multipart& polyline, double distance) {
    std::vector<GeosPtr> lines;
    lines.reserve(polyline.parts.size());
    model::Vertices straight, kept;
    for (const auto& part : polyline.parts) {
        const auto path = without_near_repeats(straight_vertices(part, straight), kept);
        if (path.size() < 2) continue;
        // GEOS takes a path of four or more vertices whose ends are equal for a ring.
        if (path.size() >= 4 && model::same_xy(path.front(), path.back()) && ring_within_reach(path, distance)) {
            lines.push_back(geos_line_string(path.first(path.size() - 1)));
            lines.push_back(geos_line_string(path.last(2)));
        } else {
            lines.push_back(geos_line_string(path));
        }
    }
    return geos_collection(GEOS_MULTILINESTRING, std::move(lines));
}

}  // namespace ops
