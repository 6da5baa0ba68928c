// The plane a geodetic buffer is noded in: the azimuthal equidistant projection of the sphere of the
// equatorial radius about a centre, taking geodetic latitudes as they stand. It is no measure of
// anything: the buffer's vertices are placed on the ellipsoid and only pass through the plane, which
// gives them back to a few units in the last place, so its forward and reverse cost a handful of
// trigonometric calls where the ellipsoid's own projection solves a geodesic for each point. It
// holds the whole ellipsoid but the centre's antipode, continuous across the antimeridian and over
// the poles.
#pragma once

#include "model/vertex.h"
#include "ops/geodetic/geodesy.h"

namespace ops {

class BufferPlane {
public:
    BufferPlane(LonLat centre, double radius);

    model::Vertex forward(LonLat p) const;
    LonLat reverse(const model::Vertex& v) const;

private:
    double radius_;
    double lon0_;
    // The centre and the east and north directions there, as unit vectors from the sphere's centre
    // (longitudes taken from the centre's, so that x and y keep their digits near it).
    double centre_[3], east_[3], north_[3];
};

}  // namespace ops
