// Projecting geometries between spatial references over PROJ. An operation is a chain of PROJ
// coordinate operations with x east (longitude) first at every joint, run over the vertices in
// place; z goes through only when both ends have a vertical coordinate system.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "model/datum_transformation.h"
#include "model/geometry.h"

namespace ops {

class CoordinateOperation {
public:
    CoordinateOperation(std::vector<std::shared_ptr<PJ>> steps, bool with_z)
        : steps_(std::move(steps)), with_z_(with_z) {}

    // Transforms x and y (and z, when the operation carries it) of every vertex in place; a vertex
    // with NaN x or y stays as it is. Throws model::EngineError when PROJ cannot transform a vertex.
    void run(std::span<model::Vertex> vertices) const;
    // The bounding box of the image of a box (every point of its edges); throws as `run`.
    void run_bounds(double& xmin, double& ymin, double& xmax, double& ymax) const;
    bool with_z() const { return with_z_; }

private:
    std::vector<std::shared_ptr<PJ>> steps_;
    bool with_z_;
};

using CoordinateOperationPtr = std::shared_ptr<const CoordinateOperation>;

// PROJ's best available operation between the two references (proj_create_crs_to_crs: the one it
// picks point by point with the grids present), x east first on both sides; remembered for the
// pairs used last. z goes through when both have a vertical axis (so 4326 + 5773 to 4979 goes
// through the geoid grid). A pair PROJ makes no operation for is code 9 (kTransformationError,
// "Cannot project the geometry.").
CoordinateOperationPtr best_operation(const model::SpatialReferencePtr& from, const model::SpatialReferencePtr& to);

// projectWithTransformation's operation: exactly `transformation`, joined to the geometry's
// reference and to the target by PROJ's best operations where they differ from its input and
// output. A step PROJ cannot make is code 9 (kTransformationError).
CoordinateOperationPtr operation_through(const model::SpatialReferenceData& from, const model::SpatialReferenceData& to,
                                         const model::DatumTransformationData& transformation);

// The geometry in `target` by `operation` (none: only the reference changes); a geometry without a
// spatial reference is only given the target, its coordinates unchanged.
// - The result always carries `target` itself. z is transformed only when the operation carries it
//   (both references have a vertical axis: has_vertical()); otherwise z and m are kept as they are.
// - A circular arc stays an arc when its image is a circle (checked on points of it); other curves
//   are followed by chords.
// - An envelope becomes the envelope of its image: every point of its edges is inside. PROJ's
//   bounds (21 points per edge, poles inside the box and images across the antimeridian accounted
//   for) are widened by a golden-section search about the best sample of every edge for each of
//   the four extremes, to far below 1e-9 of the box for a smooth extreme; from a compound system,
//   which PROJ bounds no operation from, the search alone gives the bounds. Its z range is kept.
// - Empty input: an empty geometry of its kind in `target`. A vertex with NaN x or y passes as it is.
// - Refused: a point PROJ cannot transform, code 9 (kTransformationError, "Cannot project the
//   geometry."), its additional text saying why: where a step lacks a grid file, "The
//   transformation's grid file is missing: " and the files' names as PROJ lists them,
//   comma-separated; else that the point (or envelope) lies where the transformation is not
//   defined.
std::unique_ptr<model::Geometry> projected(const model::Geometry& geometry, const model::SpatialReferencePtr& target,
                                           const CoordinateOperation* operation);

// project: `geometry` projected into `target` with best_operation() (a copy in `target` when the
// references are equal, or the geometry has none), under the contract above. The C function
// refuses a null target with code 2 ("Null handle.").
std::unique_ptr<model::Geometry> projected(const model::Geometry& geometry, const model::SpatialReferencePtr& target);

// Between a reference and its geographic base (x longitude, y latitude, in the base's angular
// unit, normally degrees): none for a geographic reference, whose coordinates are those already.
enum class Direction { ToGeographic, FromGeographic };
CoordinateOperationPtr geographic_operation(const model::SpatialReferenceData& sr, Direction direction);

// Forgets the remembered operations: the best one may change when the grids PROJ finds change.
void forget_operations();

// Whether the coordinate system has a vertical axis: a vertical part, or three axes of its own.
bool has_vertical(const model::SpatialReferenceData& sr);

}  // namespace ops
