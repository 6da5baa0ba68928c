// Part and point collections: the ones a caller fills for a builder, and the read-only snapshots
// of a geometry's parts and points (sharing its data, so they outlive the geometry).
#include "api/handles.h"
#include "model/multipart.h"
#include "model/multipoint.h"
#include "model/mutable_part.h"
#include "model/part_collections.h"
#include "model/point_collections.h"

namespace {

using model::ClassTag;

// Throws an index error whose message names the collection member, e.g. "Index of point out of
// range."; inside execute it reaches the caller's error record and the exported function returns
// its error value (null or zero).
[[noreturn]] void out_of_range(const char* what) {
    throw model::EngineError(model::kIndexOutOfRange, std::string("Index of ") + what + " out of range.");
}

// Resolves a handle checked against its class tag: a null handle becomes an invalid-argument error
// and a handle of any other class an invalid-handle error, both thrown for execute to report.
model::MutablePartCollection& mutable_parts(KX_MutablePartCollectionHandle h) {
    return api::object<model::MutablePartCollection>(h, ClassTag::MutablePartCollection);
}

model::ImmutablePartCollection& immutable_parts(KX_ImmutablePartCollectionHandle h) {
    return api::object<model::ImmutablePartCollection>(h, ClassTag::ImmutablePartCollection);
}

model::ImmutablePointCollection& immutable_points(KX_ImmutablePointCollectionHandle h) {
    return api::object<model::ImmutablePointCollection>(h, ClassTag::ImmutablePointCollection);
}

// Only polylines and polygons pass; every other geometry kind, a multipoint included, is an
// invalid-handle error that says what was expected.
model::Multipart& multipart(KX_GeometryHandle h) {
    auto& g = api::geometry(h);
    if (g.kind() != model::GeometryKind::Polyline && g.kind() != model::GeometryKind::Polygon)
        throw model::EngineError(model::kInvalidHandle, "Invalid handle.",
                                 "Expected a handle to a polyline or polygon.");
    // The cast itself is unchecked: it takes the two kinds accepted above to be Multipart objects.
    return static_cast<model::Multipart&>(g);
}

// A point handed out by execute's way (see api::fast_way).
[[gnu::noinline]] KX_GeometryHandle point_of(KX_ImmutablePointCollectionHandle points, uint64_t index,
                                             const KX_ErrorCallbackRecord* rec, const char* name) {
    // The slow way of getPoint: the same work done inside execute, so a null or wrong handle, a
    // bad index or an armed fault is reported through rec. The exported function's name is passed
    // in so errors and armed faults are keyed on it rather than on this helper.
    return api::execute<KX_GeometryHandle>(rec, name, [&] {
        const auto& c = immutable_points(points);
        // Valid indices run from 0 to size minus one: with three points, index 3 throws, as does
        // any index on an empty collection.
        if (index >= c.points.size()) out_of_range("point");
        // The point is built from the stored vertex together with the collection's own dims and
        // spatial reference, not from values kept per point.
        return api::new_point(c.points[index], c.dims, c.spatial_reference);
    });
}

}  // namespace

extern "C" {

// The tag check comes before the delete, so a handle of another class is reported instead of being
// freed.
void KX_MutablePartCollection_destroy(KX_MutablePartCollectionHandle parts, const KX_ErrorCallbackRecord* rec) {
    api::execute<void>(rec, __func__, [&] { api::destroy(parts, ClassTag::MutablePartCollection); });
}

KX_MutablePartCollectionHandle KX_MutablePartCollection_createWithSpatialReference(
    KX_SpatialReferenceHandle spatial_reference, const KX_ErrorCallbackRecord* rec) {
    // The new collection starts empty with the given spatial reference; the raw object becomes the
    // caller's handle until destroy is called on it.
    return api::execute<KX_MutablePartCollectionHandle>(rec, __func__, [&] {
        return api::handle_of<KX_MutablePartCollectionHandle>(
            new model::MutablePartCollection(api::spatial_reference_of(spatial_reference)));
    });
}

uint64_t KX_MutablePartCollection_getSize(KX_MutablePartCollectionHandle parts, const KX_ErrorCallbackRecord* rec) {
    // On a bad handle execute returns 0, the same answer as an empty collection, so only the error
    // callback tells the two apart.
    return api::execute<uint64_t>(rec, __func__, [&]() -> uint64_t { return mutable_parts(parts).parts.size(); });
}

void KX_MutablePartCollection_addPart(KX_MutablePartCollectionHandle parts, KX_MutablePartHandle part,
                                      const KX_ErrorCallbackRecord* rec) {
    api::execute<void>(rec, __func__, [&] {
        // The part handle is resolved before the collection handle, so when both are wrong the
        // part's error is the one reported.
        const auto& p = api::object<model::MutablePart>(part, ClassTag::MutablePart);
        // There is no duplicate check: adding the same part twice stores two entries.
        mutable_parts(parts).parts.push_back(p.share());
    });
}

KX_MutablePartHandle KX_MutablePartCollection_getPart(KX_MutablePartCollectionHandle parts, uint64_t index,
                                                      const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_MutablePartHandle>(rec, __func__, [&] {
        const auto& c = mutable_parts(parts);
        if (index >= c.parts.size()) out_of_range("part");
        // Each call makes a new MutablePart handle that pairs the stored entry with the
        // collection's spatial reference; the caller must destroy every handle it gets.
        return api::handle_of<KX_MutablePartHandle>(new model::MutablePart(c.spatial_reference, c.parts[index]));
    });
}

void KX_MutablePointCollection_destroy(KX_MutablePointCollectionHandle points, const KX_ErrorCallbackRecord* rec) {
    api::execute<void>(rec, __func__, [&] { api::destroy(points, ClassTag::MutablePointCollection); });
}

KX_MutablePointCollectionHandle KX_MutablePointCollection_createWithSpatialReference(
    KX_SpatialReferenceHandle spatial_reference, const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_MutablePointCollectionHandle>(rec, __func__, [&] {
        return api::handle_of<KX_MutablePointCollectionHandle>(
            new model::MutablePointCollection(api::spatial_reference_of(spatial_reference)));
    });
}

void KX_MutablePointCollection_addPoint(KX_MutablePointCollectionHandle points, KX_GeometryHandle point,
                                        const KX_ErrorCallbackRecord* rec) {
    api::execute<void>(rec, __func__, [&] {
        // The point is checked before the collection, so a wrong point handle is reported first.
        const auto& p = api::point(point);
        auto& c = api::object<model::MutablePointCollection>(points, ClassTag::MutablePointCollection);
        c.points.push_back(p.vertex);
        // Dims are combined with |= rather than replaced, so they can only grow: once any added
        // point carries z or m, the collection keeps it for all its points.
        c.dims |= p.dims;
    });
}

void KX_ImmutablePartCollection_destroy(KX_ImmutablePartCollectionHandle parts, const KX_ErrorCallbackRecord* rec) {
    api::execute<void>(rec, __func__, [&] { api::destroy(parts, ClassTag::ImmutablePartCollection); });
}

uint64_t KX_ImmutablePartCollection_getSize(KX_ImmutablePartCollectionHandle parts, const KX_ErrorCallbackRecord* rec) {
    // On a bad handle the answer is 0, indistinguishable from an empty collection except through
    // the error callback.
    return api::execute<uint64_t>(rec, __func__, [&]() -> uint64_t { return immutable_parts(parts).parts.size(); });
}

KX_ImmutablePartHandle KX_ImmutablePartCollection_getPart(KX_ImmutablePartCollectionHandle parts, uint64_t index,
                                                          const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_ImmutablePartHandle>(rec, __func__, [&] {
        const auto& c = immutable_parts(parts);
        if (index >= c.parts.size()) out_of_range("part");
        // The part gets the collection's context (dims and spatial reference, captured by
        // getParts), so it reads its points the way the geometry did.
        return api::handle_of<KX_ImmutablePartHandle>(new model::ImmutablePart(c.shared_part(index), c.context));
    });
}

void KX_ImmutablePointCollection_destroy(KX_ImmutablePointCollectionHandle points, const KX_ErrorCallbackRecord* rec) {
    api::execute<void>(rec, __func__, [&] { api::destroy(points, ClassTag::ImmutablePointCollection); });
}

uint64_t KX_ImmutablePointCollection_getSize(KX_ImmutablePointCollectionHandle points,
                                             const KX_ErrorCallbackRecord* rec) {
    return api::execute<uint64_t>(rec, __func__, [&]() -> uint64_t { return immutable_points(points).points.size(); });
}

KX_GeometryHandle KX_ImmutablePointCollection_getPoint(KX_ImmutablePointCollectionHandle points, uint64_t index,
                                                       const KX_ErrorCallbackRecord* rec) {
    // The fast way runs only while no fault is armed; armed faults must always go through execute.
    if (api::fast_way()) [[likely]] {
        // object_if returns null instead of throwing, so a wrong handle costs nothing here and
        // falls through to point_of.
        const auto* c = api::object_if<model::ImmutablePointCollection>(points, ClassTag::ImmutablePointCollection);
        if (c != nullptr) [[likely]]
            if (KX_GeometryHandle p = api::kept_point(c->points, index, c->dims, c->spatial_reference)) [[likely]]
                return p;
    }
    // Reached whenever any step above gave null; point_of repeats the checks in execute, where the
    // failure is reported.
    return point_of(points, index, rec, __func__);
}

KX_ImmutablePartCollectionHandle KX_Multipart_getParts(KX_GeometryHandle geometry, const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_ImmutablePartCollectionHandle>(rec, __func__, [&] {
        // Fails for anything but a polyline or polygon, through multipart above.
        const auto& g = multipart(geometry);
        return api::handle_of<KX_ImmutablePartCollectionHandle>(
            new model::ImmutablePartCollection(g.shared_parts(), model::PartContext{g.dims, g.spatial_reference()}));
    });
}

KX_ImmutablePointCollectionHandle KX_Multipoint_getPoints(KX_GeometryHandle geometry,
                                                          const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_ImmutablePointCollectionHandle>(rec, __func__, [&] {
        // Only a multipoint passes; any other kind is an invalid-handle error that names
        // "multipoint".
        const auto& g = api::geometry_of<model::Multipoint>(geometry, model::GeometryKind::Multipoint, "multipoint");
        return api::handle_of<KX_ImmutablePointCollectionHandle>(
            new model::ImmutablePointCollection(g.shared_points(), g.dims, g.spatial_reference()));
    });
}

}  // extern "C"
