// The GEOS form kept inside an engine geometry (model/geos_form.h), for the operations that only
// read their inputs: relation tests and overlays. A geometry used by many of them in one call is
// converted to GEOS once.
#pragma once

#include "model/geometry.h"
#include "ops/geos/geos_context.h"

namespace ops {

// The GEOS form of `g`, owned by `g`: read it, never hand it to GEOS to take over or change.
const GEOSGeometry* geos_form(const model::Geometry& g);

// GEOS's prepared form of `form`, kept in `g` (model/geos_form.h), for this thread's use while the
// holder lives; empty while another thread uses it. `form` is g's GEOS form or the one member that
// stands for it, the same at every call.
class PreparedForm {
public:
    PreparedForm(const model::Geometry& g, const GEOSGeometry* form);
    ~PreparedForm();
    PreparedForm(const PreparedForm&) = delete;
    PreparedForm& operator=(const PreparedForm&) = delete;

    const GEOSPreparedGeometry* get() const { return prepared_; }
    explicit operator bool() const { return prepared_ != nullptr; }

private:
    const model::Geometry& owner_;
    const GEOSPreparedGeometry* prepared_;
};

}  // namespace ops
