/*
 * Drives the dialog through its widgets and through accept, with a message recorder standing in
 * for the user's answers. One test covers saving over used slots, the other the name taken from a
 * slot and the edit mode.
 */
#include "platform/base/message_service.h"
#include "raumblick/scene/camera_positions.h"
#include "raumblick/scene/raumblick_strings.h"
#include "raumblick/viewer/camera_positions_dlg.h"
#include "raumblick/viewer/qt_test_app.h"

#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

TEST(CameraPositionsDlg, OkNeedsANumberAndANameAndAUsedSlotIsOverwrittenOnlyOnYes) {
    test::QtApp qt;
    CRaumblickDoc doc;
    // With every slot used, FindFreeCameraSlot has none to offer, and the names P1, P2 and so on
    // show which slot a row stands for.
    for (int i = 0; i < kUserCameraSlots; ++i) {
        StoreCameraPos(doc.m_cameras[i], doc.m_currentCamera);
        doc.m_cameras[i].name = "P" + std::to_string(i + 1);
    }
    // All slots used: Save position opens without a number, and OK waits for one.
    CCameraPositionsDlg dlg(doc, "", FindFreeCameraSlot(doc), false);
    EXPECT_EQ(dlg.NumberList()->item(2)->text(), "3: P3");
    EXPECT_FALSE(dlg.OkEnabled());
    dlg.NameEdit()->setText("New");
    EXPECT_FALSE(dlg.OkEnabled());
    // Row 4 is a used slot named P5. Its name is not taken over, because the name field already
    // holds text.
    dlg.NumberList()->setCurrentRow(4);
    EXPECT_TRUE(dlg.OkEnabled());
    EXPECT_EQ(dlg.Name(), "New"); // a typed name stays

    // The answers are used in order: No for the first accept, Yes for the second.
    platform::MessageRecorder messages({platform::IDNO, platform::IDYES});
    dlg.accept();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, kTextPositionInUse);
    // QDialog's result is Rejected from the start, so this shows that accept did not finish the
    // dialog.
    EXPECT_EQ(dlg.result(), QDialog::Rejected); // No: the dialog stays
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Number(), 4);
}

TEST(CameraPositionsDlg, AnEmptyNameTakesTheChosenSlotsAndEditModeFixesTheNumber) {
    test::QtApp qt;
    CRaumblickDoc doc;
    StoreCameraPos(doc.m_cameras[1], doc.m_currentCamera);
    doc.m_cameras[1].name = "Bahnhof";
    // Slot 0 is unused and lends no name, so the field is still empty when row 1 is chosen.
    CCameraPositionsDlg save(doc, "", 0, false);
    EXPECT_EQ(save.NumberList()->item(0)->text(), "1: -");
    save.NumberList()->setCurrentRow(1);
    EXPECT_EQ(save.Name(), "Bahnhof");

    platform::MessageRecorder messages;
    CCameraPositionsDlg edit(doc, "Bahnhof", 1, true);
    EXPECT_FALSE(edit.NumberList()->isEnabled());
    edit.NameEdit()->setText("Bahnhof Nord");
    edit.accept(); // editing a used slot asks nothing
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(edit.result(), QDialog::Accepted);
    EXPECT_EQ(edit.Number(), 1);
}

} // namespace
} // namespace raumblick
