// The x and y bounds of a geometry as GEOS has them: kept in its GEOS form, or read from an
// engine geometry as that form would have them.
#pragma once

#include <optional>

#include "model/geometry.h"
#include "ops/common/bounds.h"
#include "ops/geos/geos_context.h"

namespace ops {

// The x and y bounds GEOS keeps of a geometry (computed once and kept in it); none for an empty
// geometry, or when GEOS cannot tell.
std::optional<Bounds> geos_bounds(const GEOSGeometry* g);

// The x and y bounds of a geometry where they are known cheaply and finite: from its GEOS form when
// made already, else from its vertices (straight parts) or its extent (which holds whatever GEOS
// is given of it, and can be larger). None for an empty geometry.
std::optional<Bounds> finite_box(const model::Geometry& g);

}  // namespace ops
