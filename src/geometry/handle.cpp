/*
 * Defers a failed destroy's stop text as the thread's pending fault, or the exception's own text
 * if forming that text throws.
 */
#include "geometry/handle.h"

#include "base/pending_fault.h"

namespace geometry::handle {

void destroy_failed(std::string_view text, const Error& error) noexcept {
    try {
        base::defer(stop_text(text, error));
    } catch (const std::exception& failed) {
        base::defer(failed.what());
    }
}

}  // namespace geometry::handle
