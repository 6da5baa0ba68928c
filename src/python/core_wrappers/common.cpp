/*
 * Reads geometry input from Python dicts and lists into core geometry values, turning Python
 * exceptions into VeltGeoErr through carry, which keeps a new reference to the exception together
 * with its repr text. dict_lookup underlies each dict read and gives an empty Ref for a missing
 * key; its callers decide whether absence is an error, NaN or nullopt. Coordinates take a direct
 * path for exact lists of exact floats, and otherwise convert item by item while holding the list
 * alive, since conversions can run Python code.
 */
#include "python/core_wrappers/common.h"

#include <limits>

namespace vornix::python::common {

using binding::FromPy;
using binding::PyErr;
using binding::Ref;
using core::geometry::SpatialReference;
using core::geometry::VeltCoord;

namespace {

// Given to PythonError as the releaser of the reference taken in carry.
void release_exception(void* object) { Py_DECREF(static_cast<PyObject*>(object)); }

std::string debug_text(PyObject* exception) {
    Ref repr = Ref::steal(PyObject_Repr(exception));
    if (!repr) {
        PyErr_Clear();
        // repr() failed: its error is cleared and the type's qualified name stands in.
        return binding::type_qualname(exception);
    }
    return binding::text_of(repr.get());
}

// The item at `index`, held for its conversion (which may drop the list's own reference), or the
// IndexError of the list access.
GeoResult<Ref> list_item(PyObject* list, std::size_t index) {
    // PyList_GET_ITEM does no bounds check, so the index is checked first.
    if (index >= std::size_t(PyList_GET_SIZE(list)))
        return std::unexpected(carry(PyErr::new_err(PyExc_IndexError, "list index out of range")));
    return Ref::borrow(PyList_GET_ITEM(list, Py_ssize_t(index)));
}

// A z or m ordinate: absent when the list is too short or the item does not convert as a number,
// whatever Exception the conversion raised (an overflowing integer, a failing __float__). Only what
// is no Exception (KeyboardInterrupt, SystemExit) is the caller's error.
GeoResult<std::optional<double>> optional_ordinate(PyObject* list, std::size_t index) {
    // A short list is no error: [1.0, 2.0] read with has_z gives z absent.
    if (index >= std::size_t(PyList_GET_SIZE(list))) return std::nullopt;
    Ref item = Ref::borrow(PyList_GET_ITEM(list, Py_ssize_t(index)));
    auto value = FromPy<double>::convert(item.get());
    if (value) return std::optional(*value);
    // Any Exception drops the ordinate; only a non-Exception, such as KeyboardInterrupt, is
    // returned.
    if (value.error().is_error()) return std::nullopt;
    return std::unexpected(carry(std::move(value.error())));
}

}  // namespace

// By value: the caller hands its error over, and the exception's reference is given back here,
// not when the caller's frame ends.
VeltGeoErr carry(PyErr error) {  // NOLINT(performance-unnecessary-value-param)
    // The text is taken while the PyErr still holds the exception, since debug_text runs repr() on
    // it.
    std::string text = debug_text(error.value());
    // This reference belongs to the PythonError and is released through release_exception.
    PyObject* exception = Py_NewRef(error.value());
    return VeltGeoErr::pyo3(core::geometry::PythonError(exception, &release_exception, std::move(text)));
}

VeltGeoErr carry_current() { return carry(PyErr::fetch()); }

GeoResult<Ref> dict_lookup(PyObject* dict, const Key& key) {
    PyObject* name = key.object();
    // A null name is carried as the current exception, which fetch makes a SystemError when none
    // is set.
    if (name == nullptr) return std::unexpected(carry_current());
    // Borrowed result; null without an exception set means the key is missing.
    PyObject* value = PyDict_GetItemWithError(dict, name);
    if (value == nullptr && PyErr_Occurred()) return std::unexpected(carry_current());
    return Ref::borrow(value);
}

GeoResult<double> dict_extract(PyObject* dict, const Key& key) {
    auto value = dict_lookup(dict, key);
    if (!value) return std::unexpected(std::move(value.error()));
    // A missing key is a Resolution error naming the key.
    if (!*value)
        return std::unexpected(VeltGeoErr(core::geometry::ErrorKind::Resolution,
                                          "Did not find '" + std::string(key.text()) + "' in dict during resolution"));
    auto number = FromPy<double>::convert(value->get());
    if (!number) return std::unexpected(carry(std::move(number.error())));
    return *number;
}

GeoResult<bool> written_empty(PyObject* dict, const Key& first) {
    auto value = dict_lookup(dict, first);
    if (!value) return std::unexpected(std::move(value.error()));
    // True only for a key that is present and None; a missing key gives false.
    return *value && value->get() == Py_None;
}

GeoResult<std::optional<double>> dict_extract_of_empty(PyObject* dict, const Key& key) {
    auto value = dict_lookup(dict, key);
    if (!value) return std::unexpected(std::move(value.error()));
    // An explicit None reads as NaN; any other case is left to dict_extract_opt<double>, which
    // looks the key up again.
    if (*value && value->get() == Py_None) return std::optional(std::numeric_limits<double>::quiet_NaN());
    return dict_extract_opt<double>(dict, key);
}

GeoResult<std::pair<bool, bool>> nested_geom_dict_dims(PyObject* dict) {
    auto has_z = dict_lookup(dict, keys::has_z);
    if (!has_z) return std::unexpected(std::move(has_z.error()));
    auto has_m = dict_lookup(dict, keys::has_m);
    if (!has_m) return std::unexpected(std::move(has_m.error()));
    // Only the True singleton counts: 1, False or a missing key all read as false.
    return std::pair(has_z->get() == Py_True, has_m->get() == Py_True);
}

GeoResult<SpatialReference> sr_from_dict(PyObject* dict) {
    SpatialReference sr;
    // Each key is paired with the field it fills, so one loop reads all four ids.
    const std::pair<const Key*, std::optional<uint32_t>*> ids[] = {
        {&keys::wkid, &sr.wkid},
        {&keys::latest_wkid, &sr.latest_wkid},
        {&keys::vcs_wkid, &sr.vcs_wkid},
        {&keys::latest_vcs_wkid, &sr.latest_vcs_wkid},
    };
    for (auto [key, field] : ids) {
        auto value = dict_extract_opt<uint32_t>(dict, *key);
        // The first failing read ends the whole reference; fields already filled are discarded
        // with sr.
        if (!value) return std::unexpected(std::move(value.error()));
        *field = *value;
    }
    const std::pair<const Key*, std::optional<std::string>*> texts[] = {{&keys::wkt, &sr.wkt}, {&keys::wkt2, &sr.wkt2}};
    for (auto [key, field] : texts) {
        auto value = dict_extract_opt<std::string>(dict, *key);
        if (!value) return std::unexpected(std::move(value.error()));
        *field = std::move(*value);
    }
    return sr;
}

GeoResult<std::optional<SpatialReference>> dict_sr(PyObject* dict) {
    auto value = dict_lookup(dict, keys::spatial_reference);
    if (!value) return std::unexpected(std::move(value.error()));
    // No spatial reference key means no reference; a present value must be a dict.
    if (!*value) return std::nullopt;
    if (!PyDict_Check(value->get()))
        return std::unexpected(VeltGeoErr::python_cast(binding::type_qualname(value->get()), "dict"));
    auto sr = sr_from_dict(value->get());
    if (!sr) return std::unexpected(std::move(sr.error()));
    return std::optional(std::move(*sr));
}

GeoResult<void> expect_list(PyObject* object) {
    if (PyList_Check(object)) return {};
    return std::unexpected(carry(binding::cast_error(object, "list")));
}

std::optional<VeltCoord> plain_coord(PyObject* list, bool has_z, bool has_m) {
    // Only an exact list of exact floats passes; an int ordinate, a list subclass or a short list
    // gives nullopt so the caller converts item by item.
    if (!PyList_CheckExact(list)) return std::nullopt;
    // bool adds as 0 or 1: has_z without has_m wants 3 items, with both 4.
    const Py_ssize_t wanted = 2 + has_z + has_m;
    if (PyList_GET_SIZE(list) < wanted) return std::nullopt;
    double values[4];
    for (Py_ssize_t i = 0; i < wanted; ++i) {
        PyObject* value = PyList_GET_ITEM(list, i);
        if (!PyFloat_CheckExact(value)) return std::nullopt;
        values[i] = PyFloat_AS_DOUBLE(value);
    }
    return VeltCoord::of(values[0], values[1], has_z ? std::optional(values[2]) : std::nullopt,
                         has_m ? std::optional(values[2 + has_z]) : std::nullopt);
}

GeoResult<VeltCoord> coord_from_list(PyObject* list, bool has_z, bool has_m) {
    // The direct path runs no Python code and raises nothing.
    if (auto plain = plain_coord(list, has_z, has_m)) return *plain;
    if (auto checked = expect_list(list); !checked) return std::unexpected(std::move(checked.error()));
    // The conversions run Python code that may drop the caller's last reference to the list.
    Ref held = Ref::borrow(list);
    // x and y are required: a list of fewer than two items gives a carried IndexError.
    auto x = list_extract<double>(list, 0);
    if (!x) return std::unexpected(std::move(x.error()));
    auto y = list_extract<double>(list, 1);
    if (!y) return std::unexpected(std::move(y.error()));
    std::optional<double> z, m;
    if (has_z) {
        auto read = optional_ordinate(list, 2);
        if (!read) return std::unexpected(std::move(read.error()));
        z = *read;
    }
    if (has_m) {
        // With has_z false, m is read from index 2, the slot z would take.
        auto read = optional_ordinate(list, has_z ? 3 : 2);
        if (!read) return std::unexpected(std::move(read.error()));
        m = *read;
    }
    return VeltCoord::of(*x, *y, z, m);
}

template <typename T>
GeoResult<T> list_extract(PyObject* list, std::size_t index) {
    auto item = list_item(list, index);
    if (!item) return std::unexpected(std::move(item.error()));
    auto value = FromPy<T>::convert(item->get());
    if (!value) return std::unexpected(carry(std::move(value.error())));
    return *value;
}
template GeoResult<double> list_extract<double>(PyObject*, std::size_t);
template GeoResult<uint8_t> list_extract<uint8_t>(PyObject*, std::size_t);

binding::PyResult<std::string_view> get_py_str(PyObject* object) {
    // The view refers to the str's UTF-8 data and lives as long as the str.
    if (PyUnicode_Check(object)) return FromPy<std::string_view>::convert(object);
    if (PyBytes_Check(object)) {
        std::string_view text(PyBytes_AS_STRING(object), std::size_t(PyBytes_GET_SIZE(object)));
        // Decoding only validates: the bytes themselves are the text.
        Ref decoded = Ref::steal(PyUnicode_DecodeUTF8(text.data(), Py_ssize_t(text.size()), "strict"));
        if (!decoded) return binding::fail();
        // The view points into the bytes object itself and is valid while the caller keeps that
        // object alive.
        return text;
    }
    // Anything but str or bytes, including bytearray, is a TypeError.
    return binding::fail(PyExc_TypeError, "get_py_str was given an object that was not str or bytes");
}

}  // namespace vornix::python::common
