// The runtime environment, engine errors and engine strings.
#include <dlfcn.h>

#include <filesystem>

#include "api/execute.h"
#include "model/text.h"

using model::ClassTag;

namespace {

// Finds the engine's own shared library by asking dladdr which loaded file holds the address of an
// exported function of this library, then keeps only that file's folder: a library at
// a/b/libengine.so gives a/b.
std::string install_directory() {
    Dl_info info{};
    // dladdr returns 0 when the address lies in no loaded object, and it may also leave the file
    // name null; both cases throw kInternal rather than build a path from nothing.
    if (dladdr(reinterpret_cast<void*>(&KX_VornixRuntimeEnvironment_getInstallDirectory), &info) == 0 ||
        info.dli_fname == nullptr)
        throw model::EngineError(model::kInternal, "Cannot locate the engine library.");
    return std::filesystem::path(info.dli_fname).parent_path().string();
}

// Reads an error handle as a model::Error, checked against ClassTag::Error, for the getters below.
model::Error& error_object(KX_ErrorHandle e) { return api::object<model::Error>(e, ClassTag::Error); }

// Wraps the text in a newly allocated model::String; each call makes a separate handle, which
// KX_String_destroy releases.
KX_StringHandle new_string(const std::string& text) { return api::handle_of<KX_StringHandle>(new model::String(text)); }

}  // namespace

extern "C" {

void KX_VornixRuntimeEnvironment_setErrorCallback(KX_ErrorCallback callback, void* user_data,
                                                  const KX_ErrorCallbackRecord* rec) {
    // Stores the callback and its user data through api::set_global_callback.
    api::execute<void>(rec, __func__, [&] { api::set_global_callback(callback, user_data); });
}

KX_StringHandle KX_VornixRuntimeEnvironment_getInstallDirectory(const KX_ErrorCallbackRecord* rec) {
    // The directory is looked up again on every call, and each call returns a new string handle.
    return api::execute<KX_StringHandle>(rec, __func__, [] { return new_string(install_directory()); });
}

void KX_Error_destroy(KX_ErrorHandle error, const KX_ErrorCallbackRecord* rec) {
    api::execute<void>(rec, __func__, [&] { api::destroy(error, ClassTag::Error); });
}

int32_t KX_Error_getCode(KX_ErrorHandle error, const KX_ErrorCallbackRecord* rec) {
    // The code is read straight from the Error object behind the handle.
    return api::execute<int32_t>(rec, __func__, [&] { return error_object(error).code(); });
}

KX_StringHandle KX_Error_getMessage(KX_ErrorHandle error, const KX_ErrorCallbackRecord* rec) {
    // The message is copied into a new string handle, so the caller must destroy each one it
    // receives.
    return api::execute<KX_StringHandle>(rec, __func__, [&] { return new_string(error_object(error).message()); });
}

KX_StringHandle KX_Error_getAdditionalMessage(KX_ErrorHandle error, const KX_ErrorCallbackRecord* rec) {
    // As with the message, every call returns a new string handle holding a copy of the additional
    // message.
    return api::execute<KX_StringHandle>(rec, __func__,
                                         [&] { return new_string(error_object(error).additional_message()); });
}

// Checks the ClassTag::String tag through api::destroy, the same path the other destroy functions
// take.
void KX_String_destroy(KX_StringHandle string, const KX_ErrorCallbackRecord* rec) {
    api::execute<void>(rec, __func__, [&] { api::destroy(string, ClassTag::String); });
}

const uint8_t* KX_String_getByteArray(KX_StringHandle string, size_t* size, const KX_ErrorCallbackRecord* rec) {
    // The explicit return type keeps the lambda's result as const uint8_t* to match
    // api::execute<const uint8_t*>.
    return api::execute<const uint8_t*>(rec, __func__, [&]() -> const uint8_t* {
        const auto& text = api::object<model::String>(string, ClassTag::String).text();
        // A null size is allowed; the byte count is written only when the caller asks for it.
        if (size != nullptr) *size = text.size();
        // The bytes are the string's text reinterpreted as unsigned bytes.
        return reinterpret_cast<const uint8_t*>(text.data());
    });
}

// A null name or "*" counts the live objects of every class through the Count_ tag. Otherwise tags
// 1 up to Count_ − 1 are compared with class_name, so tag 0 is never matched. A name that matches
// no class gives −1.
int64_t KXT_live_objects(const char* class_name) {
    std::string_view name = class_name == nullptr ? "*" : class_name;
    if (name == "*") return model::live_objects(ClassTag::Count_);
    for (uint32_t t = 1; t < static_cast<uint32_t>(ClassTag::Count_); ++t)
        if (name == model::class_name(static_cast<ClassTag>(t))) return model::live_objects(static_cast<ClassTag>(t));
    return -1;
}

void KXT_fail_next(const char* function_name, int32_t mode) {
    // A null function name arms nothing; otherwise the fault mode is armed for that name.
    if (function_name != nullptr) api::arm_fault(function_name, mode);
}

// Clears every armed fault at once.
void KXT_reset(void) { api::clear_faults(); }

void KXT_raise_global_error(int32_t code, const char* message, const char* additional_message) {
    // Null message strings are passed on as empty strings, so report_global never receives a null
    // pointer.
    api::report_global(code, message == nullptr ? "" : message,
                       additional_message == nullptr ? "" : additional_message);
}

}  // extern "C"
