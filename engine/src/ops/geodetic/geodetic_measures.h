// Geodetic area, length and densification of whole geometries, along one curve type. Curves of
// the geometry are first followed by points (in its own coordinates), then measured as straight.
#pragma once

#include <memory>

#include "model/geometry.h"
#include "ops/geodetic/geodesy.h"

namespace ops {

// areaGeodetic, in square metres (never negative). The rule that spans the geodetic operations is
// that of ops/geodetic/geodesy.h: a spatial reference is needed, latitudes within the poles.
// - 0, without looking at the spatial reference, for points, multipoints and polylines; rings of
//   fewer than three vertices add nothing; an empty polygon or envelope with a reference is 0.
// - Refused: no spatial reference (a polygon or envelope, empty or not), code 7; a latitude beyond
//   the poles, code 5 ("Latitude out of range."); a vertex PROJ cannot take to the geographic
//   base, code 9.
//
// The area is the exteriors' regions less their holes'. Roles are read by the ring reading
// (ops/rings/ring_reading.h) on the rings as their edges run (ops/geodetic/geodetic_plane.h), and in a
// geographic or Mercator reference as they lie round the turn of longitude, so that a ring's role
// hangs neither on how its longitudes are written (wrapped into [-180, 180) or running on past 180),
// nor on which ring comes first, nor on the vertex each ring starts from.
//
// Rings round the turn: each ring's longitudes run on across the antimeridian; a ring spanning less
// than a turn is read where the middle of its span lies within half a turn of 0, and also a turn over
// where it reaches past half a turn, so that it holds, in one of those places, every ring it holds on
// the ellipsoid, and no other. A ring spanning a whole turn (its longitudes end a turn from where they
// began: a world box, a band between parallels, a ring round a pole closed along it) has its region
// repeated every turn: it is read as its copies a turn apart, united where they meet along its seam,
// and holds what lies between its parallels wherever that lies, across its seam included (a hole of a
// buffer past both poles whose far side crosses the antimeridian is written as the notches the fold
// leaves on either side of it). A polygon whose parts do not overlap on the ellipsoid thus measures at
// most A (a world box A itself).
//
// Geodetic region rule: a ring parts the ellipsoid in two; its region is the side it draws, its area
// in [0, A) for an ellipsoid of area A (so a region past half the ellipsoid keeps its size). Each edge
// is read as it runs on the ellipsoid: in a geographic or Mercator reference, the shorter way round in
// longitude (a ring across the antimeridian holds the small region there) except ShapePreserving edges
// and edges along a pole, which run as written (half a turn along a pole included). A ring written
// closed along the pole or the antimeridian (as buffers write such rings) spans a whole turn and is
// read as above. A ring that goes round a pole as its edges run (a parallel or a coast written as one
// open line round the pole) does not close in the plane: it takes the smaller side, and is read closed
// along the pole of that side (in a Mercator reference along a line sixteen turns out, past every
// latitude short of the pole), counter-clockwise whichever way it runs, so that it holds by nesting
// the rings inside it on the ellipsoid, open or closed forms alike (a lake is its hole, a parallel
// nearer the pole the inner edge of an annulus). The plane of the reference's own coordinates
// (longitude and latitude, or the projection's x and y) proposes the side, and an equal-area reading
// of it (unrolled longitude against the sine of the authalic latitude, straight edges; in a projection
// without a turn of longitude, the vertices' longitudes run on the shorter way) says what share of the
// ellipsoid that side holds. Edges on the ellipsoid can bow past the vertices (a geodesic between two
// points of a parallel runs poleward of it, 0.38 degrees between 0 and 10 E at 60 N), so a sliver or a
// strip with a stepped side can wind the other way there than in the plane; the plane's side is
// therefore kept only where its share is not decisive: a ring whose plane reading holds under a
// quarter of the ellipsoid takes the smaller side, one over three quarters the larger, and between
// them, or where the plane gives no reading (a ring round a pole in a projection without a turn), the
// side the plane proposes. A ring holding no area in its plane takes the smaller side.
//
// The smaller side is taken from GeographicLib directly, so a small region keeps every digit
// GeographicLib gives it (pyproj agrees to the last one) rather than only those of A. GeographicLib's
// series (and its exact mode, Planimeter -E) carries rounding of its own: up to about 1e-4 m² on any
// ring, and about eps c² 2 pi (whole 1/32 m²) on a ring round a pole, c² the authalic radius squared.
// Where that bound, 2e-4 m² plus 4 eps c² times the ring's summed longitude steps in radians, passes
// 1e-9 of the ring's area (in practice rings under about 2e5 m², and round a pole under about 2e8 m²),
// the smaller side is measured instead in the ellipsoidal Lambert azimuthal equal-area plane about the
// ring's first vertex off the poles, written in differences from it (of latitude, of the sine of the
// authalic latitude through q, of longitude) so that a ring of square millimetres keeps about 1e-15 of
// its area (4e-13 within a hundredth of a degree of a pole), its edges followed (geodesics, or rhumb
// lines which bow by their latitude's tangent over the radius) by points close enough that their bow
// in the plane stays under 1e-11 of the area, and no closer than a bow lost in the rounding of a point
// given in degrees (4e-9 m). Rings reaching more than 100 km from that vertex, or needing more than 16
// points a vertex and 4096 more, keep the series. Tiny rings thus measure to 1e-9 of their area or
// 1e-12 m² (a 72-gon of 1 m round a pole 3.1376 m², where the series gives whole 1/32 m²). The larger
// side is A less the smaller. Areas along ShapePreserving edges, followed by the geodesic pieces
// above, keep about 2e-9 of a 1° by 1° box at low and middle latitudes and 3e-8 near the poles (the
// pieces bow poleward of a parallel); Loxodrome areas are GeographicLib's rhumb areas (small ones
// measured in the plane above), within 1e-12 of such a box (1e-14 at low latitudes).
double geodetic_area(const model::Geometry& geometry, CurveType type);

// lengthGeodetic, in metres: the length of a polyline's paths, the perimeter of a polygon's or
// envelope's rings (with their closing segments), each segment along `type`. 0 for points and
// multipoints without looking at the spatial reference, and for empties that have one. Refusals
// as geodetic_area().
double geodetic_length(const model::Geometry& geometry, CurveType type);

// densifyGeodetic: vertices added along every segment, following `type`, so that no piece is longer
// than `max_length` metres. The original vertices are kept exactly, z and m interpolated along each
// segment, longitudes running on across the antimeridian. An envelope
// becomes a polygon; points and multipoints are copied (without looking at the spatial reference);
// an empty polyline or polygon with a reference stays empty.
// - Refused: a `max_length` that is not positive and finite (0, negative, NaN, infinite), code 2
//   (kInvalidArgument, "The maximum segment length must be positive and finite."), checked first,
//   for every kind; a result past 1e7 vertices (kMaxResultVertices), counted before any is made,
//   code 5 (kGeometryError, "Too many vertices.", "The maximum segment length is too small for the
//   geometry."); no spatial reference, code 7; a latitude beyond the poles, code 5.
std::unique_ptr<model::Geometry> geodetic_densify(const model::Geometry& geometry, CurveType type, double max_length);

}  // namespace ops
