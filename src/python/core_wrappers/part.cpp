/*
 * Supplies the straight-part pieces that part_protocol.h leaves open. These are reading a Part
 * from a list of coordinate lists, and the PartItems hooks that wrap, set, insert and append
 * vertices. The file then instantiates the Part view and its iterator from that protocol. Every
 * storing hook first converts the Python value into a VeltCoord, reading only the part's
 * dimensions under a short lock. It then locks again to change the part, so no Python conversion
 * runs while the part is held.
 */
#include "python/core_wrappers/common.h"
#include "python/core_wrappers/part_protocol.h"
#include "python/core_wrappers/segment.h"

namespace vornix::python {

using binding::fail;
using binding::PyResult;
using binding::Ref;

namespace {

// A vertex for this part: its dimensions read under the lock, the list converted after it.
PyResult<VeltCoord> interpret_coord(const Shared<VeltPart>& cell, PyObject* value) {
    bool has_z, has_m;
    {
        // The braces end the read guard before coord_from_list runs, so the part is not locked
        // during the conversion.
        auto part = core::geometry::read_or_stop(*cell, "Lock poisoned");
        has_z = part->has_z();
        has_m = part->has_m();
    }
    return raise_geo(common::coord_from_list(value, has_z, has_m));
}

// Both the fast path and the converted path append through this, passing the four ordinates
// push_coord takes.
void push(VeltPart& part, const VeltCoord& coord) { part.push_coord(coord.x(), coord.y(), coord.z(), coord.m()); }

}  // namespace

template <>
PyResult<Shared<VeltPart>> part_from_list<VeltPart>(PyObject* list, bool has_z, bool has_m) {
    // The part takes the dimensions it is given, not any found in the items.
    VeltPart part(has_z, has_m);
    const Py_ssize_t count = PyList_GET_SIZE(list);
    // The starting size is only a reserve hint; the loop may stop earlier if the list shrinks.
    part.reserve(std::size_t(count));
    // A conversion may change the list: walk no further than it reaches at each step.
    for (Py_ssize_t i = 0; i < count && i < PyList_GET_SIZE(list); ++i) {
        // plain_coord reads simple items directly. When it yields nothing, the item goes through
        // the full coord_from_list conversion, which reports the error.
        if (auto plain = common::plain_coord(PyList_GET_ITEM(list, i), has_z, has_m)) {
            push(part, *plain);
            continue;
        }
        // The item is held by its own reference, so it stays alive even if the conversion changes
        // that list slot.
        Ref item = Ref::borrow(PyList_GET_ITEM(list, i));
        auto coord = raise_geo(common::coord_from_list(item.get(), has_z, has_m));
        // The first bad vertex fails the whole list, and the part built so far is dropped with it.
        if (!coord) return fail(std::move(coord.error()));
        push(part, *coord);
    }
    return core::geometry::make_shared_cell(std::move(part));
}

template <>
struct PartItems<VeltPart> {
    static PyResult<Ref> wrap(const VeltCoord& coord, ParentLink<VeltPart> parent) {
        // parent is the part and the vertex's position, or nothing for a popped vertex.
        return make_coord(coord, std::move(parent));
    }

    static PyResult<void> set(const PyPart& self, int64_t index, PyObject* value) {
        auto coord = interpret_coord(self.part, value);
        if (!coord) return fail(std::move(coord.error()));
        return at_position(self.part, index, "Part", EndPosition::Refused, [&](VeltPart& part, uint64_t i) -> Done {
            // A false result from set_coord means the position is past the end; nullopt reports
            // that to at_position.
            if (!part.set_coord(i, *coord)) return std::nullopt;
            return std::monostate{};
        });
    }

    static PyResult<void> insert(const PyPart& self, int64_t index, PyObject* value) {
        auto coord = interpret_coord(self.part, value);
        if (!coord) return fail(std::move(coord.error()));
        return at_position(self.part, index, "Part", EndPosition::Allowed, [&](VeltPart& part, uint64_t i) -> Done {
            // EndPosition::Allowed lets the position equal the length, so inserting at len(part)
            // appends. For a three-vertex part, 3 is accepted and 4 is refused.
            if (i > part.len()) return std::nullopt;
            part.insert_coord(i, *coord);
            return std::monostate{};
        });
    }

    static PyResult<void> append(const PyPart& self, PyObject* value) {
        auto coord = interpret_coord(self.part, value);
        if (!coord) return fail(std::move(coord.error()));
        return raise_geo(with_locked(self.part, [&](VeltPart& part) { push(part, *coord); }));
    }
};

// These instantiations sit beside the PartItems<VeltPart> specialisation that the protocol's
// templates depend on.
template struct PartView<VeltPart>;
template struct PartViewIterator<VeltPart>;

}  // namespace vornix::python
