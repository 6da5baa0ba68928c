// Operations that move, turn, resize a geometry or change its z and m: exact, curves kept.
#include <cmath>

#include "api/handles.h"
#include "model/elliptic_arc.h"
#include "model/extent.h"
#include "ops/common/dimensions.h"
#include "ops/curves/affine.h"
#include "ops/projection/projection.h"

namespace {

using ops::OrdinateChange;

// Throws kInvalidArgument on the first NaN or infinite value, naming the argument in the message.
// For example, "angle" gives "The angle must be finite."
void require_finite(std::initializer_list<double> values, const char* what) {
    for (double v : values)
        if (!std::isfinite(v))
            throw model::EngineError(model::kInvalidArgument, std::string("The ") + what + " must be finite.");
}

// The fixed point of a rotation or scaling: the origin point, brought into the geometry's spatial
// reference; with no origin, or an empty one, the centre of the geometry's extent.
model::XY origin_for(const model::Geometry& geometry, KX_GeometryHandle origin) {
    // A null origin handle falls through to the centre of the geometry's extent.
    if (origin != nullptr) {
        const model::Point& point = api::point(origin);
        // A point with NaN x counts as an empty origin and also falls back to the extent centre.
        if (!std::isnan(point.vertex.x)) {
            // If either side has no spatial reference, there is nothing to project between, so the
            // point's coordinates are used as they are.
            if (!geometry.spatial_reference() || !point.spatial_reference()) return {point.vertex.x, point.vertex.y};
            auto moved = ops::projected(point, geometry.spatial_reference());
            // The projected result is read back as a Point to take its vertex.
            const auto& v = static_cast<const model::Point&>(*moved).vertex;
            return {v.x, v.y};
        }
    }
    const auto extent = model::extent_of(geometry);
    // An empty geometry with no usable origin turns about (0, 0).
    if (extent->empty()) return {0.0, 0.0};
    // This is the midpoint of each range. For example, x from 2 to 6 and y from 0 to 4 give the
    // centre (4, 2).
    return {(extent->xy.xmin + extent->xy.xmax) / 2.0, (extent->xy.ymin + extent->xy.ymax) / 2.0};
}

// Applies one change to z and one to m, and returns the result as a new geometry handle.
KX_GeometryHandle with_dimensions(KX_GeometryHandle geometry, OrdinateChange z, OrdinateChange m) {
    return api::new_geometry(ops::with_dimensions(api::geometry(geometry), z, m));
}

}  // namespace

extern "C" {

KX_GeometryHandle KX_GeometryEngine_move(KX_GeometryHandle geometry, double delta_x, double delta_y,
                                         const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_GeometryHandle>(rec, __func__, [&] {
        // The geometry is looked up before the offsets are checked, so an invalid handle is
        // reported ahead of a non-finite offset.
        const auto& g = api::geometry(geometry);
        require_finite({delta_x, delta_y}, "distances to move");
        // A translation by the two offsets is applied through ops::transformed.
        return api::new_geometry(ops::transformed(g, ops::Affine::translation(delta_x, delta_y)));
    });
}

KX_GeometryHandle KX_GeometryEngine_rotate(KX_GeometryHandle geometry, KX_GeometryHandle origin, double angle,
                                           const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_GeometryHandle>(rec, __func__, [&] {
        const auto& g = api::geometry(geometry);
        require_finite({angle}, "angle");
        // The fixed point is found only after the angle has passed its check.
        const model::XY o = origin_for(g, origin);
        // The rotation turns the geometry about the fixed point o.
        return api::new_geometry(ops::transformed(g, ops::Affine::rotation(angle, o.x, o.y)));
    });
}

KX_GeometryHandle KX_GeometryEngine_scale(KX_GeometryHandle geometry, KX_GeometryHandle origin, double scale_x,
                                          double scale_y, const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_GeometryHandle>(rec, __func__, [&] {
        const auto& g = api::geometry(geometry);
        // Both factors must be finite. A zero or negative factor is not rejected here.
        require_finite({scale_x, scale_y}, "scale factors");
        const model::XY o = origin_for(g, origin);
        return api::new_geometry(ops::transformed(g, ops::Affine::scaling(scale_x, scale_y, o.x, o.y)));
    });
}

KX_GeometryHandle KX_GeometryEngine_setM(KX_GeometryHandle geometry, double m, const KX_ErrorCallbackRecord* rec) {
    // Keeps z and sets every m to the given value.
    return api::execute<KX_GeometryHandle>(
        rec, __func__, [&] { return with_dimensions(geometry, OrdinateChange::keep(), OrdinateChange::set(m)); });
}

KX_GeometryHandle KX_GeometryEngine_setZ(KX_GeometryHandle geometry, double z, const KX_ErrorCallbackRecord* rec) {
    // Sets every z to the given value and keeps m as it is.
    return api::execute<KX_GeometryHandle>(
        rec, __func__, [&] { return with_dimensions(geometry, OrdinateChange::set(z), OrdinateChange::keep()); });
}

KX_GeometryHandle KX_GeometryEngine_setZAndM(KX_GeometryHandle geometry, double z, double m,
                                             const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_GeometryHandle>(
        rec, __func__, [&] { return with_dimensions(geometry, OrdinateChange::set(z), OrdinateChange::set(m)); });
}

KX_GeometryHandle KX_GeometryEngine_removeM(KX_GeometryHandle geometry, const KX_ErrorCallbackRecord* rec) {
    // Removes m and keeps z.
    return api::execute<KX_GeometryHandle>(
        rec, __func__, [&] { return with_dimensions(geometry, OrdinateChange::keep(), OrdinateChange::remove()); });
}

KX_GeometryHandle KX_GeometryEngine_removeZ(KX_GeometryHandle geometry, const KX_ErrorCallbackRecord* rec) {
    // Removes z and keeps m.
    return api::execute<KX_GeometryHandle>(
        rec, __func__, [&] { return with_dimensions(geometry, OrdinateChange::remove(), OrdinateChange::keep()); });
}

KX_GeometryHandle KX_GeometryEngine_removeZAndM(KX_GeometryHandle geometry, const KX_ErrorCallbackRecord* rec) {
    // Removes both z and m in one call.
    return api::execute<KX_GeometryHandle>(
        rec, __func__, [&] { return with_dimensions(geometry, OrdinateChange::remove(), OrdinateChange::remove()); });
}

}  // extern "C"
