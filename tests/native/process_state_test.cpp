// The process-wide one-time states, each in a fresh process: the engine table (a failed load is
// final) and the runtime environment (a failed start is final).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine_hooks.h"
#include "fresh_process.h"
#include "geometry/bindings.h"
#include "geometry/environment.h"
#include "geometry/error.h"
#include "geometry/runtime_loader.h"
#include "geometry/runtime_loader_init.h"

namespace loader = geometry::runtime_loader;

namespace {

// The build directory is a compile-time definition, and every library and fixture path below is
// built on it, so the expected messages hold the same absolute paths the loader reports.
const std::string kBuild = CORVANE_BUILD_DIR;
const std::string kEngine = kBuild + "/corvane_bin/linux-x86_64/libcorvane.so";
const std::string kMissingName = kBuild + "/fixtures/libcorvane_missing_name.so";
const std::string kNullName = kBuild + "/fixtures/libcorvane_null_name.so";
// Any access to the engine table after its first build failed gives this text in place of the
// original load error.
const std::string kPoisonedTable = "LazyLock instance has previously been poisoned";

// Forces the table with GEOMETRY_LIB_PATH set to `library`, then every later way into the engine.
std::string load_through_environment_variable(const std::string& library) {
    ::setenv("GEOMETRY_LIB_PATH", library.c_str(), 1);
    // The variable is set before this first ffi() call because this call builds the table;
    // stop_message turns the resulting stop into text instead of ending the test.
    std::string transcript = "load: " + stop_message([] { geometry::bindings::ffi(); }) + "\n";
    // A second access does not retry the load: the expected line is kPoisonedTable.
    transcript += "again: " + stop_message([] { geometry::bindings::ffi(); }) + "\n";
    // Environment start reaches the engine through the same table, so it fails with the same
    // poisoned message.
    transcript += "environment: " + stop_message([] { geometry::environment::init(); }) + "\n";
    // Even a load of the real engine library cannot replace a failed load; it also reports the
    // poisoned table.
    transcript += "eager: " + stop_message([] { (void)loader::init_with_library(kEngine); }) + "\n";
    return transcript;
}

// Only the first line carries the real load error; the other three lines of
// load_through_environment_variable's transcript carry kPoisonedTable.
std::string after_failed_load(const std::string& load_error) {
    return "load: " + load_error + "\nagain: " + kPoisonedTable + "\nenvironment: " + kPoisonedTable +
           "\neager: " + kPoisonedTable + "\n";
}

using EngineTable = FreshProcessTest;

// The first ffi() call fails on KX_Vector_removeAll even though nothing calls that function, so
// every name is resolved when the table is built and one absent name fails the whole load.
TEST_F(EngineTable, LibraryMissingOneNameCannotBeUsedAtAll) {
    EXPECT_IN_FRESH_PROCESS([] { return load_through_environment_variable(kMissingName); },
                            after_failed_load("Failed to load corvane library at " + kMissingName +
                                              ": Could not obtain symbol from the library: " + kMissingName +
                                              ": undefined symbol: KX_Vector_removeAll"));
}

// A name that is present but resolves to a null address is also a load failure, not a call-time
// failure.
TEST_F(EngineTable, NameResolvingToNullFailsTheLoad) {
    EXPECT_IN_FRESH_PROCESS(
        [] { return load_through_environment_variable(kNullName); },
        after_failed_load("Failed to load corvane library at " + kNullName + ": The symbol is NULL"));
}

// A directory is handed to the dynamic loader as it stands, with no search for a library inside
// it, and the system's "Is a directory" error comes through.
TEST_F(EngineTable, EnvironmentVariableNamingAFolderIsOpenedAndFails) {
    const std::string folder = kBuild + "/fixtures";
    EXPECT_IN_FRESH_PROCESS(
        [&] { return load_through_environment_variable(folder); },
        after_failed_load("Failed to load corvane library at " + folder + ": Could not open library: " + folder +
                          ": cannot read file data: Is a directory"));
}

TEST_F(EngineTable, StoredPathIsOpenedUntestedAndShownLossily) {
    EXPECT_IN_FRESH_PROCESS(
        [] {
            // The byte 0xff makes the path invalid UTF-8, and no check is made on the path before
            // the load tries to open it.
            loader::set_library_path("/nonexistent/\xff/libcorvane.so");
            // find_library_path gives the stored bytes back unchanged, while the load error shows
            // the path with U+FFFD in place of the bad byte.
            return "found: " + loader::find_library_path() +
                   "\nload: " + stop_message([] { geometry::bindings::ffi(); }) + "\n";
        },
        "found: /nonexistent/\xff/libcorvane.so\n"
        "load: Failed to load corvane library at /nonexistent/\uFFFD/libcorvane.so: Could not open library: "
        "/nonexistent/\uFFFD/libcorvane.so: cannot open shared object file: No such file or directory\n");
}

TEST_F(EngineTable, EagerLoadBindsOnceAndLaterPathsChangeNothing) {
    EXPECT_IN_FRESH_PROCESS(
        [] {
            std::string transcript;
            // Both eager loads report success; std::to_string of the bool prints 1.
            transcript += "first: " + std::to_string(loader::init_with_library(kEngine).has_value()) + "\n";
            transcript += "second: " + std::to_string(loader::init_with_library(kMissingName).has_value()) + "\n";
            // The stored path follows the second call even though the engine already bound stays
            // the first one.
            transcript += "stored: " + loader::find_library_path() + "\n";
            // The install directory comes from the engine that is actually bound, so it shows
            // which library won.
            const auto directory = geometry::call_or_stop(
                "KX_VornixRuntimeEnvironment_getInstallDirectory", [](const KX_ErrorCallbackRecord* rec) {
                    return geometry::bindings::ffi().KX_VornixRuntimeEnvironment_getInstallDirectory(rec);
                });
            transcript += "engine: " + geometry::string_from_handle(directory) + "\n";
            return transcript;
        },
        "first: 1\nsecond: 1\nstored: " + kMissingName + "\nengine: " + kBuild + "/corvane_bin/linux-x86_64\n");
}

using RuntimeEnvironment = FreshProcessTest;

TEST_F(RuntimeEnvironment, FailedStartIsFinal) {
    EXPECT_IN_FRESH_PROCESS(
        [] {
            // The hook makes the next install-directory call report an error, which the
            // environment start makes while it runs.
            EngineHooks::get().fail_next("KX_VornixRuntimeEnvironment_getInstallDirectory", KXT_FAIL_REPORT_ERROR);
            std::string transcript = "start: " + stop_message(geometry::environment::init) + "\n";
            // The second start does not retry; the failed start leaves the once-only
            // initialisation poisoned.
            transcript += "again: " + stop_message(geometry::environment::init) + "\n";
            // The eager load also goes through the environment start and gets the same poisoned
            // message.
            transcript += "eager: " + stop_message([] { (void)loader::init_with_library(kEngine); }) + "\n";
            return transcript;
        },
        "start: Internal error: Failed to initialize runtime environment: Error { code: 1000, msg: \"Injected "
        "failure in KX_VornixRuntimeEnvironment_getInstallDirectory.\", additional_msg: \"Raised by a test "
        "hook.\" }\n"
        "again: Once instance has previously been poisoned\n"
        "eager: Once instance has previously been poisoned\n");
}

}  // namespace
