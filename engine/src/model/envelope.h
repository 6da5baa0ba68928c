// An engine envelope: an axis-aligned box with optional z and m ranges. The empty envelope has NaN
// bounds; bounds are kept as given, whatever their order.
#pragma once

#include <cmath>

#include "model/bounds.h"
#include "model/geometry.h"
#include "model/vertex.h"

namespace model {

struct Range {
    double min = kNaN;
    double max = kNaN;
};

// The box of the empty envelope.
inline constexpr Bounds kNoBounds{kNaN, kNaN, kNaN, kNaN};

class Envelope : public Geometry {
public:
    Envelope(Bounds xy, Range z, Range m, Dims d) : Geometry(GeometryKind::Envelope), xy(xy), z(z), m(m) { dims = d; }
    std::unique_ptr<Geometry> clone() const override { return std::make_unique<Envelope>(*this); }
    // Whether it bounds no region: any NaN bound of x or y leaves it none, not only the NaN xmin of
    // the empty envelope, so that every operation takes an envelope missing a bound as empty alike
    // (and none builds a ring or projects a box through a NaN corner).
    bool empty() const {
        return std::isnan(xy.xmin) || std::isnan(xy.xmax) || std::isnan(xy.ymin) || std::isnan(xy.ymax);
    }

    Bounds xy;
    Range z, m;
};

}  // namespace model
