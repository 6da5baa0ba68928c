// Engine errors through the error record, against the real engine with faults injected by its
// test hooks: the failure policies, the last error winning, engine strings, and an error that
// cannot itself be read.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine_hooks.h"
#include "engine_test.h"
#include "fresh_process.h"
#include "geometry/bindings.h"
#include "geometry/environment.h"
#include "geometry/error.h"

using geometry::Error;
using geometry::bindings::ffi;

namespace {

// The fixture resets every armed fault before and after each test and fails a test whose engine
// objects outlive it.
class EngineCall : public EngineTest {
protected:
    static const EngineHooks& hooks() { return EngineHooks::get(); }

    // A null geometry is passed on purpose; each test arms a fault on this function first, so the
    // outcome is the injected error carried back through the error record into the Result.
    static geometry::Result<uint8_t> has_z() {
        return geometry::call(
            [](const KX_ErrorCallbackRecord* rec) { return ffi().KX_Geometry_getHasZ(nullptr, rec); });
    }
    // The error a KXT_FAIL_REPORT_ERROR fault reports: code KX_ERROR_INJECTED, which the stop
    // texts print as 1000, and the hook's two fixed texts naming the function.
    static Error injected(const char* function) {
        return Error{KX_ERROR_INJECTED, std::string("Injected failure in ") + function + ".", "Raised by a test hook."};
    }
    // Each call makes a fresh engine string that the caller must destroy; string_from_handle both
    // reads and destroys it.
    static KX_StringHandle install_directory_handle() {
        return ffi().KX_VornixRuntimeEnvironment_getInstallDirectory(nullptr);
    }
};

TEST_F(EngineCall, ReturnsTheReportedErrorAsValue) {
    // A reported error does not stop the test; it comes back as the unexpected value, equal field
    // by field to the injected error.
    hooks().fail_next("KX_Geometry_getHasZ", KXT_FAIL_REPORT_ERROR);
    EXPECT_EQ(has_z(), std::unexpected(injected("KX_Geometry_getHasZ")));
}

TEST_F(EngineCall, KeepsTheLastOfTwoErrorsReportedInOneCall) {
    // The twice policy reports two errors within one call; only the second, with msg "second" and
    // an empty additional text, is left in the record.
    hooks().fail_next("KX_Geometry_getHasZ", KXT_FAIL_REPORT_TWICE);
    EXPECT_EQ(has_z(), std::unexpected(Error{KX_ERROR_INJECTED, "second", ""}));
}

TEST_F(EngineCall, StopPolicyEndsWithTheRecordForm) {
    hooks().fail_next("KX_Geometry_getHasZ", KXT_FAIL_REPORT_ERROR);
    // call_or_stop turns the same error into a stop whose text names the function and ends with
    // the error's record form.
    EXPECT_EQ(stop_message([] {
                  geometry::call_or_stop("KX_Geometry_getHasZ", [](const KX_ErrorCallbackRecord* rec) {
                      return ffi().KX_Geometry_getHasZ(nullptr, rec);
                  });
              }),
              "Internal error: Unexpected error returned from internal function KX_Geometry_getHasZ: "
              "Error { code: 1000, msg: \"Injected failure in KX_Geometry_getHasZ.\", additional_msg: \"Raised "
              "by a test hook.\" }");
}

TEST_F(EngineCall, ReadsAnEngineStringAndDestroysIt) {
    const auto engine = std::filesystem::path(geometry::runtime_loader::find_library_path());
    // The install directory is expected to be the directory that holds the loaded library, so the
    // string read back must equal that parent path.
    EXPECT_EQ(geometry::string_from_handle(install_directory_handle()), engine.parent_path().string());
}

TEST_F(EngineCall, StringReadingStopsOnEngineErrors) {
    // Both steps of string_from_handle stop on failure: first reading the bytes, then destroying
    // the handle.
    hooks().fail_next("KX_String_getByteArray", KXT_FAIL_REPORT_ERROR);
    EXPECT_EQ(stop_message([&] { geometry::string_from_handle(install_directory_handle()); }),
              "Internal error: Failed to get byte array from String handle: " +
                  injected("KX_String_getByteArray").record_form());

    // Made before the destroy fault is armed, so the byte read succeeds and only the destroy
    // fails.
    KX_StringHandle handle = install_directory_handle();
    hooks().fail_next("KX_String_destroy", KXT_FAIL_REPORT_ERROR);
    EXPECT_EQ(stop_message([&] { geometry::string_from_handle(handle); }),
              "Internal error: Failed to destroy String handle: " + injected("KX_String_destroy").record_form());
    // Destroying it here brings the live-object count back to its starting value, which TearDown
    // checks.
    ffi().KX_String_destroy(handle, nullptr);  // the engine refused to destroy it
}

TEST_F(EngineCall, AnErrorThatCannotBeReadStillFailsTheCall) {
    hooks().fail_next("KX_Geometry_getHasZ", KXT_FAIL_REPORT_ERROR);
    // Two faults at once: the call reports an error, and reading that error's message fails too;
    // the call still fails with KX_ERROR_INJECTED and the read failure as its additional text.
    hooks().fail_next("KX_String_getByteArray", KXT_FAIL_REPORT_ERROR);
    EXPECT_EQ(has_z(), std::unexpected(Error{KX_ERROR_INJECTED, "The engine error could not be read.",
                                             "Internal error: Failed to get byte array from String handle: " +
                                                 injected("KX_String_getByteArray").record_form()}));
}

// The error callback is installed by the start alone; counting its installations counts starts.
// In a fresh process, so that the start observed is the process's first.
using StartUp = FreshProcessTest;

TEST_F(StartUp, EnvironmentStartsOnce) {
    EXPECT_IN_FRESH_PROCESS(
        [] {
            static int starts = 0;
            // Both are static because the lambda below must have no captures to convert to the
            // slot's plain function pointer.
            static decltype(ffi().KX_VornixRuntimeEnvironment_setErrorCallback) install = nullptr;
            SlotPatch<&geometry::bindings::CorvaneFFI::KX_VornixRuntimeEnvironment_setErrorCallback> counted(
                [](KX_ErrorCallback callback, void* user_data, const KX_ErrorCallbackRecord* rec) {
                    ++starts;
                    install(callback, user_data, rec);
                });
            // Read after the patch is in place; the double forwards to it, so the error callback
            // is still really installed.
            install = counted.original();
            // Three inits but one start expected: an init after the first must not install the
            // callback again.
            for (int i = 0; i < 3; ++i) geometry::environment::init();
            return "starts: " + std::to_string(starts) + "\n";
        },
        "starts: 1\n");
}

using DiscardedErrors = FreshProcessTest;

TEST_F(DiscardedErrors, AreWrittenToStandardErrorAsOneLine) {
    EXPECT_IN_FRESH_PROCESS(
        [] {
            geometry::environment::init();
            // Raised outside any call, the error has no record to land in, so it is written to
            // stderr in display form: first letter upper-cased, trailing full stops dropped, both
            // texts joined by a colon.
            EngineHooks::get().raise_global_error(7, "spatial reference unknown.", "wkid 1234..");
            EngineHooks::get().fail_next("KX_String_getByteArray", KXT_FAIL_REPORT_ERROR);
            // With the byte read armed to fail, this error cannot be read, so its warning carries
            // the read failure instead of "lost".
            EngineHooks::get().raise_global_error(7, "lost", "");
            // Printed last so the expected transcript also shows that the failed read left no
            // engine object alive.
            return std::string("live objects: ") + std::to_string(EngineHooks::get().live_objects("*")) + "\n";
        },
        "WARNING: Unexpected error occurred in corvane and was discarded Spatial reference unknown: Wkid 1234\n"
        "WARNING: Unexpected error occurred in corvane and was discarded The engine error could not be read: "
        "Internal error: Failed to get byte array from String handle: Error { code: 1000, msg: \"Injected "
        "failure in KX_String_getByteArray.\", additional_msg: \"Raised by a test hook.\" }\n"
        "live objects: 0\n");
}

}  // namespace
