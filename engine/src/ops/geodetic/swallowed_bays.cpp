#include "ops/geodetic/swallowed_bays.h"

#include <algorithm>
#include <cmath>

#include "ops/rings/edge_buckets.h"
#include "ops/rings/exact_side.h"

namespace ops {
namespace {

// Lengths in the gnomonic plane of the sphere of the equatorial radius are at least the sphere's;
// the ellipsoid's exceed the sphere's by up to 0.34% (its radii of curvature at a pole), taken
// as 1% here.
constexpr double kLengthMargin = 1.01;
// The most stations a run left out may hold: a coast sampled far finer than the distance's bays
// would otherwise make each chord's test read thousands of stations.
constexpr size_t kLongestRun = 128;
// How many of the longest chords that pass are tried against the rest of the ring before the
// station next along is kept.
constexpr size_t kMouthsTried = 3;

// How far (metres, in the plane) p stands from the line through a and b, `length` apart.
double height(const model::Vertex& a, const model::Vertex& b, const model::Vertex& p, double length) {
    return std::abs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length;
}

}  // namespace

std::vector<Station> bays_closed(const GeographicLib::Geodesic& geodesic, const std::vector<Station>& stations,
                                 const model::Vertices& plane, const OffsetSpacing& spacing, double allowance) {
    const double distance = spacing.distance;
    const size_t last = stations.size() - 1;
    if (!(allowance > 0) || stations.size() < 4) return stations;
    // The longest chord whose middle's offset lies within the allowance of its ends.
    const double reach = distance + allowance;
    const double short_chord = 2 * std::sqrt(reach * reach - distance * distance) / kLengthMargin;
    const std::span<const model::Vertex> ring(plane.data(), last);
    const EdgeBuckets edges(ring, 0);
    if (!edges.filed()) return stations;
    // Whether the mouth from station i to station j meets no edge of the ring but the bay's own and
    // the two that end at it: the rest of the ring neither enters the bay nor crosses its mouth, so
    // the ring with the bay closed stays apart from itself.
    const auto clear = [&](size_t i, size_t j) {
        const model::Vertex &a = plane[i], &b = plane[j];
        const Bounds box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        const size_t before = (i + last - 1) % last, after = j % last;
        return edges.each_run(box, [&](const Bounds& run, size_t first, size_t end) {
            if (!run.meets(box)) return true;
            for (size_t k = first; k < end; ++k) {
                if ((k >= i && k < j) || k == before || k == after) continue;
                if (segments_meet(a, b, ring[k], ring[k + 1 == last ? 0 : k + 1])) return false;
            }
            return true;
        });
    };
    std::vector<Station> kept{stations[0]};
    std::vector<size_t> mouths;
    size_t i = 0;
    while (i < last) {
        mouths.clear();
        const model::Vertex& a = plane[i];
        for (size_t j = i + 2; j <= std::min(last, i + kLongestRun); ++j) {
            const model::Vertex& b = plane[j];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            // No chord longer than the spacing's samples: a band's offset bows out between them.
            if (length > spacing.sample_step) break;
            const bool short_enough = length <= short_chord;
            bool inside = length > 0;
            double deepest = 0;
            for (size_t k = i + 1; k < j && inside; ++k) {
                inside = orientation(a, b, plane[k]) <= 0;
                if (!short_enough) deepest = std::max(deepest, height(a, b, plane[k], length));
            }
            const bool swallowed = inside && (short_enough || kLengthMargin * deepest <= allowance);
            if (swallowed) mouths.push_back(j);
            // Past the short chords, only a shallow run may be left out: once a chord is neither,
            // longer ones seldom are.
            if (!swallowed && !short_enough) break;
        }
        size_t best = i + 1;
        for (size_t t = 0; t < std::min(kMouthsTried, mouths.size()); ++t)
            if (clear(i, mouths[mouths.size() - 1 - t])) {
                best = mouths[mouths.size() - 1 - t];
                break;
            }
        if (best > i + 1) {
            double length = 0, out = 0, in = 0;
            const LonLat &p = stations[i].at, &q = stations[best].at;
            geodesic.Inverse(p.lat, p.lon, q.lat, q.lon, length, out, in);
            kept.back().out = out;
            kept.push_back(stations[best]);
            kept.back().in = in;
        } else {
            kept.push_back(stations[best]);
        }
        i = best;
    }
    return kept;
}

}  // namespace ops
