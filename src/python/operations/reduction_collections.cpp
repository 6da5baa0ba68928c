// Collection functions with no Geometry method of the same body: the label points (a polygon's own
// label point comes from its class, the Geometry property gives every other kind the centre of its
// extent) and the difference fold. (Relation tests, measures and maps over a collection are rows.)
#include <algorithm>
#include <array>
#include <optional>
#include <ranges>
#include <vector>

#include "geometry/downcast.h"
#include "geometry/geometry_engine.h"
#include "python/operations/collection_functions.h"
#include "python/operations/iterable_adapter.h"

namespace vornix::collections {

namespace {

namespace engine = ::geometry::geometry_engine;
using binding::fail;
using binding::PyResult;
using binding::Ref;
using python::collections::engine_answer;
using python::collections::for_each_geometry;
using python::frame::GeometryOwned;
using python::frame::GeometryParam;

// A polygon's engine label point; for every other geometry the centre of its extent.
::geometry::Result<::geometry::point::Point> label_point_of(const GeometryOwned& item) {
    if (auto polygon = ::geometry::downcast::downcast_ref<::geometry::polygon::Polygon>(item))
        return engine::label_point(*polygon);
    return item.extent().center();
}

PyResult<Ref> label_point_collection(PyObject* geometries) {
    return python::collections::values_collection<::geometry::point::Point>(geometries, label_point_of);
}

// Whether two extents share a point; an empty extent (NaN) meets nothing.
bool boxes_meet(const ::geometry::envelope::Envelope& a, const ::geometry::envelope::Envelope& b) {
    return a.x_min() <= b.x_max() && b.x_min() <= a.x_max() && a.y_min() <= b.y_max() && b.y_min() <= a.y_max();
}

// A pull stream that hands the items on, one by one.
auto each_of(std::vector<GeometryOwned>& items) {
    return [&items, next = std::size_t{0}]() mutable -> std::optional<GeometryOwned> {
        if (next == items.size()) return std::nullopt;
        return std::move(items[next++]);
    };
}

int dimension_of(::geometry::geometry_type::GeometryType type) {
    using ::geometry::geometry_type::GeometryType;
    if (type == GeometryType::Polygon || type == GeometryType::Envelope) return 2;
    return type == GeometryType::Polyline ? 1 : 0;
}

// The primary less every item, as the fold of one difference per item would give it. That fold
// overlays what remains, which gains a hole per item, once per item: its cost grows as the square
// of the items. Subtracting is a set operation, so the items whose boxes meet the primary's (no
// other can take anything away) are subtracted as their union, one union per dimension (a union
// mixes none), in one difference each. Where no item meets the primary, the first item is still
// subtracted, so the answer takes the form the engine gives a difference (an envelope a polygon).
PyResult<Ref> difference_geom_minus_collection(GeometryParam primary, PyObject* collection) {
    auto inputs = python::collections::fixed_and_iterator(primary, collection, false);
    if (!inputs) return fail(std::move(inputs.error()));
    GeometryOwned rest = std::move(inputs->geometry);
    const auto box = rest.extent();
    std::array<std::vector<GeometryOwned>, 3> meeting;
    std::optional<GeometryOwned> first;
    python::collections::Reading reading(collection);
    while (true) {
        auto next = python::collections::next_item<GeometryOwned>(inputs->iterator.get(), reading);
        if (!next) return fail(std::move(next.error()));
        if (!*next) break;
        GeometryOwned item = std::move(**next);
        if (boxes_meet(box, item.extent())) {
            meeting[dimension_of(item.object_type())].push_back(std::move(item));
        } else if (!first) {
            first = std::move(item);
        }
    }
    inputs->iterator = Ref();
    if (first && std::ranges::all_of(meeting, &std::vector<GeometryOwned>::empty))
        meeting[dimension_of(first->object_type())].push_back(std::move(*first));
    for (auto& items : meeting | std::views::reverse) {
        if (items.empty()) continue;
        auto source = each_of(items);
        auto united = engine_answer(items.size() == 1 ? ::geometry::Result<GeometryOwned>(std::move(items.front()))
                                                      : engine::union_collection(source));
        if (!united) return fail(std::move(united.error()));
        auto less = engine_answer(engine::difference(rest, *united));
        if (!less) return fail(std::move(less.error()));
        rest = std::move(*less);
    }
    return python::frame::into_object(std::move(rest));
}

constexpr binding::Params kLabelPoint{"label_point_collection", {"geometries"}};
constexpr binding::Params kDifferenceFold{"difference_geom_minus_collection", {"primary", "collection"}};

constexpr char kLabelPointDoc[] =
    "label_point_collection(geometries)\n--\n\n"
    "A point for labelling each geometry: an interior point for a polygon, the centre point for every "
    "other geometry.\n\n"
    "Args:\n    geometries: an iterable of geometries.\n\n"
    "Returns:\n    A list of Points in the order of the input.";
constexpr char kDifferenceFoldDoc[] =
    "difference_geom_minus_collection(primary, collection)\n--\n\n"
    "The parts of the primary geometry that are not shared with any geometry of the collection.\n\n"
    "Args:\n    primary: a Geometry.\n    collection: an iterable of geometries.\n\n"
    "Returns:\n    A new geometry.";

}  // namespace

std::vector<PyMethodDef> reduction_functions() {
    return {
        binding::function<kLabelPoint, label_point_collection>(kLabelPointDoc),
        binding::function<kDifferenceFold, difference_geom_minus_collection>(kDifferenceFoldDoc),
    };
}

}  // namespace vornix::collections
