/*
 * Refuses GEOS forms whose bounds pass kGeosMagnitude, and repairs invalid ones with make-valid's
 * structure method, dropping collapsed parts.
 */
#include "ops/geos/geos_refusals.h"

#include <cmath>
#include <string>

#include "model/engine_error.h"
#include "ops/geos/geos_bounds.h"

namespace ops {

void check_magnitude(const GEOSGeometry* g, const char* operation) {
    const auto bounds = geos_bounds(g);
    if (!bounds) {
        // An empty geometry has no bounds and is no fault; any other geometry without bounds is a
        // GEOS failure.
        if (GEOSisEmpty_r(geos(), g) == 1) return;
        geos_failed(operation);
    }
    check_magnitude(*bounds, operation);
}

void check_magnitude(const Bounds& bounds, const char* operation) {
    // The negated test refuses NaN bounds too, since NaN fails every comparison.
    for (double b : {bounds.xmin, bounds.ymin, bounds.xmax, bounds.ymax})
        if (!(std::fabs(b) <= kGeosMagnitude))
            throw model::EngineError(model::kGeometryError,
                                     std::string("Coordinates are too large for the ") + operation + ".",
                                     "Planar operations take coordinates up to 1e100 in magnitude.");
}

GeosPtr make_valid(const GEOSGeometry* g) {
    check_magnitude(g, "repair");
    const GeosMakeValidParams params(GEOSMakeValidParams_create_r(geos()));
    // A parameter object that could not be made or set is a failure of the repair itself.
    if (!params || GEOSMakeValidParams_setMethod_r(geos(), params.get(), GEOS_MAKE_VALID_STRUCTURE) == 0 ||
        GEOSMakeValidParams_setKeepCollapsed_r(geos(), params.get(), 0) == 0)
        geos_failed("repairing an invalid geometry");
    return geos_check(GEOSMakeValidWithParams_r(geos(), g, params.get()), "repairing an invalid geometry");
}

GeosPtr unary_union(const GEOSGeometry* g) {
    // Only one input is passed, so the lambda ignores the second, which stays null through the
    // retry.
    return with_repair(
        "union", [](const GEOSGeometry* x, const GEOSGeometry*) { return GEOSUnaryUnion_r(geos(), x); }, g);
}

}  // namespace ops
