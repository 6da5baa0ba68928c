// Datum transformations and the transformation catalog: the queries' policies and exact texts,
// the directory of the data files, and the catalog's list, owned item by item.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine_test.h"
#include "fake_slot.h"
#include "geometry/c_string.h"
#include "geometry/environment.h"
#include "geometry/transformation_catalog.h"

namespace {

using namespace geometry;
using bindings::CorvaneFFI;
using datum_transformation::DatumTransformationOwned;
using datum_transformation_type::DatumTransformationType;
namespace catalog = transformation_catalog;

// Transformations are stand-ins that the engine never reads (each row arms a fault, which the
// engine reports before it looks at its arguments); their destroys are counted here instead.
struct StandIn {
    // Sixteen aligned bytes whose address serves as a handle distinct from the others.
    alignas(16) char storage[16]{};
    KX_DatumTransformationHandle handle() { return reinterpret_cast<KX_DatumTransformationHandle>(storage); }
};

class DatumTransformationTest : public EngineTest {
protected:
    // Destroys are counted; with `fail_destroy` the engine reports an error for the next one.
    FakeSlot<&CorvaneFFI::KX_DatumTransformation_destroy> destroy_{
        [this](KX_DatumTransformationHandle handle, const KX_ErrorCallbackRecord* rec) {
            // Every handle passed is logged in order. The real destroy runs only when fail_destroy
            // is set, and only to make the engine report the armed fault.
            destroyed.push_back(handle);
            if (!fail_destroy) return;
            // Reset before forwarding, so just one destroy fails.
            fail_destroy = false;
            fail_next("KX_DatumTransformation_destroy");
            destroy_.original()(handle, rec);
        }};
    std::vector<KX_DatumTransformationHandle> destroyed;
    bool fail_destroy = false;
    // Three separate objects give three distinct handle values for the tests to compare.
    StandIn first, second, third;
};

// Builds the full stop text that a getter produces when an armed fault is raised, embedding the
// error's debug form.
std::string injected_stop(const std::string& function) {
    return "Internal error: Unexpected error returned from internal function " + function +
           ": Error { code: 1000, msg: \"Injected failure in " + function +
           ".\", additional_msg: \"Raised by a test hook.\" }";
}

// The getters stop on an engine error, while get_inverse hands the error back as a value.
TEST_F(DatumTransformationTest, TheGettersStopOnAnEngineErrorAndGetInverseReturnsIt) {
    auto owned = DatumTransformationOwned::from_handle(first.handle());
    struct Case {
        const char* function;
        std::function<void()> query;
    };
    const Case stops[] = {
        {"KX_DatumTransformation_getName", [&] { (void)owned.name(); }},
        {"KX_DatumTransformation_getObjectType", [&] { (void)owned.object_type(); }},
        {"KX_DatumTransformation_getInputSpatialReference", [&] { (void)owned.input_spatial_reference(); }},
        {"KX_DatumTransformation_getOutputSpatialReference", [&] { (void)owned.output_spatial_reference(); }},
        {"KX_DatumTransformation_getIsMissingTarnelFiles", [&] { (void)owned.is_missing_tarnel_files(); }},
    };
    // A fault armed for one getter is consumed by that getter, so each row fails on its own.
    for (const auto& c : stops) {
        fail_next(c.function);
        EXPECT_EQ(stop_message(c.query), injected_stop(c.function));
    }
    fail_next("KX_DatumTransformation_getInverse");
    auto inverse = owned.get_inverse();
    ASSERT_FALSE(inverse.has_value());
    EXPECT_EQ(inverse.error().msg, "Injected failure in KX_DatumTransformation_getInverse.");
}

// Null answers: no spatial reference is none, no inverse a fault; the kind must be 1 or 2.
TEST_F(DatumTransformationTest, NullAnswersAndKindCodes) {
    auto owned = DatumTransformationOwned::from_handle(first.handle());
    // A null input or output spatial reference becomes an empty optional. A null inverse stops
    // instead.
    fail_next("KX_DatumTransformation_getInputSpatialReference", KXT_FAIL_RETURN_NULL);
    EXPECT_EQ(owned.input_spatial_reference(), std::nullopt);
    fail_next("KX_DatumTransformation_getOutputSpatialReference", KXT_FAIL_RETURN_NULL);
    EXPECT_EQ(owned.output_spatial_reference(), std::nullopt);
    fail_next("KX_DatumTransformation_getInverse", KXT_FAIL_RETURN_NULL);
    EXPECT_EQ(stop_message([&] { (void)owned.get_inverse(); }),
              "Internal error: Unexpected null handle returned from core DatumTransformation for "
              "DatumTransformationOwned");

    // The patch reads `code` at each call, so one patch serves every kind tried below.
    int32_t code = 0;
    FakeSlot<&CorvaneFFI::KX_DatumTransformation_getObjectType> kind(
        [&](KX_DatumTransformationHandle, const KX_ErrorCallbackRecord*) { return code; });
    code = 1;
    EXPECT_EQ(owned.object_type(), DatumTransformationType::Geographic);
    code = 2;
    EXPECT_EQ(owned.object_type(), DatumTransformationType::HorizontalVertical);
    // Only 1 and 2 map to kinds. Zero, 3, negatives and 99 all stop with the conversion failure.
    for (int32_t other : {0, 3, -1, 99}) {
        code = other;
        EXPECT_EQ(stop_message([&] { (void)owned.object_type(); }),
                  "Internal error: Unexpected failure to transform return value");
    }
    EXPECT_EQ(datum_transformation_type::try_from(3).error().display(),
              "Conversion between types failed: Tried to convert from bindings::KX_DatumTransformationType to "
              "DatumTransformationType");
}

TEST_F(DatumTransformationTest, AnInverseIsANewOwnerDestroyedOnce) {
    {
        auto owned = DatumTransformationOwned::from_handle(first.handle());
        // Declared before `inverse`, so at scope exit `inverse` is destroyed first, then this
        // patch, then `owned`. That gives the order second, first.
        FakeSlot<&CorvaneFFI::KX_DatumTransformation_getInverse> inverse_of(
            [&](KX_DatumTransformationHandle, const KX_ErrorCallbackRecord*) { return second.handle(); });
        auto inverse = owned.get_inverse();
        ASSERT_TRUE(inverse.has_value());
        EXPECT_EQ(inverse->handle(), second.handle());
        // get_inverse destroys nothing. Both owners are still alive here.
        EXPECT_TRUE(destroyed.empty());
    }
    EXPECT_EQ(destroyed, (std::vector<KX_DatumTransformationHandle>{second.handle(), first.handle()}));
}

TEST_F(DatumTransformationTest, AFailedDestroyNamesTheOwner) {
    fail_destroy = true;
    // The temporary owner is destroyed at the end of this expression, and the failing destroy
    // stops naming DatumTransformationOwned. Only the part kept by without_record is compared.
    EXPECT_EQ(without_record(stop_message([&] { (void)DatumTransformationOwned::from_handle(first.handle()); })),
              "Internal error: Unexpected error while destroying internal handle to DatumTransformationOwned");
    // The destroy was attempted exactly once.
    EXPECT_EQ(destroyed.size(), 1u);
    // A null handle stops at from_handle itself, before any owner exists.
    EXPECT_EQ(stop_message([] { (void)DatumTransformationOwned::from_handle(nullptr); }),
              "Internal error: Unexpected null handle returned from core DatumTransformation for "
              "DatumTransformationOwned");
}

// An engine string stand-in: its bytes are given here, its destroy is counted.
class StringStandIn {
public:
    explicit StringStandIn(std::string text) : text_(std::move(text)) {}
    // The handle is the object's own address, and `of` casts it back, so the patched slots can
    // serve its text and count its destroys.
    KX_StringHandle handle() { return reinterpret_cast<KX_StringHandle>(this); }
    static StringStandIn& of(KX_StringHandle handle) { return *reinterpret_cast<StringStandIn*>(handle); }
    const std::string text_;
    int destroyed = 0;
};

class CatalogTest : public EngineTest {};

TEST_F(CatalogTest, TheDirectoryIsWhatTheEngineReportsAndAnEmptyTextIsNone) {
    environment::init();  // its own engine string must not meet the stand-ins below
    struct Case {
        std::optional<std::string> reported;  // none: a null handle
        std::optional<std::string> expected;
    };
    // A null handle and an empty text both give none. Only a non-empty text is passed through.
    for (const Case& c :
         {Case{std::nullopt, std::nullopt}, Case{"", std::nullopt}, Case{"/data/grids", "/data/grids"}}) {
        // Lives through the whole iteration, so the handle returned by the patch stays valid until
        // the checks below.
        std::optional<StringStandIn> text;
        if (c.reported) text.emplace(*c.reported);
        // Serves the bytes of `text_` with an explicit size, so no terminator is needed.
        FakeSlot<&CorvaneFFI::KX_String_getByteArray> bytes(
            [](KX_StringHandle handle, size_t* size, const KX_ErrorCallbackRecord*) {
                *size = StringStandIn::of(handle).text_.size();
                return reinterpret_cast<const uint8_t*>(StringStandIn::of(handle).text_.data());
            });
        FakeSlot<&CorvaneFFI::KX_String_destroy> destroy(
            [](KX_StringHandle handle, const KX_ErrorCallbackRecord*) { ++StringStandIn::of(handle).destroyed; });
        FakeSlot<&CorvaneFFI::KX_TransformationCatalog_getTarnelDirectory> directory(
            [&](const KX_ErrorCallbackRecord*) { return text ? text->handle() : nullptr; });
        EXPECT_EQ(catalog::tarnel_directory(), c.expected);
        // Each non-null string is destroyed exactly once, the empty one included.
        if (text) {
            EXPECT_EQ(text->destroyed, 1);
        }
    }
    fail_next("KX_TransformationCatalog_getTarnelDirectory");
    EXPECT_EQ(stop_message([] { (void)catalog::tarnel_directory(); }),
              injected_stop("KX_TransformationCatalog_getTarnelDirectory"));
}

// The path reaches the engine exactly, none as a null pointer; a path holding a NUL never reaches
// it and is an ordinary error naming the position.
TEST_F(CatalogTest, SettingTheDirectoryPassesThePathOrRefusesANul) {
    std::vector<std::string> sent;
    {
        // Scoped to this block, so the call at the end reaches the engine with the armed fault.
        FakeSlot<&CorvaneFFI::KX_TransformationCatalog_setTarnelDirectory> set(
            [&](const char* directory, const KX_ErrorCallbackRecord*) {
                // A null pointer is recorded as "(null)" so it can be told apart from the empty
                // path.
                sent.push_back(directory == nullptr ? "(null)" : directory);
            });
        EXPECT_TRUE(catalog::_set_tarnel_directory("/data/grids").has_value());
        EXPECT_TRUE(catalog::_set_tarnel_directory("").has_value());
        EXPECT_TRUE(catalog::_set_tarnel_directory(std::nullopt).has_value());
        // The view spans 12 bytes. "/data" fills positions 0 to 4, so the NUL is at position 5,
        // the position the error names.
        auto refused = catalog::_set_tarnel_directory(std::string_view("/data\0/grids", 12));
        ASSERT_FALSE(refused.has_value());
        EXPECT_EQ(refused.error().code, c_string::kInteriorNulCode);
        EXPECT_EQ(refused.error().display(),
                  "Path contains interior nulls: The path holds a NUL character at position 5");
    }
    // The refused path never reached the engine, so only three calls were recorded.
    EXPECT_EQ(sent, (std::vector<std::string>{"/data/grids", "", "(null)"}));
    fail_next("KX_TransformationCatalog_setTarnelDirectory");
    auto failed = catalog::_set_tarnel_directory("/data/grids");
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().msg, "Injected failure in KX_TransformationCatalog_setTarnelDirectory.");
}

// A catalog answer of stand-in transformations, read through real engine elements: `values[i]` is
// the transformation of item i; at item `fail_at` the value cannot be read.
struct FakeList {
    // `values[i]` is returned for item i.
    std::vector<KX_DatumTransformationHandle> values;
    // SIZE_MAX means no item fails.
    size_t fail_at = SIZE_MAX;
    // Every element made by KX_Array_at, in order. Its size gives the index of the item being
    // read.
    std::vector<KX_ElementHandle> elements;
    // How many times the list was destroyed as an array, for checking that this happens once.
    int array_destroyed = 0;
};
// The captureless lambdas in query reach the list being read through this pointer.
FakeList* g_list = nullptr;
// The real value getter, called at `fail_at` so that the engine itself reports the armed fault.
KX_DatumTransformationHandle (*g_engine_value)(KX_ElementHandle, const KX_ErrorCallbackRecord*) = nullptr;

// Derives from DatumTransformationTest so that destroys of the returned owners are counted and
// never reach the engine.
class CatalogListTest : public DatumTransformationTest {
protected:
    std::vector<std::string> calls;

    // The query from 4267 to 4326 over `list`, recording its arguments.
    std::vector<DatumTransformationOwned> query(FakeList& list, const envelope::Envelope* area, bool ignore) {
        const auto nad27 = *spatial_reference::SpatialReference::with_wkid(4267);
        const auto wgs84 = *spatial_reference::SpatialReference::with_wkid(4326);
        g_list = &list;
        FakeSlot<
            &CorvaneFFI::KX_TransformationCatalog_getTransformationsBySuitabilityWithAreaOfInterestAndIgnoreVertical>
            catalog_query([&](KX_SpatialReferenceHandle in, KX_SpatialReferenceHandle out, KX_GeometryHandle aoi,
                              int32_t ignore_vertical, const KX_ErrorCallbackRecord*) {
                // Records whether the two spatial references were passed through, whether an area
                // was given, and the flag as the engine receives it. For example, "pair area 1".
                calls.push_back(std::string(in == nad27.handle() && out == wgs84.handle() ? "pair" : "other") +
                                (aoi ? " area " : " null ") + std::to_string(ignore_vertical));
                // The list's own address serves as the array handle.
                return reinterpret_cast<KX_ArrayHandle>(&list);
            });
        FakeSlot<&CorvaneFFI::KX_Array_getSize> size(
            [](KX_ArrayHandle, const KX_ErrorCallbackRecord*) { return uint64_t(g_list->values.size()); });
        // Creates a real element on each call, ignoring the index argument. The position comes
        // from `elements` instead.
        FakeSlot<&CorvaneFFI::KX_Array_at> at([](KX_ArrayHandle, uint64_t, const KX_ErrorCallbackRecord* rec) {
            g_list->elements.push_back(bindings::ffi().KX_Element_create(rec));
            return g_list->elements.back();
        });
        FakeSlot<&CorvaneFFI::KX_Array_destroy> destroy(
            [](KX_ArrayHandle, const KX_ErrorCallbackRecord*) { ++g_list->array_destroyed; });
        FakeSlot<&CorvaneFFI::KX_Element_getValueAsDatumTransformation> value(
            [](KX_ElementHandle element, const KX_ErrorCallbackRecord* rec) -> KX_DatumTransformationHandle {
                // The element just made (the engine may reuse the address of one destroyed).
                const size_t index = g_list->elements.size() - 1;
                if (index == g_list->fail_at) {
                    fail_next("KX_Element_getValueAsDatumTransformation");
                    return g_engine_value(element, rec);
                }
                return g_list->values[index];
            });
        // Captured before the query runs, so the value hook can forward to it at `fail_at`.
        g_engine_value = value.original();
        return catalog::get_transformations_by_suitability_with_area_of_interest_and_ignore_vertical(nad27, wgs84, area,
                                                                                                     ignore);
    }
};

TEST_F(CatalogListTest, ItemsComeInTheEnginesOrderEachOwnedOnce) {
    FakeList list{{first.handle(), second.handle(), third.handle()}};
    const auto area = envelope::Envelope::with_x_y(-130, -60, 20, 55);
    {
        auto transformations = query(list, &area, true);
        ASSERT_EQ(transformations.size(), 3u);
        EXPECT_EQ(transformations[0].handle(), first.handle());
        EXPECT_EQ(transformations[2].handle(), third.handle());
        // The array is destroyed once as soon as the list is built, while all three owners are
        // still alive.
        EXPECT_EQ(list.array_destroyed, 1);
        EXPECT_TRUE(destroyed.empty());
    }
    // The three owners are destroyed when the list goes out of scope.
    EXPECT_EQ(destroyed.size(), 3u);

    FakeList empty;
    EXPECT_TRUE(query(empty, nullptr, false).empty());
    // An empty answer still destroys its array.
    EXPECT_EQ(empty.array_destroyed, 1);
    // The first query passed an area and true, the second none and false.
    EXPECT_EQ(calls, (std::vector<std::string>{"pair area 1", "pair null 0"}));
}

TEST_F(CatalogListTest, EveryFailureIsAFault) {
    FakeList list{{first.handle(), second.handle(), third.handle()}, 2};
    // Failing at item 2 stops the query.
    EXPECT_EQ(stop_message([&] { (void)query(list, nullptr, false); }),
              "Internal error: Unexpected failure to transform return value");
    // The two transformations already taken are destroyed, in list order, and the array is
    // destroyed once.
    EXPECT_EQ(destroyed, (std::vector<KX_DatumTransformationHandle>{first.handle(), second.handle()}));
    EXPECT_EQ(list.array_destroyed, 1);

    const char* query_function =
        "KX_TransformationCatalog_getTransformationsBySuitabilityWithAreaOfInterestAndIgnoreVertical";
    const auto nad27 = *spatial_reference::SpatialReference::with_wkid(4267);
    const auto wgs84 = *spatial_reference::SpatialReference::with_wkid(4326);
    fail_next(query_function);
    EXPECT_EQ(stop_message([&] {
                  (void)catalog::get_transformations_by_suitability_with_area_of_interest_and_ignore_vertical(
                      nad27, wgs84, nullptr, false);
              }),
              injected_stop(query_function));
    // A null array answer stops with its own message rather than being treated as an empty list.
    fail_next(query_function, KXT_FAIL_RETURN_NULL);
    EXPECT_EQ(stop_message([&] {
                  (void)catalog::get_transformations_by_suitability_with_area_of_interest_and_ignore_vertical(
                      nad27, wgs84, nullptr, false);
              }),
              "Internal error: Received null KX_ArrayHandle");
}

}  // namespace
