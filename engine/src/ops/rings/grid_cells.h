// The cells of a grid of holders (ops/rings/box_holders.h, ops/rings/size_grid.h) that a box is filed in and
// that a question about a box reads, given the grid's column of an x and row of a y, each monotone
// in its coordinate. A box holding another reaches the cell of the other's lower-left corner.
#pragma once

#include <cstdint>

#include "ops/common/bounds.h"

namespace ops {

// Columns c0 .. c1 by rows r0 .. r1.
struct CellRange {
    uint64_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
};

// The cell of scaled coordinate k (a coordinate's offset from the grid's low edge over a cell's
// size) among `count`, those beyond either end in the end cell. Truncated, which floors what is not
// negative, through a signed conversion: a single instruction on the baseline target, where the
// unsigned one is several with a branch, and a grid asks this four times a box.
inline uint64_t clamped_cell(double k, uint64_t count) {
    return !(k >= 0) ? 0 : k >= static_cast<double>(count) ? count - 1 : static_cast<uint64_t>(static_cast<int64_t>(k));
}

inline uint64_t cell_count(const CellRange& cells) { return (cells.c1 - cells.c0 + 1) * (cells.r1 - cells.r0 + 1); }

// A box is filed from the cell of its lower-left corner up to the cell just below its upper bounds,
// which is all a box of any width or height inside it can reach.
template <typename Column, typename Row>
CellRange filed_cells(const Bounds& b, Column column, Row row) {
    const uint64_t c0 = column(b.xmin), r0 = row(b.ymin);
    return {c0, b.xmax > b.xmin ? column(below(b.xmax)) : c0, r0, b.ymax > b.ymin ? row(below(b.ymax)) : r0};
}

// A question about a box reads the cell of its lower-left corner; one of no width (or height) can
// lie on a holder's right (or top) edge, and reads the cells just below as well.
template <typename Column, typename Row>
CellRange asked_cells(const Bounds& b, Column column, Row row) {
    const uint64_t c1 = column(b.xmin), r1 = row(b.ymin);
    return {b.xmax > b.xmin ? c1 : column(below(b.xmin)), c1, b.ymax > b.ymin ? r1 : row(below(b.ymin)), r1};
}

// Whether box h, holding the box asked about and found in cell (c, r) of the cells asked, was not
// filed in a cell of them read before.
template <typename Column, typename Row>
bool first_met(const Bounds& h, const CellRange& cells, uint64_t c, uint64_t r, Column column, Row row) {
    return (c == cells.c0 || column(h.xmin) >= c) && (r == cells.r0 || row(h.ymin) >= r);
}

}  // namespace ops
