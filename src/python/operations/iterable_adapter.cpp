/*
 * Holds the out-of-line parts of the collection adapters: iter() of an argument, the cache hints
 * of Lookahead, converting items to engine geometries or floats, the order in which a fixed
 * geometry and a collection's iterator are made, and the collect overloads that add one item's
 * answer to a list of results.
 */
#include "python/operations/iterable_adapter.h"

#include "python/core_wrappers/geometry.h"

namespace vornix::python::collections {

PyResult<Ref> iterate(PyObject* iterable) { return binding::checked(PyObject_GetIter(iterable)); }

// The distances measured best on lists of small polygons: far enough for memory to answer, near
// enough that what was fetched is still in the cache.
constexpr Py_ssize_t kModelAhead = 2;
// The object is hinted one step beyond its model; for the first item read, the object at index 3
// and the model at index 2 are hinted.
constexpr Py_ssize_t kObjectAhead = kModelAhead + 1;

void Lookahead::next() {
    if (!sequence_) return;
    const Py_ssize_t length = PySequence_Fast_GET_SIZE(sequence_.get());
    PyObject** items = PySequence_Fast_ITEMS(sequence_.get());
    // Each bounds check keeps a hint within the sequence's existing slots, so near the end a hint
    // is simply skipped.
    if (read_ + kObjectAhead < length) __builtin_prefetch(items[read_ + kObjectAhead]);
    if (read_ + kModelAhead < length) prefetch_model(items[read_ + kModelAhead]);
    ++read_;
}

PyResult<GeometryOwned> convert_item(PyObject* item, EngineSrMemo& memo, std::type_identity<GeometryOwned>) {
    return geom_from_pyobj(item, &memo);
}

PyResult<double> convert_item(PyObject* item, EngineSrMemo&, std::type_identity<double>) {
    return binding::FromPy<double>::convert(item);
}

PyResult<FixedAndIterator> fixed_and_iterator(frame::GeometryParam fixed, PyObject* collection, Operands order) {
    std::optional<Ref> iterator;
    // With the items first, the iterator is made before the fixed geometry is converted, so a
    // non-iterable collection is reported ahead of a bad fixed geometry.
    if (order == Operands::ItemFirst) {
        auto made = iterate(collection);
        if (!made) return binding::fail(std::move(made.error()));
        iterator = std::move(*made);
    }
    auto geometry = frame::engine_geometry(fixed.object);
    if (!geometry) return binding::fail(std::move(geometry.error()));
    if (!iterator) {
        auto made = iterate(collection);
        if (!made) return binding::fail(std::move(made.error()));
        iterator = std::move(*made);
    }
    return FixedAndIterator{std::move(*geometry), std::move(*iterator)};
}

void collect(std::vector<GeometryOwned>& results, GeometryOwned geometry) { results.push_back(std::move(geometry)); }

void collect(std::vector<GeometryOwned>& results, std::vector<GeometryOwned> pieces) {
    for (GeometryOwned& piece : pieces) results.push_back(std::move(piece));
}

// An absent answer adds nothing, so the result list can be shorter than the input.
void collect(std::vector<GeometryOwned>& results, std::optional<GeometryOwned> geometry) {
    if (geometry) results.push_back(std::move(*geometry));
}

}  // namespace vornix::python::collections
