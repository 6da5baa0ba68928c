/*
 * Checks a raw code against every unit listed in area_units.def before treating it as an
 * AreaUnitId.
 */
#include "geometry/area_unit_id.h"

namespace geometry::area_unit_id {

Result<AreaUnitId> try_from(uint32_t code) {
    switch (static_cast<AreaUnitId>(code)) {
#define KX_UNIT(name, value, size) case AreaUnitId::name:
#include "corvane/area_units.def"
#undef KX_UNIT
        // Every listed unit falls through to this return, unchanged.
        return static_cast<AreaUnitId>(code);
    }
    return std::unexpected(Error::new_conversion_error("bindings::KX_AreaUnitId", "AreaUnitId"));
}

}  // namespace geometry::area_unit_id
