// The read-only list of the points of a multipoint or of a part.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "geometry/point.h"

namespace geometry::immutable_point_collection_iter {
class ImmutablePointIntoIter;
}

namespace geometry::immutable_point_collection {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class ImmutablePointCollection
    : public handle::Owner<ImmutablePointCollection, &bindings::CorvaneFFI::KX_ImmutablePointCollection_destroy,
                           "ImmutablePointCollection", "ImmutablePointCollection"> {
public:
    using BasicOwner::BasicOwner;

    uint64_t size() const;
    // The index goes to the engine untested; its error is returned.
    Result<point::Point> get_point(uint64_t index) const;
    immutable_point_collection_iter::ImmutablePointIntoIter into_iter() &&;

    // The first `count` points in order (`size()` of them, which the caller has asked already to
    // size what it fills), as `into_iter` and the point getters give them (a point handed out, x
    // and y read, z and m only where asked, the point destroyed), the calls sharing one error record:
    // `f(x, y, z, m)`, z and m NaN where not asked. Each engine error is the stop that call has.
    // The dimensions are the caller's constants: the loop runs once per vertex read back, and a
    // test of each per vertex, in it and in what `f` fills, costs as much as the copy.
    // `f` is taken by value, so that what it holds stays in registers across the engine calls.
    template <bool HasZ, bool HasM, typename F>
    void for_each_vertex(uint64_t count, F f) const;
};

// The stop of a point that the engine would not hand out.
inline constexpr char kPointIndexOutOfRange[] = "Internal error: Index of point out of range";

template <bool HasZ, bool HasM, typename F>
void ImmutablePointCollection::for_each_vertex(uint64_t count, F f) const {
    const auto& engine = bindings::ffi();
    std::optional<Error> slot;
    const KX_ErrorCallbackRecord record{&write_error, &slot};
    const auto read = [&](auto getter, KX_GeometryHandle point, std::string_view name) {
        const double value = getter(point, &record);
        if (slot) [[unlikely]]
            stop_unexpected(name, *slot);
        return value;
    };
    // Each point handed out is destroyed through the loop's record, on the way out of an error too.
    struct Handed {
        const bindings::CorvaneFFI& engine;
        KX_GeometryHandle handle;
        const KX_ErrorCallbackRecord& record;
        std::optional<Error>& slot;
        ~Handed() { point::Point::destroy_through(engine, handle, &record, slot); }
    };
    for (uint64_t i = 0; i < count; ++i) {
        KX_GeometryHandle handed = engine.KX_ImmutablePointCollection_getPoint(handle(), i, &record);
        if (slot) [[unlikely]]
            stop_with(kPointIndexOutOfRange, *slot);
        if (handed == nullptr) [[unlikely]]
            (void)point::Point::from_handle(handed);  // the stop of a null point
        const Handed point{engine, handed, record, slot};
        const double x = read(engine.KX_Point_getX, handed, ENGINE_FUNCTION_NAME(Point_getX));
        const double y = read(engine.KX_Point_getY, handed, ENGINE_FUNCTION_NAME(Point_getY));
        double z = kNaN, m = kNaN;
        if constexpr (HasZ) z = read(engine.KX_Point_getZ, handed, ENGINE_FUNCTION_NAME(Point_getZ));
        if constexpr (HasM) m = read(engine.KX_Point_getM, handed, ENGINE_FUNCTION_NAME(Point_getM));
        f(x, y, z, m);
    }
}

}  // namespace geometry::immutable_point_collection
