#include "ops/rings/size_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace ops {
namespace {

// The level-0 cells across the extent's larger side, at most: 2^28, which leaves the column and
// row of a cell 29 bits each in its key.
constexpr int kFinestCells = 28;

// More boxes than this make a cell crowded.
constexpr uint32_t kCrowded = 8;

}  // namespace

bool SizeGrid::file(const std::vector<Bounds>& boxes, std::span<const uint32_t> ids) {
    Bounds extent;
    for (uint32_t i : ids) extent.join(boxes[i]);
    const double side = std::max(extent.xmax - extent.xmin, extent.ymax - extent.ymin);
    if (!std::isfinite(extent.xmax - extent.xmin) || !std::isfinite(extent.ymax - extent.ymin) || !(side > 0))
        return false;
    int exponent = 0;  // side < 2^exponent
    std::frexp(side, &exponent);
    // (Cells of every level keep a normal size and inverse.)
    if (exponent < -960 || exponent > 960) return false;
    boxes_ = &boxes, extent_ = extent;
    first_exponent_ = exponent - kFinestCells;
    smallest_cell_ = std::ldexp(1.0, first_exponent_);
    for (int l = 0; l < kLevels; ++l) per_size_[l] = std::ldexp(1.0, -(first_exponent_ + l));

    // Each box's level and the cells it reaches there.
    struct Placed {
        uint32_t id;
        int level;
        CellRange cells;
    };
    Scratch<Placed> placed;
    placed.reserve(ids.size());
    size_t entries = 0;
    uint32_t levels = 0;
    for (uint32_t i : ids) {
        const Bounds& b = boxes[i];
        const int level = level_of(b);
        const CellRange cells = filed_cells(b, column_of(level), row_of(level));
        placed.push_back({i, level, cells});
        entries += cell_count(cells);
        levels |= uint32_t{1} << level;
    }

    // A table of the cells, two thirds full at most (where no two boxes share a cell), each slot
    // counting its boxes; then their places.
    if (entries >= (size_t{1} << 31)) return false;
    const int bits = std::max(4, static_cast<int>(std::bit_width(entries + entries / 2)));
    shift_ = 64 - bits;
    slots_.assign(size_t{1} << bits, Slot{kEmpty, 0, 0});
    Scratch<uint32_t> entry_slots;  // the slot of each entry, in the order of the boxes
    entry_slots.reserve(entries);
    for (const Placed& p : placed)
        for (uint64_t r = p.cells.r0; r <= p.cells.r1; ++r)
            for (uint64_t c = p.cells.c0; c <= p.cells.c1; ++c) {
                const uint64_t k = key(p.level, c, r);
                size_t s = slot_of(k);
                while (slots_[s].key != k && slots_[s].key != kEmpty) s = next_slot(s);
                slots_[s].key = k;
                ++slots_[s].count;
                entry_slots.push_back(static_cast<uint32_t>(s));
            }
    uint32_t start = 0;
    for (Slot& s : slots_) s.start = start, start += s.count, s.count = 0;
    filed_.resize(entries);
    levels_ = levels;  // (filed from here on)
    size_t e = 0;
    for (const Placed& p : placed)
        for (uint64_t n = cell_count(p.cells); n > 0; --n) {
            Slot& s = slots_[entry_slots[e++]];
            filed_[s.start + s.count++] = p.id;
        }
    // The boxes of a crowded cell largest first: a box nested deep (a contour among hundreds) then
    // finds the rings around it at once, where a question stops after a few holders. (A cell of a
    // few is read whole for as little.)
    const auto area = [&](uint32_t i) { return (boxes[i].xmax - boxes[i].xmin) * (boxes[i].ymax - boxes[i].ymin); };
    for (const Slot& s : slots_)
        if (s.count > kCrowded)
            std::sort(filed_.begin() + s.start, filed_.begin() + s.start + s.count,
                      [&](uint32_t a, uint32_t b) { return area(a) != area(b) ? area(a) > area(b) : a < b; });
    return true;
}

}  // namespace ops
