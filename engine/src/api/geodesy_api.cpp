// Geodetic measures: area, length and densification on the ellipsoid of the geometry's spatial
// reference, in the units asked for (square metres and metres without a unit).
#include "api/handles.h"
#include "ops/geodetic/geodetic_in_units.h"

using model::UnitKind;

extern "C" {

double KX_GeometryEngine_areaGeodetic(KX_GeometryHandle geometry, KX_UnitHandle unit, int32_t curve_type,
                                      const KX_ErrorCallbackRecord* rec) {
    // On any failure the answer is 0.0.
    return api::execute<double>(rec, __func__, [&] {
        // The geometry, the curve type and the area unit are resolved as function arguments, whose
        // evaluation order C++ leaves unspecified, so when several are bad, which error is
        // reported is not fixed.
        return ops::geodetic_area_in(api::geometry(geometry), ops::curve_type(curve_type),
                                     api::unit_of(unit, UnitKind::Area));
    });
}

double KX_GeometryEngine_lengthGeodetic(KX_GeometryHandle geometry, KX_UnitHandle unit, int32_t curve_type,
                                        const KX_ErrorCallbackRecord* rec) {
    return api::execute<double>(rec, __func__, [&] {
        // Same as the area, but the unit must be a linear one.
        return ops::geodetic_length_in(api::geometry(geometry), ops::curve_type(curve_type),
                                       api::unit_of(unit, UnitKind::Linear));
    });
}

KX_GeometryHandle KX_GeometryEngine_densifyGeodetic(KX_GeometryHandle geometry, KX_UnitHandle unit, int32_t curve_type,
                                                    double max_segment_length, const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_GeometryHandle>(rec, __func__, [&] {
        // max_segment_length is read in the linear unit passed; the densified result is a new
        // geometry handle, null on failure.
        return api::new_geometry(ops::geodetic_densify_in(api::geometry(geometry), ops::curve_type(curve_type),
                                                          max_segment_length, api::unit_of(unit, UnitKind::Linear)));
    });
}

}  // extern "C"
