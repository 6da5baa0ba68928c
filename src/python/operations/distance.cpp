// The planar distance between two geometries: one row (operation_row.h) that makes both
// Geometry.distance_to and the module's distances_from_collection.
#include "geometry/geometry_engine.h"
#include "python/operations/operation_frame.h"
#include "python/operations/operation_row.h"
#include "python/operations/operations.h"

namespace vornix::python::operations {

namespace {

namespace engine = ::geometry::geometry_engine;

// distances_from_collection(primary, collection) measures from primary.
using Distance = Row<fixed_geometry, pairwise<&engine::distance>, Operands::FixedFirst>;

// Distance::method binds this to Geometry with one argument, other.
constexpr binding::Params kDistanceTo{"Geometry.distance_to", {"other"}};
// The row's Operands::FixedFirst converts the primary before the collection's iterator is made, so
// when both are bad the primary's error is reported; each engine call then measures from primary
// to item.
constexpr binding::Params kDistancesCollection{"distances_from_collection", {"primary", "collection"}};

constexpr char kDistanceToDoc[] =
    "distance_to($self, other)\n--\n\n"
    "The planar Euclidean distance between the two geometries, in the units of the spatial reference; NaN "
    "when either geometry is empty.\n\n"
    "Args:\n    other: the other Geometry.\n\n"
    "Returns:\n    A float.";
constexpr char kDistancesCollectionDoc[] =
    "distances_from_collection(primary, collection)\n--\n\n"
    "The planar distance from the primary geometry to each geometry of the collection, in the units of "
    "the geometry's spatial reference; NaN when either geometry is empty.\n\n"
    "Args:\n    primary: a Geometry.\n    collection: an iterable of geometries.\n\n"
    "Returns:\n    A list of floats in the order of the input.";

}  // namespace

// This one method joins Geometry's table through geometry_methods.
std::vector<PyMethodDef> distance_methods() {
    return {
        binding::method<kDistanceTo, Distance::method>(kDistanceToDoc),
    };
}

// The module function returns Python floats in input order, made once the iterator is let go.
std::vector<PyMethodDef> distance_functions() {
    return {
        binding::function<kDistancesCollection, Distance::values_last>(kDistancesCollectionDoc),
    };
}

}  // namespace vornix::python::operations
