// The polyline, polygon and multipoint builders.
#include "api/handles.h"
#include "model/geometry_builder.h"
#include "model/part_collections.h"
#include "model/point_collections.h"

namespace {

using model::ClassTag;
using model::GeometryBuilder;
using model::GeometryKind;

// Resolves the handle to its builder, passing the tag the handle must carry.
GeometryBuilder& builder(KX_GeometryBuilderHandle h) {
    return api::object<GeometryBuilder>(h, ClassTag::GeometryBuilder);
}

// name is the exported function's __func__, handed with rec to api::execute; the new builder takes
// its kind and the spatial reference resolved from sr.
KX_GeometryBuilderHandle create(const KX_ErrorCallbackRecord* rec, const char* name, GeometryKind kind,
                                KX_SpatialReferenceHandle sr) {
    return api::execute<KX_GeometryBuilderHandle>(rec, name, [&] {
        return api::handle_of<KX_GeometryBuilderHandle>(new GeometryBuilder(kind, api::spatial_reference_of(sr)));
    });
}

// Throws rather than returning, so the surrounding api::execute call deals with the error.
void require_kind(bool ok, const char* expected) {
    if (!ok)
        throw model::EngineError(model::kInvalidHandle, "Invalid handle.",
                                 std::string("Expected a handle to ") + expected + ".");
}

}  // namespace

extern "C" {

void KX_GeometryBuilder_destroy(KX_GeometryBuilderHandle b, const KX_ErrorCallbackRecord* rec) {
    api::execute<void>(rec, __func__, [&] { api::destroy(b, ClassTag::GeometryBuilder); });
}

KX_GeometryHandle KX_GeometryBuilder_toGeometry(KX_GeometryBuilderHandle b, const KX_ErrorCallbackRecord* rec) {
    // The builder is left in place after build(), so it can be asked for a geometry again, as the
    // benchmarks do.
    return api::execute<KX_GeometryHandle>(rec, __func__, [&] { return api::new_geometry(builder(b).build()); });
}

KX_GeometryBuilderHandle KX_PolygonBuilder_createFromSpatialReference(KX_SpatialReferenceHandle spatial_reference,
                                                                      const KX_ErrorCallbackRecord* rec) {
    return create(rec, __func__, GeometryKind::Polygon, spatial_reference);
}

KX_GeometryBuilderHandle KX_PolylineBuilder_createFromSpatialReference(KX_SpatialReferenceHandle spatial_reference,
                                                                       const KX_ErrorCallbackRecord* rec) {
    return create(rec, __func__, GeometryKind::Polyline, spatial_reference);
}

KX_GeometryBuilderHandle KX_MultipointBuilder_createFromSpatialReference(KX_SpatialReferenceHandle spatial_reference,
                                                                         const KX_ErrorCallbackRecord* rec) {
    return create(rec, __func__, GeometryKind::Multipoint, spatial_reference);
}

void KX_MultipartBuilder_setParts(KX_GeometryBuilderHandle b, KX_MutablePartCollectionHandle parts,
                                  const KX_ErrorCallbackRecord* rec) {
    api::execute<void>(rec, __func__, [&] {
        auto& target = builder(b);
        // Multipoint builders hold points, not parts, so they are refused here.
        require_kind(target.kind != GeometryKind::Multipoint, "a polyline or polygon builder");
        const auto& source = api::object<model::MutablePartCollection>(parts, ClassTag::MutablePartCollection);
        // Replaces any earlier parts with the collection's part pointers, so later changes to the
        // collection leave this builder as it is.
        target.parts = source.parts;
        // The dimensions are reset and then rebuilt as the union of the parts' dimensions; an
        // empty collection leaves them empty.
        target.dims = {};
        for (const auto& p : source.parts) target.dims |= p->dims;
    });
}

void KX_MultipointBuilder_setPoints(KX_GeometryBuilderHandle b, KX_MutablePointCollectionHandle points,
                                    const KX_ErrorCallbackRecord* rec) {
    api::execute<void>(rec, __func__, [&] {
        auto& target = builder(b);
        // The mirror of setParts: only a multipoint builder takes points.
        require_kind(target.kind == GeometryKind::Multipoint, "a multipoint builder");
        const auto& source = api::object<model::MutablePointCollection>(points, ClassTag::MutablePointCollection);
        target.points = source.points;
        // The collection's dimensions replace the builder's wholesale, with no merging.
        target.dims = source.dims;
    });
}

}  // extern "C"
