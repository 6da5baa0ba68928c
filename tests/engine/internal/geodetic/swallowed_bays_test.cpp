// Bays closed across their mouths against the rules read station by station: every station of a run
// left out lies on the mouth's inner side (exact orientation) and, under a mouth longer than the
// short chord, within the allowance of its line; on coasts sampled far finer than their bays, with
// stations along one line, and with runs that turn back past their first station. A straight coast sampled finely
// loses the stations along it.
#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "ops/geodetic/swallowed_bays.h"
#include "ops/rings/exact_side.h"

namespace {

using model::Vertex;

constexpr double kDistance = 100, kAllowance = 0.25;

// The ring in the plane (metres, closing on the first) with stations at the same places in degrees.
struct Coast {
    model::Vertices plane;
    std::vector<ops::Station> stations;
};

Coast coast_of(const model::Vertices& ring) {
    Coast coast{ring, {}};
    for (const auto& v : ring) coast.stations.push_back({{v.x * 1e-5, 40 + v.y * 1e-5}, 0, 0});
    return coast;
}

std::vector<ops::Station> closed(const Coast& coast) {
    ops::OffsetSpacing spacing;
    spacing.distance = kDistance;
    spacing.sample_step = 1e6;
    return ops::bays_closed(GeographicLib::Geodesic::WGS84(), coast.stations, coast.plane, spacing, kAllowance);
}

// Every run the kept stations leave out, checked station by station.
void expect_runs_within_the_rules(const Coast& coast, const std::vector<ops::Station>& kept) {
    const double short_chord =
        2 * std::sqrt((kDistance + kAllowance) * (kDistance + kAllowance) - kDistance * kDistance) / 1.01;
    size_t from = 0;
    for (size_t n = 1; n < kept.size(); ++n) {
        size_t to = from + 1;
        while (coast.stations[to].at.lon != kept[n].at.lon || coast.stations[to].at.lat != kept[n].at.lat) ++to;
        const Vertex &a = coast.plane[from], &b = coast.plane[to];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        for (size_t k = from + 1; k < to; ++k) {
            const Vertex& p = coast.plane[k];
            ASSERT_LE(ops::orientation(a, b, p), 0) << "station " << k << " outside the mouth " << from << "-" << to;
            const double height = std::abs((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / length;
            if (length > short_chord) {
                ASSERT_LE(1.01 * height, kAllowance) << "station " << k << " under the mouth " << from << "-" << to;
            }
        }
        from = to;
    }
    EXPECT_EQ(from, coast.plane.size() - 1);
}

// A ring run clockwise (its outside on the left) round a wavy circle sampled every metre or so:
// bays and headlands a few metres across, shallow stretches, and stretches along one line.
model::Vertices wavy_ring(unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> wave(0.5, 6.0), swing(-0.02, 0.02);
    model::Vertices ring;
    double radius = 300, drift = 0, amplitude = wave(random), length = wave(random) * 4;
    const int n = 2000;
    for (int k = 0; k < n; ++k) {
        const double t = -2 * M_PI * k / n;
        if (k % 97 == 0) {
            amplitude = k % 2 ? 0.05 : wave(random);
            length = wave(random) * 4;
        }
        drift = std::clamp(drift + swing(random), -1.0, 1.0);
        const double r = radius + drift + amplitude * std::sin(k / length);
        // Whole metres: runs of stations along one line.
        const Vertex v{std::round(r * std::cos(t)), std::round(r * std::sin(t))};
        if (ring.empty() || v.x != ring.back().x || v.y != ring.back().y) ring.push_back(v);
    }
    if (ring.back().x == ring.front().x && ring.back().y == ring.front().y) ring.pop_back();
    ring.push_back(ring.front());
    return ring;
}

TEST(SwallowedBays, RunsLeftOutLieInsideTheMouthAndWithinTheAllowance) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        const Coast coast = coast_of(wavy_ring(seed));
        const auto kept = closed(coast);
        EXPECT_LT(kept.size(), coast.stations.size() * 3 / 4) << "seed " << seed;
        expect_runs_within_the_rules(coast, kept);
    }
}

TEST(SwallowedBays, RunsTurningPastAHalfTurnAreKept) {
    const model::Vertices rings[] = {
        // Spikes out and back along one line, and a headland whose tip doubles back past the
        // station before it.
        {{0, 0},
         {-1, 30},
         {-1, 40},
         {-1, 31},
         {0, 60},
         {5, 61},
         {5, 62},
         {5, 58},
         {5, 70},
         {0, 100},
         {40, 100},
         {40, 0},
         {0, 0}},
        // A pocket whose mouth runs back from its first station: its first station lies outside the
        // mouth, on the side the run turns from.
        {{0, 0}, {5, 0}, {5, 5}, {-5, -2}, {-30, 0}, {-30, 40}, {40, 40}, {40, -30}, {-5, -30}, {0, 0}},
        // A run sweeping past a half-turn about its first station and back within it.
        {{0, 0}, {5, 0}, {0, 5}, {-5, -1}, {-5, 1}, {-30, 0}, {-30, 40}, {40, 40}, {40, -30}, {-5, -30}, {0, 0}},
        // A run straight out and straight back through its first station, then off the line.
        {{0, 0}, {10, 0}, {-10, 0}, {-10, 5}, {-10, 50}, {50, 50}, {50, -50}, {0, -50}, {0, 0}},
    };
    for (const auto& ring : rings) {
        const Coast coast = coast_of(ring);
        expect_runs_within_the_rules(coast, closed(coast));
    }
}

TEST(SwallowedBays, AStraightCoastSampledFinelyKeepsFewStations) {
    // A square 400 m across, run clockwise, a station every metre along its sides.
    model::Vertices ring;
    const Vertex corners[] = {{0, 0}, {0, 400}, {400, 400}, {400, 0}};
    for (int side = 0; side < 4; ++side) {
        const Vertex &a = corners[side], &b = corners[(side + 1) % 4];
        for (int k = 0; k < 400; ++k) ring.push_back({a.x + (b.x - a.x) * k / 400, a.y + (b.y - a.y) * k / 400});
    }
    ring.push_back(ring.front());
    const Coast coast = coast_of(ring);
    const auto kept = closed(coast);
    expect_runs_within_the_rules(coast, kept);
    // Each side in runs of at most 128 stations: four runs a side, less the corners' share.
    EXPECT_LE(kept.size(), 4 * 4 + 5);
}

}  // namespace
