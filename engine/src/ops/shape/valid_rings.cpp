/*
 * Proves a polygon valid or invalid from its rings alone where that is quick, and otherwise
 * answers Unknown so that GEOS decides. Both entry points first ask rings_apart: a ring meeting
 * itself or two rings crossing means Invalid. Rings that are apart are Valid unless some hole's
 * box holds another hole of the same polygon. proven_validity takes the roles PolygonRings already
 * holds, while validity_as_given reads the rings afresh and requires that reading to match the
 * given order.
 */
#include "ops/shape/valid_rings.h"

#include "ops/common/bounds.h"
#include "ops/common/scratch.h"
#include "ops/rings/box_holders.h"
#include "ops/rings/disjoint_rings.h"
#include "ops/rings/ring_reading.h"

namespace ops {
namespace {

// Whether some hole's box holds the box of another hole of the same polygon: rings apart, the one
// may then hold the other, which GEOS refuses (the reading gives a hole the smallest exterior
// holding it, not the smallest ring).
bool hole_boxes_nest(std::span<const std::span<const model::Vertex>> rings, const std::vector<size_t>& starts) {
    std::vector<Bounds> boxes(rings.size());
    std::vector<uint32_t> holes;
    std::vector<size_t> owner(rings.size());
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t end = k + 1 < starts.size() ? starts[k + 1] : rings.size();
        // With fewer than two holes no hole can hold a sibling; e.g. starts {0,3} over five rings:
        // polygon 0 has holes 1 and 2 (checked), polygon 1 has only hole 4 (skipped).
        if (end - starts[k] < 3) continue;  // one hole or none
        for (size_t h = starts[k] + 1; h < end; ++h) {
            for (const auto& v : rings[h]) boxes[h].join({v.x, v.y, v.x, v.y});
            holes.push_back(static_cast<uint32_t>(h));
            owner[h] = k;
        }
    }
    if (holes.empty()) return false;
    Scratch<uint32_t> ids;
    ids.assign(holes.begin(), holes.end());
    const BoxHolders index(boxes, std::move(ids));
    for (uint32_t h : holes) {
        // A box holder counts as nesting only when it is another hole of the same polygon; the
        // hole itself and holes of other polygons are accepted.
        const bool none = index.each_holder(boxes[h], [&](uint32_t j) { return j == h || owner[j] != owner[h]; });
        if (!none) return true;
    }
    return false;
}

}  // namespace

Validity proven_validity(const PolygonRings& polygon) {
    // Rings marked united are left to GEOS.
    if (polygon.united) return Validity::Unknown;
    switch (rings_apart(polygon.rings)) {
        case RingsApart::Yes:
            return hole_boxes_nest(polygon.rings, polygon.starts) ? Validity::Unknown : Validity::Valid;
        case RingsApart::RingMeetsItself:
        case RingsApart::RingsCross:
            return Validity::Invalid;
        default:
            return Validity::Unknown;
    }
}

Validity validity_as_given(std::span<const std::span<const model::Vertex>> rings, const std::vector<size_t>& starts) {
    const RingsApart apart = rings_apart(rings);
    if (apart == RingsApart::RingMeetsItself || apart == RingsApart::RingsCross) return Validity::Invalid;
    if (apart != RingsApart::Yes) return Validity::Unknown;
    const RingReading reading = read_rings(rings, Overlaps::Nested);
    // Overlapping exteriors are left to GEOS.
    if (reading.overlapping) return Validity::Unknown;
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t end = k + 1 < starts.size() ? starts[k + 1] : rings.size();
        // Each first ring must read as an exterior, and each following ring as a hole owned by
        // that exterior's index; any other reading differs from the given roles.
        if (!reading.roles[starts[k]].exterior) return Validity::Unknown;
        for (size_t h = starts[k] + 1; h < end; ++h)
            if (reading.roles[h].exterior || reading.roles[h].owner != static_cast<int>(starts[k]))
                return Validity::Unknown;
    }
    return hole_boxes_nest(rings, starts) ? Validity::Unknown : Validity::Valid;
}

}  // namespace ops
