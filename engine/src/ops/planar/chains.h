// The paths of a polyline and the rings of a polygon as GEOS holds them (straight, located
// vertices), each with its box, for the questions answered from their edges without a GEOS form:
// whether two geometries meet, and how far apart they lie.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "model/multipart.h"
#include "ops/common/bounds.h"
#include "ops/common/scratch.h"
#include "ops/conversion/to_geos.h"
#include "ops/rings/box_tree.h"

namespace ops {

// Consecutive vertices of a path, or of a ring with the edge back to its first vertex.
struct Chain {
    std::span<const model::Vertex> vertices;
    Bounds box;
    bool closed;

    template <typename F>
    bool each_edge(F f) const {
        const size_t n = vertices.size(), edges = closed ? n : n - 1;
        for (size_t i = 0; i < edges; ++i)
            if (!f(vertices[i], vertices[i + 1 == n ? 0 : i + 1])) return false;
        return true;
    }
    size_t edges() const { return closed ? vertices.size() : vertices.size() - 1; }
};

struct Chains {
    Classified held;                    // a polygon's rings, read as to_geos reads them
    std::vector<model::Vertices> made;  // the straight vertices of paths that needed a copy
    Scratch<Chain> chains;
    Bounds box;
    size_t edges = 0;
};

// The paths GEOS holds of a polyline: two vertices at least.
Chains paths_of(const model::Multipart& line);

// The rings GEOS holds of a polygon, as closed chains (their roles not read).
Chains rings_of(const model::Multipart& area);

// The edges of some chains near a box, filed in a packed tree of their boxes, for the questions
// whether edges of other chains meet any of them: each edge asked near them reads the few whose
// boxes it meets; a chain none of whose boxes it meets is passed over whole.
class FiledEdges {
public:
    FiledEdges(std::span<const Chain> filed, const Bounds& near);

    // Whether some edge of the chains meets some edge filed.
    bool met_by(std::span<const Chain> asked) const;

private:
    Scratch<std::array<const model::Vertex*, 2>> edges_;
    Scratch<Bounds> boxes_;
    Bounds box_;
    std::optional<BoxTree> tree_;
};

// Whether the chains lie within what GEOS computes with (its relation tests refuse the rest).
bool within_magnitude(const Chains& c);

}  // namespace ops
