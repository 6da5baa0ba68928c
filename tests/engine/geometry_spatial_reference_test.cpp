// Spatial references travel with geometries: shared, never taken over from the caller, through
// builders, parts and segments, and through the JSON text.
#include "engine_test.h"

namespace engine_test {
namespace {

class GeometrySpatialReferenceTest : public EngineTest {
protected:
    // Makes the EPSG:4326 reference each test starts from; the ASSERT ends the test at once if it
    // could not be made, so no test body runs without one.
    void SetUp() override {
        EngineTest::SetUp();
        Errors errors;
        wgs84_.reset(KX_SpatialReference_create(4326, errors.rec()));
        // PROJ's database comes with scripts/install-deps; without it this suite fails, never skips.
        ASSERT_TRUE(errors.empty()) << "EPSG:4326 unavailable: " << errors.all().front().message;
    }
    void TearDown() override {
        wgs84_.reset();
        EngineTest::TearDown();
    }

    // Returns 0 when the geometry has no reference, so 0 also stands for a reference without a
    // WKID, as the custom WKT one in the last test.
    static uint32_t wkid_of(KX_GeometryHandle g) {
        SpatialReference sr(KX_Geometry_getSpatialReference(g, ok()));
        return sr ? KX_SpatialReference_getWKID(sr.get(), ok()) : 0;
    }

    SpatialReference wgs84_;
};

TEST_F(GeometrySpatialReferenceTest, GeometriesShareTheReferenceTheyAreGiven) {
    Geometry p(KX_Point_createWithXYSpatialReference(wgs84_.get(), 1, 2, ok()));
    Geometry e(KX_Envelope_createWithXYSpatialReference(wgs84_.get(), 0, 1, 0, 1, ok()));
    wgs84_.reset();  // the caller's handle goes; the geometries keep theirs
    EXPECT_EQ(wkid_of(p.get()), 4326u);
    EXPECT_EQ(wkid_of(e.get()), 4326u);
    // Geometries derived from one, such as an envelope's centre or a point's extent, carry the
    // same reference.
    Geometry centre(KX_Envelope_getCenter(e.get(), ok()));
    EXPECT_EQ(wkid_of(centre.get()), 4326u);
    Geometry extent(KX_Geometry_getExtent(p.get(), ok()));
    EXPECT_EQ(wkid_of(extent.get()), 4326u);
    // A point made without a reference reports none at all, not an empty reference.
    Geometry plain = point(1, 2);
    EXPECT_EQ(KX_Geometry_getSpatialReference(plain.get(), ok()), nullptr);
}

TEST_F(GeometrySpatialReferenceTest, BuildersGiveTheirReferenceToWhatTheyBuildAndItsPoints) {
    Builder builder(KX_PolylineBuilder_createFromSpatialReference(wgs84_.get(), ok()));
    MutableParts parts(KX_MutablePartCollection_createWithSpatialReference(wgs84_.get(), ok()));
    MutablePart part(KX_MutablePart_createWithSpatialReference(wgs84_.get(), ok()));
    // Dropped before any point is added, so the builder, the part collection and the part must
    // each hold the reference themselves for the built polyline and its points to report 4326.
    wgs84_.reset();
    KX_MutablePart_addPointXY(part.get(), 0, 0, ok());
    KX_MutablePart_addPointXY(part.get(), 1, 1, ok());
    KX_MutablePartCollection_addPart(parts.get(), part.get(), ok());
    KX_MultipartBuilder_setParts(builder.get(), parts.get(), ok());
    Geometry g(KX_GeometryBuilder_toGeometry(builder.get(), ok()));
    EXPECT_EQ(wkid_of(g.get()), 4326u);
    ImmutablePart read = part_of(g.get(), 0);
    // Index 1 is the second vertex added, (1, 1); a point read from a part takes the part's
    // reference.
    Geometry p(KX_ImmutablePart_getPoint(read.get(), 1, ok()));
    EXPECT_EQ(wkid_of(p.get()), 4326u);
}

// Points read back are made over from points the thread destroyed: each must carry only what it
// was made with (its vertex, dimensions and reference), nothing its earlier use left (the GEOS form
// a relation made of it), and outlive what it was read from.
TEST_F(GeometrySpatialReferenceTest, APointMadeAgainCarriesOnlyWhatItIsMadeWith) {
    Geometry square = from_json(R"({"rings":[[[0,0],[0,4],[4,4],[4,0],[0,0]]],"spatialReference":{"wkid":4326}})");
    Geometry diagonal = from_json(R"({"paths":[[[0,0],[4,4]]]})");
    Geometry plain = from_json(R"({"hasZ":true,"paths":[[[10,11,12],[13,14,15]]]})");
    // Counted so the check after the block shows that every Geometry made inside it, including the
    // temporary parts, was destroyed.
    const int64_t live = KXT_live_objects("Geometry");
    {
        Geometry on(KX_Point_createWithXY(2, 2, ok()));  // destroyed last, the first made again
        Geometry inside(KX_ImmutablePart_getPoint(part_of(square.get(), 0).get(), 0, ok()));
        // (2, 2) lies on the diagonal from (0, 0) to (4, 4), so the relation holds.
        EXPECT_EQ(KX_GeometryEngine_intersects(diagonal.get(), on.get(), ok()), 1);
        EXPECT_EQ(wkid_of(inside.get()), 4326u);
    }
    EXPECT_EQ(KXT_live_objects("Geometry"), live);
    // (1, 3) is off the diagonal, so 0 is expected; a point made again that kept the GEOS form
    // left by the relation on (2, 2) would give 1.
    Geometry off(KX_Point_createWithXY(1, 3, ok()));
    EXPECT_EQ(KX_GeometryEngine_intersects(diagonal.get(), off.get(), ok()), 0);
    // Index 1 of the path is (13, 14, 15): no reference, and Z kept from the input.
    Geometry read(KX_ImmutablePart_getPoint(part_of(plain.get(), 0).get(), 1, ok()));
    EXPECT_EQ(KX_Geometry_getSpatialReference(read.get(), ok()), nullptr);
    EXPECT_EQ(KX_Geometry_getHasZ(read.get(), ok()), 1);
    EXPECT_EQ(KX_Point_getZ(read.get(), ok()), 15);
    // Index 2 of the ring is (4, 4), read before the square is released.
    Geometry corner(KX_ImmutablePart_getPoint(part_of(square.get(), 0).get(), 2, ok()));
    square.reset();  // the point outlives its part and its geometry
    EXPECT_EQ(wkid_of(corner.get()), 4326u);
    EXPECT_EQ(KX_Point_getX(corner.get(), ok()), 4);
    EXPECT_EQ(KX_Point_getY(corner.get(), ok()), 4);
    EXPECT_EQ(KX_Geometry_getHasZ(corner.get(), ok()), 0);
}

TEST_F(GeometrySpatialReferenceTest, JsonCarriesTheReference) {
    Geometry g = from_json(R"({"x":1,"y":2,"spatialReference":{"wkid":4326}})");
    EXPECT_EQ(wkid_of(g.get()), 4326u);
    // Coordinates are written back as doubles, 1 as 1.0, with the reference after them.
    EXPECT_EQ(to_json(g.get()), R"({"x":1.0,"y":2.0,"spatialReference":{"wkid":4326}})");
    // When both are given, latestWkid decides: the geometry reports 3857, not 102100.
    Geometry latest = from_json(R"({"points":[],"spatialReference":{"wkid":102100,"latestWkid":3857}})");
    EXPECT_EQ(wkid_of(latest.get()), 3857u);
    // An explicit null reference gives a geometry with none rather than an error.
    Geometry none = from_json(R"({"points":[],"spatialReference":null})");
    EXPECT_EQ(KX_Geometry_getSpatialReference(none.get(), ok()), nullptr);
    Errors errors;
    // A WKID with no known reference fails the whole read: no geometry, and exactly one error
    // recorded.
    EXPECT_EQ(KX_Geometry_fromJSON(R"({"x":1,"y":2,"spatialReference":{"wkid":999999}})", errors.rec()), nullptr);
    EXPECT_EQ(errors.all().size(), 1u);
}

TEST_F(GeometrySpatialReferenceTest, JsonCarriesVerticalAndUnidentifiedReferences) {
    // The vertical reference's vcsWkid is kept and written back beside the horizontal WKID.
    Geometry vertical = from_json(R"({"x":1,"y":2,"z":3,"spatialReference":{"wkid":4326,"vcsWkid":5773}})");
    EXPECT_EQ(to_json(vertical.get()), R"({"x":1.0,"y":2.0,"z":3.0,"spatialReference":{"wkid":4326,"vcsWkid":5773}})");

    // Quotes are escaped because the WKT is placed inside a JSON string.
    const std::string wkt =
        R"(PROJCS[\"custom\",GEOGCS[\"WGS 84\",DATUM[\"WGS_1984\",SPHEROID[\"WGS 84\",6378137,298.257223563]],)"
        R"(PRIMEM[\"Greenwich\",0],UNIT[\"degree\",0.0174532925199433]],PROJECTION[\"Transverse_Mercator\"],)"
        R"(PARAMETER[\"latitude_of_origin\",0],PARAMETER[\"central_meridian\",13.3],PARAMETER[\"scale_factor\",0.9996],)"
        R"(PARAMETER[\"false_easting\",500000],PARAMETER[\"false_northing\",0],UNIT[\"metre\",1]])";
    Geometry custom = from_json(R"({"x":1,"y":2,"spatialReference":{"wkt":")" + wkt + R"("}})");
    // A reference given only by WKT has no WKID, so wkid_of answers 0.
    EXPECT_EQ(wkid_of(custom.get()), 0u);
    const std::string written = to_json(custom.get());
    EXPECT_NE(written.find(R"("spatialReference":{"wkt":")"), std::string::npos) << written;
    // Reading what was written and writing it again must give the same text, so the WKT survives a
    // round trip.
    Geometry again = from_json(written);
    EXPECT_EQ(to_json(again.get()), written);
}

}  // namespace
}  // namespace engine_test
