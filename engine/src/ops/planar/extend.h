// Extending a polyline's path ends to meet another polyline.
#pragma once

#include <cstdint>

#include "ops/conversion/results.h"

namespace ops {

// The bits of the extend options.
enum ExtendOption : int32_t {
    kRelocateEnds = 1,       // move the end vertex to the meeting point instead of adding one
    kKeepEndAttributes = 2,  // the new end takes the old end's z and m
    kNoEndAttributes = 4,    // the new end has no z and m (NaN)
    kNotFromStartPoint = 8,
    kNotFromEndPoint = 16,
};

// Each free path end's first or last segment continued straight on until it meets the extender;
// the nearest meeting point wins. A closed path, and path ends shared with another path, stay.
// - `options`: the bits of ExtendOption; without either attribute option the new end's z and m
//   are extrapolated along the segment. Other bits are ignored.
// - None (a null handle, no error) when no end can reach the extender, or either input is empty.
// - Refused: a polyline with curves, code 5 (kGeometryError, "A polyline with curves cannot be
//   extended."); an infinite coordinate of either, code 5 ("Coordinates must be finite."); two
//   different non-null spatial references, code 7. The C function takes polylines only (another
//   kind: code 3).
GeometryPtr extend(const model::Geometry& line, const model::Geometry& extender, int32_t options);

}  // namespace ops
