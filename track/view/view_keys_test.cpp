// The plan view's keys on an offscreen view: a loose current piece moves and turns with the
// arrows, one undo step each; a joined one, or none, scrolls the plan instead.

#include "track/library/command_ids.h"
#include "track/library/geometry.h"
#include "track/view/mouse_test_fixture.h"
#include "track/view/operations/operations.h"

#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

namespace {

// The mouse tests' plan: a joined pair of straights and a loose one, with an undo step after them.
class KeysTest : public MouseTest {
protected:
    KeysTest() {
        doc.CheckPoint(UndoAction::NewPlan);
        view->ZoomBy(1.0f); // the scroll bars take the mapping's ranges
        for (QScrollBar* bar : {view->horizontalScrollBar(), view->verticalScrollBar()})
            bar->setValue((bar->minimum() + bar->maximum()) / 2);
        view->SetMouseSettingsSource([this] { return mouse; });
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(view.get(), &press);
    }
    int Scroll() const {
        return view->horizontalScrollBar()->value() * 100000 + view->verticalScrollBar()->value();
    }

    MouseSettings mouse;
};

TEST_F(KeysTest, ArrowsMoveOrTurnALoosePieceAndScrollOtherwise) {
    mouse.moveStep = 10;
    mouse.turnStep = 15;
    struct Case {
        const char* what;
        int current; // 0 none, 1 the loose piece, 2 a joined piece
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        float dx, dy, turnDeg;
        bool scrolls;
    };
    const Case cases[] = {
        {"left", 1, Qt::Key_Left, Qt::NoModifier, -10, 0, 0, false},
        {"right", 1, Qt::Key_Right, Qt::NoModifier, 10, 0, 0, false},
        {"up", 1, Qt::Key_Up, Qt::NoModifier, 0, 10, 0, false},
        {"down", 1, Qt::Key_Down, Qt::NoModifier, 0, -10, 0, false},
        {"shift left turns", 1, Qt::Key_Left, Qt::ShiftModifier, 0, 0, 15, false},
        {"shift right turns back", 1, Qt::Key_Right, Qt::ShiftModifier, 0, 0, -15, false},
        {"shift up does nothing", 1, Qt::Key_Up, Qt::ShiftModifier, 0, 0, 0, false},
        {"joined piece scrolls", 2, Qt::Key_Left, Qt::NoModifier, 0, 0, 0, true},
        {"no piece scrolls", 0, Qt::Key_Down, Qt::NoModifier, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        CGleis* piece = c.current == 1 ? loose : c.current == 2 ? a : nullptr;
        doc.SetCurrentPos(piece);
        CGleis* watched = piece ? piece : loose;
        const float x = watched->m_x, y = watched->m_y, angle = watched->m_angle;
        const int scroll = Scroll();
        Key(c.key, c.mods);
        EXPECT_NEAR(watched->m_x - x, c.dx, 1e-3) << c.what;
        EXPECT_NEAR(watched->m_y - y, c.dy, 1e-3) << c.what;
        EXPECT_NEAR(NormWinkel(watched->m_angle - angle) * kRadToDeg, c.turnDeg, 1e-3) << c.what;
        EXPECT_EQ(Scroll() != scroll, c.scrolls) << c.what;
        EXPECT_EQ(doc.GetCurrentPos(), piece) << c.what;
    }
}

TEST_F(KeysTest, EveryKeyboardMoveIsOneUndoStep) {
    doc.SetCurrentPos(loose);
    const float x = loose->m_x;
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    EXPECT_NEAR(loose->m_x, x + 20.0f, 1e-3);
    doc.Undo();
    EXPECT_NEAR(doc.Elements().back()->m_x, x + 10.0f, 1e-3);
    doc.Undo();
    EXPECT_NEAR(doc.Elements().back()->m_x, x, 1e-3);
}

TEST_F(KeysTest, AZeroStepScrollsInsteadAndHalfStepPiecesTurnByHalf) {
    mouse.moveStep = 0;
    doc.SetCurrentPos(loose);
    const int scroll = Scroll();
    Key(Qt::Key_Left);
    EXPECT_NE(Scroll(), scroll);
    EXPECT_FLOAT_EQ(loose->m_x, 400.0f);
    // Pieces whose variants lie 7.5 degrees apart turn by that.
    AddDef(35162, "Kreuzung", "K", "", "W", 1, 100, "Crossing\n", "L50,AL50,E", 2);
    app().RebuildSymbolMaps();
    CGleis* crossing = doc.AddElement(35162, -400, -300, 0, 0, 9, 0);
    doc.RecalcAllEnds();
    doc.SetCurrentPos(crossing);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_NEAR(crossing->m_angle * kRadToDeg, 7.5, 1e-3);
}

TEST_F(KeysTest, DuringAPlacementKeysAreWheelNotchesAndDeleteTakesBackAPoint) {
    // What one notch of the wheel does to the plan, and ten with the middle button held.
    auto wheel = [this](int delta, Qt::MouseButtons buttons) {
        const int before = view->verticalScrollBar()->value();
        QWheelEvent event(QPointF(400, 300), QPointF(400, 300), QPoint(), QPoint(0, delta), buttons,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &event);
        const int moved = view->verticalScrollBar()->value() - before;
        view->verticalScrollBar()->setValue(before);
        return moved;
    };
    const int notch = wheel(120, Qt::NoButton), tenNotches = wheel(120, Qt::MiddleButton);
    const int back = wheel(-120, Qt::NoButton), tenBack = wheel(-120, Qt::MiddleButton);
    ASSERT_NE(notch, 0);
    ASSERT_NE(tenNotches, notch);
    TwoClickPlacement placement;
    placement.place = [](PlanPointF, float, float, float) { return false; };
    view->ArmTwoClickPlacement(placement);
    Click(At(100, 200)); // the first point is fixed
    ASSERT_NE(ThePendingOperation().As<TwoClickOperation>(), nullptr);
    ASSERT_EQ(ThePendingOperation().As<TwoClickOperation>()->Step(), 2);
    struct Case {
        Qt::Key key;
        int moved;
    };
    for (const Case& c : {Case{Qt::Key_Up, notch}, Case{Qt::Key_PageUp, tenNotches}, Case{Qt::Key_Down, back},
                          Case{Qt::Key_PageDown, tenBack}}) {
        const int before = view->verticalScrollBar()->value();
        Key(c.key);
        EXPECT_EQ(view->verticalScrollBar()->value() - before, c.moved) << c.key;
        view->verticalScrollBar()->setValue(before);
    }
    // Before the first point is fixed the keys do what they always do.
    Escape();
    view->ArmTwoClickPlacement(placement);
    Move(At(100, 200));
    ASSERT_EQ(ThePendingOperation().As<TwoClickOperation>()->Step(), 1);
    doc.SetCurrentPos(loose);
    Key(Qt::Key_Up);
    EXPECT_FLOAT_EQ(loose->m_y, 300.0f);

    // Point entry: Delete takes the last point back, down to the first one; the key is the
    // operation's before the menus' Delete sees it.
    Escape();
    view->Commands().Dispatch(ID_EDIT_SELECT_TRACKS);
    for (float x : {0.0f, 100.0f, 200.0f})
        Click(At(x, -100));
    const PointEntryOperation* entry = ThePendingOperation().As<PointEntryOperation>();
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->Count(), 3);
    for (int expected : {2, 1, 1}) {
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &override);
        EXPECT_EQ(override.isAccepted(), entry->Count() > 1);
        Key(Qt::Key_Delete);
        EXPECT_EQ(entry->Count(), expected);
        EXPECT_EQ(view->Feedback().entered.size(), std::size_t(expected)); // the polyline drawn
    }
    EXPECT_EQ(doc.GetElementCount(), 3);
    Escape();
}

} // namespace
