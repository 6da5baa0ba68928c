// The edges of a ring asked about many points (an exterior holding many holes, a coast with islands
// in its bays), in runs of kRun consecutive edges filed along one axis in buckets: by height, bucket
// k holds every run whose height, widened by the band, takes in part of the bucket's. Every edge a
// point can lie on or whose crossing of the point's ray along the other axis counts is then in a
// run of the point's bucket, so a question reads a few runs rather than all; and filing a run rather
// than each edge costs a pass over the vertices for the runs' boxes and little more. A ring whose
// runs are tall and side by side (a coast of long narrow bays) crowds every bucket by height and
// few by width: filed by width, its questions count crossings of a ray along y instead.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "model/vertex.h"
#include "ops/common/bounds.h"
#include "ops/common/scratch.h"
#include "ops/rings/grid_cells.h"

namespace ops {

class EdgeBuckets {
public:
    using Ring = std::span<const model::Vertex>;

    // Consecutive edges taken together: a real ring's runs have small boxes, and a run wholly to
    // one side of a question settles all its edges at once.
    static constexpr size_t kRun = 8;

    // The axis runs are filed along: Y by their heights, X by their widths.
    enum class Axis { Y, X };

    EdgeBuckets(Ring ring, double band, Axis axis = Axis::Y) : ring_(ring), band_(band), axis_(axis) { file(); }

    bool filed() const { return !index_.empty(); }
    Axis axis() const { return axis_; }

    // How many runs a question at one coordinate reads on average: the runs filed, counted in each
    // of their buckets, over the buckets (infinite when nothing could be filed).
    double crowding() const {
        return filed() ? static_cast<double>(index_.size() - buckets_ - 1) / static_cast<double>(buckets_) : INFINITY;
    }

    // Calls f(box, first, end) for the runs filed where the box's coordinates along the axis are
    // (edges first .. end - 1, edge i running from vertex i to the next, the last back to vertex
    // 0), some perhaps more than once, until f answers false; answers whether none did. A point's
    // box reads each run once.
    template <typename F>
    bool each_run(const Bounds& near, F f) const {
        const Slot* runs = index_.data() + buckets_ + 1;
        for (size_t k = bucket(low_of(near)), last = bucket(high_of(near)); k <= last; ++k)
            for (uint32_t e = index_[k].at; e < index_[k + 1].at; ++e) {
                const size_t r = runs[e].at;
                if (!f(boxes_[r], r * kRun, std::min((r + 1) * kRun, ring_.size()))) return false;
            }
        return true;
    }

    // The same for each edge a -> b of those runs.
    template <typename F>
    bool each_edge(const Bounds& near, F f) const {
        const size_t n = ring_.size();
        return each_run(near, [&](const Bounds&, size_t first, size_t end) {
            for (size_t i = first; i < end; ++i)
                if (!f(ring_[i], ring_[i + 1 == n ? 0 : i + 1])) return false;
            return true;
        });
    }

private:
    // Scaled by a product rather than a quotient: the same monotone map files a run and asks for a
    // height, so a height within a run's widened span always reads a bucket the run is in.
    size_t bucket(double y) const { return clamped_cell((y - low_) * scale_, buckets_); }

    // A box's least and greatest coordinate along the axis.
    double low_of(const Bounds& b) const { return axis_ == Axis::Y ? b.ymin : b.xmin; }
    double high_of(const Bounds& b) const { return axis_ == Axis::Y ? b.ymax : b.xmax; }

    // Buckets of about two runs each; fewer where tall runs would be filed in too many of them (a
    // comb's teeth), down to a single one: even then a question reads a run's box where it would
    // read its edges. Each run's buckets are worked out once (again
    // only for a coarser trial) and counted in the same pass; the filing reads them back, last run
    // first, each bucket's count turning into its start as the bucket fills.
    void file() {
        const size_t n = ring_.size(), count = (n + kRun - 1) / kRun;
        boxes_.resize(count);
        Bounds all;
        for (size_t r = 0; r < count; ++r) {
            Bounds box;
            for (size_t i = r * kRun, end = std::min(i + kRun, n); i <= end; ++i) {
                const model::Vertex& v = ring_[i == n ? 0 : i];
                box.join({v.x, v.y, v.x, v.y});
            }
            boxes_[r] = box;
            all.join(box);
        }
        low_ = low_of(all);
        const double span = high_of(all) - low_;
        if (!std::isfinite(span) || !std::isfinite(band_) || !(span > 0)) return;
        Scratch<std::array<uint32_t, 2>> reach;  // the first and last bucket of each run
        reach.resize(count);
        for (buckets_ = std::max<size_t>(count / 2, 1);; buckets_ /= 4) {
            scale_ = static_cast<double>(buckets_) / span;
            size_t filed = 0;
            for (size_t r = 0; r < count; ++r) {
                const size_t f = bucket(low_of(boxes_[r]) - band_), l = bucket(high_of(boxes_[r]) + band_);
                reach[r] = {static_cast<uint32_t>(f), static_cast<uint32_t>(l)};
                filed += l - f + 1;
            }
            if (filed <= 8 * count || buckets_ < 4) break;
        }
        index_.assign(buckets_ + 1, Slot{0});
        for (const auto [f, l] : reach)
            for (uint32_t k = f; k <= l; ++k) ++index_[k].at;
        for (size_t k = 1; k <= buckets_; ++k) index_[k].at += index_[k - 1].at;  // the end of each bucket, and all
        index_.resize(buckets_ + 1 + index_[buckets_].at);
        Slot* runs = index_.data() + buckets_ + 1;
        for (size_t r = count; r-- > 0;)
            for (uint32_t k = reach[r][0]; k <= reach[r][1]; ++k) runs[--index_[k].at].at = static_cast<uint32_t>(r);
    }

    Ring ring_;
    double band_;
    Axis axis_;
    double low_ = 0, scale_ = 1;
    size_t buckets_ = 0;
    Scratch<Bounds> boxes_;  // each run's box
    // The start of each bucket's runs (buckets_ + 1 of them), then the runs, bucket k's at start k
    // .. start k + 1. Kept by the thread, of a type of its own so that the indexes of a polygon's
    // large rings do not crowd out the reading's other buffers: made anew each call in fresh
    // memory, an index would pay a page fault for every few thousand edges.
    struct Slot {
        uint32_t at;
    };
    Scratch<Slot> index_;
};

}  // namespace ops
