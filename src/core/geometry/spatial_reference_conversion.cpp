// The model spatial reference into and out of the engine.
#include "core/geometry/engine_sr.h"
#include "core/geometry/spatial_reference.h"

namespace core::geometry {

namespace {

using Engine = ::geometry::spatial_reference::SpatialReference;

// Wraps an engine constructor's result, turning an engine error into the model's error.
GeoResult<EngineSr> made(::geometry::Result<Engine> result) {
    if (!result) return std::unexpected(VeltGeoErr::from_engine(result.error()));
    return EngineSr(std::move(*result));
}

}  // namespace

// latest_wkid is preferred over wkid and latest_vcs_wkid over vcs_wkid. A horizontal id wins over
// wkt, and a vertical id counts only alongside a horizontal one. With no sr, or neither an id nor
// wkt, the result is a successful empty EngineSr rather than an error; wkt2 is never read.
GeoResult<EngineSr> to_geom_sr(const std::optional<SpatialReference>& sr) {
    if (!sr) return std::nullopt;
    if (const auto horizontal = sr->latest_wkid ? sr->latest_wkid : sr->wkid) {
        const auto vertical = sr->latest_vcs_wkid ? sr->latest_vcs_wkid : sr->vcs_wkid;
        return made(vertical ? Engine::with_wkid_vertical_wkid(*horizontal, *vertical)
                             : Engine::with_wkid(*horizontal));
    }
    if (sr->wkt) return made(Engine::with_wktext(*sr->wkt));
    return std::nullopt;
}

EngineSrMemo::EngineSrMemo() = default;
EngineSrMemo::EngineSrMemo(EngineSrMemo&&) noexcept = default;
EngineSrMemo::~EngineSrMemo() = default;

// The cached engine reference is reused while the model reference equals the last one converted,
// so a run of points that all carry wkid 4326 is converted once.
GeoResult<const EngineSr*> EngineSrMemo::lend(const std::optional<SpatialReference>& sr) {
    if (key_ && *key_ == sr) return &engine_;
    key_.reset();  // no key while `engine_` is being replaced
    auto made = to_geom_sr(sr);
    if (!made) return std::unexpected(std::move(made.error()));
    engine_ = std::move(*made);
    // key_ is set only after engine_ holds the new value, so a failed conversion leaves no key and
    // the next call converts again.
    key_ = sr;
    return &engine_;
}

// The pointer refers into memo or into own, so it stays valid only while that object lives and is
// not changed.
GeoResult<const EngineSr*> engine_sr_of(const std::optional<SpatialReference>& sr, EngineSrMemo* memo, EngineSr& own) {
    if (memo != nullptr) return memo->lend(sr);
    auto made = to_geom_sr(sr);
    if (!made) return std::unexpected(std::move(made.error()));
    own = std::move(*made);
    return &own;
}

// A zero from the engine means no id. wkt is filled only when there is no horizontal wkid, and an
// empty text is left unset; the latest ids are never filled.
SpatialReference sr_convert(const Engine& sr) {
    SpatialReference record;
    const uint32_t wkid = sr.wkid();
    const uint32_t vertical = sr.vertical_wkid();
    if (wkid != 0) record.wkid = wkid;
    if (vertical != 0) record.vcs_wkid = vertical;
    if (wkid == 0) {
        std::string text = sr.wktext();
        if (!text.empty()) record.wkt = std::move(text);
    }
    return record;
}

}  // namespace core::geometry
