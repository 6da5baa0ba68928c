/*
 * Implements PyErr, which holds only a normalised exception instance: the type is read back from
 * the instance and the traceback is stored on the instance, so restore can rebuild the triple.
 * fetch and new_err each produce such an instance, and a failing step of new_err returns that
 * step's own exception instead. The free helpers make text from objects without raising: a failing
 * str() or encoding is cleared and gives a placeholder.
 */
#include "python/binding/py_err.h"

#include "base/kept_texts.h"

namespace binding {

PyErr PyErr::fetch() {
    PyObject *type = nullptr, *value = nullptr, *traceback = nullptr;
    // PyErr_Fetch clears the interpreter's exception and hands over three references, any of which
    // may be null.
    PyErr_Fetch(&type, &value, &traceback);
    if (type == nullptr) return new_err(PyExc_SystemError, "error return without exception set");
    // Normalising makes value an instance of type, so the type can later be taken from value
    // alone.
    PyErr_NormalizeException(&type, &value, &traceback);
    // The traceback is kept on the instance, so dropping its reference below loses nothing.
    if (traceback != nullptr) PyException_SetTraceback(value, traceback);
    Py_XDECREF(type);
    Py_XDECREF(traceback);
    return PyErr(Ref::steal(value));
}

PyErr PyErr::new_err(PyObject* type, std::string_view message) {
    // With "replace", invalid UTF-8 in the message cannot make the decode fail.
    Ref text = Ref::steal(PyUnicode_DecodeUTF8(message.data(), Py_ssize_t(message.size()), "replace"));
    if (!text) return fetch();
    Ref value = Ref::steal(PyObject_CallOneArg(type, text.get()));
    if (!value) return fetch();
    return PyErr(std::move(value));
}

bool PyErr::is_exactly(PyObject* type) const noexcept {
    // Exact match only: an instance of a subclass of `type` gives false.
    return reinterpret_cast<PyObject*>(Py_TYPE(value_.get())) == type;
}

bool PyErr::is_error() const noexcept { return PyErr_GivenExceptionMatches(value_.get(), PyExc_Exception) != 0; }

std::string PyErr::text() const { return text_of(value_.get()); }

void PyErr::restore() && {
    PyObject* value = value_.release();
    // PyErr_Restore takes over all three references, so the type gets a new one;
    // PyException_GetTraceback returns a new reference or null.
    PyObject* type = Py_NewRef(reinterpret_cast<PyObject*>(Py_TYPE(value)));
    PyErr_Restore(type, value, PyException_GetTraceback(value));
}

PyResult<Ref> checked(PyObject* new_reference) {
    if (new_reference == nullptr) return fail();
    return Ref::steal(new_reference);
}

std::string type_qualname(PyObject* object) {
    Ref name = Ref::steal(PyType_GetQualName(Py_TYPE(object)));
    if (!name) {
        PyErr_Clear();
        // The error from the failed name lookup is cleared and the C-level tp_name is used
        // instead.
        return Py_TYPE(object)->tp_name;
    }
    return text_of(name.get());
}

std::string cast_text(PyObject* object, std::string_view target) {
    return base::kept_texts::cast_text(type_qualname(object), target);
}

PyErr cast_error(PyObject* object, std::string_view target) {
    return PyErr::new_err(PyExc_TypeError, cast_text(object, target));
}

std::string text_of(PyObject* object) {
    Ref text = Ref::steal(PyObject_Str(object));
    if (!text) {
        PyErr_Clear();
        return "<unprintable object>";
    }
    Ref bytes = Ref::steal(PyUnicode_AsEncodedString(text.get(), "utf-8", "replace"));
    if (!bytes) {
        PyErr_Clear();
        return "<unprintable object>";
    }
    return std::string(PyBytes_AS_STRING(bytes.get()), size_t(PyBytes_GET_SIZE(bytes.get())));
}

PyResult<Ref> str_from_utf8(std::string_view text) {
    return checked(PyUnicode_DecodeUTF8(text.data(), Py_ssize_t(text.size()), "replace"));
}

}  // namespace binding
