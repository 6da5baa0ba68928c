// What the engine targets share: the error record that drops every error, and the two geometries an
// input starts with. Each is a text ended by a backslash and a blank (FuzzedDataProvider's random
// length string), read as JSON, or one that starts with '!' decoded as the bytes of a built
// geometry (built_geometry.h); what follows them is the target's own.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <string>
#include <thread>

#include "built_geometry.h"
#include "corvane/corvane.h"

namespace fuzz {

inline void drop_error(void*, KX_ErrorHandle e) { KX_Error_destroy(e, nullptr); }
inline const KX_ErrorCallbackRecord kDropRecord{drop_error, nullptr};
inline const KX_ErrorCallbackRecord* const rec = &kDropRecord;

// Spatial references worth meeting; the operations try any other code as well.
inline constexpr std::array<int32_t, 7> kWkids{0, 4326, 3857, 4267, 32633, 2056, 102100};

// A geometry from its text: JSON, or after a '!' the bytes of a built geometry (its reference first).
inline KX_GeometryHandle geometry(const std::string& text) {
    if (text.empty() || text[0] != '!') return KX_Geometry_fromJSON(text.c_str(), rec);
    FuzzedDataProvider bytes(reinterpret_cast<const uint8_t*>(text.data()) + 1, text.size() - 1);
    const int32_t wkid = kWkids[bytes.ConsumeIntegralInRange<size_t>(0, kWkids.size() - 1)];
    return BuiltGeometry(bytes, rec).build(wkid);
}

// The input's two geometries, destroyed with it.
class InputPair {
public:
    explicit InputPair(FuzzedDataProvider& data)
        : a(geometry(data.ConsumeRandomLengthString(2048))), b(geometry(data.ConsumeRandomLengthString(2048))) {}
    ~InputPair() {
        KX_Geometry_destroy(a, nullptr);
        KX_Geometry_destroy(b, nullptr);
    }
    InputPair(const InputPair&) = delete;
    InputPair& operator=(const InputPair&) = delete;

    KX_GeometryHandle a, b;
};

// Runs `work` on a thread of its own and waits for its end. The engine keeps storage and caches for
// the calls that follow on the same thread, and lets all of it go when the thread ends; an input
// run on the fuzzer's own thread would leave blocks allocated that the next inputs reuse, and the
// fuzzer would take each such input for a leak and scan the whole heap after it. On a thread of
// its own, whatever an input leaves allocated once its thread has ended is a leak.
template <typename Work>
void on_own_thread(Work work) {
    std::thread(work).join();
}

}  // namespace fuzz
