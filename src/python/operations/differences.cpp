// The differences: Geometry.difference and difference_collection_minus_geom (each item less one
// geometry), made from one row (operation_row.h), and difference_geom_minus_collection (one
// geometry less every item), the fold below.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <ranges>
#include <vector>

#include "core/geometry/result_sr.h"
#include "core/geometry/vertex_box.h"
#include "corvane/limits.h"
#include "geometry/geometry_engine.h"
#include "python/core_wrappers/factory.h"
#include "python/operations/iterable_adapter.h"
#include "python/operations/operation_frame.h"
#include "python/operations/operation_row.h"
#include "python/operations/operations.h"

namespace vornix::python::operations {

namespace {

namespace engine = ::geometry::geometry_engine;
using binding::fail;
using binding::PyErr;
using binding::PyResult;
using binding::Ref;
using collections::engine_answer;
using core::geometry::VertexBox;
using frame::GeometryOwned;
using frame::GeometryParam;

// difference_collection_minus_geom subtracts rhs from each item.
using Difference = Row<fixed_geometry, pairwise<&engine::difference>, Operands::ItemFirst>;

// Coordinates the engine's planar overlays take: past this magnitude they refuse the geometry.
constexpr double kOverlayMagnitude = KX_PLANAR_MAGNITUDE;

// An extent's box, low to high whichever way round the envelope holds its bounds; the box without
// vertices when the geometry has no located vertex (the extent's bounds are NaN).
VertexBox box_of(const ::geometry::envelope::Envelope& extent) {
    const double ax = extent.x_min(), bx = extent.x_max(), ay = extent.y_min(), by = extent.y_max();
    VertexBox box;
    if (std::isnan(ax) || std::isnan(bx) || std::isnan(ay) || std::isnan(by)) return box;
    box.widen(ax, ay);
    box.widen(bx, by);
    return box;
}

// Finite and within what the overlays take: a difference refuses nothing of a geometry in the box.
bool plain(const VertexBox& box) {
    return std::ranges::all_of(std::array{box.xmin, box.ymin, box.xmax, box.ymax},
                               [](double v) { return std::fabs(v) <= kOverlayMagnitude; });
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

// The primary less every item, as the chain of one difference per item gives it: the same errors
// in the same order, the same spatial reference, kind, dimensions and point set. The chain
// overlays what remains, which gains a hole per item, once per item: its cost grows as the square
// of the items. Subtracting is a set operation, so the items whose boxes meet the primary's (no
// other can take anything away) are subtracted as their union, one union per dimension (a union
// mixes none), in one difference each; the others never reach GEOS. What the chain would check of
// each item is checked all the same, in turn: the engine combines a running extent with every
// item, which refuses another spatial reference with the difference's own error, and carries the
// reference and dimensions the chain's result takes. An item whose box holds what a difference
// refuses (an infinite or too large coordinate) goes through the engine's difference at its
// turn, as does every item when the primary's box does.
class DifferenceFold {
public:
    explicit DifferenceFold(GeometryOwned primary) : rest_(std::move(primary)), tally_(rest_.extent()) {
        box_ = box_of(tally_);
        shortcut_ = box_.empty() || plain(box_);
    }

    // The next item, in input order.
    PyResult<void> add(GeometryOwned item) {
        auto tallied = engine_answer(engine::combine_extents(tally_, item));
        if (!tallied) return fail(at_turn(std::move(tallied.error())));
        tally_ = std::move(*tallied);
        ++items_;
        const VertexBox box = box_of(item.extent());
        if (shortcut_ && (box.empty() || (plain(box) && !box_.meets(box)))) {
            keep_aside(std::move(item));
            return {};
        }
        if (shortcut_ && plain(box)) {
            meeting_[dimension_of(item.object_type())].push_back(std::move(item));
            return {};
        }
        if (auto settled = settle(); !settled) return settled;
        return subtract(item);
    }

    // What an item's or the iterator's error is raised as: where the chain raises it, after the
    // differences of the items before it, whose engine errors come first. A request to stop is
    // raised at once.
    PyErr at_turn(PyErr error) {
        if (!error.is_error()) return error;
        auto settled = settle();
        return settled ? std::move(error) : std::move(settled.error());
    }

    // The result, once every item was added.
    PyResult<Ref> finish() {
        if (auto settled = settle(); !settled) return fail(std::move(settled.error()));
        if (items_ == 0) return frame::into_object(std::move(rest_));
        // The items set aside still give what the chain's differences give the result: its kind
        // (an envelope becomes a polygon) when no difference ran, and z or m that only they have.
        for (std::size_t i = 0; i < aside_.size(); ++i) {
            const GeometryOwned& item = aside_[i];
            const bool needed = (i == 0 && !subtracted_) || (item.has_z() && !rest_.has_z() && tally_.has_z()) ||
                                (item.has_m() && !rest_.has_m() && tally_.has_m());
            if (!needed) continue;
            if (auto less = subtract(item); !less) return fail(std::move(less.error()));
        }
        // The reference the chain ends with is the first an operand had: the running extent's.
        const auto reference = core::geometry::sr_read_back(tally_);
        return factory::from_geometry_owned(std::move(rest_), core::geometry::ResultSr(reference));
    }

private:
    // An item that takes nothing away. The first one, and the first with z and with m, are kept:
    // the only items set aside that can change what the chain gives.
    void keep_aside(GeometryOwned item) {
        const bool first = aside_.empty();
        const bool z = !aside_z_ && item.has_z();
        const bool m = !aside_m_ && item.has_m();
        aside_z_ = aside_z_ || z;
        aside_m_ = aside_m_ || m;
        if (first || z || m) aside_.push_back(std::move(item));
    }

    // The items met so far, subtracted as their unions.
    PyResult<void> settle() {
        for (auto& items : meeting_ | std::views::reverse) {
            if (items.empty()) continue;
            auto source = each_of(items);
            auto united = engine_answer(items.size() == 1 ? ::geometry::Result<GeometryOwned>(std::move(items.front()))
                                                          : engine::union_collection(source));
            items.clear();
            if (!united) return fail(std::move(united.error()));
            if (auto less = subtract(*united); !less) return less;
        }
        return {};
    }

    PyResult<void> subtract(const GeometryOwned& other) {
        auto less = engine_answer(engine::difference(rest_, other));
        if (!less) return fail(std::move(less.error()));
        rest_ = std::move(*less);
        subtracted_ = true;
        return {};
    }

    GeometryOwned rest_;
    ::geometry::envelope::Envelope tally_;               // the extent of the primary and every item added
    VertexBox box_;                                      // the primary's
    bool shortcut_ = false;                              // whether items may be set aside or united
    std::array<std::vector<GeometryOwned>, 3> meeting_;  // by dimension, not yet subtracted
    std::vector<GeometryOwned> aside_;
    bool aside_z_ = false, aside_m_ = false;
    std::size_t items_ = 0;
    bool subtracted_ = false;
};

PyResult<Ref> difference_geom_minus_collection(GeometryParam primary, PyObject* collection) {
    auto inputs = collections::fixed_and_iterator(primary, collection, Operands::FixedFirst);
    if (!inputs) return fail(std::move(inputs.error()));
    DifferenceFold fold(std::move(inputs->geometry));
    collections::Reading reading(collection);
    while (true) {
        auto next = collections::next_item<GeometryOwned>(inputs->iterator.get(), reading);
        if (!next) return fail(fold.at_turn(std::move(next.error())));
        auto& item = *next;
        if (!item) break;
        if (auto added = fold.add(std::move(*item)); !added) return fail(std::move(added.error()));
    }
    inputs->iterator = Ref();
    return fold.finish();
}

constexpr binding::Params kDifference{"Geometry.difference", {"other"}};
constexpr binding::Params kCollectionDifference{"difference_collection_minus_geom", {"collection", "rhs"}};
constexpr binding::Params kDifferenceFold{"difference_geom_minus_collection", {"primary", "collection"}};

constexpr char kDifferenceDoc[] =
    "difference($self, other)\n--\n\n"
    "Constructs the parts of this geometry that are not in the other geometry. The order matters: "
    "a.difference(b) differs from b.difference(a). The other geometry should have a dimension equal to "
    "or greater than this one's. Supports true curves.\n\n"
    "Args:\n    other: the Geometry to subtract.\n\n"
    "Returns:\n    A new geometry.";
constexpr char kCollectionDifferenceDoc[] =
    "difference_collection_minus_geom(collection, rhs)\n--\n\n"
    "The parts of each geometry of the collection that are not shared with rhs.\n\n"
    "Args:\n    collection: an iterable of geometries.\n    rhs: the Geometry to subtract.\n"
    "\nReturns:\n    A list of new geometries, in the order of the input.";
constexpr char kDifferenceFoldDoc[] =
    "difference_geom_minus_collection(primary, collection)\n--\n\n"
    "The parts of the primary geometry that are not shared with any geometry of the collection.\n\n"
    "Args:\n    primary: a Geometry.\n    collection: an iterable of geometries.\n\n"
    "Returns:\n    A new geometry.";

}  // namespace

std::vector<PyMethodDef> difference_methods() {
    return {
        binding::method<kDifference, Difference::method>(kDifferenceDoc),
    };
}

std::vector<PyMethodDef> difference_functions() {
    return {
        binding::function<kCollectionDifference, Difference::collection>(kCollectionDifferenceDoc),
        binding::function<kDifferenceFold, difference_geom_minus_collection>(kDifferenceFoldDoc),
    };
}

}  // namespace vornix::python::operations
