// How geodetic measures read a polygon's rings in the plane of the reference's own coordinates:
// which side of a ring holds its region, about how much of the ellipsoid that region takes, and
// which rings are exteriors. The plane only proposes a region; geodetic_measures.cpp weighs it
// against the ring as its edges run on the ellipsoid.
#pragma once

#include <vector>

#include "model/vertex.h"
#include "ops/geodetic/geodesy.h"

namespace ops {

// The share of the ellipsoid that the plane reads a ring's region as holding, on the unrolled
// longitudes and the authalic latitudes with straight edges (an equal-area reading, exact for
// regions of meridians and parallels). Only how it stands against a quarter and three quarters
// counts, so the ring's box settles it where it can. Unread where the plane gives no such reading
// (a ring round a pole in a projection without a turn of longitude, a vertex without a place).
enum class PlaneShare { Unread, UnderQuarter, Between, OverThreeQuarters };

struct PlaneRing {
    // The ring's own coordinates as its edges run: in a reference with a turn of longitude, x
    // changes the shorter way round across the antimeridian (ShapePreserving edges, and edges
    // along a pole, run as written); a ring that goes round a pole that way does not close in the
    // plane and is closed there along the pole of its smaller side, counter-clockwise.
    model::Vertices run;
    // Where its region lies as the ring runs: 1 left, -1 right, 0 nowhere (no area in the plane).
    int side = 0;
    PlaneShare share = PlaneShare::Unread;
};

// `own` is the ring in the reference's coordinates, `lonlat` the same vertices in longitude and
// latitude (ops::geographic).
PlaneRing plane_ring(const GeodeticFrame& frame, CurveType type, const model::Vertices& own,
                     const std::vector<LonLat>& lonlat);

// For each ring (run of plane_ring, taken over), whether it is an exterior, by the ring reading of
// ops/rings/ring_reading.h: in a reference with a turn of longitude, as the rings lie round the turn
// (ops/turn_roles.h), however their longitudes were written, whichever ring comes first and
// wherever each starts. Rings without three distinct located vertices are none.
std::vector<bool> plane_exteriors(const GeodeticFrame& frame, std::vector<model::Vertices> runs);

}  // namespace ops
