// The raw offset curve of a geodetic buffer: every path of the geometry walked along its left side,
// round its end, back along its other side and round its start, each vertex placed on the ellipsoid
// at the distance (GeographicLib's direct problem). Arcs are drawn only where the curve turns
// outward; where it turns inward the curve passes through the path's own vertex, so that the
// region it winds round a positive number of times is the set within the distance (as planar
// buffers are built from their raw offset curves). The spacing is sized on the ellipsoid and on the
// plane the curve is noded in, so that every edge of the outline lies within the deviation inside
// the distance.
#pragma once

#include <functional>
#include <vector>

#include "model/part.h"
#include "ops/geodetic/buffer_plane.h"
#include "ops/geodetic/geodesy.h"

namespace ops {

struct OffsetSpacing {
    double distance = 0;      // metres, positive
    double offset = 0;        // where the vertices are placed: the distance less what a chord may bow out
    double arc_step = 90;     // degrees of azimuth between points of an arc
    double sample_step = 0;   // metres between samples along a segment
    double concave_turn = 0;  // degrees: an inward turn this small is passed by one point
    double curve_bow = 0;     // metres a curve other than the geodesic may leave its chords by
    double plane_bend = 0;    // a chord of c radians in the plane leaves its geodesic by plane_bend c² / 8
};

// Whether the geometry's segments are geodesics, or other curves that bend between their samples.
enum class SegmentCurves { Geodesic, Other };

// `reach`: metres from the plane's centre to the farthest point of the buffer. The plane
// (ops/geodetic/buffer_plane.h) bends geodesics a little: chords are kept short enough that the
// bend stays within a quarter of the deviation.
OffsetSpacing offset_spacing(const GeographicLib::Geodesic& geodesic, double distance, double deviation, double reach,
                             PlaneProjection plane, SegmentCurves segments);

// A point of a path with the path's direction arriving at it and leaving it (degrees from north;
// NaN at a path's free ends).
struct Station {
    LonLat at;
    double in, out;
};

// The stations of one path or ring (a ring closes on its first vertex), its segments sampled along
// their curve at the spacing's step (finer where the curve bends by itself); zero-length segments
// are passed over. One station for a part of one distinct point. Samples are counted against the
// vertex budget before any is made.
std::vector<Station> stations_of(const GeodeticFrame& frame, CurveType type, const model::Part& part,
                                 const std::vector<LonLat>& points, bool closed, const OffsetSpacing& spacing);

// How many vertices the raw offset curve of the stations takes (before any is made).
double offset_curve_size(const std::vector<Station>& stations, const OffsetSpacing& spacing);

// The raw offset curve round the stations (a circle about a lone one), as a closed ring without its
// closing vertex, each point given to `place` (longitude and latitude to the plane).
model::Vertices raw_offset_curve(const GeographicLib::Geodesic& geodesic, const std::vector<Station>& stations,
                                 const OffsetSpacing& spacing, const std::function<model::Vertex(LonLat)>& place);

// The stations walked the other way.
std::vector<Station> reversed(const std::vector<Station>& stations);

// The band along one side of a ring (stations closing on the first), the left as the stations
// run: from the first vertex out, round the ring's left offset, back in and along the ring
// itself the other way, so that the curve winds once round the band and not round the ring's
// inside. The left must be the ring's outside: an offset into its inside turns inside out where
// the ring is narrower than twice the distance, and the curve then winds round the wrong region.
// `along`: the ring the band closes along: the stations themselves, or the ring as given where the
// stations are it with bays closed (ops/geodetic/swallowed_bays.h), so that the band holds those
// bays too; the same first station, the same way round. At least two distinct stations.
model::Vertices one_side_of_ring(const GeographicLib::Geodesic& geodesic, const std::vector<Station>& stations,
                                 const std::vector<Station>& along, const OffsetSpacing& spacing,
                                 const std::function<model::Vertex(LonLat)>& place);

// The left offset of a ring alone (stations closing on the first, its outside on the left): a curve
// that winds once round the band and the ring's inside together, as the band and the ring's own
// area do in sum (the band's way back along the ring and the area's edge cancel). In place of the
// two where the ring holds no hole, the noding meets the ring's stations not at all.
model::Vertices round_ring(const GeographicLib::Geodesic& geodesic, const std::vector<Station>& stations,
                           const OffsetSpacing& spacing, const std::function<model::Vertex(LonLat)>& place);

}  // namespace ops
