/*
 * Decides which engine library file to open. A path the caller stored wins; otherwise the code
 * searches the environment variable, then folders around the executable, then the build folder and
 * its ancestors. The stored path is kept in a process-wide poison-aware mutex, and a poisoned lock
 * stops with a kept text. Existence is tested with stat, so any entry whose status can be read
 * counts.
 */
#include "geometry/runtime_loader.h"

#include <sys/stat.h>

#include <cstdlib>
#include <vector>

#include "base/fault.h"
#include "base/kept_texts.h"
#include "geometry/unicode.h"

namespace geometry::runtime_loader {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLibraryName = "libcorvane.so";

// A function-local static, so the store is built on first use.
detail::PathStore& library_path_store() {
    static detail::PathStore store;
    return store;
}

// Exists when its status can be read, following links: a folder or any other kind counts.
bool status_readable(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

// The parent folder, trailing separators ignored; none for the root.
std::optional<fs::path> parent_of(const fs::path& path) {
    // Trailing separators are stripped first. For "/a/b/" the filename is empty, so the path
    // becomes "/a/b" and the parent is "/a". For "/" no relative part is left, so the result is
    // none.
    fs::path trimmed = path;
    while (trimmed.has_relative_path() && !trimmed.has_filename()) trimmed = trimmed.parent_path();
    if (!trimmed.has_relative_path()) return std::nullopt;
    return trimmed.parent_path();
}

// `start` and every ancestor up to the root, in that order.
std::vector<fs::path> ancestors(const fs::path& start) {
    std::vector<fs::path> result{start};
    while (true) {
        const auto parent = parent_of(result.back());
        // A relative start ends when its parent is empty, so "a/b" gives ["a/b", "a"] and no empty
        // entry is added.
        if (!parent || parent->empty()) return result;
        result.push_back(*parent);
    }
}

std::vector<fs::path> candidates_near_executable(const std::optional<fs::path>& executable) {
    std::vector<fs::path> candidates;
    if (!executable) return candidates;
    const auto dir = parent_of(*executable);
    if (!dir) return candidates;
    // The order sets the priority. For "/opt/app/bin/tool" the search tries /opt/app/bin, its
    // deps, then /opt/app/deps and /opt/app/lib, then corvane_bin/linux-x86_64 under /opt/app/bin
    // and under each of its ancestors.
    candidates.push_back(*dir / kLibraryName);
    candidates.push_back(*dir / "deps" / kLibraryName);
    if (const auto grand = parent_of(*dir)) {
        candidates.push_back(*grand / "deps" / kLibraryName);
        candidates.push_back(*grand / "lib" / kLibraryName);
    }
    for (const auto& folder : ancestors(*dir))
        candidates.push_back(folder / "corvane_bin" / "linux-x86_64" / kLibraryName);
    return candidates;
}

std::optional<fs::path> current_executable() {
    std::error_code ec;
    // Reads the /proc/self/exe link. If that fails, the executable-based candidates are skipped.
    auto path = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    return path;
}

[[noreturn]] void stop_poisoned() { base::stop(base::kept_texts::library_path_poisoned); }

}  // namespace

namespace detail {

void store_path(PathStore& store, const std::string& path) {
    auto guard = store.lock();
    if (!guard) stop_poisoned();
    **guard = path;
}

std::optional<std::string> stored_path(PathStore& store) {
    auto guard = store.lock();
    if (!guard) stop_poisoned();
    return **guard;
}

std::string search(const std::optional<std::string>& environment_value, const std::optional<fs::path>& executable,
                   const fs::path& build_directory) {
    // An environment path that is not valid UTF-8, or that does not exist, is passed over rather
    // than treated as an error, and the search continues.
    if (environment_value && unicode::is_valid_utf8(*environment_value) && status_readable(*environment_value))
        return *environment_value;
    for (const auto& candidate : candidates_near_executable(executable))
        if (status_readable(candidate)) return candidate.string();
    for (const auto& folder : ancestors(build_directory)) {
        auto candidate = folder / "corvane_bin" / "linux-x86_64" / kLibraryName;
        if (status_readable(candidate)) return candidate.string();
    }
    return kLibraryName;
}

}  // namespace detail

void set_library_path(const std::string& path) { detail::store_path(library_path_store(), path); }

std::string find_library_path() {
    if (auto stored = detail::stored_path(library_path_store())) return *stored;
    const char* value = std::getenv("GEOMETRY_LIB_PATH");
    std::optional<std::string> environment_value;
    if (value != nullptr) environment_value = value;
    return detail::search(environment_value, current_executable(), CORVANE_BUILD_DIR);
}

}  // namespace geometry::runtime_loader
