// The transformation catalog: PROJ's candidate operations between two spatial references, most
// suitable first, and the directory of grid files that PROJ searches before its own.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/datum_transformation.h"
#include "model/envelope.h"

namespace ops {

// The candidates from the base geographic system of `input` to that of `output` (a projected
// reference stands for its geographic base, a compound one for its base with its vertical system
// where vertical systems count; a reference known by an EPSG code takes the base of that code's
// definition, so the base keeps its code), in PROJ's order (proj_create_operations between the
// bases, their horizontal parts when `ignore_vertical` or none has one), those whose grids are
// missing included and flagged; ballpark operations left out. The candidates' input and output are
// those bases; their kind is 2 where a vertical system takes part.
// - `area_of_interest` (in its own spatial reference, or the input's when it has none) is
//   projected into the input's base and limits them; none means the whole world.
// - Empty when both share their datum (and, where vertical systems count, their vertical system).
// - Refused: a base PROJ cannot make or write, or its database unreadable, code 9
//   (kTransformationError, "Cannot list transformations."); an area of interest PROJ cannot
//   project, code 9 ("Cannot project the geometry."). The C function refuses a null reference with
//   code 2 ("Null handle.").
std::vector<model::DatumTransformationPtr> transformations(const model::SpatialReferencePtr& input,
                                                           const model::SpatialReferencePtr& output,
                                                           const model::Envelope* area_of_interest,
                                                           bool ignore_vertical);

// The inverse: PROJ's inverse operation, named "Inverse of ..."; one PROJ cannot invert is code 9
// ("Cannot invert the datum transformation.").
model::DatumTransformationPtr inverse(const model::DatumTransformationData& transformation);

// The directory of grid files last set; none after a reset or before any setting.
std::optional<std::string> grid_directory();
// Puts `directory` in front of PROJ's search path for grids only (its database is named outright,
// so a proj.db in the directory changes nothing); none, or an empty path, restores the default and
// reads back as none. Afterwards PROJ looks for grids afresh (its database context and grid cache
// reopened, remembered operations forgotten). Files are opened only through the engine's file
// access: regular files alone, opened without waiting (a FIFO or device under a grid's name counts
// as missing). A path that is no directory is code 2 (kInvalidArgument, "Not a directory.") and
// changes nothing. Nothing is fetched from the network.
void set_grid_directory(const std::optional<std::string>& directory);

}  // namespace ops
