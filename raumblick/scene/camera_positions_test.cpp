/*
 * Checks the camera slots and the undo history on small documents filled by hand. Each test starts
 * from a fresh document, writes slots or the current camera straight into its fields and reads the
 * outcome through the functions under test. The history test is one long sequence: its later steps
 * rely on the stacks that earlier undo and redo calls left behind, so moving a step changes the
 * numbers expected after it.
 */
#include "raumblick/scene/camera_positions.h"
#include "raumblick/scene/raumblick_strings.h"

#include <gtest/gtest.h>

namespace raumblick {
namespace {

// Eye and target both move with x, and the last value marks the position used, so a slot assigned
// from At counts as taken.
CameraPos At(float x, float angle = 30) {
    return {"", x, 100, 200, x, 0, 0, angle, 1};
}

TEST(CameraPositions, TheComboListsUsedSlotsAndSelectsTheLastAtTheCamera) {
    CRaumblickDoc doc;
    doc.m_cameras[0] = At(10), doc.m_cameras[0].name = "A";
    doc.m_cameras[3] = At(20), doc.m_cameras[3].name = "B";
    doc.m_cameras[25] = At(20), doc.m_cameras[25].name = "C (2D)";
    CameraPos camera = At(20);
    camera.eyeX += 0.0009f; // within the tolerance
    const CameraPosList list = CameraPosCombo(doc, camera);
    ASSERT_EQ(list.entries.size(), 4u);
    EXPECT_EQ(list.entries[0].text, kTextCameraPositionHead);
    EXPECT_EQ(list.entries[1].text, "1: A");
    EXPECT_EQ(list.entries[3].text, "26: C (2D)");
    EXPECT_EQ(list.selectedSlot, 25); // two slots at the camera: the later one
    EXPECT_EQ(list.selected, 3);
    // Away from every slot: the heading, and Save position is possible.
    const CameraPosList away = CameraPosCombo(doc, At(20, 31));
    // Only the view angle differs from the slots here, by 1, and that alone is enough for no
    // match.
    EXPECT_EQ(away.selected, 0);
    EXPECT_EQ(away.selectedSlot, -1);

    EXPECT_EQ(CameraPosDialogEntries(doc)[0], "1: A");
    EXPECT_EQ(CameraPosDialogEntries(doc)[1], "2: -");
    EXPECT_EQ(CameraButtonTip(doc, 0), "'A' Take position");
    EXPECT_EQ(CameraButtonTip(doc, 4), "5 Take position");
}

TEST(CameraPositions, FreeSlotsStoringAndDeleteAllKeepThePlansPositions) {
    CRaumblickDoc doc;
    EXPECT_EQ(FindFreeCameraSlot(doc), 0);
    EXPECT_FALSE(AnyUserCameraPos(doc));
    for (int i = 0; i < kUserCameraSlots; ++i)
        StoreCameraPos(doc.m_cameras[i], At(static_cast<float>(i)));
    EXPECT_EQ(FindFreeCameraSlot(doc), -1);
    EXPECT_TRUE(IsCurrentCameraPos(doc.m_cameras[7], At(7)));
    doc.m_cameras[30] = At(99);
    DeleteAllCameraPositions(doc);
    EXPECT_FALSE(AnyUserCameraPos(doc));
    EXPECT_EQ(doc.m_cameras[30].used, 1);
}

TEST(CameraUndoHistory, KeepsFiftyLevelsAndAMoveEmptiesRedo) {
    CRaumblickDoc doc;
    doc.m_ribCount = 3; // the rest of the document is left alone by a restore
    CCameraUndoHistory history;
    auto move = [&](float x) {
        doc.m_currentCamera = At(x);
        history.TakeSnapshot(doc);
    };
    move(0); // the first update
    EXPECT_FALSE(history.CanUndo());
    // With the first move this makes 61 snapshots, x from 0 to 60. The newest 51 remain, 10 to 60,
    // since fifty undo steps need one snapshot more.
    for (int i = 1; i <= 60; ++i)
        move(static_cast<float>(i));
    int undone = 0;
    while (history.Undo(doc))
        ++undone;
    EXPECT_EQ(undone, 50);
    EXPECT_EQ(doc.m_currentCamera.eyeX, 10);
    EXPECT_EQ(doc.m_ribCount, 3);
    ASSERT_TRUE(history.Redo(doc));
    EXPECT_EQ(doc.m_currentCamera.eyeX, 11);
    EXPECT_TRUE(history.CanRedo());
    move(500);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(history.Redo(doc));
    // 500 lies on top of 11, the camera the redo had reached, so one step back gives 11 and not
    // 60.
    ASSERT_TRUE(history.Undo(doc));
    EXPECT_EQ(doc.m_currentCamera.eyeX, 11);
    // While suspended no snapshot is taken.
    history.Suspend();
    const std::size_t count = history.UndoCount();
    move(600);
    EXPECT_EQ(history.UndoCount(), count);
    history.Resume();
}

} // namespace
} // namespace raumblick
