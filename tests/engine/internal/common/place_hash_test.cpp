// Tables of places pick a slot by a hash's low bits. Places that real data writes with few
// significant bits (integer grid corners, halves, whole feet, and their negatives and zeros of
// either sign) must spread over those bits as random places do: the hash that only multiplied put
// every one of them in one slot, and a table of n of them took n^2 probes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ops/common/place_hash.h"

namespace {

struct Place {
    double x, y;
};

TEST(PlaceHash, PlacesWithFewSignificantBitsSpreadOverTheLowBits) {
    const struct {
        const char* name;
        std::function<Place(int)> place;
    } grids[] = {
        {"integer grid",
         [](int k) {
             return Place{double(k % 64), double(k / 64)};
         }},
        {"zig-zag of halves",
         [](int k) {
             return Place{double(k), 0.5 * (k % 2)};
         }},
        {"negative feet far out",
         [](int k) {
             return Place{-1e6 - k, 2e5 + (k % 7)};
         }},
        {"one column",
         [](int k) {
             return Place{0.0, double(k)};
         }},
    };
    constexpr int kPlaces = 4096;
    constexpr uint64_t kSlots = 8192;
    for (const auto& grid : grids) {
        SCOPED_TRACE(grid.name);
        std::set<uint64_t> slots;
        for (int k = 0; k < kPlaces; ++k) {
            const Place p = grid.place(k);
            slots.insert(ops::place_hash(p.x, p.y) & (kSlots - 1));
        }
        // Random slots would take about 3,220 of them (8,192 (1 - e^-1/2)).
        EXPECT_GT(slots.size(), 3000u);
    }
}

TEST(PlaceHash, ZerosOfEitherSignAreOnePlace) {
    EXPECT_EQ(ops::place_hash(0.0, -0.0), ops::place_hash(-0.0, 0.0));
    EXPECT_EQ(ops::hash_with(7, -0.0), ops::hash_with(7, 0.0));
}

}  // namespace
