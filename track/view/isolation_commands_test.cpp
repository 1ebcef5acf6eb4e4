// The isolation commands through the view's command route (their effect on the saved plan, the
// one step each takes, their state and texts), and cables picked by a click along their line.

#include "platform/ui/command_target.h"
#include "track/library/command_ids.h"
#include "track/library/geometry.h"
#include "track/library/reserved_keys.h"
#include "track/view/mouse_test_fixture.h"

#include <array>
#include <filesystem>
#include <string>

namespace {

class IsolationCommandsTest : public MouseTest {
protected:
    IsolationCommandsTest() {
        route.Append(&view->Commands());
        doc.CheckPoint(UndoAction::AddTrack);
    }
    ~IsolationCommandsTest() override {
        std::error_code ec;
        std::filesystem::remove(Root() / "isolation.tra", ec);
    }
    // The joint between a's end 2 and b's end 1 becomes the current end.
    void PickJoint() { doc.SetCurrentEnd(doc.FindEndPosition(a, 2)); }
    // The isolation bytes of the first element (a) as the saved plan holds them.
    std::array<uint8_t, 4> SavedBytesOfA() {
        const auto path = Root() / "isolation.tra";
        EXPECT_TRUE(doc.OnSaveDocument(path));
        CTrackDoc reread;
        EXPECT_TRUE(reread.OnOpenDocument(path));
        return reread.Elements().front()->m_endAttr;
    }

    platform::CommandRoute route;
};

constexpr unsigned kIsolationIds[] = {
    ID_ISOLATION_BOTH,       ID_ISOLATION_NONE,           ID_ISOLATION_RAIL_A,    ID_ISOLATION_RAIL_B,
    ID_ISOLATION_THIRD_RAIL, ID_ISOLATION_THIRD_RAIL_OFF, ID_ISOLATION_REMOVE_ALL};

} // namespace

TEST_F(IsolationCommandsTest, EachCommandIsOneStepOnTheSavedBytes) {
    struct Case {
        unsigned id;
        uint8_t before, after;
        bool electricTest;
    };
    const Case cases[] = {
        {ID_ISOLATION_BOTH, 4, 7, true},
        {ID_ISOLATION_NONE, 7, 4, true},
        {ID_ISOLATION_RAIL_A, 2, 1, true},
        {ID_ISOLATION_RAIL_B, 5, 6, true},
        {ID_ISOLATION_THIRD_RAIL, 1, 5, true},
        {ID_ISOLATION_THIRD_RAIL_OFF, 7, 3, true},
        {ID_ISOLATION_REMOVE_ALL, 0x17, 0x10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        doc.m_bElectricTest = false;
        a->m_endAttr[1] = c.before;
        doc.CheckPoint(UndoAction::AddTrack);
        a = doc.Elements().front().get();
        PickJoint();
        const size_t steps = doc.UndoCount();
        ASSERT_TRUE(route.Dispatch(c.id));
        EXPECT_EQ(SavedBytesOfA(), (std::array<uint8_t, 4>{0, c.after, 0, 0}));
        EXPECT_EQ(doc.m_bElectricTest, c.electricTest);
        EXPECT_EQ(doc.UndoCount(), steps + 1);
        EXPECT_EQ(doc.GetUndoAction(), UndoAction::Isolation);
        doc.Undo();
        a = doc.Elements().front().get();
        EXPECT_EQ(a->m_endAttr[1], c.before);
    }
}

TEST_F(IsolationCommandsTest, EntriesShowTheBitsOfTheCurrentJoint) {
    // Without a joint every entry is off.
    doc.SetCurrentEnd(doc.FindEndPosition(a, 1)); // a free end
    for (unsigned id : kIsolationIds)
        EXPECT_FALSE(route.Update(id).enabled) << id;

    struct Case {
        uint8_t bits;
        // checked: both, none, rail A, rail B, third rail, third rail off
        std::array<int, 6> checked;
        bool removeAll;
    };
    const Case cases[] = {
        {0, {0, 1, 0, 0, 0, 1}, false}, {1, {0, 0, 1, 0, 0, 1}, true}, {2, {0, 0, 0, 1, 0, 1}, true},
        {3, {1, 0, 0, 0, 0, 1}, true},  {4, {0, 1, 0, 0, 1, 0}, true}, {8, {0, 1, 0, 0, 0, 1}, false},
    };
    PickJoint();
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.bits});
        b->m_endAttr[0] = c.bits; // the far side's bits are the joint's while a's end has none
        for (size_t i = 0; i < 6; ++i) {
            const platform::CommandUi ui = route.Update(kIsolationIds[i]);
            EXPECT_TRUE(ui.enabled) << kIsolationIds[i];
            EXPECT_EQ(ui.checked, c.checked[i]) << kIsolationIds[i];
        }
        EXPECT_EQ(route.Update(ID_ISOLATION_REMOVE_ALL).enabled, c.removeAll);
    }
}

TEST_F(IsolationCommandsTest, RailEntriesAreNamedByTheDirectionOfTheJoint) {
    struct Case {
        float angle;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {0.0f, "Upper rail isolated", "Lower rail isolated"},
        {kPi / 2, "Left rail isolated", "Right rail isolated"},
        {kPi, "Lower rail isolated", "Upper rail isolated"},
        {-kPi / 2, "Right rail isolated", "Left rail isolated"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        loose->m_angle = c.angle;
        doc.RecalcElementEnds(loose);
        doc.RecalcElementEnds(a);
        JoinEnds(loose, 1, a, 0);
        doc.SetCurrentEnd(doc.FindEndPosition(loose, 2));
        EXPECT_EQ(route.Update(ID_ISOLATION_RAIL_A).text.value_or(""), c.first);
        EXPECT_EQ(route.Update(ID_ISOLATION_RAIL_B).text.value_or(""), c.second);
    }
    doc.SetCurrentEnd(nullptr);
    EXPECT_EQ(route.Update(ID_ISOLATION_RAIL_A).text.value_or(""), "Lower rail isolated");
    EXPECT_EQ(route.Update(ID_ISOLATION_RAIL_B).text.value_or(""), "Upper rail isolated");
}

TEST_F(IsolationCommandsTest, ClickNearACableLinePicksIt) {
    // A cable from (100, 150) to (400, 150), its reference point at its start.
    CGleis* cable = doc.AddElement(kOwnDescriptionKey, 100, 150, 0, 0, 9, 0);
    cable->m_strText = "AT0,300,";
    doc.RecalcElementEnds(cable);
    ASSERT_NE(doc.FindEndPosition(cable, 0), nullptr);
    // 8 mm beside the line, far from every end and outside the line's bounds: the cable.
    Click(At(250, 158));
    EXPECT_EQ(doc.GetCurrentPos(), cable);
    // 25 mm beside it: nothing.
    Click(At(250, 175));
    EXPECT_EQ(doc.GetCurrentPos(), nullptr);
    // The pointer over the line shows what a click there takes.
    Move(At(250, 158));
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::SizeAllCursor);
    // Properties go over to a cable clicked along its line.
    loose->m_nLayer = 3;
    Click(At(450, 300));
    ASSERT_EQ(doc.GetCurrentPos(), loose);
    ASSERT_TRUE(route.Dispatch(ID_EDIT_TRANSFER_PROPERTIES));
    Click(At(250, 158));
    EXPECT_EQ(cable->m_nLayer, 3);
    Escape();
}
