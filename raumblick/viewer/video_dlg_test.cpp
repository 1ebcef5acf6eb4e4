/*
 * Drives the dialog through its accessors without showing it, then reads back its result, texts
 * and values. The dialog tests build their Qt application before the first widget, as Qt requires,
 * and use a document with two used camera slots. The settings test needs no widgets and works on
 * an ini file in a test folder.
 */
#include "platform/base/ini_file.h"
#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/viewer/qt_test_app.h"
#include "raumblick/viewer/video_dlg.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

// The gap between slots 0 and 4 makes row and slot number differ: "B" is row 1 but slot 4.
CRaumblickDoc DocWithSlots() {
    CRaumblickDoc doc;
    doc.m_cameras[0] = {"A", 0, 100, 0, 10, 0, 0, 30, 1};
    doc.m_cameras[4] = {"B", 50, 100, 0, 10, 0, 0, 30, 1};
    return doc;
}

TEST(VideoDialog, MovementZeroNeedsTwoDifferentPositions) {
    test::QtApp qt;
    const CRaumblickDoc doc = DocWithSlots();
    VideoSettings settings;
    settings.VidBewegung = 0;
    settings.VidVon = settings.VidNach = 0;
    CVideoDlg dlg(doc, settings, 800, 600);
    EXPECT_EQ(dlg.From()->count(), 2);
    EXPECT_EQ(dlg.From()->itemText(1), "5: B");
    EXPECT_TRUE(dlg.From()->isEnabled());
    EXPECT_FALSE(dlg.Direction(0)->isEnabled());
    // Has to exist before accept, which reports a refusal through ShowMessage.
    platform::MessageRecorder messages;
    dlg.accept();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, kTextTwoPositions);
    EXPECT_EQ(dlg.result(), QDialog::Rejected); // the dialog stays
    dlg.To()->setCurrentIndex(1);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Values().VidNach, 4);
    EXPECT_FALSE(dlg.Preview());
}

TEST(VideoDialog, SizeFromTheSliderAndTheViewsAspectAndDirectionTexts) {
    test::QtApp qt;
    const CRaumblickDoc doc = DocWithSlots();
    CVideoDlg dlg(doc, VideoSettings{}, 801, 603); // a client of 800 x 600 in multiples of 4
    EXPECT_EQ(dlg.Size()->maximum(), 200);
    // The default size 160 times 4 gives 640, and 640 at aspect 0.75 gives 480.
    EXPECT_EQ(dlg.VideoWidth(), 640);
    EXPECT_EQ(dlg.VideoHeight(), 480);
    EXPECT_EQ(dlg.SizeText()->text(), "640 x 480\n");
    EXPECT_EQ(dlg.CompressorText()->text(), "--- (uncompressed) ---\n");
    EXPECT_EQ(dlg.Direction(0)->text(), "Clockwise");
    dlg.Movement(2)->setChecked(true);
    EXPECT_EQ(dlg.Direction(0)->text(), "Left");
    EXPECT_EQ(dlg.Direction(1)->text(), "Right");
    EXPECT_FALSE(dlg.From()->isEnabled());
}

TEST(VideoDialog, TheSettingsKeepTheirDefaultsAndRoundTrip) {
    platform::TestFolder folder;
    const auto file = folder.Path() / "raumblick.ini";
    VideoSettings read;
    // Nothing has been written yet, so this read falls back to the default of each key.
    read.Load(platform::ProfileFile(file));
    EXPECT_EQ(read, VideoSettings{});
    EXPECT_EQ(read.VidFcc, -1);
    EXPECT_EQ(read.VidFile, "video.avi");
    VideoSettings changed;
    changed.VidFps = 25;
    changed.VidFile = "clip.avi";
    {
        platform::ProfileFile profile(file);
        changed.Save(profile);
        // The values have to be on disk before the second ProfileFile reads them.
        ASSERT_TRUE(profile.Flush());
    }
    VideoSettings again;
    again.Load(platform::ProfileFile(file));
    // Compares the whole struct, so a key that loads into the wrong member shows up once its value
    // differs.
    EXPECT_EQ(again, changed);
}

} // namespace
} // namespace raumblick
