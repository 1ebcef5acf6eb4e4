#include "track/library/app_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(AppHelpers, GetCommaField) {
    struct Case {
        const char* text;
        int n;
        const char* field;
    };
    const Case cases[] = {
        {"a,bb,ccc", 0, "a"}, {"a,bb,ccc", 1, "bb"}, {"a,bb,ccc", 2, "ccc"},
        {"a,bb,ccc", 3, ""},  {"a,,c", 1, ""},       {"a,b,", 2, ""},
        {"", 0, ""},          {"x", -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetCommaField(c.text, c.n), c.field) << c.text << " " << c.n;
}

TEST(AppHelpers, PathParts) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
    };
    const Case cases[] = {
        {"C:\\Plans\\oval.tra", "C:\\Plans\\", "oval.tra"},
        {"/home/u/symbole.tre", "/home/u/", "symbole.tre"},
        {"symbole.tre", "", "symbole.tre"},
        {"C:oval.tra", "C:", "oval.tra"},
        {"models\\", "models\\", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetPathFolder(c.path), c.folder) << c.path;
        EXPECT_EQ(GetPathFileName(c.path), c.name) << c.path;
    }
}

TEST(AppHelpers, PointSegmentDistance) {
    struct Case {
        float px, py;
        bool clamp;
        float distance, fx, fy;
    };
    // Segment from (0,0) to (10,0).
    const Case cases[] = {
        {4, 3, true, 3, 4, 0},           {-3, 4, true, 5, 0, 0},           {13, 4, true, 5, 10, 0},
        {4, 3, false, 5, 0, 0},          {6, 8, false, 8.9442719f, 10, 0}, // snaps to the nearer end
        {5, 1, false, 5.0990195f, 0, 0},                                   // exactly half way: start
    };
    for (const Case& c : cases) {
        float x = c.px, y = c.py;
        EXPECT_NEAR(PointSegmentDistance(0, 0, 10, 0, x, y, c.clamp), c.distance, 1e-4)
            << c.px << "," << c.py;
        EXPECT_FLOAT_EQ(x, c.fx);
        EXPECT_FLOAT_EQ(y, c.fy);
    }
    float x = 3, y = 4; // a segment of no length gives the distance to its point, not NaN
    EXPECT_FLOAT_EQ(PointSegmentDistance(0, 0, 0, 0, x, y, true), 5.0f);
}

} // namespace
