/*
 * Reads a WKB or EWKB geometry and reports it to a Processor as a series of events; no geometry is
 * built here. read parses the outer header, hands its SRID (present only in EWKB with the flag) to
 * the processor, then dispatches on the kind. Nested kinds recurse through geometry, headed and
 * counted, and each member reads its own header where the format gives it one. All reads share the
 * cursor pos_, which only moves forward, and a short input or a processor error ends the whole
 * read by returning that Status unchanged. choose_dialect picks the dialect from the flag bits of
 * the first type word.
 */
#include "formats/wkb_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace formats {
namespace {

// Kind codes as left after the dimension part of the type word is stripped; geometry answers any
// code not listed here as unsupported.
enum Kind : std::uint32_t {
    point = 1,
    linestring = 2,
    polygon = 3,
    multipoint = 4,
    multilinestring = 5,
    multipolygon = 6,
    geometrycollection = 7,
    circularstring = 8,
    compoundcurve = 9,
    curvepolygon = 10,
    multicurve = 11,
    multisurface = 12,
    polyhedralsurface = 15,
    tin = 16,
    triangle = 17,
};

// EWKB flag bits at the top of the type word: z ordinates, m ordinates, and an SRID word that
// follows the type.
constexpr std::uint32_t ewkb_z = 0x80000000;
constexpr std::uint32_t ewkb_m = 0x40000000;
constexpr std::uint32_t ewkb_srid = 0x20000000;
constexpr std::uint32_t ewkb_flags = ewkb_z | ewkb_m | ewkb_srid;  // any of them marks EWKB

// One geometry's header: the byte order and dimensions apply to everything read under it that has
// no header of its own; srid is set only by EWKB with the srid flag.
struct Header {
    bool little = true;
    std::uint32_t kind = 0;
    bool has_z = false;
    bool has_m = false;
    std::optional<std::int32_t> srid;
};

// True when the data's byte order differs from the machine's, so each word must be byte-swapped.
bool swapped(bool little) { return little != (std::endian::native == std::endian::little); }

// memcpy reads the word without any alignment requirement; the caller must already have checked
// that four bytes remain.
std::uint32_t load_u32(const std::uint8_t* p, bool little) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return swapped(little) ? __builtin_bswap32(v) : v;
}

// True only for NaN, the one double that is not equal to itself.
bool is_nan(double v) { return v != v; }

// Whether a line string or polygon stands as a geometry of its own (tagged) or as a ring or a
// member of a multi geometry, as the processor's events tell it.
enum class Tag { Untagged, Tagged };

// Whether the curves a member list holds may include compound curves.
enum class Compounds { Refused, Allowed };

class WkbReader {
public:
    WkbReader(std::span<const std::uint8_t> wkb, WkbDialect dialect, Processor& processor)
        : pos_(wkb.data()), end_(wkb.data() + wkb.size()), dialect_(dialect), processor_(processor) {}

    // Only the outer header's SRID reaches the processor, once and before any geometry event;
    // SRIDs in nested EWKB headers are read past but not reported.
    Status read() {
        Header h;
        if (auto s = header(h); !s) return s;
        if (auto s = processor_.srid(h.srid); !s) return s;
        return geometry(h, 0);
    }

private:
    // Every advance of pos_ is first checked against remaining, so pos_ never passes end_ and this
    // never underflows.
    std::size_t remaining() const { return static_cast<std::size_t>(end_ - pos_); }
    bool has(std::size_t bytes) const { return remaining() >= bytes; }

    Status u32(bool little, std::uint32_t& out) {
        if (!has(4)) return Error::truncated();
        out = load_u32(pos_, little);
        pos_ += 4;
        return {};
    }

    // Any nonzero order byte means little-endian. In the ISO dialect the thousands digit gives the
    // dimensions: 3001 is a point with z and m, 2002 a line string with m, and a digit above 3
    // (such as 5001) sets neither. In EWKB the low byte is the kind, bits 8 to 28 are ignored, and
    // the flags give z, m and an SRID word read right after the type.
    Status header(Header& h) {
        if (!has(1)) return Error::truncated();
        h.little = *pos_++ != 0;
        std::uint32_t type;
        if (auto s = u32(h.little, type); !s) return s;
        if (dialect_ == WkbDialect::iso) {
            const std::uint32_t dims = type / 1000;
            h.kind = type % 1000;
            h.has_z = dims == 1 || dims == 3;
            h.has_m = dims == 2 || dims == 3;
            return {};
        }
        h.kind = type & 0xFF;
        h.has_z = (type & ewkb_z) != 0;
        h.has_m = (type & ewkb_m) != 0;
        if (type & ewkb_srid) {
            std::uint32_t srid;
            if (auto s = u32(h.little, srid); !s) return s;
            // The SRID word is reinterpreted as signed, so 0xFFFFFFFF becomes -1.
            h.srid = static_cast<std::int32_t>(srid);
        }
        return {};
    }

    // The vertices the input claims that it also holds, starting here.
    VertexRun run(const Header& h, std::uint32_t claimed) const {
        // The count is capped by the whole vertices left, so the run never reaches past end_; for
        // example, a claim of 10 with room for 3 vertices gives a run of 3.
        VertexRun r{pos_, 0, h.has_z, h.has_m, swapped(h.little)};
        r.count = std::min<std::size_t>(claimed, remaining() / r.vertex_bytes());
        return r;
    }

    // Reads one vertex, reporting truncation when not even one whole vertex is left.
    Status coord(const Header& h, Vertex& c) {
        const VertexRun one = run(h, 1);
        if (one.count == 0) return Error::truncated();
        c = one.at(0);
        pos_ += one.vertex_bytes();
        return {};
    }

    // idx is the vertex's position within its container, passed through to the processor
    // unchanged.
    Status emit(const Vertex& c, std::size_t idx) { return processor_.coordinate(c.x, c.y, c.z, c.m, idx); }

    // Reports the `claimed` vertices in one event. The claim is only a promise: the run is bounded
    // by what the input holds, and a false claim ends as truncated input after it.
    Status read_run(const Header& h, std::uint32_t claimed) {
        // The cursor moves past the vertices that are present even when the claim is larger, so
        // the processor sees the partial run before the shortfall is reported as truncated. An
        // empty run sends no event.
        const VertexRun r = run(h, claimed);
        pos_ += r.count * r.vertex_bytes();
        if (r.count != 0)
            if (auto s = processor_.vertices(r); !s) return s;
        if (r.count < claimed) return Error::truncated();
        return {};
    }

    // Reads a member count, runs `begin(n)`, then `each(i)` for every member. The count is only a
    // promise: nothing is reserved from it, and a false one runs into the end of the input.
    template <typename Begin, typename Each>
    Status counted(const Header& h, Begin&& begin, Each&& each) {
        // begin runs before any member is read, so the processor receives the claimed count even
        // when the members later prove short.
        std::uint32_t n;
        if (auto s = u32(h.little, n); !s) return s;
        if (auto s = begin(n); !s) return s;
        for (std::uint32_t i = 0; i < n; ++i)
            if (auto s = each(i); !s) return s;
        return {};
    }

    static Status no_begin(std::uint32_t) { return {}; }

    template <typename Each>
    Status members(const Header& h, Each&& each) {
        return counted(h, no_begin, std::forward<Each>(each));
    }

    // Members that carry a header of their own: `member(header, i)`.
    template <typename Begin, typename Member>
    Status headed(const Header& h, Begin&& begin, Member&& member) {
        // Each member's header is read anew, so members may differ from their parent in byte order
        // and dimensions.
        return counted(h, begin,
                       [&](std::uint32_t i) { return with_header([&](const Header& m) { return member(m, i); }); });
    }

    template <typename Member>
    Status headed_members(const Header& h, Member&& member) {
        return headed(h, no_begin, std::forward<Member>(member));
    }

    // idx is the position within the enclosing container, 0 at the top. Points, line strings,
    // polygons, multipoints, multi line strings, multi polygons and collections are bracketed by
    // begin and end events; circular strings and the curve kinds report only their vertex runs and
    // line strings, and polyhedral surfaces, TINs and triangles report their polygons or rings
    // with no enclosing event.
    Status geometry(const Header& h, std::size_t idx) {
        switch (h.kind) {
            case point:
                return read_point(h, idx);
            case linestring:
                return read_linestring(h, Tag::Tagged, idx);
            case polygon:
                return read_polygon(h, Tag::Tagged, idx);
            case multipoint:
                return read_multipoint(h, idx);
            case multilinestring:
                return read_multi(h, idx, &Processor::multilinestring_begin, &Processor::multilinestring_end,
                                  [&](const Header& m, std::size_t i) { return read_linestring(m, Tag::Untagged, i); });
            case multipolygon:
                return read_multi(h, idx, &Processor::multipolygon_begin, &Processor::multipolygon_end,
                                  [&](const Header& m, std::size_t i) { return read_polygon(m, Tag::Untagged, i); });
            case geometrycollection:
                return read_collection(h, idx);
            case circularstring:
                return read_vertices(h);
            case compoundcurve:
                return read_curve_members(h, Compounds::Refused);
            case curvepolygon:
            case multicurve:
                return read_curve_members(h, Compounds::Allowed);
            case multisurface:
                return read_multisurface(h);
            case polyhedralsurface:
                return headed_members(
                    h, [&](const Header& m, std::size_t i) { return read_polygon(m, Tag::Untagged, i); });
            case tin:
                return headed_members(h, [&](const Header& m, std::size_t) { return read_rings(m); });
            case triangle:
                return read_rings(h);
            default:
                return Error::unsupported();
        }
    }

    template <typename F>
    Status with_header(F&& f) {
        Header m;
        if (auto s = header(m); !s) return s;
        return f(m);
    }

    // A point counts as empty only when every ordinate it carries is NaN, and then it sends a
    // single empty_point event; a point with NaN x and a real y is reported with its ordinates.
    Status read_point(const Header& h, std::size_t idx) {
        Vertex c;
        if (auto s = coord(h, c); !s) return s;
        const bool empty = is_nan(c.x) && is_nan(c.y) && (!c.z || is_nan(*c.z)) && (!c.m || is_nan(*c.m));
        if (empty) return processor_.empty_point(idx);
        if (auto s = processor_.point_begin(idx); !s) return s;
        if (auto s = emit(c, 0); !s) return s;
        return processor_.point_end(idx);
    }

    // Multipoint members go through here: a NaN vertex is reported as a coordinate, with no
    // empty-point test.
    Status read_vertex(const Header& h, std::size_t idx) {
        Vertex c;
        if (auto s = coord(h, c); !s) return s;
        return emit(c, idx);
    }

    Status read_vertices(const Header& h) {
        std::uint32_t n;
        if (auto s = u32(h.little, n); !s) return s;
        return read_run(h, n);
    }

    // linestring_begin receives the claimed count before any vertex is read, so it may exceed what
    // the input actually holds.
    Status read_linestring(const Header& h, Tag tag, std::size_t idx) {
        const bool tagged = tag == Tag::Tagged;
        std::uint32_t n;
        if (auto s = u32(h.little, n); !s) return s;
        if (auto s = processor_.linestring_begin(tagged, n, idx); !s) return s;
        if (auto s = read_run(h, n); !s) return s;
        return processor_.linestring_end(tagged, idx);
    }

    // Rings carry no header of their own: they take the dimensions and byte order of `h`.
    Status read_rings(const Header& h) {
        return members(h, [&](std::uint32_t i) { return read_linestring(h, Tag::Untagged, i); });
    }

    // The ring count goes to polygon_begin, then each ring is read with this polygon's header,
    // since rings carry none.
    Status read_polygon(const Header& h, Tag tag, std::size_t idx) {
        const bool tagged = tag == Tag::Tagged;
        auto begin = [&](std::uint32_t n) { return processor_.polygon_begin(tagged, n, idx); };
        auto each = [&](std::uint32_t i) { return read_linestring(h, Tag::Untagged, i); };
        if (auto s = counted(h, begin, each); !s) return s;
        return processor_.polygon_end(tagged, idx);
    }

    // Each member has its own header, whose kind is not checked: its dimensions and byte order
    // are what count.
    Status read_multipoint(const Header& h, std::size_t idx) {
        auto begin = [&](std::uint32_t n) { return processor_.multipoint_begin(n, idx); };
        if (auto s = headed(h, begin, [&](const Header& m, std::size_t i) { return read_vertex(m, i); }); !s) return s;
        return processor_.multipoint_end(idx);
    }

    template <typename Member>
    Status read_multi(const Header& h, std::size_t idx, Status (Processor::*begin)(std::size_t, std::size_t),
                      Status (Processor::*end)(std::size_t), Member&& member) {
        auto on_begin = [&](std::uint32_t n) { return (processor_.*begin)(n, idx); };
        if (auto s = headed(h, on_begin, member); !s) return s;
        return (processor_.*end)(idx);
    }

    // depth_ counts the collections open on the current path: the top-level collection raises it
    // to 1, and the 129th nested collection fails before its count is read. The decrement runs on
    // success and failure alike. Only collections are counted, because every other kind nests to a
    // fixed depth.
    Status read_collection(const Header& h, std::size_t idx) {
        if (depth_ == max_collection_depth) return Error::geometry(too_deep_text);
        ++depth_;
        auto status = read_multi(h, idx, &Processor::geometrycollection_begin, &Processor::geometrycollection_end,
                                 [&](const Header& m, std::size_t i) { return geometry(m, i); });
        --depth_;
        return status;
    }

    // A compound curve holds circular strings and line strings; a curve polygon and a multi
    // curve hold those and compound curves.
    Status read_curve_members(const Header& h, Compounds compounds) {
        // A compound curve inside a curve polygon or multi curve is read with Refused, so a
        // compound inside a compound stops as unsupported. Circular strings here send only their
        // vertex run, and line strings send untagged line string events.
        return headed_members(h, [&](const Header& m, std::size_t i) -> Status {
            switch (m.kind) {
                case circularstring:
                    return read_vertices(m);
                case linestring:
                    return read_linestring(m, Tag::Untagged, i);
                case compoundcurve:
                    if (compounds == Compounds::Allowed) return read_curve_members(m, Compounds::Refused);
                    [[fallthrough]];
                default:
                    return Error::unsupported();
            }
        });
    }

    // Members must be curve polygons or plain polygons; any other kind stops the read as
    // unsupported.
    Status read_multisurface(const Header& h) {
        return headed_members(h, [&](const Header& m, std::size_t i) -> Status {
            switch (m.kind) {
                case curvepolygon:
                    return read_curve_members(m, Compounds::Allowed);
                case polygon:
                    return read_polygon(m, Tag::Untagged, i);
                default:
                    return Error::unsupported();
            }
        });
    }

    const std::uint8_t* pos_;
    const std::uint8_t* end_;
    WkbDialect dialect_;
    Processor& processor_;
    int depth_ = 0;
};

}  // namespace

// Fewer than five bytes cannot hold the order byte and the type word, so ISO is chosen and the
// reader then reports truncation. Otherwise EWKB is chosen when any of the z, m or SRID flag bits
// is set; ISO type codes such as 3001 are far below those bits.
WkbDialect choose_dialect(std::span<const std::uint8_t> wkb) {
    if (wkb.size() < 5) return WkbDialect::iso;
    return (load_u32(wkb.data() + 1, wkb[0] == 1) & ewkb_flags) != 0 ? WkbDialect::ewkb : WkbDialect::iso;
}

// Each call makes a fresh reader, so the cursor and the collection depth never carry over from one
// read to the next.
Status read_wkb(std::span<const std::uint8_t> wkb, WkbDialect dialect, Processor& processor) {
    return WkbReader(wkb, dialect, processor).read();
}

}  // namespace formats
