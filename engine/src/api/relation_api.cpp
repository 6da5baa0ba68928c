// The relation tests of two geometries.
#include "api/handles.h"
#include "ops/planar/relation.h"

namespace {

// The eight named predicates share this helper. name carries the exported function's name into
// execute for error reports.
uint8_t test(const char* name, ops::Relation r, KX_GeometryHandle a, KX_GeometryHandle b,
             const KX_ErrorCallbackRecord* rec) {
    // a is always the first operand and b the second. The result of ops::relation is returned as 0
    // or 1.
    return api::execute<uint8_t>(rec, name,
                                 [&]() -> uint8_t { return ops::relation(r, api::geometry(a), api::geometry(b)); });
}

}  // namespace

extern "C" {

uint8_t KX_GeometryEngine_contains(KX_GeometryHandle geometry, KX_GeometryHandle other,
                                   const KX_ErrorCallbackRecord* rec) {
    // The question asked is whether geometry contains other. Swapping the handles asks whether
    // other contains geometry, which within asks directly.
    return test(__func__, ops::Relation::Contains, geometry, other, rec);
}

uint8_t KX_GeometryEngine_crosses(KX_GeometryHandle geometry, KX_GeometryHandle other,
                                  const KX_ErrorCallbackRecord* rec) {
    return test(__func__, ops::Relation::Crosses, geometry, other, rec);
}

uint8_t KX_GeometryEngine_disjoint(KX_GeometryHandle geometry, KX_GeometryHandle other,
                                   const KX_ErrorCallbackRecord* rec) {
    // Disjoint is tested through its own Relation value, not through the negation of intersects
    // here.
    return test(__func__, ops::Relation::Disjoint, geometry, other, rec);
}

uint8_t KX_GeometryEngine_equals(KX_GeometryHandle geometry, KX_GeometryHandle other,
                                 const KX_ErrorCallbackRecord* rec) {
    return test(__func__, ops::Relation::Equals, geometry, other, rec);
}

uint8_t KX_GeometryEngine_intersects(KX_GeometryHandle geometry, KX_GeometryHandle other,
                                     const KX_ErrorCallbackRecord* rec) {
    return test(__func__, ops::Relation::Intersects, geometry, other, rec);
}

uint8_t KX_GeometryEngine_overlaps(KX_GeometryHandle geometry, KX_GeometryHandle other,
                                   const KX_ErrorCallbackRecord* rec) {
    return test(__func__, ops::Relation::Overlaps, geometry, other, rec);
}

uint8_t KX_GeometryEngine_touches(KX_GeometryHandle geometry, KX_GeometryHandle other,
                                  const KX_ErrorCallbackRecord* rec) {
    return test(__func__, ops::Relation::Touches, geometry, other, rec);
}

uint8_t KX_GeometryEngine_within(KX_GeometryHandle geometry, KX_GeometryHandle other,
                                 const KX_ErrorCallbackRecord* rec) {
    // Within puts geometry first as well, so within(a, b) asks whether a lies inside b.
    return test(__func__, ops::Relation::Within, geometry, other, rec);
}

uint8_t KX_GeometryEngine_relate(KX_GeometryHandle geometry, KX_GeometryHandle other, const char* relation,
                                 const KX_ErrorCallbackRecord* rec) {
    return api::execute<uint8_t>(rec, __func__, [&]() -> uint8_t {
        // The relation text goes to ops::relate unchanged, after both geometry handles have been
        // resolved.
        return ops::relate(api::geometry(geometry), api::geometry(other), relation);
    });
}

}  // extern "C"
