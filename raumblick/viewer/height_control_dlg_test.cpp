/*
 * Builds the dialog with known values, ticks the contour box and checks both the enabled state and
 * the values read back.
 */
#include "raumblick/viewer/height_control_dlg.h"
#include "raumblick/viewer/qt_test_app.h"

#include <QCheckBox>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

TEST(HeightControlDialog, TheContourWidthFollowsItsBoxAndValuesComeBack) {
    test::QtApp qt;
    // The last flag is contour; it starts false, so the width field must start disabled.
    CHoehenkontrolleDlg dlg({60, 45, 30, false, true, false});
    EXPECT_EQ(dlg.windowTitle(), "Height control");
    EXPECT_FALSE(dlg.ContourWidth()->isEnabled());
    dlg.Contour()->setChecked(true);
    EXPECT_TRUE(dlg.ContourWidth()->isEnabled());
    const HeightControlValues v = dlg.Values();
    EXPECT_EQ(v.trackClearance, 60);
    EXPECT_EQ(v.roadClearance, 45);
    EXPECT_TRUE(v.tracksOnly);
    EXPECT_TRUE(v.contour);
}

} // namespace
} // namespace raumblick
