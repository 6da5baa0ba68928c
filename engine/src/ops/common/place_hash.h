// Hashes of places in the plane, for tables that pick a slot by a hash's low bits. The bits of a
// double that is an integer, or a short binary fraction, end in a long run of zeros (grid and parcel
// corners, pixel edges, coordinates in whole feet): a hash that only multiplies keeps those zeros
// low, and every such place then lands in one slot. So every input bit is spread over the low ones.
#pragma once

#include <bit>
#include <cstdint>

namespace ops {

// The finalizer of splitmix64: every input bit reaches every output bit.
inline uint64_t mixed(uint64_t h) {
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ULL;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBULL;
    return h ^ (h >> 31);
}

// Where `h` runs on with one more coordinate; + 0.0 folds -0 into 0, which compare equal.
inline uint64_t hash_with(uint64_t h, double v) { return mixed(h ^ std::bit_cast<uint64_t>(v + 0.0)); }

inline uint64_t place_hash(double x, double y) { return hash_with(hash_with(0, x), y); }

}  // namespace ops
