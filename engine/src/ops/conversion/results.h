// The results the operations over GEOS make from their inputs: a result's shape (kind, dimensions,
// spatial reference), a GEOS result read back as an engine geometry with z and m restored from the
// inputs, the union of several, and whether an input holds nothing to make one of. What GEOS
// refuses and its repair are in ops/geos/geos_refusals.h.
#pragma once

#include <memory>
#include <vector>

#include "model/geometry.h"
#include "ops/conversion/from_geos.h"
#include "ops/geos/geos_context.h"

namespace ops {

using GeometryPtr = std::unique_ptr<model::Geometry>;
using Geometries = std::vector<GeometryPtr>;

// The shape of a result of `kind` from one input: its dimensions and spatial reference.
ResultShape shape_of(model::GeometryKind kind, const model::Geometry& g);

// The shape of a result of `kind` from two inputs: both dimensions, their common spatial
// reference (two different ones are an engine error).
ResultShape shape_of(model::GeometryKind kind, const model::Geometry& a, const model::Geometry& b);

// A GEOS result read back as `shape`, with z and m restored from `inputs`.
GeometryPtr result_of(const GEOSGeometry* g, const ResultShape& shape,
                      std::initializer_list<const model::Geometry*> inputs,
                      VertexAttributes::NewVertices new_vertices = VertexAttributes::NewVertices::Unknown);

// result_of for any number of inputs.
GeometryPtr result_of(const GEOSGeometry* g, const ResultShape& shape,
                      const std::vector<const model::Geometry*>& inputs,
                      VertexAttributes::NewVertices new_vertices = VertexAttributes::NewVertices::Unknown);

// Whether a collection's buffers, planar or geodetic, are given one per geometry or united into one.
enum class BufferResults { Each, United };

// The union of GEOS geometries made from `inputs`, read back as `shape`.
GeometryPtr united(std::vector<GeosPtr> members, const ResultShape& shape,
                   const std::vector<const model::Geometry*>& inputs);

// The shape of a result of `kind` from many inputs: all their dimensions, their one spatial
// reference.
ResultShape shape_of(model::GeometryKind kind, const std::vector<const model::Geometry*>& inputs);

// Whether an engine geometry holds nothing (an envelope or point without x, no vertex with x).
bool is_empty(const model::Geometry& g);

}  // namespace ops
