#include "python/utils/is_clockwise.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "python/utils/sequence.h"

namespace vornix::utils {
namespace {

using binding::PyResult;
using binding::Ref;

constexpr const char* too_few_vertices = "ring must have at least 3 vertices";

// Equal within the machine epsilon, absolutely or relative to the larger magnitude.
bool approximately_equal(double a, double b) {
    if (a == b) return true;
    if (std::isinf(a) || std::isinf(b)) return false;
    constexpr double epsilon = std::numeric_limits<double>::epsilon();
    const double difference = std::fabs(a - b);
    return difference <= epsilon || difference <= std::max(std::fabs(a), std::fabs(b)) * epsilon;
}

PyResult<Ref> item(PyObject* sequence, Py_ssize_t index) {
    if (PyList_CheckExact(sequence) && index >= 0 && index < PyList_GET_SIZE(sequence))
        return Ref::borrow(PyList_GET_ITEM(sequence, index));
    return binding::checked(PySequence_GetItem(sequence, index));
}

PyResult<Ref> vertex(PyObject* coords, Py_ssize_t index) {
    auto v = item(coords, index);
    if (v && !is_sequence(v->get())) return binding::fail(binding::cast_error(v->get(), "Sequence"));
    return v;
}

PyResult<double> ordinate(PyObject* vertex, Py_ssize_t index) {
    auto value = item(vertex, index);
    if (!value) return binding::fail(std::move(value.error()));
    const double number = PyFloat_AsDouble(value->get());
    if (number == -1.0 && PyErr_Occurred()) return binding::fail();
    return number;
}

struct Xy {
    double x, y;
};

PyResult<Xy> xy(PyObject* vertex) {
    // Tuples of floats (what the builders make) are read directly: that runs no Python code.
    if (PyTuple_CheckExact(vertex) && PyTuple_GET_SIZE(vertex) >= 2) {
        PyObject* x = PyTuple_GET_ITEM(vertex, 0);
        PyObject* y = PyTuple_GET_ITEM(vertex, 1);
        if (PyFloat_CheckExact(x) && PyFloat_CheckExact(y)) return Xy{PyFloat_AS_DOUBLE(x), PyFloat_AS_DOUBLE(y)};
    }
    auto x = ordinate(vertex, 0);
    if (!x) return binding::fail(std::move(x.error()));
    auto y = ordinate(vertex, 1);
    if (!y) return binding::fail(std::move(y.error()));
    return Xy{*x, *y};
}

// The sum of many products, exactly: each product split into its rounded value and the error of
// that rounding (exact by one fused multiply-add), every part added into a run of doubles that
// never overlap, smallest first, whose sum is the exact total (at most a few dozen parts, since no
// two overlap in the exponent range).
class ExactSum {
public:
    void add_product(double a, double b) {
        const double p = a * b;
        add(std::fma(a, b, -p));
        add(p);
    }
    // The sign of the exact sum: that of its largest nonzero part.
    int sign() const {
        for (auto it = parts_.rbegin(); it != parts_.rend(); ++it)
            if (*it != 0) return *it > 0 ? 1 : -1;
        return 0;
    }

private:
    void add(double b) {
        size_t kept = 0;
        double q = b;
        for (size_t i = 0; i < parts_.size(); ++i) {
            const double sum = q + parts_[i], back = sum - q;
            const double error = (q - (sum - back)) + (parts_[i] - back);
            q = sum;
            if (error != 0) parts_[kept++] = error;
        }
        parts_.resize(kept);
        parts_.push_back(q);
    }
    std::vector<double> parts_;
};

// The shoelace total over vertices 0 .. n-1 with every ordinate multiplied by 2^shift, exactly (a
// factor that may itself lie beyond the doubles: the smallest subnormals are lifted by 2^1074); also the largest
// ordinate magnitude met, whether every ordinate was finite, and a bound on the rounding error of the total. With
// `exact`, the sign of the exact total goes there as well.
struct Shoelace {
    double total;
    double largest;
    bool finite;
    double error;
};

template <bool Scaled>
PyResult<Shoelace> shoelace(PyObject* coords, Xy start, Py_ssize_t n, int shift = 0, ExactSum* exact = nullptr) {
    Shoelace result{0.0, std::max(std::fabs(start.x), std::fabs(start.y)),
                    std::isfinite(start.x) && std::isfinite(start.y), 0.0};
    // (The plain pass, over every ring, reads the ordinates as they are.)
    const auto scaled = [=](Xy p) {
        if constexpr (Scaled) return Xy{std::ldexp(p.x, shift), std::ldexp(p.y, shift)};
        return p;
    };
    const Xy first = scaled(start);
    double sum = 0.0, magnitude = 0.0;
    Xy previous = first;
    const auto term = [&](const Xy& a, const Xy& b) {
        magnitude += std::fabs(a.x * b.y) + std::fabs(a.y * b.x);
        if (exact != nullptr) exact->add_product(a.x, b.y), exact->add_product(-a.y, b.x);
        return a.x * b.y - a.y * b.x;
    };
    for (Py_ssize_t i = 1; i < n; ++i) {
        auto v = vertex(coords, i);
        if (!v) return binding::fail(std::move(v.error()));
        auto current = xy(v->get());
        if (!current) return binding::fail(std::move(current.error()));
        result.largest = std::max({result.largest, std::fabs(current->x), std::fabs(current->y)});
        result.finite = result.finite && std::isfinite(current->x) && std::isfinite(current->y);
        const Xy point = scaled(*current);
        sum += term(previous, point);
        previous = point;
    }
    result.total = term(previous, first) + sum;
    // Each product and difference rounds once and the sum of n terms n times more: within
    // (n + 2) units of the last place of the sum of the terms' magnitudes, doubled for the rounding
    // of that sum itself. A product that underflows rounds by up to half the smallest subnormal
    // however small the sum of magnitudes (which may underflow to nothing itself).
    const auto count = static_cast<double>(n + 3);
    result.error = count * std::numeric_limits<double>::epsilon() * magnitude +
                   2 * count * std::numeric_limits<double>::denorm_min();
    return result;
}

}  // namespace

PyResult<bool> is_clockwise(PyObject* coords) {
    Py_ssize_t n = PySequence_Size(coords);
    if (n < 0) return binding::fail();
    auto first = vertex(coords, 0);
    if (!first) return binding::fail(std::move(first.error()));
    auto last = vertex(coords, n - 1);
    if (!last) return binding::fail(std::move(last.error()));
    if (n < 2) return binding::fail(PyExc_RuntimeError, too_few_vertices);

    auto start = xy(first->get());
    if (!start) return binding::fail(std::move(start.error()));
    auto end = xy(last->get());
    if (!end) return binding::fail(std::move(end.error()));
    if (approximately_equal(start->x, end->x) && approximately_equal(start->y, end->y)) --n;
    if (n < 3) return binding::fail(PyExc_RuntimeError, too_few_vertices);

    // The first vertex is read again here, from the object taken above.
    start = xy(first->get());
    if (!start) return binding::fail(std::move(start.error()));
    auto plain = shoelace<false>(coords, *start, n);
    if (!plain) return binding::fail(std::move(plain.error()));
    if (!plain->finite) return plain->total < 0;  // an infinity or NaN: the formula's answer
    if (std::isfinite(plain->total) && std::fabs(plain->total) > plain->error) return plain->total < 0;
    // A total within its rounding error (a sliver, or a ring far from the origin), or products
    // that overflowed (magnitudes from about 1e154 on): the sign of the exact total, with the
    // largest ordinate brought near 1, exactly, by a power of two.
    const int shift = plain->largest > 0 ? -std::ilogb(plain->largest) : 0;
    ExactSum exact;
    auto again = shoelace<true>(coords, *start, n, shift, &exact);
    if (!again) return binding::fail(std::move(again.error()));
    return exact.sign() < 0;
}

}  // namespace vornix::utils
