// The ring reading on its own: sets of rings as real polygons have them and the role each ring
// takes, in whichever order the rings come (the Python tables reach the same reading through whole
// operations and compare those with shapely; here a wrong role shows as the role itself).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "internal/rings/square_ring.h"
#include "ops/rings/ring_reading.h"

namespace {

using model::Vertex;
using ring_test::Ring;
using ring_test::square;

Ring reversed(Ring r) {
    std::reverse(r.begin(), r.end());
    return r;
}

Ring shifted(Ring r, double dx, double dy) {
    for (auto& v : r) v = {v.x + dx, v.y + dy};
    return r;
}

// One exterior and its holes: owner -1 marks an exterior, else the index of the ring it is a hole of.
struct Case {
    const char* name;
    std::vector<Ring> rings;
    std::vector<int> owners;
    bool overlapping = false;
};

// A coast of long narrow bays, open to the north, with `teeth` teeth of land between them (x from k to
// k + 1/2, the bay to k + 1): every height crosses every tooth, so its sides are asked across the
// bays as well as along them. In each bay an island, one touching the tooth west of it along an
// edge; in each tooth a lake, and one in the land below the bays. An island across a tooth's shore
// makes the exteriors overlap (reported where crossings are asked for).
Case coast_with_bays(int teeth, bool island_across_a_shore) {
    Ring coast{{0, 0}, {0, 10}};
    for (int k = 0; k < teeth; ++k)
        coast.insert(coast.end(), {{k + 0.5, 10}, {k + 0.5, 1}, {k + 1.0, 1}, {k + 1.0, 10}});
    coast.back() = {teeth + 0.0, 0};                                    // the last bay open to the east too
    for (int k = teeth - 1; k > 0; --k) coast.push_back({k + 0.0, 0});  // a base of short edges
    Case c{"coast of narrow bays", {coast}, {-1}};
    for (int k = 0; k + 1 < teeth; ++k) {
        const double low = 2 + k % 6;
        c.rings.push_back(square(k + (k == 3 ? 0.5 : 0.6), low, 0.3, true));  // island
        c.owners.push_back(-1);
        const double shore = k + 0.5;
        // Most lakes lie inside their tooth; one has two vertices on its shore, and one runs along
        // the shore thinner than rounding can tell from it.
        c.rings.push_back(k == 5   ? Ring{{shore, 6}, {shore - 0.2, 5}, {shore, 4}}
                          : k == 7 ? Ring{{shore, 8}, {shore - 1e-14, 5}, {shore, 2}}
                                   : square(k + 0.1, low, 0.3, false));
        c.owners.push_back(0);
    }
    // A lake in the strip of land below the bays, far from every shore but the base's.
    c.rings.push_back(square(teeth / 3 + 0.2, 0.3, 0.4, false));
    c.owners.push_back(0);
    if (island_across_a_shore) {
        c.name = "coast of narrow bays, an island across a shore";
        // Its first vertex in the bay: only its edges tell that it reaches the tooth.
        const double x = teeth / 2;
        c.rings.push_back({{x + 0.75, 8.7}, {x + 0.75, 8.5}, {x + 0.4, 8.5}, {x + 0.4, 8.7}});
        c.owners.push_back(-1);
        c.overlapping = true;
    }
    return c;
}

std::vector<Case> cases() {
    const Ring shell = square(0, 0, 10, true);
    // Holes (counter-clockwise) with two vertices on the shell's edge and one inside, where the
    // vertex inside decides; and with every vertex a vertex of the shell, where a point strictly
    // inside the hole decides.
    const Ring edge_hole{{0, 2}, {4, 5}, {0, 8}};
    const Ring corner_hole{{0, 0}, {10, 0}, {10, 10}};
    // A hole along the shell's edge thinner than rounding can tell from the edge (a few ulps of 1e7).
    const double far = 1e7, thin = far * 1e-15;
    const Ring far_shell = square(far, far, 10, true);
    const Ring sliver_hole{{far, far + 2}, {far + thin, far + 5}, {far, far + 8}};
    return {
        {"shell and hole, written as results are", {shell, square(2, 2, 3, false)}, {-1, 0}},
        {"shell and hole in OGC's winding", {square(0, 0, 10, false), square(2, 2, 3, true)}, {-1, 0}},
        {"hole listed first", {square(2, 2, 3, false), shell}, {1, -1}},
        {"island in a lake, OGC's winding",
         {square(0, 0, 10, false), square(2, 2, 6, true), square(4, 4, 2, false)},
         {-1, 0, -1}},
        {"island in a lake, all counter-clockwise",
         {square(0, 0, 10, false), square(2, 2, 6, false), square(4, 4, 2, false)},
         {-1, 0, -1}},
        {"clockwise inside clockwise: a second exterior", {shell, square(2, 2, 3, true)}, {-1, -1}, true},
        {"two holes in one of two shells",
         {square(0, 0, 10, true), square(20, 0, 10, true), square(21, 1, 2, false), square(25, 5, 2, false)},
         {-1, -1, 1, 1}},
        {"parcels sharing edges", {square(0, 0, 1, true), square(1, 0, 1, true), square(0, 1, 1, true)}, {-1, -1, -1}},
        {"hole touching the shell along an edge", {shell, edge_hole}, {-1, 0}},
        {"hole on the shell's corners", {shell, corner_hole}, {-1, 0}},
        // Every counter-clockwise ring lies in the box of a clockwise one, so the rings read as
        // results are written: two exteriors, whichever holds the other.
        {"clockwise ring with the box of a counter-clockwise one",
         {reversed(shell), reversed(corner_hole)},
         {-1, -1},
         true},
        {"sliver hole along the shell's edge, far out", {far_shell, sliver_hole}, {-1, 0}},
        {"shell and hole far out", {shifted(shell, far, -far), shifted(square(2, 2, 3, false), far, -far)}, {-1, 0}},
        {"equal rings read by nesting hold neither",
         {square(0, 0, 10, false), square(0, 0, 10, false)},
         {-1, -1},
         true},
        coast_with_bays(60, false),
    };
}

std::vector<int> owners_of(const ops::RingReading& reading) {
    std::vector<int> out;
    for (const auto& role : reading.roles) out.push_back(role.exterior ? -1 : role.owner);
    return out;
}

TEST(RingReading, RolesOfRingSets) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const ops::RingReading reading = ops::read_rings(c.rings, ops::Overlaps::Nested);
        EXPECT_EQ(owners_of(reading), c.owners);
        EXPECT_EQ(reading.overlapping, c.overlapping);
    }
}

// Exteriors whose boundaries cross into each other are found across the bays too.
TEST(RingReading, CrossingExteriorsOfACoastOfNarrowBays) {
    for (const bool across : {false, true}) {
        const Case c = coast_with_bays(60, across);
        SCOPED_TRACE(c.name);
        const ops::RingReading reading = ops::read_rings(c.rings, ops::Overlaps::Crossing);
        EXPECT_EQ(owners_of(reading), c.owners);
        EXPECT_EQ(reading.overlapping, c.overlapping);
    }
}

// The roles follow the rings, not their order: the rings given last first read the same.
TEST(RingReading, RolesDoNotHangOnTheOrderOfRings) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const size_t n = c.rings.size();
        const std::vector<Ring> backwards(c.rings.rbegin(), c.rings.rend());
        std::vector<int> expected(n);
        for (size_t i = 0; i < n; ++i) {
            const int owner = c.owners[n - 1 - i];
            expected[i] = owner < 0 ? -1 : static_cast<int>(n - 1) - owner;
        }
        EXPECT_EQ(owners_of(ops::read_rings(backwards, ops::Overlaps::Nested)), expected);
    }
}

// Areas are each ring's own, unsigned, whatever role it takes; the measures take them from here.
TEST(RingReading, AreasAreEachRingsShoelace) {
    const auto reading = ops::read_rings({square(0, 0, 10, true), square(2, 2, 3, false), {{0, 0}, {4, 0}, {0, 3}}},
                                         ops::Overlaps::None);
    ASSERT_EQ(reading.areas.size(), 3u);
    EXPECT_DOUBLE_EQ(reading.areas[0], 100);
    EXPECT_DOUBLE_EQ(reading.areas[1], 9);
    EXPECT_DOUBLE_EQ(reading.areas[2], 6);
}

TEST(RingReading, PointSide) {
    using ops::Location;
    const Ring ring = square(0, 0, 10, true);
    const struct {
        Vertex p;
        Location location;
    } rows[] = {
        {{5, 5}, Location::Interior},  {{15, 5}, Location::Exterior},     {{10, 5}, Location::Boundary},
        {{0, 0}, Location::Boundary},  {{5, 1e-300}, Location::Boundary}, {{-1e-300, 5}, Location::Boundary},
        {{5, -1}, Location::Exterior},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.p.x) + ", " + std::to_string(row.p.y));
        EXPECT_EQ(ops::point_side(row.p, ring), row.location);
    }
}

}  // namespace
