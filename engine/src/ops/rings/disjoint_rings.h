// Whether a polygon's rings are apart from each other and from themselves: no two edges meet but
// each edge and the next of its ring, at the one vertex they share. Rings so apart nest as a tree,
// which the ring reading gives, so that the polygon is valid wherever its roles follow that tree;
// proving it reads every edge a few times, where GEOS's validity check builds a noding index, a
// graph and a point locator for each polygon. Rings that touch (a hole touching its shell) are
// left to GEOS, which tells which meetings are allowed.
#pragma once

#include <span>

#include "model/vertex.h"

namespace ops {

// Yes when proven exactly that the rings (open: the first vertex not repeated) meet nowhere but at
// the corners each ring turns. RingMeetsItself when the first meeting found is of two edges of one
// ring (crossing, touching or turning back along each other), which no valid polygon has.
// RingsCross when the first meeting found is of edges of two rings crossing (edges_cross), which
// no valid polygon has either. Unproven where other rings meet first otherwise (touching may be
// allowed), and where no cheap proof is
// found: a ring of fewer than three vertices, an edge without length, a coordinate beyond the
// magnitude the exact sides hold, or edges crowding together past a few times their number of
// comparisons (the caller then asks GEOS, whose answer is never less exact).
enum class RingsApart { Yes, RingMeetsItself, RingsCross, Unproven };
RingsApart rings_apart(std::span<const std::span<const model::Vertex>> rings);

}  // namespace ops
