/*
 * Writes text straight to the process's standard output descriptor, not through sys.stdout.
 */
#include "python/console.h"

#include <unistd.h>

#include "base/fd_writer.h"

namespace vornix {

void write_stdout(std::string_view text) { base::write_fd(STDOUT_FILENO, text); }

}  // namespace vornix
