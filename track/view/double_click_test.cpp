// The plan view's double click while no operation runs, Enter at the current end, Delete point on a
// drawn item, and the end of an operation when the window loses the activation.

#include "platform/ui/scripted_runner.h"
#include "track/dialogs/property_pages.h"
#include "track/document/plan_edit_support.h"
#include "track/library/command_ids.h"
#include "track/library/reserved_keys.h"
#include "track/view/mouse_test_fixture.h"
#include "track/view/operations/operations.h"

#include <QEvent>
#include <QKeyEvent>
#include <string>
#include <vector>

namespace {

// a (0..100) and b (100..200) are joined at (100, 0); the loose piece lies at 400..500, y 300.
enum class Setup {
    CtrlAfterShiftClick,      // a turnout current, then Shift on b's free end
    CtrlAfterShiftClickHouse, // a house (no states) current, then Shift on b's free end
    FreeEnd,                  // b's free end current
    JoinedEnd,                // a's joined end current
    TwoMarked,                // a and b marked, nothing current
    OnAnElement,              // the loose piece current
};

struct ChainCase {
    const char* name;
    Setup setup;
    Qt::KeyboardModifiers mods;
    PlanPointF at; // the double-clicked point
    uint16_t laid; // the key of the piece laid, 0 none
    int sheets;    // property sheets shown
};

class DoubleClickTest : public MouseTest {
protected:
    DoubleClickTest() : scope(script) {}
    // The second click of a double click alone: its first click is what the case set up.
    void SecondClick(QPoint p, Qt::KeyboardModifiers mods) {
        Send(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, mods);
        Release(p, mods);
    }
    void Key(int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &press);
    }
    const CVerbindPos* End(CGleis* e, int end) { return doc.FindEndPosition(e, end); }

    platform::ScriptedRunner script;
    platform::ScopedModalRunner scope;
    platform::MessageRecorder messages;
};

class DoubleClickChainTest : public DoubleClickTest, public ::testing::WithParamInterface<ChainCase> {};

constexpr PlanPointF kBEnd{200, 0}, kSpace{250, -250}, kLoose{450, 300};

const ChainCase kChain[] = {
    {"CtrlAfterShiftClickLaysThePieceCurrentBefore", Setup::CtrlAfterShiftClick, Qt::ControlModifier, kBEnd,
     kTurnout, 0},
    {"CtrlAfterShiftClickOnAPieceWithoutStatesDoesNothing", Setup::CtrlAfterShiftClickHouse,
     Qt::ControlModifier, kBEnd, 0, 0},
    {"AtAFreeEndThePieceIsRepeated", Setup::FreeEnd, Qt::NoModifier, kBEnd, kStraight, 0},
    {"AtAJoinedEndNothingHappens", Setup::JoinedEnd, Qt::NoModifier, kSpace, 0, 0},
    {"TwoMarkedPiecesShowTheirProfile", Setup::TwoMarked, Qt::NoModifier, kSpace, 0, 1},
    {"OnAnElementItsPropertiesOpen", Setup::OnAnElement, Qt::NoModifier, kLoose, 0, 1},
    {"OnAnElementWithCtrlNothingOpens", Setup::OnAnElement, Qt::ControlModifier, kLoose, 0, 0},
};

} // namespace

TEST_P(DoubleClickChainTest, TakesTheFirstThatApplies) {
    const ChainCase& c = GetParam();
    CGleis* house = doc.AddElement(kSymbol, 300, -300, 0, 0, 9, 0);
    CGleis* turnout = doc.AddElement(kTurnout, 300, -500, 0, 0, 9, 0);
    doc.RecalcAllEnds();
    doc.CheckPoint(UndoAction::AddTrack);
    view->InvalidatePlan();
    view->RenderToImage();
    switch (c.setup) {
    case Setup::CtrlAfterShiftClick:
    case Setup::CtrlAfterShiftClickHouse:
        doc.SetCurrentPos(c.setup == Setup::CtrlAfterShiftClick ? turnout : house);
        Click(At(kBEnd.x, kBEnd.y), Qt::ShiftModifier);
        ASSERT_TRUE(doc.HasCurrentEnd());
        ASSERT_EQ(doc.GetCurrentEnd()->m_pElement, b);
        break;
    case Setup::FreeEnd:
        doc.SetCurrentEnd(End(b, 2));
        break;
    case Setup::JoinedEnd:
        doc.SetCurrentEnd(End(a, 2));
        break;
    case Setup::TwoMarked:
        doc.SetCurrentPos(nullptr);
        doc.MarkElement(a, true);
        doc.MarkElement(b, true);
        break;
    case Setup::OnAnElement:
        doc.SetCurrentPos(loose);
        break;
    }
    std::vector<bool> profiles; // whether each sheet shown is the profile page alone
    for (int i = 0; i < 2; ++i)
        script.Push({kPropertiesSheetId, {}, platform::IDCANCEL}, [&profiles](platform::Dialog& dialog) {
            const auto& sheet = static_cast<CEigenschaftenDlg&>(dialog);
            profiles.push_back(sheet.FindPage(kPageProfile) != nullptr &&
                               sheet.FindPage(kPageGeneral) == nullptr);
        });
    const int elements = doc.GetElementCount();
    const size_t steps = doc.UndoCount();
    SecondClick(At(c.at.x, c.at.y), c.mods);

    EXPECT_EQ(int(script.Records().size()), c.sheets);
    EXPECT_EQ(profiles, std::vector<bool>(size_t(c.sheets), c.setup == Setup::TwoMarked));
    if (c.laid == 0) {
        EXPECT_EQ(doc.GetElementCount(), elements);
        EXPECT_EQ(doc.UndoCount(), steps);
        return;
    }
    ASSERT_EQ(doc.GetElementCount(), elements + 1);
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::AddTrack);
    CGleis* laid = doc.GetLastInserted();
    ASSERT_NE(laid, nullptr);
    EXPECT_EQ(laid->m_nKey, c.laid);
    EXPECT_EQ(b->m_arrEndLinks[1], laid);
    EXPECT_NEAR(laid->m_x, 200.0f, 0.01f);
    EXPECT_NEAR(laid->m_y, 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, DoubleClickChainTest, ::testing::ValuesIn(kChain),
                         [](const ::testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

// Enter lays the piece again at each new free end, one step each; without a current end it does
// nothing.
TEST_F(DoubleClickTest, EnterRepeatsThePieceAtTheCurrentEnd) {
    doc.CheckPoint(UndoAction::AddTrack);
    const int elements = doc.GetElementCount();
    const size_t steps = doc.UndoCount();
    doc.SetCurrentEnd(End(b, 2));
    Key(Qt::Key_Return);
    ASSERT_EQ(doc.GetElementCount(), elements + 1);
    CGleis* first = doc.GetLastInserted();
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::AddTrack);
    ASSERT_TRUE(doc.HasCurrentEnd());
    EXPECT_EQ(doc.GetCurrentEnd()->m_pElement, first);
    Key(Qt::Key_Enter);
    ASSERT_EQ(doc.GetElementCount(), elements + 2);
    EXPECT_NEAR(doc.GetLastInserted()->m_x, 300.0f, 0.01f);
    EXPECT_EQ(doc.UndoCount(), steps + 2);
    doc.Undo();
    EXPECT_EQ(doc.GetElementCount(), elements + 1);

    doc.SetCurrentPos(nullptr);
    Key(Qt::Key_Return);
    EXPECT_EQ(doc.GetElementCount(), elements + 1);
}

// While a flex turnout is bent, Enter keeps the bend as one step, as the click does.
TEST_F(DoubleClickTest, EnterKeepsTheBendOfAFlexTurnout) {
    constexpr uint16_t kBendable = 2101;
    AddBendableTurnout(kBendable);
    app().RebuildSymbolMaps();
    CGleis* turnout = doc.AddElement(kBendable, 300.0f, -300.0f, 0.0f, 0, 9, 0);
    doc.RecalcElementEnds(turnout);
    doc.CheckPoint(UndoAction::AddTrack);
    doc.SetCurrentPos(turnout);
    const size_t steps = doc.UndoCount();
    ASSERT_TRUE(view->Commands().Dispatch(ID_EDIT_BEND_FLEX_TURNOUT));
    ASSERT_TRUE(view->HoldsCapture());
    Key(Qt::Key_Up);
    Key(Qt::Key_Return);
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::BendFlexTurnout);
    EXPECT_NEAR(doc.GetCurrentPos()->m_fExtraFloat, 0.1f, 1e-4f);
}

// Cables are laid by clicks; a double click ends their input and lays nothing.
TEST_F(DoubleClickTest, ADoubleClickEndsTheCableInput) {
    doc.m_wDisplayFilter = static_cast<uint16_t>(doc.m_wDisplayFilter | 0x08); // wiring shown
    ASSERT_TRUE(view->Commands().Dispatch(ID_INSERT_CABLE));
    ASSERT_NE(ThePendingOperation().As<CableOperation>(), nullptr);
    const int elements = doc.GetElementCount();
    DoubleClick(At(250, -250));
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(ThePendingOperation().As<CableOperation>(), nullptr);
    EXPECT_EQ(doc.GetElementCount(), elements);
}

// A piece that does not go at the end (a turnout asked to join by an end it lacks) leaves no
// step and the plan as it was.
TEST_F(DoubleClickTest, AFailedInsertTakesNoStep) {
    doc.CheckPoint(UndoAction::AddTrack);
    doc.SetCurrentEnd(End(b, 2));
    const std::string before = PlanState(doc);
    const size_t steps = doc.UndoCount();
    EXPECT_FALSE(doc.InsertPieceAtCurrentEnd(kTurnout, 5));
    EXPECT_FALSE(doc.InsertPieceAtCurrentEnd(4711, 0)); // no such definition
    EXPECT_EQ(doc.UndoCount(), steps);
    EXPECT_EQ(PlanState(doc), before);
    EXPECT_FALSE(doc.IsModified());
}

// The lasso ends also when the window loses the activation while it waits for points.
TEST_F(DoubleClickTest, LosingTheActivationCancelsTheOperation) {
    ASSERT_TRUE(view->Commands().Dispatch(ID_EDIT_SELECT_TRACKS));
    Click(At(-50, -50));
    ASSERT_NE(ThePendingOperation().As<PointEntryOperation>(), nullptr);
    ASSERT_FALSE(view->isActiveWindow());
    QEvent change(QEvent::ActivationChange);
    QApplication::sendEvent(view.get(), &change);
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(ThePendingOperation().As<PointEntryOperation>(), nullptr);
    EXPECT_TRUE(view->Feedback().entered.empty());
}

namespace {

struct DeleteCase {
    const char* name;
    const char* head;                  // the description before the points
    int mode;                          // the polyline text's mode
    const char* tail;                  // after the points
    std::vector<PlanPointF> points;    // of the item
    int removed;                       // the point taken
    std::vector<PlanPointF> remaining; // empty: refused
};

} // namespace

// Delete point rewrites the item's description without the point, as one step that Undo takes
// back byte for byte; too few points left is refused with a beep.
TEST_F(DoubleClickTest, DeletePointRewritesTheItem) {
    const DeleteCase cases[] = {
        {"inner point of a line",
         "",
         0,
         "I-101,#\n",
         {{0, -200}, {100, -200}, {100, -150}},
         1,
         {{0, -200}, {100, -150}}},
        {"first point of a line",
         "",
         0,
         "I-101,#\n",
         {{0, -200}, {100, -200}, {100, -150}},
         0,
         {{100, -200}, {100, -150}}},
        {"a drawn line",
         "",
         1,
         "Tp,0,#\n",
         {{0, -200}, {100, -200}, {100, -150}, {0, -150}},
         2,
         {{0, -200}, {100, -200}, {0, -150}}},
        {"a platform keeps three points",
         "NSbahnsteig,S20,S0,S50;80;0;1,N",
         0,
         "I1,#\n",
         {{0, -200}, {100, -200}, {0, -200}},
         1,
         {}},
        {"a line keeps two points", "", 0, "#\n", {{0, -200}, {100, -200}}, 1, {}},
    };
    uint16_t key = 55001;
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGleisDef* def = AddDef(key, "Line", "", "", "A", 0, 0, "Line\n",
                                c.head + CTrackView::MakePolylineText(c.points, c.mode, 0.0f) + c.tail, 0);
        app().RebuildSymbolMaps();
        CGleis* item = doc.AddElement(key++, c.points[0].x, c.points[0].y, 0, 0, 9, 0);
        doc.CheckPoint(UndoAction::AddTrack);
        doc.SetCurrentPos(item);
        view->InvalidatePlan();
        view->RenderToImage();
        ASSERT_EQ(view->HandleCount(), int(c.points.size()));
        const PlanPointF hot = c.points[size_t(c.removed)];
        ASSERT_TRUE(view->TakeHotPoint(At(hot.x, hot.y)));
        EXPECT_EQ(view->HotPoint(), c.removed);
        const std::string description = def->m_strDescription;
        const int elements = doc.GetElementCount();
        const size_t steps = doc.UndoCount();
        const int beeps = doc.BeepCount();
        ASSERT_TRUE(view->Commands().Dispatch(ID_EDIT_DELETE_POINT));
        if (c.remaining.empty()) {
            EXPECT_EQ(doc.BeepCount(), beeps + 1);
            EXPECT_EQ(doc.UndoCount(), steps);
            EXPECT_EQ(def->m_strDescription, description);
            doc.RemoveElement(item);
            continue;
        }
        EXPECT_EQ(doc.UndoCount(), steps + 1);
        EXPECT_EQ(doc.GetUndoAction(), UndoAction::ChangeFreehandLine);
        const std::string changed =
            c.head + CTrackView::MakePolylineText(c.remaining, c.mode, item->m_angle) + c.tail;
        EXPECT_EQ(def->m_strDescription, changed);
        EXPECT_NEAR(item->m_x, c.remaining[0].x, 0.01f);
        EXPECT_NEAR(item->m_y, c.remaining[0].y, 0.01f);
        const std::string saved = SavedPlanBytes(doc);
        EXPECT_NE(saved.find(changed), std::string::npos);
        EXPECT_EQ(saved.find(description), std::string::npos);
        // The point taken is spent: the command is greyed until another is taken.
        EXPECT_FALSE(view->CanDeletePolylinePoint());
        const uint16_t itemKey = def->m_nKey;
        doc.Undo();
        ASSERT_EQ(doc.GetElementCount(), elements);
        item = doc.ElementAtIndex(elements - 1);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->m_nKey, itemKey);
        EXPECT_EQ(item->m_x, c.points[0].x);
        EXPECT_EQ(item->m_y, c.points[0].y);
        ASSERT_NE(plan_edit::FindDef(itemKey), nullptr);
        EXPECT_EQ(plan_edit::FindDef(itemKey)->m_strDescription, description);
        EXPECT_NE(SavedPlanBytes(doc).find(description), std::string::npos);
        doc.RemoveElement(item);
        doc.CheckPoint(UndoAction::Remove);
    }
}

// A cable's ends lie on terminals: only its inner points are taken, and a point off the item
// takes none.
TEST_F(DoubleClickTest, ACablesEndsAreNoPointsToDelete) {
    const std::vector<PlanPointF> points = {{0, -200}, {100, -200}, {100, -150}, {200, -150}};
    CGleis* cable = doc.AddElement(kOwnDescriptionKey, 0, -200, 0, 0, 9, 0);
    cable->m_strText = "NS0,N" + CTrackView::MakePolylineText(points, 2, 0.0f) + "#";
    doc.CheckPoint(UndoAction::AddTrack);
    doc.SetCurrentPos(cable);
    view->InvalidatePlan();
    view->RenderToImage();
    ASSERT_EQ(view->HandleCount(), 4);
    EXPECT_FALSE(view->TakeHotPoint(At(0, -200)));
    EXPECT_FALSE(view->TakeHotPoint(At(300, -300)));
    EXPECT_FALSE(view->CanDeletePolylinePoint());
    ASSERT_TRUE(view->TakeHotPoint(At(100, -150)));
    EXPECT_TRUE(view->CanDeletePolylinePoint());
    view->Commands().Dispatch(ID_EDIT_DELETE_POINT);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::ChangeFreehandLine);
    EXPECT_EQ(cable->m_strText,
              "NS0,N" + CTrackView::MakePolylineText({{{0, -200}, {100, -200}, {200, -150}}}, 2, 0.0f) + "#");
}
