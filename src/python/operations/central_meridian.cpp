// A geometry's longitudes brought into the range its central meridian gives: one row
// (operation_row.h) that makes both the Geometry method and the module's collection function.
#include "geometry/geometry_engine.h"
#include "python/operations/operation_frame.h"
#include "python/operations/operation_row.h"
#include "python/operations/operations.h"

namespace vornix::python::operations {

namespace {

namespace engine = ::geometry::geometry_engine;

using Normalize = Alone<&engine::normalize_central_meridian>;

constexpr binding::Params kNormalize{"Geometry.normalize_central_meridian", {}};
constexpr binding::Params kCollectionNormalize{"normalize_central_meridian_collection", {"geometries"}};

}  // namespace

std::vector<PyMethodDef> central_meridian_methods() {
    return {
        binding::method<kNormalize, Normalize::method>("normalize_central_meridian($self)\n--\n\n"),
    };
}

std::vector<PyMethodDef> central_meridian_functions() {
    return {
        binding::function<kCollectionNormalize, Normalize::collection>(
            "normalize_central_meridian_collection(geometries)\n--\n\n"),
    };
}

}  // namespace vornix::python::operations
