// Model multipoints into and out of the engine.
#include "core/geometry/engine_sr.h"
#include "core/geometry/multipoint.h"
#include "core/geometry/narrow.h"
#include "geometry/immutable_point_collection_iter.h"
#include "geometry/mutable_point_collection.h"

namespace core::geometry {

using ::geometry::geometry::GeometryOwned;
using ::geometry::multipoint::Multipoint;
using ::geometry::multipoint_builder::MultipointBuilder;

// The engine spatial reference is looked up once through engine_sr_of, given the memo and the
// local `own`. A failed lookup is returned before any engine object exists, and the result is then
// lent to both the builder and its point collection.
GeoResult<MultipointBuilder> VeltGeometryMultipoint::as_mutable_multipoint(EngineSrMemo* memo) const {
    using ::geometry::mutable_point_collection::MutablePointCollection;
    EngineSr own;
    auto engine_sr = engine_sr_of(sr_, memo, own);
    if (!engine_sr) return std::unexpected(std::move(engine_sr.error()));
    MultipointBuilder builder = MultipointBuilder::with_spatial_reference(borrow(**engine_sr));
    // The part stays read-locked for the whole copy, so the count and every vertex come from one
    // state. A poisoned lock stops the process with that message rather than returning an error.
    auto points = read_or_stop(*points_, "Lock poisoned");
    MutablePointCollection collection = MutablePointCollection::with_spatial_reference(borrow(**engine_sr));
    // Each vertex goes in through as_point, carrying z and m exactly as the VeltCoord reports
    // them.
    for (std::size_t i = 0; i < points->len(); ++i) collection.add_point(points->at(i).as_point());
    builder.set_points(collection);
    return builder;
}

GeoResult<Multipoint> VeltGeometryMultipoint::as_multipoint(EngineSrMemo* memo) const {
    auto builder = as_mutable_multipoint(memo);
    if (!builder) return std::unexpected(std::move(builder.error()));
    // to_geometry yields a general engine geometry, and narrow turns it back into the multipoint
    // type.
    return narrow<Multipoint>(builder->to_geometry());
}

GeoResult<GeometryOwned> VeltGeometryMultipoint::as_geometry_owned(EngineSrMemo* memo) const {
    // The failure of any earlier step passes through widen unchanged.
    return widen(as_multipoint(memo));
}
// No memo is passed here, so the spatial reference is looked up afresh on each call.
GeoResult<std::string> VeltGeometryMultipoint::to_json() const { return engine_json(as_multipoint()); }

VeltGeometryMultipoint VeltGeometryMultipoint::from_immutable_multipoint(Multipoint multipoint, const ResultSr& sr) {
    VeltPart part = VeltPart::from_points(multipoint.points(), multipoint.has_z(), multipoint.has_m());
    // The new part gets a cell of its own, not shared with any other geometry.
    return VeltGeometryMultipoint(make_shared_cell(std::move(part)), sr.of(multipoint));
}

GeoResult<VeltGeometryMultipoint> VeltGeometryMultipoint::try_from_owned(GeometryOwned geometry) {
    return read_owned<Multipoint, VeltGeometryMultipoint>(
        std::move(geometry), [](Multipoint multipoint) { return from_immutable_multipoint(std::move(multipoint)); });
}

}  // namespace core::geometry
