/*
 * Drives the sheet through its accessors without running it modally, comparing Values() before and
 * after each change.
 */
#include "raumblick/viewer/options_dlg.h"
#include "raumblick/viewer/qt_test_app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

TEST(OptionsSheet, ShowsTheValuesClampedAndHandsBackWhatWasChanged) {
    test::QtApp qt;
    ViewerSettings start;
    start.HoeheVerkleidung = 500; // out of its range in the file
    start.SimFps = 0;
    // The chooser answers at once with a fixed colour, so ModifyColour() opens no dialog.
    COptionenDlg dlg(start, nullptr, [](uint32_t) { return std::optional<uint32_t>(0x00102030); });
    EXPECT_EQ(dlg.windowTitle(), "Options");
    ASSERT_EQ(dlg.Pages()->count(), 3);
    EXPECT_EQ(dlg.Pages()->tabText(1), "Frames");
    EXPECT_EQ(dlg.Pages()->currentIndex(), 0);
    // The spin box for this height ends at 80, so 500 arrives as 80; the frame rate of 0 rises to
    // its lower bound, 1.
    EXPECT_EQ(dlg.Values().HoeheVerkleidung, 80);
    EXPECT_EQ(dlg.Values().SimFps, 1);
    // Untouched, the values come back as they went in (within their ranges).
    ViewerSettings clampedStart = start;
    clampedStart.HoeheVerkleidung = 80;
    clampedStart.SimFps = 1;
    // Compares whole objects, so a setting that Values() drops or alters shows up too.
    EXPECT_EQ(dlg.Values(), clampedStart);

    // The side panel's height follows its check box.
    dlg.SidePanel()->setChecked(false);
    EXPECT_FALSE(dlg.SidePanelHeight()->isEnabled());
    dlg.SidePanel()->setChecked(true);
    EXPECT_TRUE(dlg.SidePanelHeight()->isEnabled());
    ASSERT_EQ(dlg.Floor()->count(), 7);
    dlg.Floor()->setCurrentIndex(6);
    EXPECT_EQ(dlg.Floor()->currentText(), "Cork");
    EXPECT_EQ(dlg.Values().Fussboden, 6);

    dlg.ModifyColour();
    EXPECT_EQ(dlg.Values().ColHintergrund, 0x00102030u);
    // The three bytes differ on purpose: swapping red and blue would give another colour and fail
    // here.
    EXPECT_EQ(dlg.Swatch()->palette().color(QPalette::Window), QColor(0x30, 0x20, 0x10));
    dlg.ResetColour();
    EXPECT_EQ(dlg.Values().ColHintergrund, kDefaultBackground);
}

} // namespace
} // namespace raumblick
