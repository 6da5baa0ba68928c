/*
 * Implements the engine geometry operations declared in the header, each as a one-line wrapper. A
 * wrapper lends the handles of its inputs to one engine function and routes the answer through a
 * local helper that sets its shape. returned keeps the value as it comes, answered turns a byte
 * into a boolean, owned adopts a handle as a new owner, and items and listed adopt an engine
 * array. The wrappers built on call_or_stop or create_or_stop stop on an engine error instead of
 * returning it. No state is kept between calls.
 */
#include "geometry/geometry_engine.h"

#include <string>

#include "geometry/array.h"
#include "geometry/c_string.h"

namespace geometry::geometry_engine {

namespace {

// A 32-bit yes/no argument.
int32_t flag(bool value) { return value ? 1 : 0; }

// Under the error policy: the engine's error, or the result as it comes.
template <typename F>
auto returned(F&& engine_call) {
    // The result type is whatever `call` yields for that engine function: a double for the
    // measures, and a raw polyline handle for extend, which examines it afterwards.
    return call(std::forward<F>(engine_call));
}

// Under the error policy, the engine's one-byte answer as a boolean.
template <typename F>
Result<bool> answered(F&& engine_call) {
    // An engine error is forwarded unchanged; only a successful byte reaches the comparison.
    auto answer = call(std::forward<F>(engine_call));
    if (!answer) return std::unexpected(std::move(answer).error());
    // Any nonzero byte counts as true: 1 and 255 both give true, and only 0 gives false.
    return *answer != 0;
}

// Under the error policy, an owner of the result; a null handle is T's null-handle fault.
template <typename T, typename F>
Result<T> owned(F&& engine_call) {
    // The owner type comes from the caller, so a handle from the engine is adopted as, say, a
    // Polygon with no check of its kind here.
    return handle::create<T>(std::forward<F>(engine_call));
}

// Under the error policy, the engine's array to be read by the caller, item by item.
template <typename T, typename F>
Result<array::Items<T>> items(F&& engine_call) {
    // The raw array is first adopted as an array::Array owner, so a null array handle fails here
    // as Array's fault before Items exists.
    auto array = handle::create<array::Array>(std::forward<F>(engine_call));
    if (!array) return std::unexpected(std::move(array).error());
    // The array owner moves into Items, which then holds it while the caller reads the items of
    // type T.
    return array::Items<T>(std::move(*array));
}

// Under the error policy, the engine's array unpacked into a list of T (the array is gone after).
template <typename T, typename F>
Result<std::vector<T>> listed(F&& engine_call) {
    // Built on items, so its error cases are the same; the unpacking into a list happens only
    // after a successful call.
    auto answer = items<T>(std::forward<F>(engine_call));
    if (!answer) return std::unexpected(std::move(answer).error());
    return std::move(*answer).into_list();
}

// A result that the engine may leave out: a null handle is none, not a fault.
template <typename T>
std::optional<T> optional_of(typename T::Handle raw) {
    // A null handle here means the engine gave nothing, which is not an error; any other handle is
    // adopted as a new T.
    if (raw == nullptr) return std::nullopt;
    return T::from_handle(raw);
}

}  // namespace

Result<bool> contains(GeometryArg geometry, GeometryArg other) {
    return answered(ENGINE_CALL(GeometryEngine_contains, geometry.handle(), other.handle()));
}

Result<bool> crosses(GeometryArg geometry, GeometryArg other) {
    return answered(ENGINE_CALL(GeometryEngine_crosses, geometry.handle(), other.handle()));
}

Result<bool> disjoint(GeometryArg geometry, GeometryArg other) {
    return answered(ENGINE_CALL(GeometryEngine_disjoint, geometry.handle(), other.handle()));
}

Result<bool> equals(GeometryArg geometry, GeometryArg other) {
    return answered(ENGINE_CALL(GeometryEngine_equals, geometry.handle(), other.handle()));
}

Result<bool> intersects(GeometryArg geometry, GeometryArg other) {
    return answered(ENGINE_CALL(GeometryEngine_intersects, geometry.handle(), other.handle()));
}

Result<bool> overlaps(GeometryArg geometry, GeometryArg other) {
    return answered(ENGINE_CALL(GeometryEngine_overlaps, geometry.handle(), other.handle()));
}

Result<bool> touches(GeometryArg geometry, GeometryArg other) {
    return answered(ENGINE_CALL(GeometryEngine_touches, geometry.handle(), other.handle()));
}

Result<bool> within(GeometryArg geometry, GeometryArg other) {
    return answered(ENGINE_CALL(GeometryEngine_within, geometry.handle(), other.handle()));
}

Result<GeometryOwned> difference(GeometryArg geometry, GeometryArg other) {
    return owned<GeometryOwned>(ENGINE_CALL(GeometryEngine_difference, geometry.handle(), other.handle()));
}

Result<GeometryOwned> intersection(GeometryArg geometry, GeometryArg other) {
    return owned<GeometryOwned>(ENGINE_CALL(GeometryEngine_intersection, geometry.handle(), other.handle()));
}

Result<GeometryOwned> symmetric_difference(GeometryArg geometry, GeometryArg other) {
    return owned<GeometryOwned>(ENGINE_CALL(GeometryEngine_symmetricDifference, geometry.handle(), other.handle()));
}

Result<GeometryOwned> union_(GeometryArg geometry, GeometryArg other) {
    return owned<GeometryOwned>(ENGINE_CALL(GeometryEngine_union, geometry.handle(), other.handle()));
}

// The engine's array of results is unpacked whole into a GeometryList, so the caller never sees
// the array itself.
Result<GeometryList> intersections(GeometryArg geometry, GeometryArg other) {
    return listed<GeometryOwned>(ENGINE_CALL(GeometryEngine_intersections, geometry.handle(), other.handle()));
}

Result<envelope::Envelope> combine_extents(GeometryArg geometry, GeometryArg other) {
    return owned<envelope::Envelope>(ENGINE_CALL(GeometryEngine_combineExtents, geometry.handle(), other.handle()));
}

// The double is passed through as the engine gives it, NaN included.
Result<double> distance(GeometryArg geometry, GeometryArg other) {
    return returned(ENGINE_CALL(GeometryEngine_distance, geometry.handle(), other.handle()));
}

Result<bool> relate(GeometryArg geometry, GeometryArg other, std::string_view relation) {
    // The copy is NUL-terminated and lives until this function returns. Its c_str() pointer
    // therefore stays valid for the whole engine call below.
    auto pattern = c_string::copy(relation, "Failed to convert string to CString.", "The relation pattern");
    // A failed copy returns before the engine is called at all.
    if (!pattern) return std::unexpected(std::move(pattern).error());
    return answered(ENGINE_CALL(GeometryEngine_relate, geometry.handle(), other.handle(), pattern->c_str()));
}

Result<GeometryOwned> clip(GeometryArg geometry, const envelope::Envelope& envelope) {
    return owned<GeometryOwned>(ENGINE_CALL(GeometryEngine_clip, geometry.handle(), envelope.handle()));
}

Result<GeometryList> cut(GeometryArg geometry, const polyline::Polyline& cutter) {
    return listed<GeometryOwned>(ENGINE_CALL(GeometryEngine_cut, geometry.handle(), cutter.handle()));
}

Result<GeometryOwned> boundary(GeometryArg geometry) {
    return owned<GeometryOwned>(ENGINE_CALL(GeometryEngine_boundary, geometry.handle()));
}

Result<GeometryOwned> convex_hull(GeometryArg geometry) {
    return owned<GeometryOwned>(ENGINE_CALL(GeometryEngine_convexHull, geometry.handle()));
}

Result<GeometryOwned> simplify(GeometryArg geometry) {
    return owned<GeometryOwned>(ENGINE_CALL(GeometryEngine_simplify, geometry.handle()));
}

// A null point handle from the engine is the null-handle fault of point::Point, not a returned
// error.
Result<point::Point> label_point(GeometryArg geometry) {
    return owned<point::Point>(ENGINE_CALL(GeometryEngine_labelPoint, geometry.handle()));
}

// The engine's answer is adopted as a Polygon directly, without a downcast.
Result<polygon::Polygon> buffer(GeometryArg geometry, double distance) {
    return owned<polygon::Polygon>(ENGINE_CALL(GeometryEngine_buffer, geometry.handle(), distance));
}

Result<GeometryOwned> densify(GeometryArg geometry, double max_segment_length) {
    return owned<GeometryOwned>(ENGINE_CALL(GeometryEngine_densify, geometry.handle(), max_segment_length));
}

Result<GeometryOwned> generalize(GeometryArg geometry, double max_offset, bool remove_degenerate_parts) {
    // The engine takes the flag before the offset, the reverse of this wrapper's parameter order.
    // For example, generalize(g, 2.5, true) sends 1 and then 2.5.
    return owned<GeometryOwned>(
        ENGINE_CALL(GeometryEngine_generalize, geometry.handle(), flag(remove_degenerate_parts), max_offset));
}

Result<GeometryOwned> rotate(GeometryArg geometry, const point::Point* origin, double angle) {
    // A null origin pointer becomes a null handle through raw_or_null; a non-null one lends its
    // point's handle.
    return owned<GeometryOwned>(
        ENGINE_CALL(GeometryEngine_rotate, geometry.handle(), handle::raw_or_null(origin), angle));
}

Result<GeometryOwned> scale(GeometryArg geometry, const point::Point* origin, double scale_x, double scale_y) {
    return owned<GeometryOwned>(
        ENGINE_CALL(GeometryEngine_scale, geometry.handle(), handle::raw_or_null(origin), scale_x, scale_y));
}

GeometryOwned _remove_z(GeometryArg geometry) {
    return handle::create_or_stop<GeometryOwned>(NAMED_ENGINE_CALL(GeometryEngine_removeZ, geometry.handle()));
}

GeometryOwned _remove_m(GeometryArg geometry) {
    return handle::create_or_stop<GeometryOwned>(NAMED_ENGINE_CALL(GeometryEngine_removeM, geometry.handle()));
}

GeometryOwned _remove_z_and_m(GeometryArg geometry) {
    return handle::create_or_stop<GeometryOwned>(NAMED_ENGINE_CALL(GeometryEngine_removeZAndM, geometry.handle()));
}

std::optional<GeometryOwned> normalize_central_meridian(GeometryArg geometry) {
    // call_or_stop yields the raw handle only on success, and optional_of then adopts it or gives
    // none for a null handle.
    return optional_of<GeometryOwned>(
        call_or_stop(NAMED_ENGINE_CALL(GeometryEngine_normalizeCentralMeridian, geometry.handle())));
}

double area(GeometryArg geometry) { return call_or_stop(NAMED_ENGINE_CALL(GeometryEngine_area, geometry.handle())); }

double length(GeometryArg geometry) {
    return call_or_stop(NAMED_ENGINE_CALL(GeometryEngine_length, geometry.handle()));
}

bool is_simple(GeometryArg geometry) {
    // As in answered, any nonzero byte is true.
    return call_or_stop(NAMED_ENGINE_CALL(GeometryEngine_isSimple, geometry.handle())) != 0;
}

Result<double> area_geodetic(GeometryArg geometry, const area_unit::AreaUnit* unit, int32_t curve_type) {
    // curve_type goes to the engine as the plain integer given, with no check here.
    return returned(ENGINE_CALL(GeometryEngine_areaGeodetic, geometry.handle(), handle::raw_or_null(unit), curve_type));
}

Result<double> length_geodetic(GeometryArg geometry, const linear_unit::LinearUnit* unit, int32_t curve_type) {
    return returned(
        ENGINE_CALL(GeometryEngine_lengthGeodetic, geometry.handle(), handle::raw_or_null(unit), curve_type));
}

Result<polygon::Polygon> buffer_geodetic(GeometryArg geometry, const linear_unit::LinearUnit* unit, int32_t curve_type,
                                         double distance, double max_deviation) {
    // The engine order is unit, curve type, distance, max deviation, which matches this wrapper's
    // parameters.
    return owned<polygon::Polygon>(ENGINE_CALL(GeometryEngine_bufferGeodetic, geometry.handle(),
                                               handle::raw_or_null(unit), curve_type, distance, max_deviation));
}

Result<GeometryOwned> densify_geodetic(GeometryArg geometry, const linear_unit::LinearUnit* unit, int32_t curve_type,
                                       double max_segment_length) {
    return owned<GeometryOwned>(ENGINE_CALL(GeometryEngine_densifyGeodetic, geometry.handle(),
                                            handle::raw_or_null(unit), curve_type, max_segment_length));
}

// The line and the point are only lent; the fraction comes back as the engine's double.
Result<double> fraction_along(const polyline::Polyline& line, const point::Point& point, double tolerance) {
    return returned(ENGINE_CALL(GeometryEngine_fractionAlong, line.handle(), point.handle(), tolerance));
}

Result<point::Point> with_point_along(const polyline::Polyline& line, double distance) {
    return owned<point::Point>(ENGINE_CALL(GeometryEngine_createPointAlong, line.handle(), distance));
}

Result<std::optional<polyline::Polyline>> extend(const polyline::Polyline& line, const polyline::Polyline& extender,
                                                 int32_t extend_options) {
    // The engine answers with a raw polyline handle, so an engine error is returned here before
    // the handle is looked at.
    auto raw = returned(ENGINE_CALL(GeometryEngine_extend, line.handle(), extender.handle(), extend_options));
    if (!raw) return std::unexpected(std::move(raw).error());
    // A null handle becomes a successful result holding none, which the caller can tell apart from
    // an error.
    return optional_of<polyline::Polyline>(*raw);
}

namespace detail {

// Every result in this namespace is a general GeometryOwned; the header's templates narrow it to
// the caller's type.
Result<GeometryOwned> move_relative(GeometryArg geometry, double delta_x, double delta_y) {
    return owned<GeometryOwned>(ENGINE_CALL(GeometryEngine_move, geometry.handle(), delta_x, delta_y));
}

Result<GeometryOwned> set_z(GeometryArg geometry, double z) {
    return owned<GeometryOwned>(ENGINE_CALL(GeometryEngine_setZ, geometry.handle(), z));
}

Result<GeometryOwned> set_m(GeometryArg geometry, double m) {
    return owned<GeometryOwned>(ENGINE_CALL(GeometryEngine_setM, geometry.handle(), m));
}

Result<GeometryOwned> set_z_and_m(GeometryArg geometry, double z, double m) {
    return owned<GeometryOwned>(ENGINE_CALL(GeometryEngine_setZAndM, geometry.handle(), z, m));
}

Result<GeometryOwned> project(GeometryArg geometry, const spatial_reference::SpatialReference& spatial_reference) {
    return owned<GeometryOwned>(ENGINE_CALL(GeometryEngine_project, geometry.handle(), spatial_reference.handle()));
}

Result<GeometryOwned> project_with_transformation(
    GeometryArg geometry, const spatial_reference::SpatialReference& spatial_reference,
    const datum_transformation::DatumTransformationOwned& transformation) {
    return owned<GeometryOwned>(ENGINE_CALL(GeometryEngine_projectWithTransformation, geometry.handle(),
                                            spatial_reference.handle(), transformation.handle()));
}

// The vector is only lent to the engine; the header's templates still own it and destroy it after
// this returns.
Result<GeometryOwned> union_collection(const Vector& geometries) {
    return owned<GeometryOwned>(ENGINE_CALL(GeometryEngine_unionCollection, geometries.handle()));
}

Result<envelope::Envelope> combine_extents_collection(const Vector& geometries) {
    return owned<envelope::Envelope>(ENGINE_CALL(GeometryEngine_combineExtentsCollection, geometries.handle()));
}

Result<GeometryItems> convex_hull_collection(const Vector& geometries, bool merge) {
    // merge goes as 1 or 0. The hulls stay in the engine array for the caller to read item by
    // item, rather than being listed here.
    return items<GeometryOwned>(ENGINE_CALL(GeometryEngine_convexHullCollection, geometries.handle(), flag(merge)));
}

// The existing boundaries go first and the new ones second, the order of the header's template
// that builds both vectors.
Result<PolygonItems> auto_complete(const Vector& existing_boundaries, const Vector& new_boundaries) {
    return items<polygon::Polygon>(
        ENGINE_CALL(GeometryEngine_autoComplete, existing_boundaries.handle(), new_boundaries.handle()));
}

}  // namespace detail

Result<PolygonItems> buffer_slice(const vector::Vector& geometries, const vector::Vector& distances,
                                  bool union_result) {
    // Serves both the whole-collection buffer and each slice of SlicedBufferInputs, so the same
    // geometries and distances vectors may belong to either.
    return items<polygon::Polygon>(
        ENGINE_CALL(GeometryEngine_bufferCollection, geometries.handle(), distances.handle(), flag(union_result)));
}

Result<PolygonItems> buffer_geodetic_slice(const vector::Vector& geometries, const vector::Vector& distances,
                                           const linear_unit::LinearUnit* unit, int32_t curve_type,
                                           double max_deviation, bool union_result) {
    // The engine takes the union flag before max_deviation, the reverse of this function's
    // parameter order.
    return items<polygon::Polygon>(ENGINE_CALL(GeometryEngine_bufferGeodeticCollection, geometries.handle(),
                                               distances.handle(), handle::raw_or_null(unit), curve_type,
                                               flag(union_result), max_deviation));
}

}  // namespace geometry::geometry_engine
