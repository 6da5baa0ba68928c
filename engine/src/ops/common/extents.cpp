/*
 * Joins several geometries' extents into one envelope. It starts from the empty envelope with NaN
 * bounds and widens each range with every non-empty extent.
 */
#include "ops/common/extents.h"

#include <algorithm>
#include <cmath>

#include "model/extent.h"
#include "ops/common/spatial_references.h"

namespace ops {
namespace {

// Widens min .. max to hold the values given that are not NaN; NaN ends hold nothing yet.
void widen(double& min, double& max, double a, double b) {
    // E.g. min NaN, values 3 then 1: min becomes 3, then 1. A NaN value is skipped and leaves the
    // range unchanged.
    for (double v : {a, b}) {
        if (std::isnan(v)) continue;
        min = std::isnan(min) ? v : std::min(min, v);
        max = std::isnan(max) ? v : std::max(max, v);
    }
}

void widen(model::Range& r, const model::Range& other) { widen(r.min, r.max, other.min, other.max); }

}  // namespace

std::unique_ptr<model::Envelope> combined_extent(const std::vector<const model::Geometry*>& geometries) {
    auto out = std::make_unique<model::Envelope>(model::kNoBounds, model::Range{}, model::Range{}, model::Dims{});
    out->set_spatial_reference(common_spatial_reference(geometries));
    for (const auto* g : geometries) {
        const auto e = model::extent_of(*g);
        // Taken before the empty check, so an empty geometry that has z still turns z on.
        out->dims |= g->dims;
        if (e->empty()) continue;
        widen(out->xy.xmin, out->xy.xmax, e->xy.xmin, e->xy.xmax);
        widen(out->xy.ymin, out->xy.ymax, e->xy.ymin, e->xy.ymax);
        widen(out->z, e->z);
        widen(out->m, e->m);
    }
    return out;
}

}  // namespace ops
