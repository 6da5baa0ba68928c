// Operations that make a new shape from one geometry, and their collection forms.
#include "api/planar_api.h"
#include "ops/shape/shape.h"
#include "ops/shape/simplify.h"

namespace {

// Shared by every single-geometry operation: it looks up the input geometry, applies the
// operation, and wraps the new result in a new geometry handle. The input is left unchanged.
template <typename Op>
KX_GeometryHandle unary(const char* name, KX_GeometryHandle geometry, const KX_ErrorCallbackRecord* rec, Op op) {
    return api::execute<KX_GeometryHandle>(rec, name, [&] { return api::new_geometry(op(api::geometry(geometry))); });
}

}  // namespace

extern "C" {

KX_GeometryHandle KX_GeometryEngine_boundary(KX_GeometryHandle geometry, const KX_ErrorCallbackRecord* rec) {
    // Each lambda is generic and takes whatever api::geometry returns, so the ops overloads pick
    // the matching form.
    return unary(__func__, geometry, rec, [](const auto& g) { return ops::boundary(g); });
}

KX_GeometryHandle KX_GeometryEngine_convexHull(KX_GeometryHandle geometry, const KX_ErrorCallbackRecord* rec) {
    return unary(__func__, geometry, rec, [](const auto& g) { return ops::convex_hull(g); });
}

KX_GeometryHandle KX_GeometryEngine_simplify(KX_GeometryHandle geometry, const KX_ErrorCallbackRecord* rec) {
    // Simplify takes no parameters beyond the geometry itself.
    return unary(__func__, geometry, rec, [](const auto& g) { return ops::simplify(g); });
}

KX_GeometryHandle KX_GeometryEngine_labelPoint(KX_GeometryHandle geometry, const KX_ErrorCallbackRecord* rec) {
    return unary(__func__, geometry, rec, [](const auto& g) { return ops::label_point(g); });
}

KX_GeometryHandle KX_GeometryEngine_buffer(KX_GeometryHandle geometry, double distance,
                                           const KX_ErrorCallbackRecord* rec) {
    // The distance is captured by reference, which holds because the lambda runs before the
    // function returns.
    return unary(__func__, geometry, rec, [&](const auto& g) { return ops::buffer(g, distance); });
}

KX_GeometryHandle KX_GeometryEngine_densify(KX_GeometryHandle geometry, double max_segment_length,
                                            const KX_ErrorCallbackRecord* rec) {
    return unary(__func__, geometry, rec, [&](const auto& g) { return ops::densify(g, max_segment_length); });
}

KX_GeometryHandle KX_GeometryEngine_generalize(KX_GeometryHandle geometry, int32_t remove_degenerate_parts,
                                               double max_deviation, const KX_ErrorCallbackRecord* rec) {
    // Any nonzero remove_degenerate_parts chooses DegenerateParts::Remove; zero keeps degenerate
    // parts.
    return unary(__func__, geometry, rec, [&](const auto& g) {
        return ops::generalize(
            g, max_deviation, remove_degenerate_parts != 0 ? ops::DegenerateParts::Remove : ops::DegenerateParts::Keep);
    });
}

// The whole collection is passed to convex_hulls at once, because merging needs every geometry
// together.
KX_ArrayHandle KX_GeometryEngine_convexHullCollection(KX_VectorHandle geometries, int32_t merge,
                                                      const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_ArrayHandle>(rec, __func__, [&] {
        // A nonzero merge asks for merged hulls (Hulls::Merged); zero asks for one hull per input
        // geometry.
        return api::new_array(
            ops::convex_hulls(api::geometries_of(geometries), merge != 0 ? ops::Hulls::Merged : ops::Hulls::Each));
    });
}

KX_ArrayHandle KX_GeometryEngine_bufferCollection(KX_VectorHandle geometries, KX_VectorHandle distances,
                                                  int32_t union_result, const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_ArrayHandle>(rec, __func__, [&] {
        // The geometries and the distances are read from their separate vectors. A nonzero
        // union_result chooses BufferResults::United; zero returns each buffer separately.
        return api::new_array(ops::buffers(api::geometries_of(geometries), api::floats_of(distances),
                                           union_result != 0 ? ops::BufferResults::United : ops::BufferResults::Each));
    });
}

}  // extern "C"
