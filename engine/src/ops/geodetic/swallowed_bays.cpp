#include "ops/geodetic/swallowed_bays.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ops/rings/edge_buckets.h"
#include "ops/rings/exact_side.h"

namespace ops {
namespace {

// Lengths in the gnomonic plane of the sphere of the equatorial radius are at least the sphere's;
// the ellipsoid's exceed the sphere's by up to 0.34% (its radii of curvature at a pole), taken
// as 1% here.
constexpr double kLengthMargin = 1.01;
// The most stations a run left out may hold: each station looks no farther ahead, so that a coast
// sampled far finer than the distance's bays costs a bounded scan at each station.
constexpr size_t kLongestRun = 128;
// How many of the longest chords that pass are tried against the rest of the ring before the
// station next along is kept.
constexpr size_t kMouthsTried = 3;

// The directions from a station to the stations of a run after it, kept as the two that bound the
// arc they span while it stays under a half-turn. A chord from the station leaves every station of
// the run on its right (or on it) exactly when it leaves those two so: each chord's test is two
// exact orientations, where reading the whole run under every chord made a coast sampled far finer
// than its bays cost the run's length squared at each station.
class RunWedge {
public:
    explicit RunWedge(const model::Vertex& from) : from_(from) {}

    // Takes p into the run. False once the directions span a half-turn or more: then no chord leaves
    // them all on its right but one along them, and none is looked for.
    bool take(const model::Vertex& p) {
        if (p.x == from_.x && p.y == from_.y) return true;  // on every chord from the station
        if (!any_) {
            low_ = high_ = p;
            any_ = true;
            return true;
        }
        const int low = orientation(from_, low_, p), high = orientation(from_, high_, p);
        if (low == 0 && high == 0) return same_way(low_, p);  // the run so far lies along one ray
        if (low >= 0 && high <= 0) return true;
        if (low > 0 && high > 0) {
            high_ = p;
            return true;
        }
        if (low < 0 && high < 0) {
            low_ = p;
            return true;
        }
        return false;
    }

    // Whether every station taken lies on the right of the line from the station to b, or on it.
    bool leaves_right(const model::Vertex& b) const {
        return !any_ || (orientation(from_, high_, b) >= 0 && orientation(from_, low_, b) >= 0);
    }

private:
    // Whether p, on the line through the station and q, lies on q's side of the station: the signs
    // of the differences are exact.
    bool same_way(const model::Vertex& q, const model::Vertex& p) const {
        const auto sign = [](double v) { return (v > 0) - (v < 0); };
        return sign(q.x - from_.x) == sign(p.x - from_.x) && sign(q.y - from_.y) == sign(p.y - from_.y);
    }

    model::Vertex from_, low_{}, high_{};  // low_: the most clockwise direction, high_: the most anticlockwise
    bool any_ = false;
};

// The chords from a station that pass within `height` of every station of the run, on the right
// where the wedge keeps them: a station r away at angle t passes within it while the chord turns
// anticlockwise of t by at most asin(height / r), so the chords allowed are those up to the least
// such bound. Angles are taken from the first station farther than `height`; the wedge keeps every
// direction within a half-turn of it. A station behind the station the chord leaves from may lie
// nearer the chord's line than this allows; such a run is kept, as a run too deep is.
class RunSleeve {
public:
    RunSleeve(const model::Vertex& from, double height) : from_(from), height_(height) {}

    void take(const model::Vertex& p) {
        const double dx = p.x - from_.x, dy = p.y - from_.y, r = std::hypot(dx, dy);
        if (!(r > height_)) return;
        if (!referenced_) {
            reference_ = {dx, dy};
            referenced_ = true;
        }
        most_ = std::min(most_, angle(dx, dy) + std::asin(height_ / r));
    }

    bool passes(const model::Vertex& b) const {
        if (!referenced_) return true;
        double turn = angle(b.x - from_.x, b.y - from_.y);
        // A chord the wedge allows turns from the reference by [0, pi]; atan2 gives -pi for pi.
        if (turn < -M_PI / 2) turn += 2 * M_PI;
        return turn <= most_;
    }

private:
    double angle(double dx, double dy) const {
        return std::atan2(reference_.x * dy - reference_.y * dx, reference_.x * dx + reference_.y * dy);
    }

    model::Vertex from_;
    double height_;
    model::Vertex reference_{};
    bool referenced_ = false;
    double most_ = std::numeric_limits<double>::infinity();
};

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
    // A run's stations stand within this of the chord's line when the chord is not short.
    const double shallow = allowance / kLengthMargin * (1 - 1e-9);
    std::vector<Station> kept{stations[0]};
    std::vector<size_t> mouths;
    size_t i = 0;
    while (i < last) {
        mouths.clear();
        const model::Vertex& a = plane[i];
        RunWedge wedge(a);
        RunSleeve sleeve(a, shallow);
        size_t sleeved = i + 1;  // the sleeve takes the run only once a chord is long, then as it grows
        for (size_t j = i + 2; j <= std::min(last, i + kLongestRun); ++j) {
            if (!wedge.take(plane[j - 1])) break;
            const model::Vertex& b = plane[j];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            // No chord longer than the spacing's samples: a band's offset bows out between them.
            if (length > spacing.sample_step) break;
            const bool short_enough = length <= short_chord;
            const bool inside = length > 0 && wedge.leaves_right(b);
            if (inside && !short_enough)
                for (; sleeved < j; ++sleeved) sleeve.take(plane[sleeved]);
            const bool swallowed = inside && (short_enough || sleeve.passes(b));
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
