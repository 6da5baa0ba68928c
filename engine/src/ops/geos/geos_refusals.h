// What GEOS refuses and what the engine does then: coordinates past the magnitude its arithmetic
// survives are refused before it runs, and input it finds invalid is repaired and the operation
// tried once more.
#pragma once

#include "corvane/limits.h"
#include "ops/common/bounds.h"
#include "ops/geos/geos_context.h"

namespace ops {

// GEOS's arithmetic overflows past corvane/limits.h's magnitude (its buffer squares distances too),
// and then its hull's sort reads past its input and its buffer builder (buffers, repairs) walks off
// its arrays or leaks what it built.
inline constexpr double kGeosMagnitude = KX_PLANAR_MAGNITUDE;

// Refuses a GEOS form holding a coordinate beyond kGeosMagnitude before `operation` ("buffer") runs
// on it: code 5 (kGeometryError, "Coordinates are too large for the " `operation` ".").
void check_magnitude(const GEOSGeometry* g, const char* operation);
// The same of bounds given (those of a geometry an operation of ours computes with as GEOS would:
// the crossing points of its edges multiply their coordinates just as GEOS's do).
void check_magnitude(const Bounds& bounds, const char* operation);

// A valid form of `g` (GEOS make-valid, structure method, collapsed parts dropped): input that a
// GEOS operation refused is repaired and the operation tried once more. Refuses what
// check_magnitude refuses.
GeosPtr make_valid(const GEOSGeometry* g);

// What GEOS answers when it refuses its input: no geometry, or 2 from a predicate.
inline bool refused(const GEOSGeometry* made) { return made == nullptr; }
inline bool refused(char answer) { return answer == 2; }

// Calls `op` on the inputs; when GEOS refuses them (an invalid polygon), once more on their valid
// forms, and gives that second answer whatever it is.
template <typename Op>
auto retried_on_repair(Op op, const GEOSGeometry* a, const GEOSGeometry* b) -> decltype(op(a, b)) {
    auto first = op(a, b);
    if (!refused(first)) return first;
    geos_reset_error();
    GeosPtr va = make_valid(a);
    GeosPtr vb = b != nullptr ? make_valid(b) : nullptr;
    return op(va.get(), vb.get());
}

// retried_on_repair for an operation that makes a geometry. A second refusal is an engine error
// naming `what`, and so are inputs check_magnitude refuses: past it GEOS's overlays fail, and leak
// what their noding built when they do.
template <typename Op>
GeosPtr with_repair(const char* what, Op op, const GEOSGeometry* a, const GEOSGeometry* b = nullptr) {
    check_magnitude(a, what);
    if (b != nullptr) check_magnitude(b, what);
    return geos_check(retried_on_repair(op, a, b), what);
}

// The union of the members of `g` (repaired when GEOS refuses them).
GeosPtr unary_union(const GEOSGeometry* g);

}  // namespace ops
