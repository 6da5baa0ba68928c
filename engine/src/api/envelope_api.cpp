// Envelopes: constructors from bounds, bound getters and the centre. Bounds are kept as given;
// the empty envelope (NaN xmin) is kept as it came, its getters answer NaN.
#include "api/handles.h"
#include "model/envelope.h"

namespace {

using model::Bounds;
using model::Dims;
using model::Envelope;
using model::Range;

KX_GeometryHandle create(const KX_ErrorCallbackRecord* rec, const char* name, KX_SpatialReferenceHandle sr, Bounds xy,
                         Range z, Range m, Dims dims) {
    // No ordering check is made: a min greater than its max is stored as given.
    return api::execute<KX_GeometryHandle>(rec, name, [&] {
        // Held in a unique_ptr so that a throw from spatial_reference_of frees the envelope
        // instead of leaking it.
        auto e = std::make_unique<Envelope>(xy, z, m, dims);
        e->set_spatial_reference(api::spatial_reference_of(sr));
        return api::new_geometry(std::move(e));
    });
}

Envelope& envelope(KX_GeometryHandle handle) {
    // Any geometry kind other than envelope is an invalid-handle error naming "envelope".
    return api::geometry_of<Envelope>(handle, model::GeometryKind::Envelope, "envelope");
}

double bound(const KX_ErrorCallbackRecord* rec, const char* name, KX_GeometryHandle handle, double Bounds::*end) {
    // One helper serves the four xy getters: end is a pointer to the member of Bounds to read.
    return api::execute<double>(rec, name, [&] { return envelope(handle).xy.*end; });
}

double bound(const KX_ErrorCallbackRecord* rec, const char* name, KX_GeometryHandle handle, Range Envelope::*range,
             double Range::*end) {
    // A two-step member pointer: getZMax passes &Envelope::z and &Range::max, so this reads
    // envelope.z.max.
    return api::execute<double>(rec, name, [&] { return envelope(handle).*range.*end; });
}

}  // namespace

extern "C" {

KX_GeometryHandle KX_Envelope_createWithXY(double x_min, double x_max, double y_min, double y_max,
                                           const KX_ErrorCallbackRecord* rec) {
    // The C arguments come as x_min, x_max, y_min, y_max but Bounds takes xmin, ymin, xmax, ymax;
    // each constructor reorders them here. The z range, the m range and dims are left
    // value-initialised.
    return create(rec, __func__, nullptr, {x_min, y_min, x_max, y_max}, {}, {}, {});
}

KX_GeometryHandle KX_Envelope_createWithXYSpatialReference(KX_SpatialReferenceHandle spatial_reference, double x_min,
                                                           double x_max, double y_min, double y_max,
                                                           const KX_ErrorCallbackRecord* rec) {
    return create(rec, __func__, spatial_reference, {x_min, y_min, x_max, y_max}, {}, {}, {});
}

KX_GeometryHandle KX_Envelope_createWithXYZ(double x_min, double x_max, double y_min, double y_max, double z_min,
                                            double z_max, const KX_ErrorCallbackRecord* rec) {
    // Dims are given as {z, m}: {true, false} marks z only.
    return create(rec, __func__, nullptr, {x_min, y_min, x_max, y_max}, {z_min, z_max}, {}, {true, false});
}

KX_GeometryHandle KX_Envelope_createWithXYZSpatialReference(KX_SpatialReferenceHandle spatial_reference, double x_min,
                                                            double x_max, double y_min, double y_max, double z_min,
                                                            double z_max, const KX_ErrorCallbackRecord* rec) {
    return create(rec, __func__, spatial_reference, {x_min, y_min, x_max, y_max}, {z_min, z_max}, {}, {true, false});
}

KX_GeometryHandle KX_Envelope_createWithM(double x_min, double x_max, double y_min, double y_max, double m_min,
                                          double m_max, const KX_ErrorCallbackRecord* rec) {
    // {false, true} marks m only, with the z range left value-initialised.
    return create(rec, __func__, nullptr, {x_min, y_min, x_max, y_max}, {}, {m_min, m_max}, {false, true});
}

KX_GeometryHandle KX_Envelope_createWithMSpatialReference(KX_SpatialReferenceHandle spatial_reference, double x_min,
                                                          double x_max, double y_min, double y_max, double m_min,
                                                          double m_max, const KX_ErrorCallbackRecord* rec) {
    return create(rec, __func__, spatial_reference, {x_min, y_min, x_max, y_max}, {}, {m_min, m_max}, {false, true});
}

KX_GeometryHandle KX_Envelope_createWithZM(double x_min, double x_max, double y_min, double y_max, double z_min,
                                           double z_max, double m_min, double m_max,
                                           const KX_ErrorCallbackRecord* rec) {
    // Both z and m are flagged, and both ranges are filled.
    return create(rec, __func__, nullptr, {x_min, y_min, x_max, y_max}, {z_min, z_max}, {m_min, m_max}, {true, true});
}

KX_GeometryHandle KX_Envelope_createWithZMSpatialReference(KX_SpatialReferenceHandle spatial_reference, double x_min,
                                                           double x_max, double y_min, double y_max, double z_min,
                                                           double z_max, double m_min, double m_max,
                                                           const KX_ErrorCallbackRecord* rec) {
    return create(rec, __func__, spatial_reference, {x_min, y_min, x_max, y_max}, {z_min, z_max}, {m_min, m_max},
                  {true, true});
}

double KX_Envelope_getXMin(KX_GeometryHandle e, const KX_ErrorCallbackRecord* rec) {
    // A bad handle answers 0.0 (execute's error value), while an empty envelope answers NaN; only
    // the callback separates a failure from a real zero bound.
    return bound(rec, __func__, e, &Bounds::xmin);
}
double KX_Envelope_getXMax(KX_GeometryHandle e, const KX_ErrorCallbackRecord* rec) {
    return bound(rec, __func__, e, &Bounds::xmax);
}
double KX_Envelope_getYMin(KX_GeometryHandle e, const KX_ErrorCallbackRecord* rec) {
    return bound(rec, __func__, e, &Bounds::ymin);
}
double KX_Envelope_getYMax(KX_GeometryHandle e, const KX_ErrorCallbackRecord* rec) {
    return bound(rec, __func__, e, &Bounds::ymax);
}
double KX_Envelope_getZMin(KX_GeometryHandle e, const KX_ErrorCallbackRecord* rec) {
    return bound(rec, __func__, e, &Envelope::z, &Range::min);
}
double KX_Envelope_getZMax(KX_GeometryHandle e, const KX_ErrorCallbackRecord* rec) {
    return bound(rec, __func__, e, &Envelope::z, &Range::max);
}
double KX_Envelope_getMMin(KX_GeometryHandle e, const KX_ErrorCallbackRecord* rec) {
    return bound(rec, __func__, e, &Envelope::m, &Range::min);
}
double KX_Envelope_getMMax(KX_GeometryHandle e, const KX_ErrorCallbackRecord* rec) {
    return bound(rec, __func__, e, &Envelope::m, &Range::max);
}

// The centre is the midpoint on each axis: x from 2 to 6 gives 4. An empty envelope's NaN xmin
// carries through to a NaN x.
KX_GeometryHandle KX_Envelope_getCenter(KX_GeometryHandle e, const KX_ErrorCallbackRecord* rec) {
    return api::execute<KX_GeometryHandle>(rec, __func__, [&] {
        const Envelope& env = envelope(e);
        auto mid = [](double min, double max) { return (min + max) / 2.0; };
        // z and m midpoints are computed even when the envelope lacks them; the point takes
        // env.dims, so only the flagged ones are meant.
        return api::new_point({mid(env.xy.xmin, env.xy.xmax), mid(env.xy.ymin, env.xy.ymax), mid(env.z.min, env.z.max),
                               mid(env.m.min, env.m.max)},
                              env.dims, env.spatial_reference());
    });
}

}  // extern "C"
