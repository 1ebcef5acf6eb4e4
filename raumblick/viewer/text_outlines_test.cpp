/*
 * Checks that a text's outlines fill exactly the box asked for, that empty and blank texts give
 * none, and that the program's load options carry this outline source.
 */
#include "raumblick/viewer/text_outlines.h"
#include "raumblick/viewer/viewer_start.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

TEST(ViewTextOutlines, FillTheBoxOfTheStatementAndNeedAQtApplication) {
    const ViewTextOutlines outlines;
    // Has to come before the QGuiApplication below, since with one running the same call returns
    // contours.
    EXPECT_TRUE(outlines.Outlines("Bahnhof", 40, 10).empty()); // no application yet
    int argc = 1;
    char name[] = "raumblick_text";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    const auto contours = outlines.Outlines("Bahnhof", 40, 10);
    ASSERT_FALSE(contours.empty());
    // The start values lie far outside the box, so the first point replaces all four.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& c : contours)
        for (const auto& p : c) {
            minX = std::min(minX, p[0]), maxX = std::max(maxX, p[0]);
            minY = std::min(minY, p[1]), maxY = std::max(maxY, p[1]);
        }
    EXPECT_NEAR(minX, 0, 1e-3);
    EXPECT_NEAR(maxX, 40, 1e-3);
    EXPECT_NEAR(minY, 0, 1e-3);
    EXPECT_NEAR(maxY, 10, 1e-3);
    EXPECT_TRUE(outlines.Outlines("", 40, 10).empty());
    EXPECT_TRUE(outlines.Outlines("   ", 40, 10).empty());
}

TEST(ViewTextOutlines, TheProgramReadsModelTextsWithThem) {
    const LoadOptions options = ProgramLoadOptions(ViewerSettings{}, nullptr);
    // The cast gives null for a null pointer as well as for another source type, so one check
    // covers both.
    EXPECT_NE(dynamic_cast<const ViewTextOutlines*>(options.textOutlines), nullptr);
    EXPECT_TRUE(options.modelTexturesOn);
}

} // namespace
} // namespace raumblick
