/*
 * Builds Geometry's method table and property table from the groups of each operation file. The
 * method groups are appended in the order they are listed here. The properties are the measure
 * ones followed by the extent ones.
 */
#include "python/operations/operations.h"

namespace vornix::python::operations {

namespace {

template <typename T>
void append(std::vector<T>& table, const std::vector<T>& group) {
    table.insert(table.end(), group.begin(), group.end());
}

}  // namespace

std::vector<PyMethodDef> geometry_methods() {
    std::vector<PyMethodDef> methods;
    for (const auto& group : {relation_methods(), overlay_methods(), difference_methods(), z_and_m_methods(),
                              affine_methods(), shape_methods(), central_meridian_methods(), projection_methods(),
                              measure_methods(), buffer_methods(), extent_methods(), distance_methods()})
        append(methods, group);
    return methods;
}

std::vector<PyGetSetDef> geometry_properties() {
    std::vector<PyGetSetDef> getsets = measure_properties();
    append(getsets, extent_properties());
    return getsets;
}

}  // namespace vornix::python::operations
