// Projection of one geometry into another spatial reference, with the default datum
// transformation or a given one: rows (operation_row.h) that make both the Geometry methods and
// the projection submodule's collection functions.
#include <optional>

#include "geometry/geometry_engine.h"
#include "python/core_wrappers/spatial_reference.h"
#include "python/operations/datum_transformation.h"
#include "python/operations/operation_frame.h"
#include "python/operations/operation_row.h"
#include "python/operations/operations.h"

namespace vornix::python::operations {

namespace {

namespace engine = ::geometry::geometry_engine;
using binding::fail;
using binding::PyResult;
using frame::GeometryOwned;
using projection::PyDatumTransformation;

// A projection's target, with the datum transformation when one is given. The engine reference is
// made before `self` (or the items) and outlives the results' conversion. Every projected geometry
// carries the target (the engine's contract), so a collection reads its model form once.
struct Target {
    ::geometry::spatial_reference::SpatialReference reference;
    // The pointer is not owned. It stays null unless target_through sets it, and projected reads
    // null as a request for the engine's default transformation.
    PyDatumTransformation* transformation = nullptr;  // the caller's argument, alive for the call

    // Row finds this member through its requires-check and calls it once per collection call. The
    // converted reference then goes to map_collection as the ResultSr for every result, instead of
    // being read back from each projected geometry.
    std::optional<core::geometry::SpatialReference> results_reference() const {
        return core::geometry::sr_convert(reference);
    }
};
// geom_sr_from_py accepts whatever the binding passes for spatial_reference (the docs name a
// SpatialReference or a dict), and its Python error is returned unchanged. The Target it builds
// has no transformation.
PyResult<Target> target(PyObject* spatial_reference) {
    auto sr = geom_sr_from_py(spatial_reference);
    if (!sr) return fail(std::move(sr.error()));
    return Target{std::move(*sr)};
}
// The transformation is attached only when the reference was made. On failure, the error from
// target is returned as it is.
PyResult<Target> target_through(PyObject* spatial_reference, PyDatumTransformation* transformation) {
    auto made = target(spatial_reference);
    if (made) made->transformation = transformation;
    return made;
}
// Both branches must return the same type, because the return type is deduced. The choice between
// them rests only on whether a transformation was attached.
auto projected(const GeometryOwned& g, const Target& to) {
    if (to.transformation != nullptr)
        return engine::project_with_transformation(g, to.reference, to.transformation->transformation);
    return engine::project(g, to.reference);
}

using Project = Row<target, projected, Operands::ItemFirst, Steps::ArgumentsFirst>;
using ProjectThrough = Row<target_through, projected, Operands::ItemFirst, Steps::ArgumentsFirst>;

// With Steps::ArgumentsFirst, the method builds the Target before `self`'s engine geometry, so the
// engine reference is still alive while the result is converted. The collection names put the
// iterable first, to match Row::collection.
constexpr binding::Params kProject{"Geometry.project", {"spatial_reference"}};
constexpr binding::Params kProjectWith{"Geometry.project_with_transformation", {"spatial_reference", "transformation"}};
constexpr binding::Params kProjectCollection{"project_collection", {"geometries", "spatial_reference"}};
// The third parameter is named datum_transformation here, while the method calls the same argument
// transformation.
constexpr binding::Params kProjectCollectionWith{"project_collection_with_transformation",
                                                 {"geometries", "spatial_reference", "datum_transformation"}};

constexpr char kProjectDoc[] =
    "project($self, spatial_reference)\n--\n\n"
    "Projects the geometry into another spatial reference, applying a default best-choice datum "
    "transformation. Z-values are transformed when both spatial references have a vertical coordinate "
    "system. A geometry without a spatial reference is not projected: it is returned as an identical "
    "geometry with the given spatial reference. Supports true curves.\n\n"
    "Args:\n    spatial_reference: a SpatialReference, or a dict in its layout.\n\n"
    "Returns:\n    A new geometry.";
constexpr char kProjectWithDoc[] =
    "project_with_transformation($self, spatial_reference, transformation)\n--\n\n"
    "Projects the geometry into another spatial reference through the given datum transformation, for a "
    "change of datum where the default transformation is not wanted. For z-values with vertical "
    "coordinate systems on both sides a horizontal-vertical transformation is used. A geometry without a "
    "spatial reference is returned unprojected with the given spatial reference.\n\n"
    "Args:\n    spatial_reference: a SpatialReference, or a dict in its layout.\n"
    "    transformation: a DatumTransformation.\n\n"
    "Returns:\n    A new geometry.";

constexpr char kProjectCollectionDoc[] =
    "project_collection(geometries, spatial_reference)\n--\n\n"
    "Projects each geometry into the spatial reference, as Geometry.project does.\n\n"
    "Args:\n    geometries: an iterable of geometries.\n    spatial_reference: a SpatialReference or dict.\n\n"
    "Returns:\n    A list of new geometries, in the order of the input.";
constexpr char kProjectCollectionWithDoc[] =
    "project_collection_with_transformation(geometries, spatial_reference, datum_transformation)\n--\n\n"
    "Projects each geometry into the spatial reference with the datum transformation, as "
    "Geometry.project_with_transformation does.\n\n"
    "Args:\n    geometries: an iterable of geometries.\n    spatial_reference: a SpatialReference or dict.\n"
    "    datum_transformation: a DatumTransformation.\n\n"
    "Returns:\n    A list of new geometries, in the order of the input.";

}  // namespace

// Both methods come from rows that share `projected`. They differ only in their Prepare step, so
// the two paths choose the engine call in the same way.
std::vector<PyMethodDef> projection_methods() {
    return {
        binding::method<kProject, Project::method>(kProjectDoc),
        binding::method<kProjectWith, ProjectThrough::method>(kProjectWithDoc),
    };
}

// Each function prepares its Target once, projects the items one by one, and gives every result
// the target's reference, converted once.
std::vector<PyMethodDef> projection_functions() {
    return {
        binding::function<kProjectCollection, Project::collection>(kProjectCollectionDoc),
        binding::function<kProjectCollectionWith, ProjectThrough::collection>(kProjectCollectionWithDoc),
    };
}

}  // namespace vornix::python::operations
