#include "platform/ui/command_target.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace platform {
namespace {

// Three targets in route order (view, document, frame); each handler logs who took the command.
struct Chain {
    CommandTarget view, doc, frame;
    std::string log;
    CommandRoute Route() const { return CommandRoute({&view, &doc, &frame}); }
};

TEST(CommandTarget, KnowsTheCommandThatRunsNow) {
    CommandTarget t;
    std::vector<CommandId> seen;
    t.On(7, [&] {
        seen.push_back(CommandTarget::Running());
        t.Dispatch(8);
        seen.push_back(CommandTarget::Running()); // the inner one has returned
    });
    t.On(8, [&] { seen.push_back(CommandTarget::Running()); });
    EXPECT_EQ(CommandTarget::Running(), 0u);
    EXPECT_TRUE(t.Dispatch(7));
    EXPECT_EQ(seen, (std::vector<CommandId>{7, 8, 7}));
    EXPECT_EQ(CommandTarget::Running(), 0u);
}

TEST(CommandRoute, FirstTargetWithAHandlerTakesTheCommand) {
    Chain c;
    c.view.On(10, [&] { c.log += "view10 "; });
    c.doc.On(10, [&] { c.log += "doc10 "; });
    c.doc.On(11, [&] { c.log += "doc11 "; });
    c.frame.OnRange(10, 19, [&](CommandId id) { c.log += "frame" + std::to_string(id) + " "; });
    c.doc.OnRange(20, 29, [&](CommandId id) { c.log += "docrange" + std::to_string(id) + " "; });
    c.doc.On(25, [&] { c.log += "doc25 "; });

    struct Case {
        CommandId id;
        bool handled;
        std::string log;
    };
    const Case cases[] = {
        {10, true, "view10 "},     {11, true, "doc11 "}, {12, true, "frame12 "}, {19, true, "frame19 "},
        {20, true, "docrange20 "}, {25, true, "doc25 "}, {30, false, ""},
    };
    for (const Case& k : cases) {
        c.log.clear();
        EXPECT_EQ(c.Route().Dispatch(k.id), k.handled) << k.id;
        EXPECT_EQ(c.log, k.log) << k.id;
    }
}

TEST(CommandRoute, UpdateUiComesFromTheFirstUpdateHandler) {
    Chain c;
    c.doc.On(1, [] {});                     // handled, no update handler: enabled
    c.frame.OnUpdate(2, [](CommandUi&) {}); // update handler that decides nothing: default state
    c.view.OnUpdate(3, [](CommandUi& ui) { ui.Enable(false); });
    c.frame.OnUpdate(3, [](CommandUi& ui) { ui.SetCheck(1); });
    c.doc.OnUpdateRange(40, 49, [](CommandUi& ui) {
        ui.SetCheck(ui.id == 42 ? 1 : 0);
        ui.SetText("Layer " + std::to_string(ui.id - 40));
    });
    c.frame.On(5, [] {}); // handler behind a target whose update says no
    c.view.OnUpdate(5, [](CommandUi& ui) { ui.Enable(false); });
    c.doc.On(6, [] {});
    c.frame.OnUpdate(6, [](CommandUi& ui) { ui.SetCheck(1); });

    struct Case {
        CommandId id;
        bool enabled;
        int checked;
        const char* text;
    };
    const Case cases[] = {
        // An update handler never enables a command that no target runs: 2, 42 and 43 stay grey,
        // with their check marks and texts; 6 is run and enabled by its update handler.
        {1, true, 0, nullptr},     {2, false, 0, nullptr},    {3, false, 0, nullptr}, {4, false, 0, nullptr},
        {42, false, 1, "Layer 2"}, {43, false, 0, "Layer 3"}, {5, false, 0, nullptr}, {6, true, 1, nullptr},
    };
    for (const Case& k : cases) {
        const CommandUi ui = c.Route().Update(k.id);
        EXPECT_EQ(ui.id, k.id);
        EXPECT_EQ(ui.enabled, k.enabled) << k.id;
        EXPECT_EQ(ui.checked, k.checked) << k.id;
        EXPECT_EQ(ui.text.has_value(), k.text != nullptr) << k.id;
        if (k.text && ui.text) {
            EXPECT_EQ(*ui.text, k.text);
        }
    }
}

TEST(CommandRoute, NullTargetsAreSkipped) {
    CommandTarget app;
    int runs = 0;
    app.On(7, [&] { ++runs; });
    CommandRoute route;
    route.Append(nullptr);
    route.Append(&app);
    EXPECT_TRUE(route.Dispatch(7));
    EXPECT_EQ(runs, 1);
}

} // namespace
} // namespace platform
