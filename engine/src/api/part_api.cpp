// Parts: the mutable part a caller fills vertex by vertex and segment by segment, and the
// read-only part of a polyline or polygon.
#include "api/handles.h"
#include "model/mutable_part.h"
#include "model/part_collections.h"
#include "model/point_collections.h"
#include "model/segment.h"

namespace {

using model::ClassTag;
using model::Dims;

model::MutablePart& mutable_part(KX_MutablePartHandle h) {
    // object checks the MutablePart tag, and any other handle throws inside the enclosing execute.
    return api::object<model::MutablePart>(h, ClassTag::MutablePart);
}

model::ImmutablePart& immutable_part(KX_ImmutablePartHandle h) {
    // The handle must carry the ImmutablePart tag.
    return api::object<model::ImmutablePart>(h, ClassTag::ImmutablePart);
}

// A vertex added by execute's way (see api::fast_way): a wrong handle, a part to share off or to
// grow, an armed fault.
[[gnu::noinline]] void checked_add(const KX_ErrorCallbackRecord* rec, const char* name, KX_MutablePartHandle part,
                                   model::Vertex v, Dims dims) {
    // edit() is called inside execute, so whatever it or add_point throws reaches rec under the
    // exported name.
    api::execute<void>(rec, name, [&] { model::add_point(mutable_part(part).edit(), v, dims); });
}

// A vertex is added once per vertex of every geometry converted: on the fast way, a live part of
// its own with room takes it without execute's frame.
void add_vertex(const KX_ErrorCallbackRecord* rec, const char* name, KX_MutablePartHandle part, model::Vertex v,
                Dims dims) {
    // add_vertex falls through to checked_add only when fast_way is off, the handle is not a live
    // mutable part, or add_in_room declines. checked_add then looks up the part again and adds the
    // vertex with full checks.
    if (api::fast_way()) [[likely]]
        if (auto* p = api::object_if<model::MutablePart>(part, ClassTag::MutablePart)) [[likely]]
            if (p->add_in_room(v, dims)) [[likely]]
                return;
    checked_add(rec, name, part, v, dims);
}

// A point handed out by execute's way (see api::fast_way).
[[gnu::noinline]] KX_GeometryHandle point_of(KX_ImmutablePartHandle part, uint64_t point_index,
                                             const KX_ErrorCallbackRecord* rec, const char* name) {
    // The index is checked against the part's point count. With 4 points, index 4 throws
    // kIndexOutOfRange. The new point takes the dims and spatial reference of the part's context.
    return api::execute<KX_GeometryHandle>(rec, name, [&] {
        const auto& p = immutable_part(part);
        if (point_index >= p.part.points.size())
            throw model::EngineError(model::kIndexOutOfRange, "Index of point out of range.");
        return api::new_point(p.part.points[point_index], p.context.dims, p.context.spatial_reference);
    });
}

}  // namespace

extern "C" {

void KX_MutablePart_destroy(KX_MutablePartHandle part, const KX_ErrorCallbackRecord* rec) {
    // destroy checks the tag, so freeing a handle of another class through here is reported, not
    // done.
    api::execute<void>(rec, __func__, [&] { api::destroy(part, ClassTag::MutablePart); });
}

KX_MutablePartHandle KX_MutablePart_createWithSpatialReference(KX_SpatialReferenceHandle spatial_reference,
                                                               const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_MutablePartHandle>(rec, __func__, [&] {
        // A null spatial reference handle gives a part without a spatial reference.
        return api::handle_of<KX_MutablePartHandle>(
            new model::MutablePart(api::spatial_reference_of(spatial_reference)));
    });
}

void KX_MutablePart_addPoint(KX_MutablePartHandle part, KX_GeometryHandle point, const KX_ErrorCallbackRecord* rec) {
    // On the fast way, a point's own vertex and dims go to add_vertex, which may still fall back
    // to its checked path.
    if (api::fast_way()) [[likely]]
        if (const model::Point* p = api::point_if(point)) [[likely]]
            return add_vertex(rec, __func__, part, p->vertex, p->dims);
    api::execute<void>(rec, __func__, [&] {
        // api::point throws "Invalid handle." when the handle is a geometry of another kind.
        const auto& p = api::point(point);
        model::add_point(mutable_part(part).edit(), p.vertex, p.dims);
    });
}

void KX_MutablePart_addPointXY(KX_MutablePartHandle part, double x, double y, const KX_ErrorCallbackRecord* rec) {
    // Empty dims mean the vertex has neither z nor m.
    add_vertex(rec, __func__, part, {x, y}, {});
}

void KX_MutablePart_addPointXYZ(KX_MutablePartHandle part, double x, double y, double z,
                                const KX_ErrorCallbackRecord* rec) {
    // The dims {true, false} mean z and no m.
    add_vertex(rec, __func__, part, {x, y, z}, {true, false});
}

void KX_MutablePart_addSegment(KX_MutablePartHandle part, KX_SegmentHandle segment, const KX_ErrorCallbackRecord* rec) {
    api::execute<void>(rec, __func__, [&] {
        // The segment handle must carry the Segment tag. Its own dims go to add_segment together
        // with its value.
        const auto& s = api::object<model::Segment>(segment, ClassTag::Segment);
        model::add_segment(mutable_part(part).edit(), s.value, s.dims);
    });
}

void KX_ImmutablePart_destroy(KX_ImmutablePartHandle part, const KX_ErrorCallbackRecord* rec) {
    // The tag is checked here as in KX_MutablePart_destroy.
    api::execute<void>(rec, __func__, [&] { api::destroy(part, ClassTag::ImmutablePart); });
}

uint8_t KX_ImmutablePart_getHasCurves(KX_ImmutablePartHandle part, const KX_ErrorCallbackRecord* rec) {
    // Only this part is examined, not the other parts of its geometry.
    return api::execute<uint8_t>(rec, __func__,
                                 [&]() -> uint8_t { return model::has_curves(immutable_part(part).part); });
}

uint8_t KX_ImmutablePart_getIsEmpty(KX_ImmutablePartHandle part, const KX_ErrorCallbackRecord* rec) {
    // A part with no points is empty, and 1 is returned for it.
    return api::execute<uint8_t>(rec, __func__, [&]() -> uint8_t { return immutable_part(part).part.points.empty(); });
}

uint64_t KX_ImmutablePart_getPointCount(KX_ImmutablePartHandle part, const KX_ErrorCallbackRecord* rec) {
    // The count is the number of points in the part, not the number of segments.
    return api::execute<uint64_t>(rec, __func__, [&]() -> uint64_t { return immutable_part(part).part.points.size(); });
}

KX_GeometryHandle KX_ImmutablePart_getPoint(KX_ImmutablePartHandle part, uint64_t point_index,
                                            const KX_ErrorCallbackRecord* rec) {
    // kept_point returns null both for an index out of range and when the thread kept no point. In
    // both cases point_of makes the point or throws. For example, with 3 points index 3 gives null
    // here and then kIndexOutOfRange in point_of.
    if (api::fast_way()) [[likely]] {
        const auto* p = api::object_if<model::ImmutablePart>(part, ClassTag::ImmutablePart);
        if (p != nullptr) [[likely]]
            if (KX_GeometryHandle h = api::kept_point(p->part.points, point_index, p->context.dims,
                                                      p->context.spatial_reference)) [[likely]]
                return h;
    }
    return point_of(part, point_index, rec, __func__);
}

KX_ImmutablePointCollectionHandle KX_ImmutablePart_getPoints(KX_ImmutablePartHandle part,
                                                             const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_ImmutablePointCollectionHandle>(rec, __func__, [&] {
        const auto& p = immutable_part(part);
        // The shared_ptr here shares ownership of p.storage() but points at p.part.points. The
        // collection therefore keeps the storage alive even after the part handle is destroyed.
        return api::handle_of<KX_ImmutablePointCollectionHandle>(
            new model::ImmutablePointCollection(std::shared_ptr<const model::Vertices>(p.storage(), &p.part.points),
                                                p.context.dims, p.context.spatial_reference));
    });
}

KX_SegmentHandle KX_ImmutablePart_getSegment(KX_ImmutablePartHandle part, uint64_t segment_index,
                                             const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_SegmentHandle>(rec, __func__, [&] {
        const auto& p = immutable_part(part);
        // segment_at picks the segment by its index. The new Segment takes the part's dims and
        // spatial reference.
        return api::handle_of<KX_SegmentHandle>(
            new model::Segment(model::segment_at(p.part, segment_index), p.context.dims, p.context.spatial_reference));
    });
}

int64_t KX_ImmutablePart_getSegmentIndexFromEndPointIndex(KX_ImmutablePartHandle part, uint64_t point_index,
                                                          const KX_ErrorCallbackRecord* rec) {
    return api::execute<int64_t>(rec, __func__, [&] {
        const auto& p = immutable_part(part);
        // The answer of segment_ending_at is returned as a signed 64-bit integer.
        return model::segment_ending_at(p.part, point_index);
    });
}

}  // extern "C"
