// Points: constructors from coordinates and the coordinate getters. A point never gets an
// ordinate it was not made with: getZ of a point without z is NaN.
#include "api/handles.h"

namespace {

using model::Dims;
using model::kNaN;
using model::Vertex;

// Every constructor goes through here. A null spatial reference handle gives a point without one,
// and the point is made through new_point.
KX_GeometryHandle create(const KX_ErrorCallbackRecord* rec, const char* name, KX_SpatialReferenceHandle sr, Vertex v,
                         Dims dims) {
    return api::execute<KX_GeometryHandle>(rec, name,
                                           [&] { return api::new_point(v, dims, api::spatial_reference_of(sr)); });
}

// An ordinate read by execute's way (see api::fast_way): a wrong handle, an armed fault.
template <double Vertex::*member>
[[gnu::noinline]] double checked_coordinate(KX_GeometryHandle point, const KX_ErrorCallbackRecord* rec,
                                            const char* name) {
    // member selects x, y, z or m. api::point throws "Invalid handle." when the handle is a
    // geometry that is not a point.
    return api::execute<double>(rec, name, [&] { return api::point(point).vertex.*member; });
}

// A point's ordinate is read once per vertex of every result.
template <double Vertex::*member>
double coordinate(KX_GeometryHandle point, const KX_ErrorCallbackRecord* rec, const char* name) {
    // On the fast way, a handle to a point yields its ordinate directly. Anything else goes to
    // checked_coordinate, which reports the error through rec.
    if (api::fast_way()) [[likely]]
        if (const model::Point* p = api::point_if(point)) [[likely]]
            return p->vertex.*member;
    return checked_coordinate<member>(point, rec, name);
}

}  // namespace

extern "C" {

KX_GeometryHandle KX_Point_createWithXY(double x, double y, const KX_ErrorCallbackRecord* rec) {
    // Empty dims mean the point has neither z nor m.
    return create(rec, __func__, nullptr, {x, y}, {});
}

KX_GeometryHandle KX_Point_createWithXYSpatialReference(KX_SpatialReferenceHandle spatial_reference, double x, double y,
                                                        const KX_ErrorCallbackRecord* rec) {
    return create(rec, __func__, spatial_reference, {x, y}, {});
}

KX_GeometryHandle KX_Point_createWithXYZ(double x, double y, double z, const KX_ErrorCallbackRecord* rec) {
    // The dims {true, false} mean z and no m.
    return create(rec, __func__, nullptr, {x, y, z}, {true, false});
}

KX_GeometryHandle KX_Point_createWithXYZSpatialReference(KX_SpatialReferenceHandle spatial_reference, double x,
                                                         double y, double z, const KX_ErrorCallbackRecord* rec) {
    return create(rec, __func__, spatial_reference, {x, y, z}, {true, false});
}

KX_GeometryHandle KX_Point_createWithM(double x, double y, double m, const KX_ErrorCallbackRecord* rec) {
    // z is filled with NaN because the point has no z. The dims {false, true} record m only.
    return create(rec, __func__, nullptr, {x, y, kNaN, m}, {false, true});
}

KX_GeometryHandle KX_Point_createWithMSpatialReference(KX_SpatialReferenceHandle spatial_reference, double x, double y,
                                                       double m, const KX_ErrorCallbackRecord* rec) {
    return create(rec, __func__, spatial_reference, {x, y, kNaN, m}, {false, true});
}

KX_GeometryHandle KX_Point_createWithZM(double x, double y, double z, double m, const KX_ErrorCallbackRecord* rec) {
    // The dims {true, true} mean both z and m.
    return create(rec, __func__, nullptr, {x, y, z, m}, {true, true});
}

KX_GeometryHandle KX_Point_createWithZMSpatialReference(KX_SpatialReferenceHandle spatial_reference, double x, double y,
                                                        double z, double m, const KX_ErrorCallbackRecord* rec) {
    return create(rec, __func__, spatial_reference, {x, y, z, m}, {true, true});
}

double KX_Point_getX(KX_GeometryHandle point, const KX_ErrorCallbackRecord* rec) {
    // All four getters share coordinate and differ only in the member pointer they pass.
    return coordinate<&Vertex::x>(point, rec, __func__);
}

double KX_Point_getY(KX_GeometryHandle point, const KX_ErrorCallbackRecord* rec) {
    return coordinate<&Vertex::y>(point, rec, __func__);
}

double KX_Point_getZ(KX_GeometryHandle point, const KX_ErrorCallbackRecord* rec) {
    // This returns whatever is stored in z, even for a point whose dims have no z.
    return coordinate<&Vertex::z>(point, rec, __func__);
}

double KX_Point_getM(KX_GeometryHandle point, const KX_ErrorCallbackRecord* rec) {
    // This returns whatever is stored in m, which createWithXYZ leaves as Vertex's default.
    return coordinate<&Vertex::m>(point, rec, __func__);
}

}  // extern "C"
