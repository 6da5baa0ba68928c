// Units of length and area; the area-unit conversions.
#include "api/execute.h"
#include "model/unit.h"

using model::ClassTag;
using model::Unit;
using model::UnitKind;

namespace {

// Wraps a new Unit of the given kind and code in a handle; no checks are made here on the code.
KX_UnitHandle new_unit(UnitKind kind, int32_t code) { return api::handle_of<KX_UnitHandle>(new Unit(kind, code)); }

const Unit& area_unit(KX_UnitHandle handle) {
    // The handle is first checked as a Unit, then also required to be an area unit.
    const Unit& unit = api::object<Unit>(handle, ClassTag::Unit);
    // A linear unit passed where an area unit is needed throws kUnitError.
    if (unit.kind() != UnitKind::Area)
        throw model::EngineError(model::kUnitError, "Not an area unit.", "The unit is a linear unit.");
    return unit;
}

}  // namespace

extern "C" {

void KX_Unit_destroy(KX_UnitHandle unit, const KX_ErrorCallbackRecord* rec) {
    api::execute<void>(rec, __func__, [&] { api::destroy(unit, ClassTag::Unit); });
}

KX_UnitHandle KX_LinearUnit_create(int32_t linear_unit_id, const KX_ErrorCallbackRecord* rec) {
    // The id is stored as a linear unit.
    return api::execute<KX_UnitHandle>(rec, __func__, [&] { return new_unit(UnitKind::Linear, linear_unit_id); });
}

KX_UnitHandle KX_AreaUnit_create(int32_t area_unit_id, const KX_ErrorCallbackRecord* rec) {
    // The id is stored as an area unit.
    return api::execute<KX_UnitHandle>(rec, __func__, [&] { return new_unit(UnitKind::Area, area_unit_id); });
}

int32_t KX_AreaUnit_getAreaUnitId(KX_UnitHandle unit, const KX_ErrorCallbackRecord* rec) {
    // The unit must be an area unit; its stored code is returned.
    return api::execute<int32_t>(rec, __func__, [&] { return area_unit(unit).code(); });
}

double KX_AreaUnit_convertFrom(KX_UnitHandle unit, KX_UnitHandle from_unit, double area,
                               const KX_ErrorCallbackRecord* rec) {
    // Converts an area given in from_unit into unit, so it is the mirror of convertTo. Both
    // handles must be area units.
    return api::execute<double>(rec, __func__, [&] { return area_unit(from_unit).convert_to(area, area_unit(unit)); });
}

double KX_AreaUnit_convertTo(KX_UnitHandle unit, KX_UnitHandle to_unit, double area,
                             const KX_ErrorCallbackRecord* rec) {
    // Converts an area given in unit into to_unit.
    return api::execute<double>(rec, __func__, [&] { return area_unit(unit).convert_to(area, area_unit(to_unit)); });
}

double KX_AreaUnit_fromSquareMeters(KX_UnitHandle unit, double area, const KX_ErrorCallbackRecord* rec) {
    // Converts square meters into the unit through from_base.
    return api::execute<double>(rec, __func__, [&] { return area_unit(unit).from_base(area); });
}

double KX_AreaUnit_toSquareMeters(KX_UnitHandle unit, double area, const KX_ErrorCallbackRecord* rec) {
    // Converts an amount in the unit into square meters through to_base.
    return api::execute<double>(rec, __func__, [&] { return area_unit(unit).to_base(area); });
}

}  // extern "C"
