#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/viewer/qt_test_app.h"
#include "raumblick/viewer/view_dlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

ViewDialogValues Values(float width, float depth) {
    ViewDialogValues v;
    v.planWidth = width, v.planDepth = depth;
    v.cameraX = 0, v.cameraY = 0, v.cameraHeight = 300;
    v.focusX = 400, v.focusY = 300, v.focusHeight = 0;
    return v;
}

TEST(ViewDialog, HeightsAndAngleFollowEachOther) {
    ViewDialogValues v = Values(1000, 500);
    v.cameraHeight = 500; // 500 over 500 mm of distance
    EXPECT_EQ(AngleFromHeights(v), 45);
    v.elevation = 30;
    EXPECT_EQ(HeightFromAngle(v), static_cast<int>(0.5 + std::tan(30 / 57.2957763671875) * 500));
    // Straight above the focus: level, not a division by zero.
    v.cameraX = v.focusX, v.cameraY = v.focusY;
    EXPECT_EQ(AngleFromHeights(v), 0);
}

TEST(ViewDialog, TheMapFitsThePlanAndClicksPlaceFocusCameraAndLight) {
    test::QtApp qt;
    CRaumblickDoc doc; // no terrain: the focus stands at 0
    CAnsichtDlg wide(doc, Values(1000, 500), true);
    EXPECT_EQ(wide.MapScale(), 0.4);
    EXPECT_EQ(wide.PlanRect().width(), 401); // inclusive corners: 2 x 200 + 1
    CAnsichtDlg square(doc, Values(800, 800), true);
    EXPECT_EQ(square.PlanRect().height(), 401);

    CAnsichtDlg dlg(doc, Values(1000, 500), true);
    const QRect plan = dlg.PlanRect(), map = dlg.MapRect();
    // Left inside the plan: the focus, at the plan point under the click.
    ASSERT_TRUE(dlg.Click(plan.bottomLeft() + QPoint(40, -20), false));
    EXPECT_EQ(dlg.Values().focusX, 100);
    EXPECT_EQ(dlg.Values().focusY, 50);
    EXPECT_EQ(dlg.Values().focusHeight, 0);
    EXPECT_EQ(dlg.Values().viewAngle, 45);
    // Left beside the plan, on the map: the camera.
    ASSERT_TRUE(dlg.Click(QPoint(plan.left() + 8, map.top() + 2), false));
    EXPECT_EQ(dlg.Values().cameraX, 20);
    // Outside the map nothing changes.
    const ViewDialogValues before = dlg.Values();
    EXPECT_FALSE(dlg.Click(map.topRight() + QPoint(5, 0), false));
    EXPECT_EQ(dlg.Values().cameraX, before.cameraX);
    // Right: the camera, in any mode.
    ASSERT_TRUE(dlg.Click(plan.bottomLeft() + QPoint(41, -1), true));
    EXPECT_EQ(dlg.Values().cameraX, 102);

    // Light mode places the light; the light following the camera disables it and goes back.
    dlg.LightMode()->setChecked(true);
    ASSERT_TRUE(dlg.Click(map.center() + QPoint(30, -10), false));
    EXPECT_EQ(dlg.Values().lightX, 30);
    EXPECT_EQ(dlg.Values().lightY, -10);
    dlg.LightFromCamera()->setChecked(true);
    EXPECT_FALSE(dlg.LightMode()->isEnabled());
    EXPECT_EQ(dlg.Values().mouseMode, 0);
}

// The map draws the plan's preview: a set bit darkens the plan there; a preview that claims more
// than its 400 x 400 bits is read only within them.
TEST(ViewDialog, TheMapShowsThePreviewAndTheCameras) {
    test::QtApp qt;
    CRaumblickDoc doc;
    doc.m_previewWidth = doc.m_previewHeight = 5000;
    doc.m_previewBits.assign(20000, 0);
    doc.m_previewBits[5 * 50] = 0x80 >> 5; // pixel (5, 5)
    doc.m_cameras[2] = {"A", 100, 50, -100, 300, 0, -200, 30, 1};
    CAnsichtDlg dlg(doc, Values(1000, 1000), true);
    const QImage shot = dlg.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QPoint corner = dlg.PlanRect().topLeft();
    EXPECT_EQ(shot.pixelColor(corner + QPoint(5, 5)), QColor(Qt::black));
    EXPECT_NE(shot.pixelColor(corner + QPoint(7, 7)), QColor(Qt::black));
}

// OK takes what the fields hold; Cancel leaves the dialog's values unread. Both stay reachable
// with the dialog collapsed to its map.
TEST(ViewDialog, OkTakesTheFieldsAndCancelRejects) {
    test::QtApp qt;
    CRaumblickDoc doc;
    for (const bool ok : {true, false}) {
        CAnsichtDlg dlg(doc, Values(1000, 500), false);
        auto* box = dlg.findChild<QDialogButtonBox*>();
        ASSERT_NE(box, nullptr);
        QList<QSpinBox*> fields = dlg.findChildren<QSpinBox*>();
        ASSERT_FALSE(fields.isEmpty());
        fields.front()->setValue(123); // camera x
        box->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        EXPECT_EQ(dlg.result(), ok ? QDialog::Accepted : QDialog::Rejected);
        if (ok) {
            EXPECT_EQ(dlg.Values().cameraX, 123);
        }
    }
}

} // namespace
} // namespace raumblick
