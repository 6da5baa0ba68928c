// The plane a geodetic buffer is noded in: a projection of the sphere of the equatorial radius
// about a centre, taking geodetic latitudes as they stand. It is no measure of anything: the
// buffer's vertices are placed on the ellipsoid and only pass through the plane, which gives them
// back to a few units in the last place, so its forward and reverse cost a handful of
// trigonometric calls where the ellipsoid's own projections solve a geodesic for each point.
// - Gnomonic, where the buffer lies within kGnomonicReach of the centre: the sphere's great
//   circles are its straight lines, and the ellipsoid's geodesics leave them by about the
//   flattening times a sphere's chord bow, so chords there follow the geodesics closely.
// - Azimuthal equidistant otherwise: the whole ellipsoid but the centre's antipode, continuous
//   across the antimeridian and over the poles; geodesics bend in it away from the centre.
#pragma once

#include "model/vertex.h"
#include "ops/geodetic/geodesy.h"

namespace ops {

// Radians from the centre within which the gnomonic plane is used (its scale there at most 1/cos²,
// about 3.4).
inline constexpr double kGnomonicReach = 1.0;

// Which of the two projections a plane is.
enum class PlaneProjection { Gnomonic, AzimuthalEquidistant };

class BufferPlane {
public:
    BufferPlane(LonLat centre, double radius, PlaneProjection projection);

    // NaN coordinates for a point the gnomonic plane cannot show (a quarter of a turn or more away).
    model::Vertex forward(LonLat p) const;
    LonLat reverse(const model::Vertex& v) const;
    double radius() const { return radius_; }

private:
    double radius_;
    double lon0_;
    bool gnomonic_;
    // The centre and the east and north directions there, as unit vectors from the sphere's centre
    // (longitudes taken from the centre's, so that x and y keep their digits near it).
    double centre_[3], east_[3], north_[3];
};

}  // namespace ops
