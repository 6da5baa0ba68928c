// Datum transformations: what the engine reports of one, and its inverse.
#include "api/handles.h"
#include "model/datum_transformation.h"
#include "model/text.h"
#include "ops/projection/transformation_catalog.h"

namespace {

const model::DatumTransformationData& transformation_of(KX_DatumTransformationHandle handle) {
    // Every getter below reads through this: the handle is checked for its class, then the data
    // behind value() is dereferenced.
    return *api::object<model::DatumTransformation>(handle, model::ClassTag::DatumTransformation).value();
}

}  // namespace

extern "C" {

void KX_DatumTransformation_destroy(KX_DatumTransformationHandle transformation, const KX_ErrorCallbackRecord* rec) {
    api::execute<void>(rec, __func__, [&] { api::destroy(transformation, model::ClassTag::DatumTransformation); });
}

KX_SpatialReferenceHandle KX_DatumTransformation_getInputSpatialReference(KX_DatumTransformationHandle transformation,
                                                                          const KX_ErrorCallbackRecord* rec) {
    // Each call makes a new spatial reference handle for the caller to destroy.
    return api::execute<KX_SpatialReferenceHandle>(
        rec, __func__, [&] { return api::new_spatial_reference(transformation_of(transformation).input); });
}

KX_SpatialReferenceHandle KX_DatumTransformation_getOutputSpatialReference(KX_DatumTransformationHandle transformation,
                                                                           const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_SpatialReferenceHandle>(
        rec, __func__, [&] { return api::new_spatial_reference(transformation_of(transformation).output); });
}

uint8_t KX_DatumTransformation_getIsMissingTarnelFiles(KX_DatumTransformationHandle transformation,
                                                       const KX_ErrorCallbackRecord* rec) {
    // On a bad handle execute returns 0, which reads the same as "no grid files missing".
    return api::execute<uint8_t>(rec, __func__,
                                 [&]() -> uint8_t { return transformation_of(transformation).missing_grids; });
}

KX_StringHandle KX_DatumTransformation_getName(KX_DatumTransformationHandle transformation,
                                               const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_StringHandle>(rec, __func__, [&] {
        // The name is copied into a new String handle owned by the caller.
        return api::handle_of<KX_StringHandle>(new model::String(transformation_of(transformation).name));
    });
}

int32_t KX_DatumTransformation_getObjectType(KX_DatumTransformationHandle transformation,
                                             const KX_ErrorCallbackRecord* rec) {
    // The kind is passed out as its numeric enum value.
    return api::execute<int32_t>(rec, __func__,
                                 [&] { return static_cast<int32_t>(transformation_of(transformation).kind); });
}

KX_DatumTransformationHandle KX_DatumTransformation_getInverse(KX_DatumTransformationHandle transformation,
                                                               const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_DatumTransformationHandle>(rec, __func__, [&] {
        // ops::inverse computes the inverse from the data, and the result is wrapped in a new
        // handle that the caller must destroy.
        return api::handle_of<KX_DatumTransformationHandle>(
            new model::DatumTransformation(ops::inverse(transformation_of(transformation))));
    });
}

}  // extern "C"
