// Spatial references through the C interface: EPSG codes resolved by PROJ, compound references
// from a vertical code, well-known text in and out, and the errors for what PROJ refuses.
#include <gtest/gtest.h>

#include <string>

#include "engine_test.h"

namespace {

using namespace engine_test;

struct Ids {
    uint32_t wkid;
    uint32_t vertical_wkid;
};

// ids_of reads both codes with one getter call each, so a test can compare the horizontal and the
// vertical code through a single call; a reference with no vertical part is expected to report 0
// as its vertical code.
Ids ids_of(KX_SpatialReferenceHandle sr) {
    return {KX_SpatialReference_getWKID(sr, ok()), KX_SpatialReference_getVerticalWKID(sr, ok())};
}

// The engine's text result goes through text_of into a std::string, so the tests can use
// starts_with, ends_with and find on it.
std::string wktext_of(KX_SpatialReferenceHandle sr) { return text_of(KX_SpatialReference_getWKText(sr, ok())); }

// One parameter row: the codes to build from, plus the fixed start and end the written text must
// have; the middle of the text is never checked, so only the leading name and the closing ID are
// pinned down.
struct FromCodes {
    int32_t wkid;
    int32_t vertical_wkid;  // 0: none
    const char* text_begins;
    const char* text_ends;
};

// Lets gtest show a failing row as its codes, e.g. "4326 + 5773", rather than as raw bytes.
void PrintTo(const FromCodes& c, std::ostream* os) { *os << c.wkid << " + " << c.vertical_wkid; }

// Builds the instance name from the codes: {4326, 5773} gives "ID_4326_5773" and {3857, 0} gives
// "ID_3857"; names must be unique within a suite, so two rows with the same pair of codes would
// clash.
std::string codes_name(const ::testing::TestParamInfo<FromCodes>& info) {
    std::string name = "ID_" + std::to_string(info.param.wkid);
    if (info.param.vertical_wkid != 0) name.append("_").append(std::to_string(info.param.vertical_wkid));
    return name;
}

class SpatialReferenceFromCodes : public EngineTest, public ::testing::WithParamInterface<FromCodes> {
protected:
    // A vertical code of 0 selects the one-code constructor, and any other value selects the
    // compound one, so 0 never reaches KX_SpatialReference_createVerticalWKID.
    SpatialReference create() const {
        const auto& c = GetParam();
        return SpatialReference(c.vertical_wkid == 0
                                    ? KX_SpatialReference_create(c.wkid, ok())
                                    : KX_SpatialReference_createVerticalWKID(c.wkid, c.vertical_wkid, ok()));
    }
};

TEST_P(SpatialReferenceFromCodes, ReportsItsCodesAndSingleLineText) {
    const auto& c = GetParam();
    auto sr = create();
    ASSERT_TRUE(sr);
    // Rows hold int32 codes while the getters return uint32; the cast compares like with like, and
    // it is exact here because every row's codes are positive.
    EXPECT_EQ(ids_of(sr.get()).wkid, static_cast<uint32_t>(c.wkid));
    EXPECT_EQ(ids_of(sr.get()).vertical_wkid, static_cast<uint32_t>(c.vertical_wkid));
    const std::string text = wktext_of(sr.get());
    // For 4326 + 5773 the text must open with the compound's name followed by its horizontal part,
    // and end with ID["EPSG",5773]]]; the three brackets close the ID, the vertical part and then
    // the compound, so the vertical ID is the last one written.
    EXPECT_TRUE(text.starts_with(c.text_begins)) << text;
    EXPECT_TRUE(text.ends_with(c.text_ends)) << text;
    // The written text must be a single line, with no newline anywhere in it.
    EXPECT_EQ(text.find('\n'), std::string::npos);
}

// The text the engine writes is read back as the same codes, the compound one included.
TEST_P(SpatialReferenceFromCodes, TextRoundTripKeepsTheCodes) {
    auto sr = create();
    ASSERT_TRUE(sr);
    // The engine's own text is fed back in; the temporary string lives until the end of the full
    // expression, so its c_str() stays valid for the whole call.
    SpatialReference back(KX_SpatialReference_createFromWKText(wktext_of(sr.get()).c_str(), ok()));
    ASSERT_TRUE(back);
    // The comparison is against what sr reports rather than the row's codes, so this test checks
    // only that reading and writing agree with each other.
    EXPECT_EQ(ids_of(back.get()).wkid, ids_of(sr.get()).wkid);
    EXPECT_EQ(ids_of(back.get()).vertical_wkid, ids_of(sr.get()).vertical_wkid);
}

// Each suffix is the ID of the last component written: the horizontal code for a single reference
// and the vertical code for a compound one.
INSTANTIATE_TEST_SUITE_P(
    Epsg, SpatialReferenceFromCodes,
    ::testing::Values(
        FromCodes{4326, 0, "GEOGCRS[\"WGS 84\",", "ID[\"EPSG\",4326]]"},
        FromCodes{3857, 0, "PROJCRS[\"WGS 84 / Pseudo-Mercator\",", "ID[\"EPSG\",3857]]"},
        FromCodes{32633, 0, "PROJCRS[\"WGS 84 / UTM zone 33N\",", "ID[\"EPSG\",32633]]"},
        FromCodes{4326, 5773, "COMPOUNDCRS[\"WGS 84 + EGM96 height\",GEOGCRS[\"WGS 84\",", "ID[\"EPSG\",5773]]]"},
        FromCodes{3857, 3855, "COMPOUNDCRS[\"WGS 84 / Pseudo-Mercator + EGM2008 height\",", "ID[\"EPSG\",3855]]]"}),
    codes_name);

// IDs that no EPSG code stands for, held by another authority of PROJ's database: each reports the
// ID it was made from and is read back from its text as that ID.
INSTANTIATE_TEST_SUITE_P(
    OtherAuthorities, SpatialReferenceFromCodes,
    ::testing::Values(FromCodes{102100, 0, "PROJCRS[\"WGS_1984_Web_Mercator_Auxiliary_Sphere\",",
                                "ID[\"ESRI\",102100]]"},
                      FromCodes{54009, 0, "PROJCRS[\"World_Mollweide\",", "ID[\"ESRI\",54009]]"},
                      FromCodes{102008, 5703, "COMPOUNDCRS[\"North_America_Albers_Equal_Area_Conic + NAVD88 height\",",
                                "ID[\"EPSG\",5703]]]"}),
    codes_name);

// Holds the unparameterised tests of text input and adds nothing to EngineTest.
class SpatialReferenceText : public EngineTest {};

// Text without an ID is identified when PROJ is certain of the match, and reports 0 otherwise.
TEST_F(SpatialReferenceText, IdentifiesWhatPROJIsCertainOf) {
    // All three inputs are horizontal geographic definitions in the older GEOGCS dialect; the
    // third has radius 6370000 and flattening 0, and it is expected to report 0 rather than a
    // code.
    const struct {
        const char* name;
        const char* wktext;
        uint32_t wkid;
    } cases[] = {
        {"older dialect of WGS 84",
         "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,298.257223563]],"
         "PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]",
         4326},
        {"text with its own ID",
         "GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],"
         "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433],AUTHORITY[\"EPSG\",\"4326\"]]",
         4326},
        {"a sphere nobody registered",
         "GEOGCS[\"Custom\",DATUM[\"Custom datum\",SPHEROID[\"Custom sphere\",6370000,0]],"
         "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]]",
         0},
    };
    // ASSERT_TRUE inside the loop ends the whole test at the first text that fails to parse; the
    // streamed name shows which case it was.
    for (const auto& c : cases) {
        SpatialReference sr(KX_SpatialReference_createFromWKText(c.wktext, ok()));
        ASSERT_TRUE(sr) << c.name;
        EXPECT_EQ(ids_of(sr.get()).wkid, c.wkid) << c.name;
        // None of these texts has a vertical part, so every case must report 0 as its vertical
        // code.
        EXPECT_EQ(ids_of(sr.get()).vertical_wkid, 0u) << c.name;
        // Input in the GEOGCS dialect must come back written as GEOGCRS[, whether or not it was
        // identified.
        EXPECT_NE(wktext_of(sr.get()).find("GEOGCRS["), std::string::npos) << c.name;
    }
}

TEST_F(SpatialReferenceText, UnidentifiedTextKeepsItsContent) {
    // Passes nullptr instead of ok() as the error record, so success shows only as a non-null
    // handle.
    SpatialReference sr(KX_SpatialReference_createFromWKText(
        "PROJCS[\"Local grid\",GEOGCS[\"Custom\",DATUM[\"Custom datum\",SPHEROID[\"Custom sphere\",6370000,0]],"
        "PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]],PROJECTION[\"Transverse_Mercator\"],"
        "PARAMETER[\"central_meridian\",11.5],PARAMETER[\"scale_factor\",0.9995],UNIT[\"metre\",1]]",
        nullptr));
    ASSERT_TRUE(sr);
    // With no code to write, the text must carry the definition itself: the name, the ellipsoid
    // with 6370000 and 0, and the central meridian 11.5 under the newer dialect's parameter name.
    EXPECT_EQ(ids_of(sr.get()).wkid, 0u);
    const std::string text = wktext_of(sr.get());
    EXPECT_TRUE(text.starts_with("PROJCRS[\"Local grid\",")) << text;
    EXPECT_NE(text.find("ELLIPSOID[\"Custom sphere\",6370000,0"), std::string::npos) << text;
    EXPECT_NE(text.find("PARAMETER[\"Longitude of natural origin\",11.5"), std::string::npos) << text;
}

// call is a plain function pointer, so each row's lambda must capture nothing; code and message
// are compared exactly, and additional as described at the check below.
struct Refusal {
    const char* name;
    KX_SpatialReferenceHandle (*call)(const KX_ErrorCallbackRecord*);
    int32_t code;
    const char* message;
    const char* additional;  // nullptr: PROJ's own words, only required to be there
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class SpatialReferenceRefusal : public EngineTest, public ::testing::WithParamInterface<Refusal> {};

// stderr is captured around the call to show that a refusal reaches the caller only through the
// error record and nothing is printed.
TEST_P(SpatialReferenceRefusal, IsAnEngineErrorAndPrintsNothing) {
    const auto& c = GetParam();
    Errors errors;
    // Capture starts before the call and is read right after it, so anything the engine prints
    // during the call ends up in printed.
    testing::internal::CaptureStderr();
    SpatialReference sr(c.call(errors.rec()));
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(sr);
    const Caught error = errors.only();
    EXPECT_EQ(error.code, c.code);
    EXPECT_EQ(error.message, c.message);
    // additional has three forms: a non-empty string must match exactly, "" requires the
    // additional text to be empty, and nullptr requires only that some text is present, leaving
    // the wording to PROJ.
    if (c.additional != nullptr)
        EXPECT_EQ(error.additional, c.additional);
    else
        EXPECT_FALSE(error.additional.empty());
    EXPECT_EQ(printed, "");
    // Without a record the refusal is only a null handle.
    EXPECT_EQ(c.call(nullptr), nullptr);
}

// Every row uses KX_ERROR_SPATIAL_REFERENCE except NullText, which is an invalid argument; unknown
// codes are echoed with their sign as given, e.g. "Unknown well-known ID -4326.". The name
// generator returns the row name, so names must be valid test identifiers without spaces.
INSTANTIATE_TEST_SUITE_P(
    Refused, SpatialReferenceRefusal,
    ::testing::Values(
        Refusal{"UnknownCode", [](auto rec) { return KX_SpatialReference_create(999999, rec); },
                KX_ERROR_SPATIAL_REFERENCE, "Unknown well-known ID 999999.", nullptr},
        Refusal{"ZeroCode", [](auto rec) { return KX_SpatialReference_create(0, rec); }, KX_ERROR_SPATIAL_REFERENCE,
                "Unknown well-known ID 0.", "No coordinate system has this ID."},
        Refusal{"NegativeCode", [](auto rec) { return KX_SpatialReference_create(-4326, rec); },
                KX_ERROR_SPATIAL_REFERENCE, "Unknown well-known ID -4326.", "No coordinate system has this ID."},
        Refusal{"VerticalAlone", [](auto rec) { return KX_SpatialReference_create(5773, rec); },
                KX_ERROR_SPATIAL_REFERENCE, "Well-known ID 5773 names a vertical coordinate system.",
                "A spatial reference needs a horizontal coordinate system."},
        Refusal{"UnknownVertical", [](auto rec) { return KX_SpatialReference_createVerticalWKID(4326, 999998, rec); },
                KX_ERROR_SPATIAL_REFERENCE, "Unknown well-known ID 999998.", nullptr},
        Refusal{"HorizontalAsVertical",
                [](auto rec) { return KX_SpatialReference_createVerticalWKID(4326, 3857, rec); },
                KX_ERROR_SPATIAL_REFERENCE, "Well-known ID 3857 does not name a vertical coordinate system.", ""},
        Refusal{"ThreeDimensionalWithVertical",
                [](auto rec) { return KX_SpatialReference_createVerticalWKID(4979, 5773, rec); },
                KX_ERROR_SPATIAL_REFERENCE, "Cannot combine the well-known IDs.", nullptr},
        Refusal{"CompoundWithVertical",
                [](auto rec) { return KX_SpatialReference_createVerticalWKID(9705, 5773, rec); },
                KX_ERROR_SPATIAL_REFERENCE, "Well-known ID 9705 already has a vertical coordinate system.", ""},
        Refusal{"UnknownHorizontalWithVertical",
                [](auto rec) { return KX_SpatialReference_createVerticalWKID(999999, 5773, rec); },
                KX_ERROR_SPATIAL_REFERENCE, "Unknown well-known ID 999999.", nullptr},
        Refusal{"NotWellKnownText", [](auto rec) { return KX_SpatialReference_createFromWKText("NOT WKT", rec); },
                KX_ERROR_SPATIAL_REFERENCE, "Invalid well-known text.", nullptr},
        Refusal{"EmptyText", [](auto rec) { return KX_SpatialReference_createFromWKText("", rec); },
                KX_ERROR_SPATIAL_REFERENCE, "Invalid well-known text.", nullptr},
        Refusal{"UnbalancedText",
                [](auto rec) { return KX_SpatialReference_createFromWKText("GEOGCS[\"WGS 84\",DATUM[", rec); },
                KX_ERROR_SPATIAL_REFERENCE, "Invalid well-known text.", nullptr},
        Refusal{"EllipsoidText",
                [](auto rec) {
                    // The text parses as a definition but only of an ellipsoid, so it is refused
                    // with its own additional text instead of the generic one.
                    return KX_SpatialReference_createFromWKText("ELLIPSOID[\"GRS 1980\",6378137,298.257222101]", rec);
                },
                KX_ERROR_SPATIAL_REFERENCE, "Invalid well-known text.",
                "The text does not describe a coordinate system."},
        Refusal{"VerticalText",
                [](auto rec) {
                    // A vertical system given alone as text gets the same additional text as a
                    // vertical code given alone to KX_SpatialReference_create.
                    return KX_SpatialReference_createFromWKText(
                        "VERTCRS[\"EGM96 height\",VDATUM[\"EGM96 geoid\"],CS[vertical,1],"
                        "AXIS[\"gravity-related height (H)\",up,LENGTHUNIT[\"metre\",1]]]",
                        rec);
                },
                KX_ERROR_SPATIAL_REFERENCE, "Invalid well-known text.",
                "A spatial reference needs a horizontal coordinate system."},
        Refusal{"NullText", [](auto rec) { return KX_SpatialReference_createFromWKText(nullptr, rec); },
                KX_ERROR_INVALID_ARGUMENT, "Null well-known text.", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
