// Extending a polyline's ends to an extender, by the options.
#include "planar_test.h"

namespace engine_test {
namespace {

// One case: the input polyline's JSON, the options passed to extend, and the exact JSON expected
// back.
struct Extension {
    const char* line;
    int32_t options;
    // A null here means extend must return null without reporting an error.
    const char* extended;  // null: no extension possible
};

TEST(PlanarExtend, EndsContinueToTheExtenderByTheOptions) {
    // Two vertical paths, at x = 10 and at x = -10, each spanning y = -10 to 10. A horizontal line
    // along y = 0 can therefore reach one of them from each end.
    Geometry extender = from_json(R"({"paths":[[[10,-10],[10,10]],[[-10,-10],[-10,10]]]})");
    // Traced for the first case: (0,0)→(5,0), with m equal to x, gains (-10,0) before it and
    // (10,0) after it. Their m values are carried on at the same rate, giving -10 and 10. The
    // other rows expect the end vertices moved instead, m kept, m dropped, or only one end
    // extended.
    const Extension kCases[] = {
        {R"({"hasM":true,"paths":[[[0,0,0],[5,0,5]]]})", 0,
         R"({"hasM":true,"paths":[[[-10.0,0.0,-10.0],[0.0,0.0,0.0],[5.0,0.0,5.0],[10.0,0.0,10.0]]]})"},
        {R"({"hasM":true,"paths":[[[0,0,0],[5,0,5]]]})", 1,
         R"({"hasM":true,"paths":[[[-10.0,0.0,-10.0],[10.0,0.0,10.0]]]})"},
        {R"({"hasM":true,"paths":[[[0,0,0],[5,0,5]]]})", 1 | 2,
         R"({"hasM":true,"paths":[[[-10.0,0.0,0.0],[10.0,0.0,5.0]]]})"},
        {R"({"hasM":true,"paths":[[[0,0,0],[5,0,5]]]})", 1 | 4,
         R"({"hasM":true,"paths":[[[-10.0,0.0,null],[10.0,0.0,null]]]})"},
        {R"({"paths":[[[0,0],[5,0]]]})", 8, R"({"paths":[[[0.0,0.0],[5.0,0.0],[10.0,0.0]]]})"},
        {R"({"paths":[[[0,0],[5,0]]]})", 16, R"({"paths":[[[-10.0,0.0],[0.0,0.0],[5.0,0.0]]]})"},
        {R"({"paths":[[[0,0],[5,0]]]})", 8 | 16, nullptr},
        {R"({"paths":[[[0,0],[0,5]]]})", 0, nullptr},  // parallel: never meets
        // the end shared by the two paths stays
        {R"({"paths":[[[0,0],[5,0]],[[5,0],[5,1]]]})", 0,
         R"({"paths":[[[-10.0,0.0],[0.0,0.0],[5.0,0.0]],[[5.0,0.0],[5.0,1.0]]]})"},
    };
    for (const auto& c : kCases) {
        Geometry line = from_json(c.line);
        Errors errors;
        Geometry r(KX_GeometryEngine_extend(line.get(), extender.get(), c.options, errors.rec()));
        // No case reports an error, including those whose result is null.
        EXPECT_TRUE(errors.empty()) << c.line;
        if (c.extended == nullptr) {
            EXPECT_EQ(r, nullptr) << c.line << " " << c.options;
        } else {
            ASSERT_NE(r, nullptr) << c.line << " " << c.options;
            // The written JSON is compared as text, so vertex order, m values and the number
            // formatting must all match exactly.
            EXPECT_EQ(to_json(r.get()), c.extended) << c.line << " " << c.options;
        }
    }
    Geometry curved = from_json(R"({"curvePaths":[[[0,0],{"c":[[2,0],[1,1]]}]]})");
    Errors errors;
    // A curved path is refused with a single geometry error rather than a silent null.
    EXPECT_EQ(KX_GeometryEngine_extend(curved.get(), extender.get(), 0, errors.rec()), nullptr);
    EXPECT_EQ(errors.only().code, KX_ERROR_GEOMETRY);
}

}  // namespace
}  // namespace engine_test
