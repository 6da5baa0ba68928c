// Folding geometries into the one turn of longitude centred on their reference's central
// meridian: [-180, 180) for a geographic reference, the matching x range for a Mercator
// projection (Web Mercator included). Parts that cross the edge of the range are split there.
#pragma once

#include <optional>

#include "model/geometry.h"
#include "ops/conversion/results.h"

namespace ops {

// x from `west` (inclusive) to west + period (exclusive) spans one turn of longitude.
struct LongitudeRange {
    double west;
    double period;
};

// The range of a geographic or Mercator reference; none for any other.
std::optional<LongitudeRange> longitude_range(const model::SpatialReferenceData& sr);

// The geometry with every coordinate brought into the range: points moved by whole turns, paths
// and rings cut at the range's edges and the pieces moved (polygons' pieces united). A geometry
// already inside is copied, curves and all; an envelope across the edge becomes a polygon. Paths
// and rings spanning too many turns (see normalized_central_meridian) are code 5 (kGeometryError,
// "The geometry spans too many turns of longitude.").
GeometryPtr folded(const model::Geometry& geometry, const LongitudeRange& range);

// Makes x run on along the line without jumps of a turn (where the coordinate system wrapped it),
// ready for folded().
void unroll(model::Vertices& line, const LongitudeRange& range);

// normalizeCentralMeridian: folded() in the range of the geometry's reference.
// - Paths and rings are cut at the edge (z and m interpolated); the pieces of a polygon a turn wide
//   or wider are united, narrower ones lie apart once moved and are kept as they are. A geometry
//   already inside is copied with its curves; points fold from any longitude; an envelope a turn
//   wide or wider becomes the whole turn (as a polygon). A geometry narrower than a turn is folded
//   whatever its size.
// - An empty geometry: null (no result, no error).
// - Never an error: a copy where the geometry cannot be folded (no reference, other references, a
//   projection PROJ cannot run, infinite coordinates, paths and rings spanning so many turns that
//   folding them would take turns times vertices past 3e5 for paths, 3e4 for rings: seconds of
//   work; a path to 1e7 degrees is folded into 27,779 pieces), or where GEOS fails to cut it.
GeometryPtr normalized_central_meridian(const model::Geometry& geometry);

}  // namespace ops
