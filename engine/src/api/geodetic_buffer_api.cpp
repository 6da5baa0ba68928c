// Geodetic buffers, one geometry or many, in the linear unit asked for (metres without a unit).
#include "api/planar_api.h"
#include "ops/geodetic/geodetic_in_units.h"

using model::UnitKind;

extern "C" {

// Passing a null unit handle gives unit_of a null unit, which stands for metres. An area unit
// throws the unit error "Wrong kind of unit." inside execute, with the detail "A linear unit is
// needed.", and rec receives it.
KX_GeometryHandle KX_GeometryEngine_bufferGeodetic(KX_GeometryHandle geometry, KX_UnitHandle unit, int32_t curve_type,
                                                   double distance, double max_deviation,
                                                   const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_GeometryHandle>(rec, __func__, [&] {
        // The unit is resolved after the geometry and curve type among the arguments, and
        // curve_type is handed to ops::curve_type as the raw integer from the caller.
        return api::new_geometry(ops::geodetic_buffer_in(api::geometry(geometry), ops::curve_type(curve_type), distance,
                                                         max_deviation, api::unit_of(unit, UnitKind::Linear)));
    });
}

KX_ArrayHandle KX_GeometryEngine_bufferGeodeticCollection(KX_VectorHandle geometries, KX_VectorHandle distances,
                                                          KX_UnitHandle unit, int32_t curve_type, int32_t union_result,
                                                          double max_deviation, const KX_ErrorCallbackRecord* rec) {
    // The distances must come in a vector of Float64 and the geometries in a vector of geometries,
    // or "Invalid vector." is thrown.
    return api::execute<KX_ArrayHandle>(rec, __func__, [&] {
        return api::new_array(ops::geodetic_buffers_in(
            api::geometries_of(geometries), api::floats_of(distances), ops::curve_type(curve_type), max_deviation,
            union_result != 0 ? ops::BufferResults::United : ops::BufferResults::Each,
            api::unit_of(unit, UnitKind::Linear)));
    });
}

}  // extern "C"
