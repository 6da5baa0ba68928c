// Overlays, clipping and the unions and extents of collections.
#include "api/planar_api.h"
#include "model/envelope.h"
#include "ops/common/extents.h"
#include "ops/planar/overlay.h"

namespace {

// The four binary overlays share this helper. name is the caller's __func__, so errors carry the
// exported function's name and not "overlay".
KX_GeometryHandle overlay(const char* name, ops::Overlay op, KX_GeometryHandle a, KX_GeometryHandle b,
                          const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_GeometryHandle>(
        rec, name, [&] { return api::new_geometry(ops::overlay(op, api::geometry(a), api::geometry(b))); });
}

}  // namespace

extern "C" {

KX_GeometryHandle KX_GeometryEngine_intersection(KX_GeometryHandle geometry, KX_GeometryHandle other,
                                                 const KX_ErrorCallbackRecord* rec) {
    // geometry is the first operand and other the second. This order matters for difference, which
    // keeps what lies in geometry but not in other.
    return overlay(__func__, ops::Overlay::Intersection, geometry, other, rec);
}

KX_GeometryHandle KX_GeometryEngine_union(KX_GeometryHandle geometry, KX_GeometryHandle other,
                                          const KX_ErrorCallbackRecord* rec) {
    return overlay(__func__, ops::Overlay::Union, geometry, other, rec);
}

KX_GeometryHandle KX_GeometryEngine_difference(KX_GeometryHandle geometry, KX_GeometryHandle other,
                                               const KX_ErrorCallbackRecord* rec) {
    // The order is geometry minus other. Swapping the handles gives a different result.
    return overlay(__func__, ops::Overlay::Difference, geometry, other, rec);
}

KX_GeometryHandle KX_GeometryEngine_symmetricDifference(KX_GeometryHandle geometry, KX_GeometryHandle other,
                                                        const KX_ErrorCallbackRecord* rec) {
    return overlay(__func__, ops::Overlay::SymmetricDifference, geometry, other, rec);
}

KX_ArrayHandle KX_GeometryEngine_intersections(KX_GeometryHandle geometry, KX_GeometryHandle other,
                                               const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_ArrayHandle>(rec, __func__, [&] {
        // This returns an array of geometries, where intersection returns a single geometry.
        return api::new_array(ops::intersections(api::geometry(geometry), api::geometry(other)));
    });
}

KX_GeometryHandle KX_GeometryEngine_clip(KX_GeometryHandle geometry, KX_GeometryHandle envelope,
                                         const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_GeometryHandle>(rec, __func__, [&] {
        // The second handle must be a geometry of kind Envelope, or "Invalid handle." is thrown
        // before any clipping starts. The first handle may be any geometry.
        const auto& e = api::geometry_of<model::Envelope>(envelope, model::GeometryKind::Envelope, "envelope");
        return api::new_geometry(ops::clip(api::geometry(geometry), e));
    });
}

KX_GeometryHandle KX_GeometryEngine_unionCollection(KX_VectorHandle geometries, const KX_ErrorCallbackRecord* rec) {
    // The pointers from geometries_of are borrowed from the vector, which stays alive for the
    // length of the call.
    return api::execute<KX_GeometryHandle>(
        rec, __func__, [&] { return api::new_geometry(ops::union_all(api::geometries_of(geometries))); });
}

KX_GeometryHandle KX_GeometryEngine_combineExtents(KX_GeometryHandle geometry, KX_GeometryHandle other,
                                                   const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_GeometryHandle>(rec, __func__, [&] {
        // The two geometries are passed as a two-element list of pointers, so the same
        // combined_extent serves pairs and vectors.
        return api::new_geometry(ops::combined_extent({&api::geometry(geometry), &api::geometry(other)}));
    });
}

KX_GeometryHandle KX_GeometryEngine_combineExtentsCollection(KX_VectorHandle geometries,
                                                             const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_GeometryHandle>(
        rec, __func__, [&] { return api::new_geometry(ops::combined_extent(api::geometries_of(geometries))); });
}

}  // extern "C"
