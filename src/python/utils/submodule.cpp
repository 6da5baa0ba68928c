/*
 * Registers is_clockwise and the four conversion functions on the utils module. Each table entry
 * binds a Params, holding the Python name and argument names, to a C++ function along with a
 * docstring. The docstring's first line, "name(args)" followed by "--" and a blank line, is the
 * signature form that CPython's introspection reads. populate adds the entries in table order.
 */
#include "python/utils/submodule.h"

#include "python/utils/conversion.h"
#include "python/utils/is_clockwise.h"
#include "python/utils/sequence.h"

namespace vornix::utils {
namespace {

// The sequence check comes first so the error names the "coords" argument. Too few vertices is
// still reported by is_clockwise itself.
binding::PyResult<bool> is_clockwise_of(PyObject* coords) {
    if (!is_sequence(coords))
        return binding::fail(binding::argument_error("coords", binding::cast_error(coords, "Sequence")));
    return is_clockwise(coords);
}

// Each name here must match the Python-facing name given in its docstring signature.
constexpr binding::Params is_clockwise_params{"is_clockwise", {"coords"}};
constexpr binding::Params wkb_to_veltjson_params{"wkb_to_veltjson_dict", {"wkb"}};
constexpr binding::Params wkb_to_geojson_params{"wkb_to_geojson_dict", {"wkb"}};
constexpr binding::Params wkt_to_veltjson_params{"wkt_to_veltjson_dict", {"wkt"}};
constexpr binding::Params wkt_to_geojson_params{"wkt_to_geojson_dict", {"wkt"}};

// In the order of registration, which is also the order of __all__.
PyMethodDef functions[] = {
    binding::function<is_clockwise_params, is_clockwise_of>(
        "is_clockwise(coords)\n--\n\n"
        "Returns True if the vertices run clockwise and False if they run counter-clockwise.\n\n"
        "`coords` must contain at least three distinct points."),
    binding::function<wkb_to_veltjson_params, wkb_to_veltjson_dict>("wkb_to_veltjson_dict(wkb)\n--\n\n"),
    binding::function<wkb_to_geojson_params, wkb_to_geojson_dict>("wkb_to_geojson_dict(wkb)\n--\n\n"),
    binding::function<wkt_to_veltjson_params, wkt_to_veltjson_dict>("wkt_to_veltjson_dict(wkt)\n--\n\n"),
    binding::function<wkt_to_geojson_params, wkt_to_geojson_dict>("wkt_to_geojson_dict(wkt)\n--\n\n"),
};

}  // namespace

binding::PyResult<void> populate(PyObject* utils_module) {
    // Stops at the first failure; functions already added stay on the module.
    for (PyMethodDef& def : functions)
        if (auto added = binding::add_function(utils_module, def); !added) return added;
    return {};
}

}  // namespace vornix::utils
