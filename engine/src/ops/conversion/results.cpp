/*
 * Turns GEOS output into engine results. It builds a ResultShape from one, two or many inputs,
 * merging their dimensions and agreeing on a spatial reference. result_of reads a GEOS geometry
 * back through from_geos, united unions several members into one result, and is_empty looks for
 * any located vertex.
 */
#include "ops/conversion/results.h"

#include <algorithm>
#include <cmath>

#include "model/envelope.h"
#include "model/multipart.h"
#include "model/multipoint.h"
#include "model/point.h"
#include "ops/common/spatial_references.h"
#include "ops/conversion/to_geos.h"
#include "ops/geos/geos_refusals.h"

namespace ops {

ResultShape shape_of(model::GeometryKind kind, const model::Geometry& g) {
    return ResultShape{kind, g.dims, g.spatial_reference()};
}

ResultShape shape_of(model::GeometryKind kind, const model::Geometry& a, const model::Geometry& b) {
    model::Dims dims = a.dims;
    // Dims are merged with |=, so the result carries the dimensions of both inputs.
    dims |= b.dims;
    return ResultShape{kind, dims, common_spatial_reference(a, b)};
}

GeometryPtr result_of(const GEOSGeometry* g, const ResultShape& shape,
                      const std::vector<const model::Geometry*>& inputs, VertexAttributes::NewVertices new_vertices) {
    // Without z and m there is nothing to restore, so empty attributes are passed and the inputs
    // are never examined.
    if (!shape.dims.has_z && !shape.dims.has_m) return from_geos(g, shape, VertexAttributes());
    return from_geos(g, shape, VertexAttributes(inputs, new_vertices));
}

GeometryPtr result_of(const GEOSGeometry* g, const ResultShape& shape,
                      std::initializer_list<const model::Geometry*> inputs,
                      VertexAttributes::NewVertices new_vertices) {
    return result_of(g, shape, std::vector<const model::Geometry*>(inputs), new_vertices);
}

ResultShape shape_of(model::GeometryKind kind, const std::vector<const model::Geometry*>& inputs) {
    // An empty list gives default dims and no spatial reference.
    ResultShape shape{kind, {}, common_spatial_reference(inputs)};
    for (const auto* g : inputs) shape.dims |= g->dims;
    return shape;
}

GeometryPtr united(std::vector<GeosPtr> members, const ResultShape& shape,
                   const std::vector<const model::Geometry*>& inputs) {
    // The members are wrapped in one geometry collection so that a single unary_union merges them
    // all.
    GeosPtr all = geos_collection(GEOS_GEOMETRYCOLLECTION, std::move(members));
    GeosPtr r = unary_union(all.get());
    return result_of(r.get(), shape, inputs);
}

bool is_empty(const model::Geometry& g) {
    using model::located;
    switch (g.kind()) {
        case model::GeometryKind::Point:
            return !located(static_cast<const model::Point&>(g).vertex);
        case model::GeometryKind::Envelope: {
            return static_cast<const model::Envelope&>(g).empty();
        }
        case model::GeometryKind::Multipoint: {
            const auto& p = static_cast<const model::Multipoint&>(g).points;
            // A multipoint is empty when no point is located; this includes one with no points at
            // all.
            return std::none_of(p.begin(), p.end(), located);
        }
        case model::GeometryKind::Polyline:
        case model::GeometryKind::Polygon:
            for (const auto& part : static_cast<const model::Multipart&>(g).parts)
                if (std::any_of(part.points.begin(), part.points.end(), located)) return false;
            // A multipart with no parts, or with no located vertex in any part, is empty.
            return true;
    }
    return true;
}

}  // namespace ops
