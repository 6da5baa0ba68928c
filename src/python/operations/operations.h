// The engine-backed members of Geometry and the module's collection functions, one file per
// concern of the engine, each holding a Geometry method beside its `*_collection` function (most
// made from one row, operation_row.h); the module adds them all. Per file: its Geometry methods
// (static collection methods among them), then the module functions it makes.
#pragma once

#include <vector>

#include "geometry/geometry_engine.h"
#include "python/binding/binding.h"

namespace vornix::python::operations {

std::vector<PyMethodDef> relation_methods();  // relations.cpp
std::vector<PyMethodDef> relation_functions();
std::vector<PyMethodDef> overlay_methods();  // overlays.cpp: union, intersection(s), cut, clip, auto_complete
std::vector<PyMethodDef> overlay_functions();
std::vector<PyMethodDef> difference_methods();  // differences.cpp: the difference and its two folds
std::vector<PyMethodDef> difference_functions();
std::vector<PyMethodDef> z_and_m_methods();  // z_and_m.cpp
std::vector<PyMethodDef> z_and_m_functions();
std::vector<PyMethodDef> affine_methods();  // affine.cpp: move, scale, rotate
std::vector<PyMethodDef> affine_functions();
std::vector<PyMethodDef> shape_methods();  // shape.cpp: boundary, hull, simplify, generalize, densify, label points
std::vector<PyMethodDef> shape_functions();
std::vector<PyMethodDef> central_meridian_methods();  // central_meridian.cpp
std::vector<PyMethodDef> central_meridian_functions();
std::vector<PyMethodDef> projection_methods();  // projection.cpp
// The projection submodule's two collection functions (projection_module.cpp adds them).
std::vector<PyMethodDef> projection_functions();
std::vector<PyMethodDef> measure_methods();  // measures.cpp: area, length
std::vector<PyMethodDef> measure_functions();
std::vector<PyGetSetDef> measure_properties();
std::vector<PyMethodDef> buffer_methods();  // buffers.cpp
std::vector<PyMethodDef> buffer_functions();
std::vector<PyMethodDef> extent_methods();  // extent.cpp: extents, a Geometry's label point
std::vector<PyGetSetDef> extent_properties();
std::vector<PyMethodDef> distance_methods();  // distance.cpp
std::vector<PyMethodDef> distance_functions();

// All of the methods and properties above in that order, as the module adds them to Geometry.
std::vector<PyMethodDef> geometry_methods();
std::vector<PyGetSetDef> geometry_properties();

}  // namespace vornix::python::operations
