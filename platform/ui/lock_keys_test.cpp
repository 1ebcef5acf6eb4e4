#include "platform/ui/lock_keys.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(LockKeys, TheLightMaskGivesCapsAndNum) {
    for (const auto& [mask, keys] : {std::pair{0u, LockKeys{}},
                                     {1u, LockKeys{true, false}},
                                     {2u, LockKeys{false, true}},
                                     {7u, LockKeys{true, true}}})
        EXPECT_EQ(LockKeysFromLights(mask), keys) << mask;
}

// The panes stand after the bar's other permanent panes and follow their reader; a reader that
// knows nothing (no X11 display) leaves them as they are.
TEST(LockKeys, ThePanesFollowTheirReader) {
    QMainWindow window;
    auto* before = new QLabel("before", window.statusBar());
    window.statusBar()->addPermanentWidget(before);
    LockKeyPanes& panes = *new LockKeyPanes(*window.statusBar()); // the bar owns it
    const QList<QLabel*> labels = window.statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(labels.size(), 3);
    EXPECT_EQ(labels[1], panes.CapsPane());
    EXPECT_EQ(labels[2], panes.NumPane());
    window.show();
    QApplication::processEvents();
    EXPECT_LT(before->x(), panes.CapsPane()->x());
    EXPECT_LT(panes.CapsPane()->x(), panes.NumPane()->x());

    std::optional<LockKeys> lights = LockKeys{true, false};
    panes.SetReader([&] { return lights; });
    EXPECT_EQ(panes.CapsPane()->text(), "CAP");
    EXPECT_EQ(panes.NumPane()->text(), "");
    lights = LockKeys{false, true};
    panes.Refresh();
    EXPECT_EQ(panes.CapsPane()->text(), "");
    EXPECT_EQ(panes.NumPane()->text(), "NUM");
    lights.reset();
    panes.Refresh();
    EXPECT_EQ(panes.NumPane()->text(), "NUM");
}

} // namespace
} // namespace platform
