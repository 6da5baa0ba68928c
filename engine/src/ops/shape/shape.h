// Operations that make a new shape from one geometry: boundary, convex hull, buffer, densify,
// generalize and the label point. Envelopes act as polygons.
#pragma once

#include <vector>

#include "ops/conversion/results.h"

namespace ops {

// Buffers approximate their round ends and joins with this many chords per quarter circle, which
// keeps every chord within 0.1% of the buffer distance of the true circle.
inline constexpr int kBufferQuadrantSegments = 18;

// A polygon's (or envelope's) boundary is a polyline of its rings as closed paths (curves kept), a
// polyline's a multipoint of its free path ends (an end shared by two paths, or a closed path, has
// none), a point's or multipoint's an empty multipoint. An empty input gives an empty result of
// that kind. Never refuses a geometry of finite coordinates.
GeometryPtr boundary(const model::Geometry& g);

// The smallest convex geometry holding `g`: a polygon, or a polyline or point where the input spans
// no area; for an empty input, an empty geometry of its kind (an envelope's: a polygon). A polygon
// of more than 50 distinct vertices is given to GEOS without the points inside or on the octagon of
// its extreme points, which GEOS's own reduction drops by the same rule. Refused with code 5: an
// infinite coordinate ("Coordinates must be finite."), a coordinate beyond 1e100 ("Coordinates are
// too large for the convex hull.").
GeometryPtr convex_hull(const model::Geometry& g);

// convexHullCollection: one hull per geometry (Hulls::Each), or the one hull of all (Hulls::Merged;
// nothing for no geometries). Refusals as convex_hull(); two different spatial references when
// merged: code 7.
enum class Hulls { Each, Merged };
Geometries convex_hulls(const std::vector<const model::Geometry*>& geometries, Hulls hulls);

// The polygon of the points within `distance` (units of the reference) of `g`, its round ends and
// joins made of kBufferQuadrantSegments chords per quarter circle.
// - Negative distances shrink polygons; points and lines with a distance of 0 or less, and an
//   empty input, give the empty polygon. Always a polygon, empty when nothing remains.
// - A path whose vertices all coincide, or lie within four units in the last place of its first,
//   buffers to the disc round that vertex, alone or beside other paths.
// - An invalid polygon is repaired first (GEOS make-valid: its self-crossings noded once); validity
//   is asked of GEOS only where the rings may meet (rings proven apart, nested as their roles say,
//   are valid as they stand).
// - Refused: a NaN or infinite distance, code 2 (kInvalidArgument, "The buffer distance must be a
//   finite number."); a distance beyond 1e100, code 5 ("The buffer distance is too large."); an
//   infinite coordinate, code 5 ("Coordinates must be finite."); a coordinate beyond 1e100, code 5
//   ("Coordinates are too large for the buffer.").
GeometryPtr buffer(const model::Geometry& g, double distance);

// bufferCollection: buffers by the matching distance (extra distances ignored, the last one
// repeated for the remaining geometries); United, one polygon of them all (nothing for no
// geometries). Geometries but no distances is code 2 ("No buffer distances were given for the
// geometries."); every distance given is checked as buffer() checks it, used or not; the other
// refusals as buffer(); United, two different spatial references are code 7.
Geometries buffers(const std::vector<const model::Geometry*>& geometries, const std::vector<double>& distances,
                   BufferResults results);

// Vertices added so that no segment is longer than `max_segment_length` (units of the reference);
// curves become chords. Every input vertex is kept, rings stay as they are (not re-oriented), an
// envelope becomes a polygon, and new vertices get z and m interpolated along their segment. Points
// and multipoints are copied; empties stay empty.
// - Refused: a length that is not positive and finite (0, negative, NaN, infinite), code 2
//   (kInvalidArgument, "The maximum segment length must be a positive number."), checked first,
//   for every kind; an infinite coordinate, code 5 ("Coordinates must be finite."); a result
//   past 1e7 vertices (the length over the maximum, counted before any is made), code 5
//   (kGeometryError, "Too many vertices.").
GeometryPtr densify(const model::Geometry& g, double max_segment_length);

// Douglas-Peucker generalization within `max_offset` (units of the reference), the vertices kept
// those GEOS's simplifier keeps for every offset (ops/shape/douglas_peucker.h).
// - The same vertices are kept for every offset, ties included. Sections wait on a list rather
//   than in recursion, so a line of any length runs on a small stack, and the farthest vertex of a
//   section is found through bounds on runs of vertices, looked for only beyond the offset (a
//   zig-zag of 150,000 vertices takes half a second where GEOS took thirty and then overflowed).
// - Points and multipoints are copied. A polyline is generalized path by path (paths of fewer than
//   two vertices are none), its kept vertices the input's own with their z and m, and is never
//   repaired; with DegenerateParts::Remove paths collapsed to one point go, with Keep they stay
//   (a path of one point repeated keeps two of them, as GEOS does).
// - A polygon's rings are generalized where they lie, collapsed rings dropped, and an invalid
//   result repaired by a zero buffer, as GEOS does; of an input that was itself invalid (a ring
//   crossing itself), by GEOS make-valid instead, which keeps every lobe where the zero buffer drops
//   some. Validity is asked of the input only when the result needs repair; the result's own is
//   told by its rings where they lie apart or two of them cross, and asked of GEOS only otherwise.
//   With DegenerateParts::Keep, rings that collapse (fewer than three distinct vertices or no
//   area left) are kept as closed zero-area rings of at least three vertices: a ring collapsed onto
//   its start keeps its vertex farthest from the start.
// - Curves are generalized through their chords, counted first.
// - Refused: an offset that is negative, NaN or infinite, code 2 (kInvalidArgument, "The maximum
//   offset must be a number of at least 0."); an infinite coordinate, code 5 ("Coordinates must
//   be finite."); curves making more than 1e7 chords, code 5 ("Too many vertices.").
// What generalize does with the parts it leaves degenerate (paths of one point, rings without area).
enum class DegenerateParts { Keep, Remove };
GeometryPtr generalize(const model::Geometry& g, double max_offset, DegenerateParts degenerate_parts);

// A point on the geometry: strictly inside a polygon (GEOS point on surface: the middle of the
// widest section a horizontal line through each polygon cuts, the first polygon's and the first
// section's of equally wide ones; the line runs strictly between two vertex heights, the nearest
// about the middle of the polygon's box, or where those are adjacent doubles the nearest pair that
// has a double between them, so that it meets no vertex, horizontal edge or apex;
// ops/shape/interior_point.h), the centre of an envelope; an empty point for an empty input. Other
// kinds get GEOS's point on surface. Where the polygon's rings give no point, an infinite
// coordinate is code 5 ("Coordinates must be finite.") and one beyond 1e100 code 5 ("Coordinates
// are too large for the label point.").
GeometryPtr label_point(const model::Geometry& g);

}  // namespace ops
