// A point inside a polygon, read from its rings in their roles without building its GEOS form: a
// label point of a polygon of 10,000 parcels needs one section through one of them, not 10,000 GEOS
// polygons made and searched.
#pragma once

#include <optional>

#include "model/multipart.h"

namespace ops {

// The middle of the widest section that a horizontal line through the middle of each polygon
// (exterior and its holes; the line passes between the heights of vertices nearest the middle of
// the exterior's box, so that it meets no vertex) cuts from it, of all polygons the widest: inside
// that polygon, and so inside the union that exteriors sharing area stand for. None when no
// polygon has a section of any width (rings without area), or when a coordinate is infinite or
// lies beyond what GEOS computes with: the caller refuses it or asks GEOS then. A point given
// means every coordinate is finite.
std::optional<model::Vertex> interior_point(const model::Multipart& polygon);

}  // namespace ops
