/*
 * Adds functions, types, submodules and plain values to a module object, each through add, which
 * first appends the name to the module's __all__ list (fetched, or created and stored when the
 * attribute is missing) and then sets the attribute. Every C API failure becomes a PyErr through
 * fail() and is returned, so nothing stays set in the interpreter here. new_module and
 * insert_into_sys_modules build and register a module on their own; add_submodule and add_type
 * name the value by its own __name__.
 */
#include "python/binding/module_object.h"

namespace binding {

namespace {

// The module's __all__ list, created when missing.
PyResult<Ref> all_list(PyObject* module) {
    // A new reference, or null; null with an AttributeError means __all__ is absent, and any other
    // error is passed up.
    Ref all = Ref::steal(PyObject_GetAttrString(module, "__all__"));
    if (all) {
        // An existing __all__ of another kind, a tuple say, is refused rather than replaced.
        if (!PyList_Check(all.get())) return fail(cast_error(all.get(), "list"));
        return all;
    }
    // Only a missing attribute is cleared; the error must be cleared before the next C API call.
    if (!PyErr_ExceptionMatches(PyExc_AttributeError)) return fail();
    PyErr_Clear();
    all = Ref::steal(PyList_New(0));
    if (!all) return fail();
    // The new list is stored before anything is appended, so appends through the returned Ref land
    // in the module's own __all__.
    if (PyObject_SetAttrString(module, "__all__", all.get()) < 0) return fail();
    return all;
}

// Turns a C API status (negative on failure) into a PyResult, fetching the exception that was set.
PyResult<void> status(int code) {
    if (code < 0) return fail();
    return {};
}

}  // namespace

PyResult<void> add(PyObject* module, const char* name, const Ref& value) {
    auto all = all_list(module);
    if (!all) return fail(std::move(all.error()));
    auto key = checked(PyUnicode_FromString(name));
    if (!key) return fail(std::move(key.error()));
    // __all__ is extended before the attribute is set, so a failed set leaves the name listed;
    // adding one name twice lists it twice.
    if (auto appended = status(PyList_Append(all->get(), key->get())); !appended) return appended;
    return status(PyObject_SetAttr(module, key->get(), value.get()));
}

PyResult<void> add_function(PyObject* module, PyMethodDef& def) {
    // Passed to PyCFunction_NewEx as the function's module name.
    Ref module_name = Ref::steal(PyModule_GetNameObject(module));
    if (!module_name) return fail();
    auto function = checked(PyCFunction_NewEx(&def, module, module_name.get()));
    if (!function) return fail(std::move(function.error()));
    return add(module, def.ml_name, *function);
}

PyResult<void> add_type(PyObject* module, PyTypeObject* type) {
    Ref name = Ref::steal(PyType_GetName(type));
    if (!name) return fail();
    // `text` points into `name`, which stays held until add returns.
    const char* text = PyUnicode_AsUTF8(name.get());
    if (text == nullptr) return fail();
    return add(module, text, Ref::borrow(reinterpret_cast<PyObject*>(type)));
}

PyResult<Ref> new_module(const char* name, const char* doc) {
    auto module = checked(PyModule_New(name));
    if (!module) return module;
    if (doc != nullptr && PyModule_SetDocString(module->get(), doc) < 0) return fail();
    return module;
}

PyResult<void> insert_into_sys_modules(const char* key, PyObject* module) {
    auto sys = checked(PyImport_ImportModule("sys"));
    if (!sys) return fail(std::move(sys.error()));
    auto modules = checked(PyObject_GetAttrString(sys->get(), "modules"));
    if (!modules) return fail(std::move(modules.error()));
    auto name = checked(PyUnicode_FromString(key));
    if (!name) return fail(std::move(name.error()));
    // A key already in sys.modules is replaced.
    return status(PyObject_SetItem(modules->get(), name->get(), module));
}

PyResult<void> add_submodule(PyObject* parent, PyObject* submodule) {
    Ref name = Ref::steal(PyModule_GetNameObject(submodule));
    if (!name) return fail();
    const char* text = PyUnicode_AsUTF8(name.get());
    if (text == nullptr) return fail();
    return add(parent, text, Ref::borrow(submodule));
}

}  // namespace binding
