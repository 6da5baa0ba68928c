// Which of many boxes hold a given box, in about constant time a question where the boxes spread
// evenly (parcels, holes, islands in holes): each small box is filed in the cells of a grid of
// about one cell a box that its inside reaches, and any box holding a box reaches the cell of that
// box's lower-left corner, so that cell's boxes are the only small candidates. Large boxes (a
// shell), and every box where the grid would crowd them into a few cells, go to a packed tree
// (ops/box_tree.h).
#pragma once

#include <bit>
#include <cmath>
#include <limits>
#include <cstdint>
#include <vector>

#include "ops/box_tree.h"

namespace ops {

// The value just below v (v itself for NaN and -inf): a box whose upper bound is v reaches no
// further into a grid than that. (Without a call to nextafter, which the filing makes per box.)
inline double below(double v) {
    if (!(v > -INFINITY)) return v;
    if (v == 0) return -std::numeric_limits<double>::denorm_min();
    const auto bits = std::bit_cast<uint64_t>(v);
    return std::bit_cast<double>(v > 0 ? bits - 1 : bits + 1);
}

class HolderIndex {
public:
    // An index of the boxes `ids` picks out of `boxes`, which must outlive it.
    HolderIndex(const std::vector<Bounds>& boxes, Scratch<uint32_t> ids);

    // The boxes of the index that hold b (b's own index among them), one at a time, each once: the
    // filed ones of b's corner's cell, then the large ones.
    class Holders {
    public:
        Holders(const HolderIndex& index, const Bounds& b) : index_(index), b_(b), large_(index.large_, HoldsBox{b}) {
            if (index.start_.empty()) return;
            // A box is filed up to the cell just below its upper bounds, which is all a box of any
            // width or height inside it can reach. One of no width (or height) can lie on a
            // holder's right (or top) edge, and looks into the cells just below as well.
            c1_ = index.column(b.xmin), r1_ = index.row(b.ymin);
            c0_ = b.xmax > b.xmin ? c1_ : index.column(below(b.xmin));
            r0_ = b.ymax > b.ymin ? r1_ : index.row(below(b.ymin));
            c_ = c0_, r_ = r0_;
            open_cell();
        }

        // The next box holding b, into `id`; false once there is none.
        bool next(uint32_t& id) {
            for (;;) {
                while (next_ < end_)
                    if (const uint32_t j = index_.filed_[next_++]; holds((*index_.boxes_)[j])) {
                        id = j;
                        return true;
                    }
                if (c_ == c1_ && r_ == r1_) return large_.next(id);
                if (c_ < c1_) ++c_;
                else c_ = c0_, ++r_;
                open_cell();
            }
        }

    private:
        void open_cell() {
            const size_t cell = c_ + index_.columns_ * r_;
            next_ = index_.start_[cell], end_ = index_.start_[cell + 1];
        }
        // Box h holds b and was not given from a cell before this one.
        bool holds(const Bounds& h) const {
            if (!h.holds(b_)) return false;
            return (c_ == c0_ || index_.column(h.xmin) >= c_) && (r_ == r0_ || index_.row(h.ymin) >= r_);
        }

        const HolderIndex& index_;
        Bounds b_;
        size_t c0_ = 0, c1_ = 0, r0_ = 0, r1_ = 0, c_ = 0, r_ = 0;  // the cells to read, and the one read
        uint32_t next_ = 0, end_ = 0;
        BoxTree::Walk<HoldsBox> large_;
    };

private:
    // (Multiplied by the inverse of a cell's size: monotone in v, as the filing needs, and no
    // division per coordinate.)
    size_t column(double x) const { return cell_of(x, extent_.xmin, per_width_, columns_); }
    size_t row(double y) const { return cell_of(y, extent_.ymin, per_height_, rows_); }
    // (Truncated, which floors what is not negative: std::floor is a call on the baseline target.)
    static size_t cell_of(double v, double low, double per_size, size_t count) {
        const double k = (v - low) * per_size;
        return !(k >= 0) ? 0 : k >= static_cast<double>(count) ? count - 1 : static_cast<size_t>(k);
    }

    // Files the boxes that reach few cells; false, with nothing filed, where the grid would crowd
    // them (boxes clustered in a corner of the extent), the extent has no width or height, or a
    // cell would be narrower than a few units in the last place of the coordinates.
    bool file(const std::vector<Bounds>& boxes, Scratch<uint32_t>& ids);

    const std::vector<Bounds>* boxes_;
    Bounds extent_;
    size_t columns_ = 0, rows_ = 0;
    double per_width_ = 1, per_height_ = 1;  // the inverses of a cell's width and height
    Scratch<uint32_t> start_;  // the boxes of cell k are filed_[start_[k] .. start_[k + 1])
    Scratch<uint32_t> filed_;
    BoxTree large_;  // the boxes not filed
};

}  // namespace ops
