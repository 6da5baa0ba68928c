// The lines GEOS's buffer is given for a polyline. A path that steps back and forth within a few
// units in the last place of its coordinates (a point recorded over and over with rounding noise)
// makes GEOS's buffer, at the input's own precision, node offset curves it cannot build into a
// graph: it throws inside, leaks what it built, and retries at a reduced precision whose answer
// can be far from the buffer (a closed path of three such steps round a triangle, buffered by
// 1000, kept 6% of its area). Such a step moves no point of the buffer by more than rounding, so
// it is left out of what GEOS is given.
#pragma once

#include <span>
#include <vector>

#include "model/multipart.h"
#include "ops/geos/geos_context.h"

namespace ops {

// The path's vertices less each one whose x and y both lie within a few units in the last place
// (of the larger magnitude of the two vertices' coordinates) of the vertex kept before it; exact
// repeats are such vertices too. The first and last vertices stay: the kept vertices near the last
// give way to it, and a path that never leaves its first vertex's neighbourhood becomes that
// vertex twice. `path` itself where nothing is left out, else made in `kept`.
std::span<const model::Vertex> without_near_repeats(std::span<const model::Vertex> path,
                                                    std::vector<model::Vertex>& kept);

// The polyline as to_geos makes it, each path without its near repeats.
GeosPtr buffer_paths(const model::Multipart& polyline);

}  // namespace ops
