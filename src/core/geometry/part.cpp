/*
 * Keeps a part's vertices in parallel x, y and optional z and m arrays and edits them in step, so
 * every present array keeps one entry per vertex. Each edit drops the cached box first, and widen
 * rebuilds it lazily on the next call. Reads by index come in two forms: get checks bounds, while
 * at trusts the caller. Every mutation that can fail past the end reads the old vertex through get
 * first, so a failure leaves the arrays and the box untouched.
 */
#include "core/geometry/part.h"

#include <cmath>
#include <limits>

#include "base/fault.h"

namespace core::geometry {

namespace {
// Fills a z or m slot the part has when no value is supplied.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void insert_at(Ordinates& values, std::size_t index, double value) {
    values.insert(values.begin() + static_cast<std::ptrdiff_t>(index), value);
}
void erase_at(Ordinates& values, std::size_t index) {
    values.erase(values.begin() + static_cast<std::ptrdiff_t>(index));
}
}  // namespace

VeltPart::VeltPart(bool has_z, bool has_m) {
    if (has_z) zs_.emplace();
    if (has_m) ms_.emplace();
}

void VeltPart::push_coord(double x, double y, std::optional<double> z, std::optional<double> m) {
    box_.reset();
    push_values(x, y, z.value_or(kNaN), m.value_or(kNaN));
}

// Values are taken in order x, y, z, m, skipping any array the part lacks. On a part with z and m,
// {1, 2, 3} stores x 1, y 2, z 3 and m NaN; values beyond those the part uses are ignored.
void VeltPart::push_slice_coord(std::span<const double> values) {
    std::size_t next = 0;
    auto take = [&] { return next < values.size() ? values[next++] : kNaN; };
    box_.reset();
    xs_.push_back(take());
    ys_.push_back(take());
    if (zs_) zs_->push_back(take());
    if (ms_) ms_->push_back(take());
}

void VeltPart::insert_coord(std::size_t index, const VeltCoord& coord) {
    // An index equal to len() appends; anything larger stops the process instead of returning an
    // error.
    if (index > len()) base::stop("Internal error: insertion index beyond the end of the part");
    box_.reset();
    insert_at(xs_, index, coord.x());
    insert_at(ys_, index, coord.y());
    if (zs_) insert_at(*zs_, index, coord.z().value_or(kNaN));
    if (ms_) insert_at(*ms_, index, coord.m().value_or(kNaN));
}

std::optional<VeltCoord> VeltPart::get(std::size_t index) const {
    if (index >= len()) return std::nullopt;
    return at(index);
}

// No bounds check: an index at or past len() reads outside the arrays.
VeltCoord VeltPart::at(std::size_t index) const {
    std::optional<double> z;
    std::optional<double> m;
    if (zs_) z = (*zs_)[index];
    if (ms_) m = (*ms_)[index];
    return VeltCoord::of(xs_[index], ys_[index], z, m);
}

// The old vertex is read before any write, so an index past the end returns none with the cached
// box still valid.
std::optional<VeltCoord> VeltPart::set_coord(std::size_t index, const VeltCoord& coord) {
    auto old = get(index);
    if (!old) return std::nullopt;
    box_.reset();
    xs_[index] = coord.x();
    ys_[index] = coord.y();
    if (zs_) (*zs_)[index] = coord.z().value_or(kNaN);
    if (ms_) (*ms_)[index] = coord.m().value_or(kNaN);
    return old;
}

std::optional<VeltCoord> VeltPart::remove(std::size_t index) {
    auto old = get(index);
    if (!old) return std::nullopt;
    box_.reset();
    erase_at(xs_, index);
    erase_at(ys_, index);
    if (zs_) erase_at(*zs_, index);
    if (ms_) erase_at(*ms_, index);
    return old;
}

std::optional<VeltCoord> VeltPart::pop() {
    // An empty part returns none; otherwise the last vertex is removed and returned.
    if (is_empty()) return std::nullopt;
    return remove(len() - 1);
}

void VeltPart::clear() {
    box_.reset();
    xs_.clear();
    ys_.clear();
    if (zs_) zs_->clear();
    if (ms_) ms_->clear();
}

// The box is kept, since no vertex changes.
void VeltPart::reserve(std::size_t count) {
    xs_.reserve(count);
    ys_.reserve(count);
    if (zs_) zs_->reserve(count);
    if (ms_) ms_->reserve(count);
}

// The first call after a change walks every vertex once; later calls only join the cached box. An
// empty part caches a default VertexBox.
void VeltPart::widen(VertexBox& box) const {
    if (!box_) {
        VertexBox own;
        for (std::size_t i = 0; i < xs_.size(); ++i) own.widen(xs_[i], ys_[i]);
        box_ = own;
    }
    box.join(*box_);
}

void VeltPart::write_veltjson(std::string& out) const {
    out += '[';
    for (std::size_t i = 0; i < len(); ++i) {
        if (i > 0) out += ", ";
        at(i).write_veltjson(out);
    }
    out += ']';
}

}  // namespace core::geometry
