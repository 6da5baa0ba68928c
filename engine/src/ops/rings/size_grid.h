// Which of many boxes hold a given box, for boxes of any sizes however they lie (parcels in a few
// towns, lakes of every size in a few districts), where one grid over the whole extent would crowd
// them into a few cells: each box is filed by its size, in the level whose cells (a power of two
// wide and tall) are about as large as it, so that it reaches a few cells there. Only the
// cells that hold boxes are kept, in a hash table. A box holding another is no smaller, so it was
// filed at that box's level or above, in the cell of each level that the other's lower-left corner
// lies in: a question reads one cell of every level that holds boxes, from its box's own up.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "ops/common/bounds.h"
#include "ops/common/scratch.h"
#include "ops/rings/grid_cells.h"

namespace ops {

class SizeGrid {
    static constexpr int kLevels = 30;                // levels 0 .. 29 (the extent reaches 2^28 cells of level 0)
    static constexpr uint64_t kEmpty = ~uint64_t{0};  // a slot of the table that holds no cell

    // The column of an x and row of a y at one level, as the cells of ops/rings/grid_cells.h take them.
    auto column_of(int level) const {
        return [this, level](double x) { return column(x, level); };
    }
    auto row_of(int level) const {
        return [this, level](double y) { return row(y, level); };
    }
    // A cell kept: where its boxes lie in filed_.
    struct Slot {
        uint64_t key;
        uint32_t start, count;
    };

public:
    // Files the boxes `ids` picks out of `boxes` (which must outlive the grid); false, with
    // nothing filed, where a bound is infinite or the boxes span no width and no height. (A box
    // with a NaN bound is filed, and holds and is held by nothing, as everywhere.)
    bool file(const std::vector<Bounds>& boxes, std::span<const uint32_t> ids);

    bool empty() const { return levels_ == 0; }

    // Calls f(j), until it answers false, for every box j that holds b (b's own index among them),
    // each once; answers whether f never answered false.
    template <typename F>
    bool each_holder(const Bounds& b, F f) const {
        for (uint32_t levels = levels_asked(b); levels != 0; levels &= levels - 1) {
            const int level = std::countr_zero(levels);
            const CellRange cells = cells_of(b, level);
            for (uint64_t r = cells.r0; r <= cells.r1; ++r)
                for (uint64_t c = cells.c0; c <= cells.c1; ++c)
                    if (const Slot* slot = find(key(level, c, r)))
                        for (uint32_t e = slot->start, end = slot->start + slot->count; e < end; ++e)
                            if (const uint32_t j = filed_[e]; first_given(j, b, level, cells, c, r) && !f(j))
                                return false;
        }
        return true;
    }

    // The boxes that hold b, b's own index among them, one at a time and each once.
    class Holders {
    public:
        Holders() = default;
        Holders(const SizeGrid& grid, const Bounds& b) : grid_(&grid), b_(b), levels_(grid.levels_asked(b)) {}

        // The next box holding b, into `id`; false once there is none.
        bool next(uint32_t& id) {
            for (;;) {
                while (next_ < end_)
                    if (const uint32_t j = grid_->filed_[next_++]; grid_->first_given(j, b_, level_, cells_, c_, r_)) {
                        id = j;
                        return true;
                    }
                if (!open_next_cell()) return false;
            }
        }

    private:
        bool open_next_cell() {
            if (started_ && c_ < cells_.c1)
                ++c_;
            else if (started_ && r_ < cells_.r1)
                c_ = cells_.c0, ++r_;
            else {
                if (levels_ == 0) return false;
                level_ = std::countr_zero(levels_);
                levels_ &= levels_ - 1;
                cells_ = grid_->cells_of(b_, level_);
                c_ = cells_.c0, r_ = cells_.r0;
                started_ = true;
            }
            const Slot* slot = grid_->find(grid_->key(level_, c_, r_));
            next_ = slot != nullptr ? slot->start : 0;
            end_ = slot != nullptr ? slot->start + slot->count : 0;
            return true;
        }

        const SizeGrid* grid_ = nullptr;
        Bounds b_;
        uint32_t levels_ = 0;  // the levels still to read, as bits
        int level_ = 0;
        CellRange cells_;
        uint64_t c_ = 0, r_ = 0;  // the cell being read
        bool started_ = false;
        uint32_t next_ = 0, end_ = 0;
    };

private:
    // The levels a question about b reads, as bits: those holding boxes, from b's own up. None for
    // a box outside the extent, which nothing here holds, or with a NaN bound, held by nothing.
    uint32_t levels_asked(const Bounds& b) const {
        if (empty() || !extent_.holds(b)) return 0;
        const int lowest = level_of(b);
        return levels_ >> lowest << lowest;
    }
    // The level a box is filed at: that of cells near the geometric mean of its sides, or coarser
    // where its longer side would reach more than nine cells; no finer for a box holding it.
    int level_of(const Bounds& b) const {
        const int ex = exponent_of(b.xmax - b.xmin), ey = exponent_of(b.ymax - b.ymin);
        const int level = std::max((ex + ey + 1) >> 1, std::max(ex, ey) - 3) - first_exponent_;
        return std::min(level, kLevels - 1);
    }
    // The e for which a side fits cells of 2^e (side < 2^e), level 0's for a side that fits them.
    int exponent_of(double side) const {
        if (!(side > smallest_cell_)) return first_exponent_;
        return static_cast<int>((std::bit_cast<uint64_t>(side) >> 52) & 0x7ff) - 1022;
    }
    uint64_t column(double x, int level) const { return cell_of(x - extent_.xmin, level); }
    uint64_t row(double y, int level) const { return cell_of(y - extent_.ymin, level); }
    // (Scaled by a power of two, exactly, and truncated: monotone in the offset, as the filing needs.)
    uint64_t cell_of(double offset, int level) const {
        const double k = offset * per_size_[level];
        return !(k >= 0) ? 0 : static_cast<uint64_t>(k);
    }
    CellRange cells_of(const Bounds& b, int level) const { return asked_cells(b, column_of(level), row_of(level)); }
    static uint64_t key(int level, uint64_t c, uint64_t r) { return uint64_t(level) << 58 | c << 29 | r; }
    const Slot* find(uint64_t key) const {
        for (size_t s = slot_of(key);; s = next_slot(s)) {
            if (slots_[s].key == key) return &slots_[s];
            if (slots_[s].key == kEmpty) return nullptr;
        }
    }
    // A key's first slot: the high bits of its hash (the table's size is a power of two).
    size_t slot_of(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ULL) >> shift_); }
    size_t next_slot(size_t s) const { return (s + 1) & (slots_.size() - 1); }
    // Whether box j, filed in cell (c, r) of a level that a question reads, holds b and was not
    // filed in a cell of that level the question read before.
    bool first_given(uint32_t j, const Bounds& b, int level, const CellRange& cells, uint64_t c, uint64_t r) const {
        const Bounds& h = (*boxes_)[j];
        return h.holds(b) && first_met(h, cells, c, r, column_of(level), row_of(level));
    }

    const std::vector<Bounds>* boxes_ = nullptr;
    Bounds extent_;
    int first_exponent_ = 0;      // level 0's cells are 2^first_exponent_ wide
    double smallest_cell_ = 0;    // and that wide, as a number
    double per_size_[kLevels]{};  // the inverse of each level's cell size
    uint32_t levels_ = 0;         // the levels that hold boxes, as bits
    Scratch<Slot> slots_;         // a table of the kept cells, open and probed in turn
    int shift_ = 64;              // 64 less the bits of a slot's number
    Scratch<uint32_t> filed_;     // the boxes of each kept cell, cell after cell
};

}  // namespace ops
