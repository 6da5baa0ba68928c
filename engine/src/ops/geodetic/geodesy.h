// The ellipsoid behind a spatial reference and the five kinds of curve along which geodetic
// measures run between two points:
// - Geodesic: the shortest path (GeographicLib Geodesic);
// - Loxodrome: the line of constant bearing (GeographicLib Rhumb);
// - GreatElliptic: the section of the ellipsoid by the plane through its centre and both points;
// - NormalSection: the section by the plane through the normal at the start and the end point;
// - ShapePreserving: the straight line of the geometry's own coordinates, taken on the ellipsoid.
#pragma once

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Rhumb.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "model/geometry.h"
#include "model/multipart.h"
#include "model/part.h"
#include "ops/common/vertices.h"
#include "ops/curves/curve_points.h"
#include "ops/geodetic/central_meridian.h"
#include "ops/projection/projection.h"

namespace ops {

enum class CurveType : int32_t {
#define KX_CURVE_TYPE(name, code) name = code,
#include "corvane/curve_types.def"
#undef KX_CURVE_TYPE
};

// The curve type of a C interface code: 0 Geodesic, 1 Loxodrome, 2 GreatElliptic, 3 NormalSection,
// 4 ShapePreserving. Any other code is code 2 (kInvalidArgument, "Unknown geodetic curve type.").
// The plane sections and the shape-preserving line are measured as geodesic pieces at most 1 km
// long, the shape-preserving line's also turning at most 0.025 degrees across a piece, within 1e-8
// of their true length.
CurveType curve_type(int32_t code);

struct LonLat {
    double lon, lat;
};

// What geodesy needs of a spatial reference: its ellipsoid and the way to its geographic base.
struct GeodeticFrame {
    GeographicLib::Geodesic geodesic;
    GeographicLib::Rhumb rhumb;
    GeographicLib::Geocentric geocentric;
    double b_over_a;  // of the ellipsoid's axes
    // One turn of longitude in the reference's own coordinates: [-180, 180) for a geographic
    // reference, the x range about the central meridian of a Mercator projection; none for other
    // projections.
    std::optional<LongitudeRange> turn;
    CoordinateOperationPtr to_geographic;    // none for a geographic reference
    CoordinateOperationPtr from_geographic;  // none for a geographic reference
};

// The frame of a geometry's spatial reference (remembered per reference); a projected reference is
// measured on its geographic base. A geometry without one has no ellipsoid to measure on: code 7
// (kSpatialReferenceError, "The geometry has no spatial reference."); a reference PROJ finds no
// ellipsoid for is code 7 too ("The spatial reference has no ellipsoid.").
std::shared_ptr<const GeodeticFrame> frame_of(const model::Geometry& geometry);

// The vertices in longitude and latitude (degrees). A latitude beyond the poles is code 5
// (kGeometryError, "Latitude out of range."); a vertex PROJ cannot take to the geographic base is
// code 9 (kTransformationError). A NaN latitude passes.
std::vector<LonLat> geographic(const GeodeticFrame& frame, std::span<const model::Vertex> vertices);

// Calls `f(part)` for every path or ring of the geometry, each with its curves followed by
// points; an envelope counts as its polygon, points and multipoints have none.
template <typename F>
void for_each_straight_part(const model::Geometry& geometry, F&& f) {
    if (geometry.kind() == model::GeometryKind::Envelope) {
        const auto polygon = envelope_polygon(static_cast<const model::Envelope&>(geometry));
        for (const auto& part : polygon->parts) f(part);
        return;
    }
    if (geometry.kind() != model::GeometryKind::Polyline && geometry.kind() != model::GeometryKind::Polygon) return;
    for (const auto& part : static_cast<const model::Multipart&>(geometry).parts) {
        if (model::has_curves(part))
            f(straightened(part));
        else
            f(part);
    }
}

// One straight (as stored) segment of a part as a curve of the given type on the ellipsoid.
class GeodeticSegment {
public:
    GeodeticSegment(const GeodeticFrame& frame, CurveType type, const model::Vertex& own_a, const model::Vertex& own_b,
                    LonLat a, LonLat b);

    // Its length in metres.
    double length() const { return length_; }
    // Points at the given distances (metres from the start, increasing), their longitudes
    // continuing from the start's without a jump at the antimeridian.
    std::vector<LonLat> at_distances(std::span<const double> distances) const;
    // Points close enough together that geodesics between them follow the curve: the curve as
    // geodesic pieces (the two ends included).
    std::vector<LonLat> fine_points() const;

private:
    std::vector<LonLat> at_parameters(std::span<const double> ts) const;

    const GeodeticFrame& frame_;
    CurveType type_;
    model::Vertex own_a_, own_b_;
    LonLat a_, b_;
    double length_ = 0;
    // Cumulative geodesic length of the fine points of a curve GeographicLib does not follow itself.
    std::vector<double> fine_t_, fine_s_;
};

}  // namespace ops
