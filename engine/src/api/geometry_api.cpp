// What every geometry answers, its destruction, and the engine's JSON text.
#include <cstring>

#include "api/handles.h"
#include "model/extent.h"
#include "model/geometry_json.h"
#include "model/multipart.h"
#include "model/text.h"

namespace {

// Only polylines and polygons are examined. Every other kind answers false without a look at its
// parts.
bool has_curves(const model::Geometry& g) {
    if (g.kind() != model::GeometryKind::Polyline && g.kind() != model::GeometryKind::Polygon) return false;
    // The cast relies on both of those kinds being stored as Multipart. The loop stops at the
    // first part that has curves.
    for (const auto& part : static_cast<const model::Multipart&>(g).parts)
        if (model::has_curves(part)) return true;
    return false;
}

// A geometry destroyed by execute's way.
[[gnu::noinline]] void destroy_geometry(KX_GeometryHandle geometry, const KX_ErrorCallbackRecord* rec,
                                        const char* name) {
    // Points are released with Point::destroy instead of delete, because they come from
    // Point::made or Point::kept and not from new. Every other kind is deleted. Any error from the
    // handle lookup goes to rec under the name of the exported function.
    api::execute<void>(rec, name, [&] {
        auto& g = api::geometry(geometry);
        if (g.kind() == model::GeometryKind::Point) return model::Point::destroy(&static_cast<model::Point&>(g));
        delete &g;
    });
}

}  // namespace

extern "C" {

// The points handed out per vertex read back are destroyed on the fast way (see api::fast_way).
void KX_Geometry_destroy(KX_GeometryHandle geometry, const KX_ErrorCallbackRecord* rec) {
    // On the fast way, a handle to a point goes straight to Point::destroy without execute. Any
    // other kind, a handle that object_if rejects, or a fast_way that is off falls through to
    // destroy_geometry.
    if (api::fast_way()) [[likely]]
        if (model::Point* p = api::point_if(geometry)) [[likely]]
            return model::Point::destroy(p);
    destroy_geometry(geometry, rec, __func__);
}

KX_GeometryHandle KX_Geometry_getExtent(KX_GeometryHandle geometry, const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_GeometryHandle>(
        rec, __func__, [&] { return api::new_geometry(model::extent_of(api::geometry(geometry))); });
}

uint8_t KX_Geometry_getHasCurves(KX_GeometryHandle geometry, const KX_ErrorCallbackRecord* rec) {
    // The bool from has_curves is returned as 0 or 1.
    return api::execute<uint8_t>(rec, __func__, [&]() -> uint8_t { return has_curves(api::geometry(geometry)); });
}

uint8_t KX_Geometry_getHasM(KX_GeometryHandle geometry, const KX_ErrorCallbackRecord* rec) {
    return api::execute<uint8_t>(rec, __func__, [&]() -> uint8_t { return api::geometry(geometry).dims.has_m; });
}

uint8_t KX_Geometry_getHasZ(KX_GeometryHandle geometry, const KX_ErrorCallbackRecord* rec) {
    return api::execute<uint8_t>(rec, __func__, [&]() -> uint8_t { return api::geometry(geometry).dims.has_z; });
}

int32_t KX_Geometry_getObjectType(KX_GeometryHandle geometry, const KX_ErrorCallbackRecord* rec) {
    // The object type is the numeric value of GeometryKind, so reordering that enum changes what
    // callers receive.
    return api::execute<int32_t>(rec, __func__, [&] { return static_cast<int32_t>(api::geometry(geometry).kind()); });
}

KX_SpatialReferenceHandle KX_Geometry_getSpatialReference(KX_GeometryHandle geometry,
                                                          const KX_ErrorCallbackRecord* rec) {
    // A geometry without a spatial reference yields a null handle, since new_spatial_reference
    // returns null for an empty pointer.
    return api::execute<KX_SpatialReferenceHandle>(
        rec, __func__, [&] { return api::new_spatial_reference(api::geometry(geometry).spatial_reference()); });
}

KX_GeometryHandle KX_Geometry_fromJSON(const char* json, const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_GeometryHandle>(rec, __func__, [&] {
        if (json == nullptr) throw model::EngineError(model::kInvalidArgument, "Null JSON text.");
        // Bounded so that a text without its terminator cannot be read without end.
        const size_t length = strnlen(json, model::kMaxJsonBytes + 1);
        return api::new_geometry(model::from_json(std::string_view(json, length)));
    });
}

KX_StringHandle KX_Geometry_toJSON(KX_GeometryHandle geometry, const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_StringHandle>(rec, __func__, [&] {
        // The new String belongs to the returned handle.
        return api::handle_of<KX_StringHandle>(new model::String(model::to_json(api::geometry(geometry))));
    });
}

}  // extern "C"
