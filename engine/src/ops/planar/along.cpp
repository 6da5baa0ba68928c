/*
 * Finds positions along a line through GEOS: point_along interpolates at a distance clamped to the
 * line's GEOS length, and fraction_along projects a point to a normalized place. Both refuse NaN
 * arguments and infinite coordinates before converting, and fraction_along judges nearness by the
 * engine's own distance.
 */
#include "ops/planar/along.h"

#include <algorithm>
#include <cmath>

#include "model/engine_error.h"
#include "ops/common/spatial_references.h"
#include "ops/conversion/to_geos.h"
#include "ops/planar/measure.h"

namespace ops {

GeometryPtr point_along(const model::Geometry& line, double distance) {
    if (std::isnan(distance)) throw model::EngineError(model::kInvalidArgument, "The distance must be a number.");
    const ResultShape shape = shape_of(model::GeometryKind::Point, line);
    if (is_empty(line)) return empty_geometry(shape);
    require_finite(line);
    GeosPtr g = to_geos(line);
    double total = 0;
    geos_status(GEOSLength_r(geos(), g.get(), &total), "length");
    // Clamping keeps the distance within the line: for a length of 10, -3 gives 0 (the start), and
    // 15 or +infinity gives 10 (the end).
    GeosPtr p = geos_check(GEOSInterpolate_r(geos(), g.get(), std::clamp(distance, 0.0, total)), "point along");
    return result_of(p.get(), shape, {&line}, VertexAttributes::NewVertices::Interpolated);
}

double fraction_along(const model::Geometry& line, const model::Geometry& point, double tolerance) {
    common_spatial_reference(line, point);
    if (std::isnan(tolerance)) throw model::EngineError(model::kInvalidArgument, "The tolerance must be a number.");
    // Written as a negation so that a NaN length is refused along with zero.
    if (is_empty(line) || is_empty(point) || !(length(line) > 0)) return model::kNaN;
    require_finite(line);
    require_finite(point);
    GeosPtr g = to_geos(line), p = to_geos(point);
    const double d = distance(line, point);
    if (tolerance >= 0 && d > tolerance) return model::kNaN;
    const double f = GEOSProjectNormalized_r(geos(), g.get(), p.get());
    // A fraction of 0 or 1 with the point off the line means the point lies beyond an end; a point
    // exactly on an end (d == 0) keeps its 0 or 1.
    if (tolerance < 0 && d > 0 && (f <= 0.0 || f >= 1.0)) return model::kNaN;
    return f;
}

}  // namespace ops
