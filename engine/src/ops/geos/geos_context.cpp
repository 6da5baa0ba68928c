/*
 * Keeps one reentrant GEOS context per thread, made on first use and finished as the thread ends,
 * with an error handler that records GEOS's last message in that thread's Context. The deleters
 * free through the calling thread's context, and the checks turn a null geometry, a predicate
 * answer other than 0 or 1, or a status other than 1 into an engine error carrying that message,
 * which is cleared as it is thrown.
 */
#include "ops/geos/geos_context.h"

#include <cstdarg>
#include <cstdio>

#include "model/engine_error.h"

namespace ops {
namespace {

struct Context {
    GEOSContextHandle_t handle;
    std::string last_error;

    Context() : handle(GEOS_init_r()) {
        // The handler gets this object as its user data and writes into it, so the Context must
        // stay where it is: copying is deleted.
        GEOSContext_setErrorMessageHandler_r(handle, &Context::on_error, this);
        // Notices (such as "Self-intersection at ...") are no errors of ours: dropped.
        GEOSContext_setNoticeMessageHandler_r(handle, nullptr, nullptr);
    }
    ~Context() { GEOS_finish_r(handle); }
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    static void on_error(const char* message, void* self) {
        static_cast<Context*>(self)->last_error = message != nullptr ? message : "";
    }
};

Context& context() {
    thread_local Context c;
    return c;
}

}  // namespace

GEOSContextHandle_t geos() { return context().handle; }

void GeosDeleter::operator()(GEOSGeometry* g) const {
    if (g != nullptr) GEOSGeom_destroy_r(geos(), g);
}

void GeosPreparedDeleter::operator()(const GEOSPreparedGeometry* p) const {
    if (p != nullptr) GEOSPreparedGeom_destroy_r(geos(), p);
}

std::string geos_last_error() { return context().last_error; }

void geos_reset_error() { context().last_error.clear(); }

void geos_failed(const char* what) {
    // Read and cleared before throwing, so a later failure without a message reports none rather
    // than this one.
    std::string message = geos_last_error();
    geos_reset_error();
    throw model::EngineError(model::kGeometryError, std::string("The geometry operation failed: ") + what + ".",
                             message.empty() ? std::string("GEOS reported no reason.") : message);
}

GeosPtr geos_check(GEOSGeometry* g, const char* what) {
    if (g == nullptr) geos_failed(what);
    return GeosPtr(g);
}

bool geos_predicate(char answer, const char* what) {
    if (answer != 0 && answer != 1) geos_failed(what);
    return answer == 1;
}

void geos_status(int status, const char* what) {
    if (status != 1) geos_failed(what);
}

}  // namespace ops
