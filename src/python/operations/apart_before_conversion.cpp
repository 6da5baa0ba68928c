#include "python/operations/apart_before_conversion.h"

#include "python/core_wrappers/geometry.h"

namespace vornix::python::operations {

bool apart_before_conversion(PyObject* a, PyObject* b) {
    const auto first = footprint(a);
    if (!first || !first->box.finite()) return false;
    const auto second = footprint(b);
    if (!second || !first->box.apart_from(second->box)) return false;
    // Two references that differ as records may still name one system: that is the engine's to say.
    if (first->sr && second->sr && *first->sr != *second->sr) return false;
    // The one reference both conversions would make: one the engine refuses is its error to raise.
    const auto& sr = first->sr ? first->sr : second->sr;
    return !sr || core::geometry::to_geom_sr(sr).has_value();
}

}  // namespace vornix::python::operations
