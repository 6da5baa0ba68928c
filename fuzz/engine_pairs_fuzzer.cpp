// The engine's reading of polygons and its answers about pairs of them, against GEOS and the
// ellipsoid: the two geometries an input starts with (engine_input.h, as engine_ops reads them).
// Each polygon's rings are checked against GEOS's reading of them (ring_reading_check.h) and against
// the geodetic region rule (geodetic_region_check.h); the pair's relations, distance and
// intersection against GEOS's, and the first's against copies of itself moved by parts of its box
// (polygon_pair_check.h). Each input asks dozens of questions of both engines, so these checks run
// here, apart from the operations engine_ops fuzzes many inputs a second.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>

#include "corvane/corvane.h"
#include "engine_input.h"
#include "geodetic_region_check.h"
#include "polygon_pair_check.h"
#include "ring_reading_check.h"

namespace {

// Each polygon alone: its rings as GEOS and the ellipsoid read them.
void check_alone(KX_GeometryHandle g) {
    static fuzz::RingReadingCheck rings(fuzz::rec);
    static fuzz::GeodeticRegionCheck regions(fuzz::rec);
    if (g == nullptr) return;
    rings.check(g);
    regions.check(g);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    KX_VornixRuntimeEnvironment_setErrorCallback(fuzz::drop_error, nullptr, fuzz::rec);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::on_own_thread([data, size] {
        FuzzedDataProvider provider(data, size);
        const fuzz::InputPair input(provider);
        check_alone(input.a);
        check_alone(input.b);
        static fuzz::PolygonPairCheck pairs(fuzz::rec);
        if (input.a != nullptr) pairs.check_moved(input.a);
        if (input.a != nullptr && input.b != nullptr) pairs.check(input.a, input.b);
    });
    if (KXT_live_objects("*") != 0) std::abort();
    return 0;
}
