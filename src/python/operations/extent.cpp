// Where a geometry lies: its extent (as a tuple or an Envelope), the centre of the extent, the
// extent of two geometries or of a whole collection, and the point to label a geometry by, which
// for a geometry that is no polygon is the centre of its extent (a polygon's comes from its class,
// the label points of a collection's items from shape.cpp). The planar distance lives in
// distance.cpp.
#include <array>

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

constexpr binding::Params kCombineExtents{"Geometry.combine_extents", {"other"}};
constexpr binding::Params kCombineExtentsCollection{"Geometry.combine_extents_collection", {"geometries"}};

constexpr char kCombineExtentsCollectionDoc[] =
    "combine_extents_collection(geometries)\n--\n\n"
    "The minimum extent that encloses all the geometries.\n\n"
    "Args:\n    geometries: an iterable of geometries.\n\n"
    "Returns:\n    An Envelope.";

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
