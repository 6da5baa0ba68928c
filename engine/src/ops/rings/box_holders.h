// Which of many boxes hold a given box, in about constant time a question where the boxes spread
// evenly (parcels, holes, islands in holes): each small box is filed in the cells of a grid of
// about one cell a box that its inside reaches, and any box holding a box reaches the cell of that
// box's lower-left corner, so that cell's boxes are the only small candidates. The boxes the grid
// does not take go to a grid by size (ops/rings/size_grid.h) where there are more than a few: the large
// ones (a lake district's larger lakes), or every box where the grid would crowd them into a few
// cells (parcels in a few towns). A few large ones (a shell or two), and boxes some of which lack
// finite bounds, go to a packed tree (ops/rings/box_tree.h).
//
// It also tells which segments of the inputs a new vertex lies on (ops/conversion/vertex_attributes.h): a box
// of no size asks which segments' boxes, widened by the tolerance, hold the point.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "ops/rings/box_tree.h"
#include "ops/rings/grid_cells.h"
#include "ops/rings/size_grid.h"

namespace ops {

class BoxHolders {
    // The grid's column of an x and row of a y, as the cells of ops/rings/grid_cells.h take them.
    auto column_of() const {
        return [this](double x) { return column(x); };
    }
    auto row_of() const {
        return [this](double y) { return row(y); };
    }
    CellRange cells_of(const Bounds& b) const { return asked_cells(b, column_of(), row_of()); }
    size_t cell(size_t c, size_t r) const { return c + columns_ * r; }
    // Whether box j, filed in cell (c, r) of those a question reads, holds b and was not filed in a
    // cell the question read before.
    bool first_given(uint32_t j, const Bounds& b, const CellRange& cells, size_t c, size_t r) const {
        const Bounds& h = (*boxes_)[j];
        return h.holds(b) && first_met(h, cells, c, r, column_of(), row_of());
    }

public:
    // An index of the boxes `ids` picks out of `boxes`, which must outlive it.
    BoxHolders(const std::vector<Bounds>& boxes, Scratch<uint32_t> ids);

    // Calls f(j), until it answers false, for every box j of the index that holds b (b's own index
    // among them), each once: the filed ones of the cells b's corner lies in (or those of the grid
    // by size), then the large ones. Answers whether f never answered false.
    template <typename F>
    bool each_holder(const Bounds& b, F f) const {
        if (!start_.empty()) {
            const CellRange cells = cells_of(b);
            for (size_t r = cells.r0; r <= cells.r1; ++r)
                for (size_t c = cells.c0; c <= cells.c1; ++c)
                    for (uint32_t e = start_[cell(c, r)], end = start_[cell(c, r) + 1]; e < end; ++e)
                        if (const uint32_t j = filed_[e]; first_given(j, b, cells, c, r) && !f(j)) return false;
        }
        return by_size_.each_holder(b, f) && large_.each(HoldsBox{b}, f);
    }

    // The same boxes one at a time, for a caller that takes turns between them and another walk.
    class Holders {
    public:
        Holders(const BoxHolders& index, const Bounds& b)
            : index_(index), b_(b), by_size_(index.by_size_, b), large_(index.large_, HoldsBox{b}) {
            if (index.start_.empty()) return;
            cells_ = index.cells_of(b);
            c_ = cells_.c0, r_ = cells_.r0;
            open_cell();
        }

        // The next box holding b, into `id`; false once there is none.
        bool next(uint32_t& id) {
            for (;;) {
                while (next_ < end_)
                    if (const uint32_t j = index_.filed_[next_++]; index_.first_given(j, b_, cells_, c_, r_)) {
                        id = j;
                        return true;
                    }
                if (c_ == cells_.c1 && r_ == cells_.r1) return by_size_.next(id) || large_.next(id);
                if (c_ < cells_.c1)
                    ++c_;
                else
                    c_ = cells_.c0, ++r_;
                open_cell();
            }
        }

    private:
        void open_cell() { next_ = index_.start_[index_.cell(c_, r_)], end_ = index_.start_[index_.cell(c_, r_) + 1]; }

        const BoxHolders& index_;
        Bounds b_;
        CellRange cells_;
        size_t c_ = 0, r_ = 0;  // the cell being read
        uint32_t next_ = 0, end_ = 0;
        SizeGrid::Holders by_size_;
        BoxTree::Walk<HoldsBox> large_;
    };

private:
    // (Multiplied by the inverse of a cell's size: monotone in v, as the filing needs, and no
    // division per coordinate.)
    size_t column(double x) const { return cell_of(x, extent_.xmin, per_width_, columns_); }
    size_t row(double y) const { return cell_of(y, extent_.ymin, per_height_, rows_); }
    static size_t cell_of(double v, double low, double per_size, size_t count) {
        return clamped_cell((v - low) * per_size, count);
    }

    // Files the boxes that reach few cells; false, with nothing filed, where the grid would crowd
    // them (boxes clustered in a corner of the extent), the extent has no width or height, or a
    // cell would be narrower than a few units in the last place of the coordinates.
    bool file(const std::vector<Bounds>& boxes, Scratch<uint32_t>& ids);

    const std::vector<Bounds>* boxes_;
    Bounds extent_;
    size_t columns_ = 0, rows_ = 0;
    double per_width_ = 1, per_height_ = 1;  // the inverses of a cell's width and height
    Scratch<uint32_t> start_;                // the boxes of cell k are filed_[start_[k] .. start_[k + 1])
    Scratch<uint32_t> filed_;
    SizeGrid by_size_;  // the boxes the grid did not take, where there are more than a few
    BoxTree large_;     // the boxes filed in neither
};

}  // namespace ops
