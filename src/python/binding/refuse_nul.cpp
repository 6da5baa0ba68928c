/*
 * Returns a ValueError built by base::interior_nul::refusal when the text holds a NUL; a str
 * object is searched with first_character, any other object with first.
 */
#include "python/binding/refuse_nul.h"

#include "base/interior_nul.h"

namespace binding {

PyResult<void> refuse_nul(PyObject* text_object, std::string_view text, std::string_view what) {
    const auto position =
        PyUnicode_Check(text_object) ? base::interior_nul::first_character(text) : base::interior_nul::first(text);
    if (!position) return {};
    return fail(PyExc_ValueError, base::interior_nul::refusal(what, *position));
}

}  // namespace binding
