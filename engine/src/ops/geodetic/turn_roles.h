// The roles of a polygon's rings where x runs round a turn (longitude, or a Mercator projection's
// x): read by the ring reading of ops/rings/ring_reading.h as the rings lie on the cylinder, so that a ring's
// role does not hang on the turn its longitudes were written in, on which ring comes first, or on
// the vertex each ring starts from.
//
// A ring that spans less than a turn is read where the middle of its span lies within half a turn
// of x = 0, and where a whole turn either side of that puts it when it reaches past half a turn: a
// ring that holds another on the cylinder then holds it in the plane in one of these places, and
// none holds it in the plane that does not hold it on the cylinder. A ring that spans a whole turn
// (a world box, a band between parallels, a ring round a pole closed along it) has no such place:
// its region repeats every turn, and it is read as the region of its copies a turn apart, united
// where they meet (where the ring was closed along the antimeridian), over every place where the
// others are read. It holds what lies in that region between its parallels, a ring across its seam
// included.
#pragma once

#include <vector>

#include "model/vertex.h"

namespace ops {

// For each ring, whether it is an exterior. The rings are given open, straight, every vertex
// located, each with three distinct vertices; `turn` is the x span of one turn.
std::vector<bool> exteriors_round_a_turn(std::vector<model::Vertices> rings, double turn);

}  // namespace ops
