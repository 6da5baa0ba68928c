/*
 * Converts WKT or WKB into a GeoJSON or VeltJSON dict. Each entry point pairs a reader with a
 * builder through convert. convert runs the reader against a fresh builder set to SRID 4326 and
 * returns the builder's finished object, or raises a Python exception carrying the reader's error
 * text.
 */
#include "python/utils/conversion.h"

#include <string>

#include "formats/wkb_reader.h"
#include "formats/wkt_reader.h"
#include "python/utils/builder/geojson.h"
#include "python/utils/builder/veltjson.h"

namespace vornix::utils {
namespace {

using binding::PyResult;
using binding::Ref;

// WKT carries no SRID and WKB none outside an EWKB header: geometries are WGS 84 unless told.
constexpr std::int32_t default_srid = 4326;

template <typename Builder, typename Read>
PyResult<Ref> convert(Read&& read) {
    std::string error;
    PyObject* type = PyExc_RuntimeError;
    {
        Builder builder(default_srid);
        const formats::Status status = read(builder);
        // finish is called on an rvalue builder, so the builder gives up what it built.
        if (status) return std::move(builder).finish();
        error = status.error().display();
        // Only not_implemented errors map to NotImplementedError, for example a geometry
        // collection read into VeltJSON. Every other error becomes RuntimeError.
        if (status.error().kind == formats::Error::Kind::not_implemented) type = PyExc_NotImplementedError;
    }  // the builder and all it holds are gone before the exception is raised
    return binding::fail(type, error);
}

template <typename Builder>
PyResult<Ref> convert_wkt(std::string_view wkt) {
    return convert<Builder>([&](formats::Processor& p) { return formats::read_wkt(wkt, p); });
}

template <typename Builder>
PyResult<Ref> convert_wkb(binding::Bytes wkb) {
    // The WKB dialect is chosen from the bytes themselves before the read starts.
    return convert<Builder>(
        [&](formats::Processor& p) { return formats::read_wkb(wkb.data, formats::choose_dialect(wkb.data), p); });
}

}  // namespace

PyResult<Ref> wkt_to_geojson_dict(std::string_view wkt) { return convert_wkt<builder::GeoJsonPyBuilder>(wkt); }
PyResult<Ref> wkt_to_veltjson_dict(std::string_view wkt) { return convert_wkt<builder::VeltJsonPyBuilder>(wkt); }
PyResult<Ref> wkb_to_geojson_dict(binding::Bytes wkb) { return convert_wkb<builder::GeoJsonPyBuilder>(wkb); }
PyResult<Ref> wkb_to_veltjson_dict(binding::Bytes wkb) { return convert_wkb<builder::VeltJsonPyBuilder>(wkb); }

}  // namespace vornix::utils
