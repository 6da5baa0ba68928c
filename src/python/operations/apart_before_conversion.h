// The relation tests of a pair whose boxes lie apart: most pairs a caller asks about (each point
// against each feature of a layer) are far from each other, and the engine answers them from the
// boxes alone; read from the models, the boxes spare both conversions.
#pragma once

#include <Python.h>

namespace vornix::python::operations {

// Whether the engine would find `a` and `b` apart by their boxes once both were converted: only
// when both are geometries the module converts from their models itself, with straight parts and
// finite boxes that lie apart, and when both conversions and the engine's spatial reference check
// would succeed. False whenever that is not certain (the conversions then run and decide, their
// errors unchanged).
bool apart_before_conversion(PyObject* a, PyObject* b);

}  // namespace vornix::python::operations
