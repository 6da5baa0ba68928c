/*
 * Wraps a GEOS reentrant context as the reference side of the planar tests, and adds small helpers
 * over the engine's C handles. Reference creates its context and WKT reader together and stores
 * every geometry it reads or is handed in kept_. On destruction it frees those geometries, then
 * the reader, then the context, so the pointers it returns stay valid for the object's life. lines
 * flattens GEOS geometries into vertex lists that can be compared with the engine's parts. The
 * free functions each wrap engine calls with ok() as the error record, and build engine vectors
 * element by element.
 */
#include "planar_test.h"

namespace engine_test {

// reader_ is built from handle_, so handle_ must be declared first; members are initialised in
// declaration order, not in the order of this list.
Reference::Reference() : handle_(GEOS_init_r()), reader_(GEOSWKTReader_create_r(handle_)) {}

Reference::~Reference() {
    // The kept geometries are freed while the context that made them still exists; the context is
    // finished last, after the reader.
    for (auto* g : kept_) GEOSGeom_destroy_r(handle_, g);
    GEOSWKTReader_destroy_r(handle_, reader_);
    GEOS_finish_r(handle_);
}

// A null geometry, for example from WKT that does not parse, fails the current test but is still
// stored and returned, so callers cannot assume it is non-null.
const GEOSGeometry* Reference::keep(GEOSGeometry* g) {
    EXPECT_NE(g, nullptr);
    kept_.push_back(g);
    return g;
}

const GEOSGeometry* Reference::read(const std::string& wkt) {
    return keep(GEOSWKTReader_read_r(handle_, reader_, wkt.c_str()));
}

double Reference::area(const GEOSGeometry* g) {
    double a = 0;
    // The status GEOS returns is not checked; if the call fails, the preset 0 is returned.
    GEOSArea_r(handle_, g, &a);
    return a;
}

double Reference::length(const GEOSGeometry* g) {
    double l = 0;
    GEOSLength_r(handle_, g, &l);
    return l;
}

// Gives one vertex list per top-level part of g, with a polygon contributing its exterior ring and
// then each hole. For example, kHoledWkt yields two lists of 4 vertices each, because every ring
// drops its repeated closing point.
std::vector<std::vector<Vertex>> Reference::lines(const GEOSGeometry* g) {
    std::vector<std::vector<Vertex>> out;
    const auto add = [&](const GEOSGeometry* line, bool ring) {
        const GEOSCoordSequence* sequence = GEOSGeom_getCoordSeq_r(handle_, line);
        unsigned int size = 0;
        GEOSCoordSeq_getSize_r(handle_, sequence, &size);
        std::vector<Vertex>& vertices = out.emplace_back();
        // For a ring the loop stops one short of size, dropping the closing vertex, so a 5-point
        // ring gives 4 vertices; for other geometries every coordinate is kept.
        for (unsigned int i = 0; i + (ring ? 1 : 0) < size; ++i) {
            Vertex& v = vertices.emplace_back();
            GEOSCoordSeq_getXYZ_r(handle_, sequence, i, &v.x, &v.y, &v.z);
        }
    };
    for (int i = 0, n = GEOSGetNumGeometries_r(handle_, g); i < n; ++i) {
        const GEOSGeometry* part = GEOSGetGeometryN_r(handle_, g, i);
        // Parts that are not polygons, such as points, paths and bare rings, go straight to add,
        // and only a linear ring drops its last vertex.
        if (GEOSGeomTypeId_r(handle_, part) != GEOS_POLYGON) {
            add(part, GEOSGeomTypeId_r(handle_, part) == GEOS_LINEARRING);
            continue;
        }
        add(GEOSGetExteriorRing_r(handle_, part), true);
        for (int k = 0, holes = GEOSGetNumInteriorRings_r(handle_, part); k < holes; ++k)
            add(GEOSGetInteriorRingN_r(handle_, part, k), true);
    }
    return out;
}

Vertex Reference::xy(const GEOSGeometry* point) {
    Vertex v;
    // GEOS returns 1 on success; z is not read, so only x and y are meaningful here.
    EXPECT_EQ(GEOSGeomGetX_r(handle_, point, &v.x), 1);
    EXPECT_EQ(GEOSGeomGetY_r(handle_, point, &v.y), 1);
    return v;
}

int32_t kind_of(KX_GeometryHandle g) { return KX_Geometry_getObjectType(g, ok()); }

std::vector<Geometry> items_of(KX_ArrayHandle array) {
    // The array is held by an Array for the scope of the function, while each element's geometry
    // becomes a Geometry owned by the returned vector.
    Array owned(array);
    std::vector<Geometry> out;
    for (uint64_t i = 0; i < KX_Array_getSize(array, ok()); ++i) {
        Element e(KX_Array_at(array, i, ok()));
        out.emplace_back(KX_Element_getValueAsGeometry(e.get(), ok()));
    }
    return out;
}

Vector geometry_vector(const std::vector<KX_GeometryHandle>& geometries) {
    // Each geometry is set into a fresh Element, which is added to the vector; the Element wrapper
    // is released at the end of each pass.
    Vector v(KX_Vector_create(50, ok()));
    for (auto* g : geometries) {
        Element e(KX_Element_create(ok()));
        KX_Element_setValueFromGeometry(e.get(), g, ok());
        KX_Vector_add(v.get(), e.get(), ok());
    }
    return v;
}

Vector float_vector(const std::vector<double>& values) {
    // Same pattern as geometry_vector, with each double set as a float64 element.
    Vector v(KX_Vector_create(43, ok()));
    for (double d : values) {
        Element e(KX_Element_create(ok()));
        KX_Element_setValueFromFloat64(e.get(), d, ok());
        KX_Vector_add(v.get(), e.get(), ok());
    }
    return v;
}

double area_of(KX_GeometryHandle g) { return KX_GeometryEngine_area(g, ok()); }
double length_of(KX_GeometryHandle g) { return KX_GeometryEngine_length(g, ok()); }

// Emptiness is detected through the extent: an empty geometry's extent has NaN bounds, so XMin
// alone decides.
bool empty_geometry(KX_GeometryHandle g) {
    Geometry extent(KX_Geometry_getExtent(g, ok()));
    return std::isnan(KX_Envelope_getXMin(extent.get(), ok()));
}

uint64_t part_count(KX_GeometryHandle g) {
    // The part collection is wrapped so it is released once its size has been read.
    ImmutableParts parts(KX_Multipart_getParts(g, ok()));
    return KX_ImmutablePartCollection_getSize(parts.get(), ok());
}

}  // namespace engine_test
