#include "ops/rings/box_holders.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace ops {
namespace {

// Boxes covering more cells than this are large.
constexpr size_t kMostCells = 9;

// Fewer boxes than this are not filed in the grid.
constexpr size_t kFewestFiled = 64;

// As many boxes left by the grid as a tree reads one by one (its wide boxes) stay in the tree.
constexpr size_t kFewLeft = 16;

// A small box and the cells it reaches.
struct Cells {
    uint32_t id, c0, c1, r0, r1;
};

}  // namespace

BoxHolders::BoxHolders(const std::vector<Bounds>& boxes, Scratch<uint32_t> ids) : boxes_(&boxes), large_(boxes, {}) {
    if (!file(boxes, ids)) start_.clear(), filed_.clear();
    // The boxes left go to the grid by size where there are more than a few and it takes them
    // (all bounds finite); to the tree otherwise.
    if (ids.size() > kFewLeft && by_size_.file(boxes, ids)) ids.clear();
    if (!ids.empty()) large_ = BoxTree(boxes, std::move(ids));
}

bool BoxHolders::file(const std::vector<Bounds>& boxes, Scratch<uint32_t>& ids) {
    const size_t n = ids.size();
    if (n < kFewestFiled) return false;
    Bounds extent;  // (joined in a local: a member might be one of the boxes, to the compiler)
    for (uint32_t i : ids) extent.join(boxes[i]);
    extent_ = extent;
    const double w = extent_.xmax - extent_.xmin, h = extent_.ymax - extent_.ymin;
    if (!std::isfinite(w) || !std::isfinite(h) || !(w > 0) || !(h > 0)) return false;
    // About one cell a box, near square.
    const double aspect = std::clamp(w / h, 1.0 / static_cast<double>(n), static_cast<double>(n));
    columns_ = std::max<size_t>(1, static_cast<size_t>(std::sqrt(static_cast<double>(n) * aspect)));
    rows_ = std::max<size_t>(1, n / columns_);
    // Cells wider than a few units in the last place, so that the value just below a bound lies
    // in its cell or the one below (what a question about a box of no width relies on).
    const double ulp = DBL_EPSILON * extent_.magnitude();
    if (!(w > 4 * ulp * static_cast<double>(columns_)) || !(h > 4 * ulp * static_cast<double>(rows_))) return false;
    per_width_ = static_cast<double>(columns_) / w, per_height_ = static_cast<double>(rows_) / h;
    start_.assign(columns_ * rows_ + 1, 0);
    Scratch<uint32_t> large;
    Scratch<Cells> small;
    small.reserve(n);
    // A question reads the boxes of one cell, a cell asked about as often as it holds corners: the
    // sum of the squares of the cells' counts bounds the work of all questions. It is kept as the
    // counts grow, so that boxes crowded into a few cells are found out early.
    size_t work = 0;
    for (uint32_t i : ids) {
        const Bounds& b = boxes[i];
        const CellRange cells = filed_cells(b, column_of(), row_of());
        if (cell_count(cells) > kMostCells) {
            large.push_back(i);
            continue;
        }
        const auto [c0, c1, r0, r1] = cells;
        small.push_back({i, static_cast<uint32_t>(c0), static_cast<uint32_t>(c1), static_cast<uint32_t>(r0),
                         static_cast<uint32_t>(r1)});
        for (size_t r = r0; r <= r1; ++r)
            for (size_t c = c0; c <= c1; ++c) work += 2 * size_t{start_[c + columns_ * r + 1]++} + 1;
        if (work > 16 * n) return false;
    }
    for (size_t k = 1; k < start_.size(); ++k) start_[k] += start_[k - 1];
    filed_.resize(start_.back());
    Scratch<uint32_t> next;
    next.assign(start_.begin(), start_.end() - 1);
    for (const Cells& s : small)
        for (size_t r = s.r0; r <= s.r1; ++r)
            for (size_t c = s.c0; c <= s.c1; ++c) {
                filed_[next[c + columns_ * r]++] = s.id;
            }
    ids = std::move(large);
    return true;
}

}  // namespace ops
