/*
 * Gathers the module-level functions of every operation family into one list, built once on the
 * first call and kept in static storage. Keeping it there keeps each PyMethodDef alive for as long
 * as the functions made from it, since those hold pointers to their definitions.
 */
#include "python/operations/collection_functions.h"

#include <algorithm>
#include <cstring>

#include "python/operations/operations.h"

namespace vornix::collections {

std::vector<PyMethodDef>& module_functions() {
    static std::vector<PyMethodDef> functions = [] {
        namespace ops = python::operations;
        std::vector<PyMethodDef> all;
        for (auto family : {ops::relation_functions(), ops::overlay_functions(), ops::difference_functions(),
                            ops::z_and_m_functions(), ops::affine_functions(), ops::shape_functions(),
                            ops::central_meridian_functions(), ops::measure_functions(), ops::buffer_functions(),
                            ops::distance_functions()})
            all.insert(all.end(), family.begin(), family.end());
        // Sorting with strcmp gives byte order, with capitals first, so the functions are
        // registered in that order.
        std::ranges::sort(
            all, [](const PyMethodDef& a, const PyMethodDef& b) { return std::strcmp(a.ml_name, b.ml_name) < 0; });
        return all;
    }();
    return functions;
}

}  // namespace vornix::collections
