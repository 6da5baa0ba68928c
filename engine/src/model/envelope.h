// An engine envelope: an axis-aligned box with optional z and m ranges. The empty envelope has NaN
// bounds; bounds are kept as given, whatever their order.
#pragma once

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

    Bounds xy;
    Range z, m;
};

}  // namespace model
