// A periodic coordinate (longitude, or a Mercator projection's x) made to run on along a line
// without the jumps of a whole period where it was wrapped.
#pragma once

#include <cmath>

namespace ops {

// Each value is moved by the whole periods gathered so far, in one rounding: a value that needs no
// move keeps every digit, and no error gathers along a line however long it is (adding each step
// to the value before would round twice per vertex and drift).
class Unrolling {
public:
    Unrolling(double period, double start) : period_(period), previous_(start) {}

    // x run on from the value before it by `step`, which differs from x less that value by whole
    // periods only (the step the caller reads the line as taking there).
    double next(double x, double step) {
        // A step from or to a value without a place (NaN, infinite) takes no turn.
        const double turns = std::round((step - (x - previous_)) / period_);
        if (std::isfinite(turns)) turns_ += turns;
        previous_ = x;
        return std::fma(turns_, period_, x);
    }

    // The last value as given.
    double previous() const { return previous_; }

    // x run on from the value before it the shorter way round.
    double next(double x) { return next(x, std::remainder(x - previous_, period_)); }

private:
    double period_;
    double previous_;
    double turns_ = 0;
};

// How points added along a segment from `a` to `b`, their x given as the curve runs from a (`end`
// where it reaches b), are written as the input writes the segment. Where b is written as the
// curve reaches it they stay as given: the line runs on as the input does. Where b is written
// whole periods off the curve's end (the segment written across the edge of the turn), each point
// is written in [west, west + period] where that holds both ends (a reference's own writing), else
// as the end it lies nearer to along the curve: the line steps across the edge once, as the input's
// own segment does. The ends themselves are not touched.
class SegmentWriting {
public:
    SegmentWriting(double a, double b, double end, double west, double period)
        : a_(a),
          end_(end),
          west_(west),
          period_(period),
          turns_(std::round((end - b) / period)),
          in_range_(holds(a) && holds(b)) {}

    double operator()(double x) const {
        if (!(turns_ != 0)) return x;
        const bool as_start = in_range_ ? holds(x) : std::abs(x - a_) <= std::abs(x - end_);
        return as_start ? x : std::fma(-turns_, period_, x);
    }

private:
    bool holds(double x) const { return x >= west_ && x <= west_ + period_; }

    double a_, end_, west_, period_, turns_;
    bool in_range_;
};

}  // namespace ops
