/*
 * Checks command routing, the idle update of actions, a child's refusal to close and the timer
 * set, using real frames. DocChild puts an extra target ahead of the child's own handlers, so that
 * a test can tell which level answered. Handlers write to a log or list, whose final content shows
 * who ran and in what order.
 */
#include "platform/ui/app_base.h"
#include "platform/ui/child_frame_base.h"
#include "platform/ui/main_frame_base.h"

#include <QAction>
#include <QLabel>
#include <gtest/gtest.h>

namespace platform {
namespace {

// A child frame whose "document" sits ahead of the frame's own handlers, as a plan window's does.
class DocChild : public ChildFrameBase {
public:
    CommandTarget doc;
    bool allowClose = true;
    void AppendTargets(CommandRoute& route) const override {
        // The document target has to be appended before the base class adds its own, or the
        // frame's handlers would come first.
        route.Append(&doc);
        ChildFrameBase::AppendTargets(route);
    }
    bool CanClose() override { return allowClose; }
};

TEST(MainFrameBase, CommandsTravelFromTheActiveChildToTheApplication) {
    AppBase app;
    MainFrameBase frame;
    app.SetMainFrame(&frame);
    std::string log;
    app.Commands().On(1, [&] { log += "app1 "; });
    app.Commands().On(2, [&] { log += "app2 "; });
    frame.Commands().On(2, [&] { log += "frame2 "; });
    frame.Commands().On(3, [&] { log += "frame3 "; });

    // With no child open, command 1 finds no handler in the frame and reaches the application.
    EXPECT_TRUE(frame.ExecuteCommand(1));
    EXPECT_TRUE(frame.ExecuteCommand(3));
    auto* child = new DocChild;
    child->setWidget(new QLabel("plan"));
    child->doc.On(3, [&] { log += "doc3 "; });
    child->Commands().On(2, [&] { log += "child2 "; });
    frame.AddChild(child);
    EXPECT_EQ(frame.ActiveChild(), child);
    // Child, frame and application all handle 2; the log gains only "child2", so the first handler
    // ends the journey.
    EXPECT_TRUE(frame.ExecuteCommand(2));
    // The frame answered 3 before the child was added; now the child's document comes ahead of it.
    EXPECT_TRUE(frame.ExecuteCommand(3));
    EXPECT_FALSE(frame.ExecuteCommand(4));
    EXPECT_EQ(log, "app1 frame3 child2 doc3 ");
}

TEST(MainFrameBase, IdlePassAppliesUpdateUiToActions) {
    AppBase app;
    MainFrameBase frame;
    app.SetMainFrame(&frame);
    bool canSave = false;
    int grid = 0;
    app.Commands().On(57603, [] {});
    app.Commands().OnUpdate(57603, [&](CommandUi& ui) { ui.Enable(canSave); });
    frame.Commands().On(32800, [&] { grid = !grid; });
    frame.Commands().OnUpdate(32800, [&](CommandUi& ui) {
        ui.SetCheck(grid);
        ui.SetText(grid ? "Hide &grid" : "Show &grid");
    });
    QAction* save = frame.CommandAction(57603, "&Save");
    QAction* gridAction = frame.CommandAction(32800, "Grid");
    // No target handles 40000, so the idle pass has to disable this action.
    QAction* orphan = frame.CommandAction(40000, "Nobody handles me");
    EXPECT_EQ(save->objectName(), "57603");
    EXPECT_EQ(frame.CommandAction(57603), save);

    app.RunIdle();
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(orphan->isEnabled());
    EXPECT_TRUE(gridAction->isEnabled());
    EXPECT_EQ(gridAction->text(), "Show &grid");

    // The update handlers hold canSave and grid by reference, so the new values show up at the
    // next idle pass.
    canSave = true;
    // Runs the frame's handler, which turns grid from 0 to 1; the check mark and the new text
    // follow only with RunIdle.
    gridAction->trigger();
    app.RunIdle();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(gridAction->isChecked());
    EXPECT_EQ(gridAction->text(), "Hide &grid");
}

TEST(MainFrameBase, AChildThatRefusesStaysOpen) {
    MainFrameBase frame;
    auto* child = new DocChild;
    child->setWidget(new QLabel("plan"));
    frame.AddChild(child);
    child->allowClose = false;
    // While CanClose refuses, close() gives false and the child must still be in the frame's list.
    EXPECT_FALSE(child->close());
    EXPECT_EQ(frame.Children().size(), 1u);
    child->allowClose = true;
    EXPECT_TRUE(child->close());
}

TEST(TimerSet, SetFireKill) {
    MainFrameBase frame;
    std::vector<unsigned> fired;
    frame.Timers().Set(1, 60000, [&](unsigned id) { fired.push_back(id); });
    frame.Timers().Set(2, 1000, [&](unsigned id) {
        fired.push_back(id);
        frame.Timers().Kill(id); // a handler may end its own timer
    });
    EXPECT_EQ(frame.Timers().Interval(1), 60000);
    // Fire runs the handler directly, so the test does not wait for the 60000 ms interval.
    EXPECT_TRUE(frame.Timers().Fire(1));
    EXPECT_TRUE(frame.Timers().Fire(2));
    EXPECT_FALSE(frame.Timers().IsSet(2));
    EXPECT_FALSE(frame.Timers().Fire(2));
    // Setting id 1 again replaces both its interval and its handler: the new one records 1 + 10,
    // hence the 11 at the end of the list.
    frame.Timers().Set(1, 500, [&](unsigned id) { fired.push_back(id + 10); });
    EXPECT_EQ(frame.Timers().Interval(1), 500);
    EXPECT_TRUE(frame.Timers().Fire(1));
    EXPECT_EQ(fired, (std::vector<unsigned>{1, 2, 11}));
}

} // namespace
} // namespace platform
