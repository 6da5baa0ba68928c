// The module's collection functions (`*_collection`, `difference_collection_minus_geom` and the
// like), each made in the file of its Geometry method (operations.h); the module registers them all
// in the byte order of their names.
#pragma once

#include <vector>

#include "python/binding/binding.h"

namespace vornix::collections {

// All of them, sorted by name; the definitions live as long as the process.
std::vector<PyMethodDef>& module_functions();

}  // namespace vornix::collections
