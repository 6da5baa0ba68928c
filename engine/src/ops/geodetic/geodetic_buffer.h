// The geodetic buffer: the points within the distance of the geometry on its ellipsoid.
//
// - The curve type says how the geometry's own segments run between its vertices (a Loxodrome line
//   is buffered as its rhumb lines, a polygon's area follows its edges' curve type); the distance is
//   always the geodesic one, the shortest path on the ellipsoid, whatever the curve type.
// - Every vertex of the outline lies at most `max_deviation` inside the distance and never outside
//   it: each is placed on the ellipsoid (the direct problem) at the distance less what its chords
//   may bow out, the spacing of arcs and samples sized on the ellipsoid and on the bend the plane
//   gives geodesics. The raw offset curve of each part (ops/geodetic/offset_curve.h: arcs only where
//   it turns outward; for a polygon, only each ring's side away from its inside) is noded once in
//   the plane (ops/geodetic/buffer_plane.h): the sphere's gnomonic one where the buffer lies within a
//   radian of its centre (its straight lines follow the geodesics to the flattening), the sphere's
//   azimuthal equidistant one beyond, both only carrying the ellipsoid's points.
// - It holds across the antimeridian and over the poles: a ring round one pole is closed along it,
//   a circle past both poles holds a whole turn of longitude with its far side as a hole (the centre
//   inside, its antipode outside); a geographic or Mercator result is folded into one turn of
//   longitude, split at the antimeridian. Read as straight lines of longitude and latitude, as
//   planar operations read it, the outline keeps within the deviation of those chords too: points
//   of a chord are added where such a line would leave it by more (long chords far from the equator).
// - Rings without area (slivers of the union) and crumbs of it under 1/1000 of both the deviation and
//   the distance across are dropped, so the result is simple; so are holes of a grown buffer with a
//   point nearer the geometry than the distance less the deviation (gaps the offset curves of a path
//   folding back in steps far shorter than the distance leave just inside the outline).
// - Refusals: a distance that is not finite: code 2 ("The buffer distance must be finite."); a
//   deviation that is NaN, infinite or below 0: code 2 ("The maximum deviation must be a finite
//   number of at least 0."). A geometry that spreads round the ellipsoid, or reaches with the
//   distance more than 0.75 pi a from its centre (15,028 km on WGS84; a is the equatorial radius):
//   code 5 ("The geometry is too large for a geodetic buffer."). A deviation so fine that the
//   outline would pass 1e7 vertices: code 5 ("Too many vertices"), counted from the output the
//   deviation asks for before any of it is made.
#pragma once

#include <vector>

#include "ops/conversion/results.h"
#include "ops/geodetic/geodesy.h"

namespace ops {

// The deviation used when none is given (0): 1/1000 of the distance, at most 1 km; 1 m for a
// distance of 0 (a polygon's own outline along its curve type).
double default_max_deviation(double distance);

// `distance` and `max_deviation` in metres. A negative distance shrinks a polygon; points and
// lines give the empty polygon for a distance of 0 or less.
GeometryPtr geodetic_buffer(const model::Geometry& geometry, CurveType type, double distance, double max_deviation);

// One buffer per geometry (bufferGeodeticCollection; distances: extras ignored, the last repeats
// for the rest, none: code 2, "No buffer distances were given for the geometries."), or their union
// as the one result.
Geometries geodetic_buffers(const std::vector<const model::Geometry*>& geometries, const std::vector<double>& distances,
                            CurveType type, double max_deviation, BufferResults results);

}  // namespace ops
