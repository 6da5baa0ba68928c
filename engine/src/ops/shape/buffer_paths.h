// The lines GEOS's buffer is given for a polyline: the set of points within the distance of its
// paths, which GEOS builds wrongly from two kinds of path as they stand.
// - A closed path GEOS buffers as a ring, one side at a time, and the inner side goes wrong once
//   the distance passes the ring's size (a square of side 10 buffered by 1000 came back with a
//   hole, 40% of its area; a triangle's, 1.3%; a country's boundary by 10 degrees, a third)
//   or where the ring doubles back on itself. Such a closed path is given as two open ones, its
//   last segment apart: the same points, with the caps at the join inside the disc about its vertex.
// - A path that steps back and forth within a few units in the last place of its coordinates (a
//   point recorded over and over with rounding noise) makes GEOS's buffer, at the input's own
//   precision, node offset curves it cannot build into a graph: it throws inside, leaks what it
//   built, and retries at a reduced precision. Such a step moves no point of the buffer by more
//   than rounding, so it is left out.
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
std::span<const model::Vertex> without_near_repeats(std::span<const model::Vertex> path, model::Vertices& kept);

// The polyline as to_geos makes it for a buffer by `distance`, each path without its near repeats,
// and each closed one that the distance may reach across as two open ones.
GeosPtr buffer_paths(const model::Multipart& polyline, double distance);

}  // namespace ops
