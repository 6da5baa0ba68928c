// Where a geometry lies: its extent (as a tuple or an Envelope), the centre of the extent, the
// extent of two geometries or of a whole collection, and the point to label it by (of one geometry
// or of each in a collection). The planar distance lives in distance.cpp.
#include <array>

#include "geometry/downcast.h"
#include "geometry/geometry_engine.h"
#include "python/operations/iterable_adapter.h"
#include "python/operations/operation_frame.h"
#include "python/operations/operations.h"

namespace vornix::python::operations {

namespace {

namespace engine = ::geometry::geometry_engine;
using binding::PyResult;
using binding::Ref;
using frame::GeometryOwned;

// The engine envelope is destroyed before the geometry; the tuple is made after both.
std::array<double, 4> corners_of(const GeometryOwned& geometry) {
    const auto envelope = geometry.extent();
    return {envelope.x_min(), envelope.y_min(), envelope.x_max(), envelope.y_max()};
}

PyResult<Ref> extent(PyObject* self) { return frame::apply(self, corners_of); }

PyResult<Ref> envelope(PyObject* self) {
    return frame::apply(self, [](const GeometryOwned& g) { return g.extent(); });
}

PyResult<Ref> centroid(PyObject* self) {
    return frame::apply(self, [](const GeometryOwned& g) {
        const auto centre = g.extent().center();
        return std::array<double, 2>{centre.x(), centre.y()};
    });
}

PyResult<Ref> label_point(PyObject* self) {
    return frame::apply(self, [](const GeometryOwned& g) { return g.extent().center(); });
}

PyResult<Ref> has_curves(PyObject* self) {
    return frame::apply(self, [](const GeometryOwned& g) { return g.has_curves(); });
}

PyResult<Ref> combine_extents_collection(PyObject* geometries) {
    return frame::raised(
        collections::batch(geometries, [](auto& items) { return engine::combine_extents_collection(items); }));
}

// A polygon's engine label point; for every other geometry the centre of its extent (a polygon's
// own label_point property comes from its class).
::geometry::Result<::geometry::point::Point> label_point_of(const GeometryOwned& item) {
    if (auto polygon = ::geometry::downcast::downcast_ref<::geometry::polygon::Polygon>(item))
        return engine::label_point(*polygon);
    return item.extent().center();
}

PyResult<Ref> label_point_collection(PyObject* geometries) {
    return collections::values_collection<::geometry::point::Point>(geometries, label_point_of);
}

constexpr binding::Params kCombineExtents{"Geometry.combine_extents", {"other"}};
constexpr binding::Params kCombineExtentsCollection{"Geometry.combine_extents_collection", {"geometries"}};
constexpr binding::Params kLabelPointCollection{"label_point_collection", {"geometries"}};

constexpr char kCombineExtentsCollectionDoc[] =
    "combine_extents_collection(geometries)\n--\n\n"
    "The minimum extent that encloses all the geometries.\n\n"
    "Args:\n    geometries: an iterable of geometries.\n\n"
    "Returns:\n    An Envelope.";
constexpr char kLabelPointCollectionDoc[] =
    "label_point_collection(geometries)\n--\n\n"
    "A point for labelling each geometry: an interior point for a polygon, the centre point for every "
    "other geometry.\n\n"
    "Args:\n    geometries: an iterable of geometries.\n\n"
    "Returns:\n    A list of Points in the order of the input.";

constexpr char kExtentDoc[] = "The extent of the geometry as a tuple (xmin, ymin, xmax, ymax).";
constexpr char kCombineExtentsDoc[] =
    "combine_extents($self, other)\n--\n\n"
    "The extent that encloses both geometries.\n\n"
    "Args:\n    other: the other Geometry.\n\n"
    "Returns:\n    A new Envelope.";

}  // namespace

std::vector<PyMethodDef> extent_methods() {
    return {
        binding::method<kCombineExtents, frame::on_pair<&engine::combine_extents>>(kCombineExtentsDoc),
        binding::static_method<kCombineExtentsCollection, combine_extents_collection>(kCombineExtentsCollectionDoc),
    };
}

std::vector<PyMethodDef> extent_functions() {
    return {
        binding::function<kLabelPointCollection, label_point_collection>(kLabelPointCollectionDoc),
    };
}

std::vector<PyGetSetDef> extent_properties() {
    return {
        binding::getter<extent>("extent", kExtentDoc),
        binding::getter<extent>("geoextent", kExtentDoc),
        binding::getter<envelope>("envelope", "The extent of the geometry as a new Envelope."),
        binding::getter<centroid>("centroid",
                                  "The centre of the geometry's extent as a tuple (x, y); not a centre of mass."),
        binding::getter<label_point>("label_point",
                                     "A Point to label the geometry by: polygons get an interior point, all other "
                                     "geometries the centre of their extent."),
        binding::getter<has_curves>("has_curves", "Indicates if the geometry has true curves."),
    };
}

}  // namespace vornix::python::operations
