// The GEOS form of an engine geometry, kept inside it. A geometry never changes once built, so
// the form made by the first operation that needs it serves every later relation test or overlay
// on the same geometry (the primary of a collection's tests, the running result of a fold) for as
// long as the engine geometry lives. A copy of the geometry starts without one.
//
// Beside the form it keeps GEOS's prepared form of it (the indexes a relation test builds over
// the form), made when a test first asks: the fixed geometry of a collection's tests is then
// indexed once for all its items. GEOS builds those indexes inside the prepared form on first use
// without a lock, so one thread at a time has the use of it (claim_prepared).
#pragma once

#include <atomic>

struct GEOSGeom_t;
struct GEOSPrepGeom_t;

namespace model {

class GeosForm {
public:
    using Destroy = void (*)(GEOSGeom_t*);
    using DestroyPrepared = void (*)(const GEOSPrepGeom_t*);

    GeosForm() = default;
    GeosForm(const GeosForm&) {}
    // The geometry assigned to has new data: its form is dropped.
    GeosForm& operator=(const GeosForm& other) {
        if (this != &other) drop();
        return *this;
    }
    ~GeosForm() { drop(); }

    // Back to the form of a geometry never asked anything, for a point kept to be made over: drops
    // only what was made (a point read back had none). No other thread may hold it.
    void reset() {
        drop();
        asked_.store(false, std::memory_order_relaxed);
    }

    // The form, made by `make` (which returns a new GEOS geometry, or throws) on first use, and
    // destroyed with this by `destroy`. Safe from several threads at once without a lock: should
    // two make one at the same moment, the first kept wins and the other is destroyed at once.
    template <typename Make>
    const GEOSGeom_t* get(Make&& make, Destroy destroy) const {
        if (GEOSGeom_t* form = form_.load(std::memory_order_acquire)) return form;
        GEOSGeom_t* made = make();
        GEOSGeom_t* expected = nullptr;
        destroy_.store(destroy, std::memory_order_relaxed);
        if (form_.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) return made;
        destroy(made);
        return expected;
    }

    // The form when it has been made already, else null.
    const GEOSGeom_t* made() const { return form_.load(std::memory_order_acquire); }

    // The prepared form for this thread's sole use until release_prepared, made by `prepare` (from
    // the form, which it must outlive no longer than) on first use; null while another thread has
    // it. Every non-null answer must be followed by one release_prepared.
    template <typename Prepare>
    const GEOSPrepGeom_t* claim_prepared(Prepare&& prepare, DestroyPrepared destroy) const {
        if (claimed_.exchange(true, std::memory_order_acquire)) return nullptr;
        if (prepared_ == nullptr) {
            try {
                prepared_ = prepare();
            } catch (...) {
                release_prepared();
                throw;
            }
            destroy_prepared_ = destroy;
        }
        return prepared_;
    }
    void release_prepared() const { claimed_.store(false, std::memory_order_release); }

    // Marks that a question is asked of the geometry, and tells whether one had been marked
    // before: a question asked once is best answered without making the form, one asked again
    // (the fixed geometry of a collection's tests) by making it once for all. Every call marks.
    bool mark_asked() const { return asked_.exchange(true, std::memory_order_relaxed); }

private:
    // Only where no other thread can be reading (destruction, assignment): no locked instruction.
    // The prepared form reads the form, so it goes first.
    void drop() {
        if (prepared_ != nullptr) {
            destroy_prepared_(prepared_);
            prepared_ = nullptr;
        }
        if (GEOSGeom_t* form = form_.load(std::memory_order_acquire)) {
            form_.store(nullptr, std::memory_order_relaxed);
            destroy_.load(std::memory_order_relaxed)(form);
        }
    }

    mutable std::atomic<GEOSGeom_t*> form_{nullptr};
    mutable std::atomic<Destroy> destroy_{nullptr};
    // Read and written only by the thread that holds `claimed_`.
    mutable const GEOSPrepGeom_t* prepared_ = nullptr;
    mutable DestroyPrepared destroy_prepared_ = nullptr;
    mutable std::atomic<bool> claimed_{false};
    mutable std::atomic<bool> asked_{false};
};

}  // namespace model
