// Model points and envelopes into and out of the engine.
#include "core/geometry/engine_sr.h"
#include "core/geometry/envelope.h"
#include "core/geometry/narrow.h"
#include "core/geometry/point.h"

namespace core::geometry {

using ::geometry::envelope::Envelope;
using ::geometry::geometry::GeometryOwned;
using ::geometry::point::Point;

// The spatial reference goes through the memo when one is given, and otherwise into the local own,
// which lives only for this call; an error from that conversion is returned unchanged.
GeoResult<Point> VeltGeometryPoint::as_point(EngineSrMemo* memo) const {
    EngineSr own;
    auto engine_sr = engine_sr_of(sr, memo, own);
    if (!engine_sr) return std::unexpected(std::move(engine_sr.error()));
    // An EngineSr that holds no reference tests false (to_geom_sr gives one when sr is absent or
    // has neither id nor wkt), and the point is then built without a spatial reference.
    if (const EngineSr& engine = **engine_sr) return Point::with_x_y_z_m_spatial_reference(x, y, z, m, *engine);
    return Point::with_x_y_z_m(x, y, z, m);
}

// Builds the point exactly as as_point does, with the same memo, and hands that result to widen.
GeoResult<GeometryOwned> VeltGeometryPoint::as_geometry_owned(EngineSrMemo* memo) const {
    return widen(as_point(memo));
}
// No memo is passed, so each call converts the spatial reference afresh.
GeoResult<std::string> VeltGeometryPoint::to_json() const { return engine_json(as_point()); }

// The ordinates come straight from the engine point, the spatial reference is whatever the
// ResultSr gives for it, and id is always left unset.
VeltGeometryPoint VeltGeometryPoint::from_immutable_point(Point point, const ResultSr& sr) {
    return VeltGeometryPoint{point.x(), point.y(), point.z(), point.m(), sr.of(point), std::nullopt};
}

// The converter passes no ResultSr, so the default one decides the spatial reference.
GeoResult<VeltGeometryPoint> VeltGeometryPoint::try_from_owned(GeometryOwned geometry) {
    return read_owned<Point, VeltGeometryPoint>(std::move(geometry),
                                                [](Point point) { return from_immutable_point(std::move(point)); });
}

namespace {
// A z or m range exists only when both bounds do: zmin 1 with zmax absent gives no range at all.
std::optional<::geometry::envelope::Range> range_of(std::optional<double> min, std::optional<double> max) {
    if (!min || !max) return std::nullopt;
    return ::geometry::envelope::Range{*min, *max};
}
}  // namespace

// The spatial reference is resolved as in as_point; the z and m ranges are built before the
// constructor is chosen, so a lone bound is dropped in both branches.
GeoResult<Envelope> VeltGeometryEnvelope::as_envelope(EngineSrMemo* memo) const {
    EngineSr own;
    auto engine_sr = engine_sr_of(sr, memo, own);
    if (!engine_sr) return std::unexpected(std::move(engine_sr.error()));
    const auto z = range_of(zmin, zmax);
    const auto m = range_of(mmin, mmax);
    if (const EngineSr& engine = **engine_sr)
        return Envelope::with_x_y_z_m_spatial_reference(xmin, xmax, ymin, ymax, z, m, *engine);
    return Envelope::with_x_y_z_m(xmin, xmax, ymin, ymax, z, m);
}

GeoResult<GeometryOwned> VeltGeometryEnvelope::as_geometry_owned(EngineSrMemo* memo) const {
    return widen(as_envelope(memo));
}

// All eight bounds are copied from the engine envelope, and the optional ones keep exactly what
// the engine reports.
VeltGeometryEnvelope VeltGeometryEnvelope::from_immutable_envelope(Envelope envelope, const ResultSr& sr) {
    VeltGeometryEnvelope result;
    result.xmin = envelope.x_min();
    result.xmax = envelope.x_max();
    result.ymin = envelope.y_min();
    result.ymax = envelope.y_max();
    result.zmin = envelope.z_min();
    result.zmax = envelope.z_max();
    result.mmin = envelope.m_min();
    result.mmax = envelope.m_max();
    result.sr = sr.of(envelope);
    return result;
}

GeoResult<VeltGeometryEnvelope> VeltGeometryEnvelope::try_from_owned(GeometryOwned geometry) {
    return read_owned<Envelope, VeltGeometryEnvelope>(
        std::move(geometry), [](Envelope envelope) { return from_immutable_envelope(std::move(envelope)); });
}

}  // namespace core::geometry
