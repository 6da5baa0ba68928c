/*
 * Resolves handles of spatial references and units to engine objects, and wraps new engine objects
 * in handles. A null spatial reference or unit handle counts as none and not as an error, while a
 * unit of the wrong kind throws the unit error. The exported functions call these inside execute,
 * so the errors reach the caller's rec.
 */
#include "api/handles.h"

namespace api {

model::SpatialReferencePtr spatial_reference_of(KX_SpatialReferenceHandle handle) {
    if (handle == nullptr) return nullptr;
    // object checks the class tag first. value() yields the shared spatial reference the handle
    // holds.
    return object<model::SpatialReference>(handle, model::ClassTag::SpatialReference).value();
}

KX_SpatialReferenceHandle new_spatial_reference(const model::SpatialReferencePtr& sr) {
    if (!sr) return nullptr;
    return handle_of<KX_SpatialReferenceHandle>(new model::SpatialReference(sr));
}

const model::Unit* unit_of(KX_UnitHandle handle, model::UnitKind kind) {
    if (handle == nullptr) return nullptr;
    const auto& unit = object<model::Unit>(handle, model::ClassTag::Unit);
    // For example, passing an area unit where a buffer distance needs a length fails with the
    // detail "A linear unit is needed.".
    if (unit.kind() != kind)
        throw model::EngineError(
            model::kUnitError, "Wrong kind of unit.",
            kind == model::UnitKind::Area ? "An area unit is needed." : "A linear unit is needed.");
    return &unit;
}

// release hands ownership to the handle, and the matching destroy function frees the object later.
KX_GeometryHandle new_geometry(std::unique_ptr<model::Geometry> g) { return handle_of<KX_GeometryHandle>(g.release()); }

}  // namespace api
