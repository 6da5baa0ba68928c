/*
 * Renders an Error as the text its callers match on: geometry and io texts are wrapped in kept
 * opening and closing texts, not_implemented shows its own text, and geometry_format always shows
 * one fixed text.
 */
#include "formats/error.h"

#include "base/kept_texts.h"

namespace formats {

std::string Error::display() const {
    using namespace base::kept_texts;
    switch (kind) {
        case Kind::geometry:
            return std::string(processing_geometry_open).append(text).append(quoted_close);
        case Kind::io:
            return std::string(io_error_open).append(text).append(quoted_close);
        case Kind::geometry_format:
            break;
        case Kind::not_implemented:
            return text;
    }
    return std::string(geometry_format);
}

}  // namespace formats
