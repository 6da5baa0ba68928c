/*
 * A vector of one element type, fixed at construction from a C interface code, that stores copies
 * of elements whose values are of that type.
 */
#include "model/vector.h"

#include <string>

#include "model/engine_error.h"

namespace model {
namespace {

// Only the float and geometry codes map. DatumTransformation's -1 or any other code throws, so no
// vector of transformations can be made.
ElementType element_type(int32_t code) {
    if (code == static_cast<int32_t>(ElementType::Float64)) return ElementType::Float64;
    if (code == static_cast<int32_t>(ElementType::Geometry)) return ElementType::Geometry;
    throw model::EngineError(model::kInvalidArgument, "Unsupported element type.",
                             "Vectors hold floats (" + std::to_string(KX_ELEMENT_TYPE_FLOAT64) + ") or geometries (" +
                                 std::to_string(KX_ELEMENT_TYPE_GEOMETRY) + "), not type " + std::to_string(code) +
                                 ".");
}

}  // namespace

Vector::Vector(int32_t type_code) : Object(ClassTag::Vector), type_(element_type(type_code)) {}

uint64_t Vector::add(const Element& element) {
    const auto type = element.value().type();
    if (!type)
        throw model::EngineError(model::kInvalidArgument, "Empty element.", "The element holds no value to add.");
    if (*type != type_)
        throw model::EngineError(model::kInvalidArgument, "Element type mismatch.",
                                 "The element's value is not of the vector's type.");
    // Stores a copy, so a geometry is cloned and the element keeps its own. The count returned is
    // the new size, e.g. 1 after the first add.
    items_.push_back(element.value().copy());
    return items_.size();
}

}  // namespace model
