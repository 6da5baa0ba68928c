// The vertex of a line farthest from the chord between two of its vertices, the question
// Douglas-Peucker asks once for every section it keeps. Distances are GEOS's point-to-segment
// distance, computed with the very same floating-point steps, so that every tie falls where it falls
// in GEOS. Asked naively the question costs the length of the section, and a zig-zag, whose every
// section ends next to its start, makes that quadratic; here boxes over runs of vertices bound the
// distance any vertex inside can measure, and a run that cannot beat the best found is passed over.
#pragma once

#include <cstddef>
#include <vector>

#include "model/elliptic_arc.h"
#include "ops/common/bounds.h"
#include "ops/common/scratch.h"

namespace ops {

class FarthestVertex {
public:
    explicit FarthestVertex(Scratch<model::XY> points);

    struct Found {
        size_t index;     // `i` when no vertex between is farther than the floor
        double distance;  // the floor when no vertex between is farther than it
    };

    // Of the vertices strictly between `i` and `j` (i < j), the first farthest from the segment
    // between them: a later vertex wins only by a greater distance, and a NaN distance never wins.
    // Only one farther than `floor` is looked for: Douglas-Peucker needs to know which vertex is
    // farthest only where it lies beyond the tolerance, and a section within it is told so by the
    // bounds of its boxes, most of its vertices never measured.
    Found between(size_t i, size_t j, double floor = -1.0);

private:
    // The box of some vertices, and a disc about its centre holding them.
    struct Extent {
        Bounds box;
        double cx, cy, radius;
    };
    // A box waiting to be opened: what its vertices may reach, which of them the section holds.
    struct Box {
        double top;
        size_t from, to;
        size_t level, index;
    };

    // Working storage the thread keeps: a large ring's arrays, freed, would be handed back to the
    // system and fault in page by page at the next ring.
    Scratch<model::XY> points_;
    // Level 0 bounds runs of kRun vertices; each further level joins pairs of the one below. The
    // levels one after another, level k from starts_[k]. (Not the levels of ops/common/bounds.h: a
    // section is a range of indexes, covered by the fewest boxes only where they join in pairs; each
    // box carries a disc whose radius is widened against rounding as it is joined; and the whole
    // hierarchy is one array, read in the order a section's boxes are opened.)
    Scratch<Extent> extents_;
    std::vector<size_t> starts_;
    Scratch<Box> open_;  // kept between calls for its room

    size_t levels() const { return starts_.size() - 1; }
    size_t level_size(size_t level) const { return starts_[level + 1] - starts_[level]; }
    const Extent& extent(size_t level, size_t index) const { return extents_[starts_[level] + index]; }
};

}  // namespace ops
