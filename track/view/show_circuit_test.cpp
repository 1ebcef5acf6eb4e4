// Extras/Show electric circuit from the view: captions while the pointer moves, the circuit
// highlighted while the button is held, beeps beside a circuit, and the command only with the
// electric test on.

#include "platform/ui/command_target.h"
#include "track/library/command_ids.h"
#include "track/view/mouse_test_fixture.h"

#include <QImage>

namespace {

constexpr uint16_t kFedTrack = 1301; // a straight with a rail terminal for DCC current
constexpr uint16_t kDeadPlug = 1302; // a terminal that carries no circuit
constexpr uint16_t kSource = 1303;   // a terminal that feeds circuit 1

class ShowCircuitTest : public MouseTest {
protected:
    ShowCircuitTest() {
        AddDef(kFedTrack, "Fed", "F", "", "G", 1, 100, "Fed\n", "B16,B,X1,100,0,1,,Feed,L50,AL50,E", 2);
        AddDef(kSource, "Source", "S", "", "S", 1, 0, "Source\n", "X1,0,1,0,,Out,", 0);
        AddDef(kDeadPlug, "Plug", "P", "", "S", 1, 0, "Plug\n", "X1,99,0,0,,Dead,", 0);
        app().RebuildSymbolMaps();
        fed = doc.AddElement(kFedTrack, 0, 200, 0, 0, 9, 0);
        dead = doc.AddElement(kDeadPlug, 300, 200, 0, 0, 9, 0);
        source = doc.AddElement(kSource, 0, 400, 0, 0, 9, 0);
        CGleis* cable = doc.AddElement(999, 0, 0, 0, 0, 9, 0);
        cable->m_strText = "NS0,NT0,10.0,#";
        cable->m_pAnchor1 = source;
        cable->m_nHeight0 = 1;
        cable->m_pAnchor2 = fed;
        cable->m_nHeight1 = 1;
        doc.RecalcAllEnds();
        doc.SetCircuitsDirty();
        doc.RefreshCircuits();
    }
    bool Enabled() {
        platform::CommandUi ui;
        ui.id = ID_EXTRAS_SHOW_CIRCUIT;
        EXPECT_TRUE(view->Commands().Update(ui));
        return ui.enabled;
    }
    CGleis* fed = nullptr;
    CGleis* dead = nullptr;
    CGleis* source = nullptr;
};

} // namespace

TEST_F(ShowCircuitTest, HeldOnATerminalTheCircuitIsDrawnHighlightedUntilTheRelease) {
    EXPECT_FALSE(Enabled());
    doc.ToggleElectricTest();
    ASSERT_TRUE(Enabled());
    ASSERT_TRUE(view->Commands().Dispatch(ID_EXTRAS_SHOW_CIRCUIT));
    ASSERT_TRUE(view->HoldsCapture());
    const CircuitTerminal* feed = doc.Circuits().FindTerminal(fed, 1);
    ASSERT_NE(feed, nullptr);
    ASSERT_FALSE(fed->m_arrCircuits.empty());
    ASSERT_EQ(fed->m_arrCircuits[0], 1);
    const float fx = feed->x, fy = feed->y;

    Move(At(fx + 2, fy));
    EXPECT_EQ(view->GetStatusText(), "Feed");
    Move(At(source->m_x, source->m_y - 2));
    EXPECT_EQ(view->GetStatusText(), "Out <-");
    Move(At(dead->m_x, dead->m_y + 2));
    EXPECT_EQ(view->GetStatusText(), "Dead");
    Move(At(600, 500));
    EXPECT_EQ(view->GetStatusText(), "");

    // Along the fed track, away from the terminal's marker.
    const QRect rail = QRect(At(40, 215), At(90, 185)).normalized();
    auto railPicture = [&] { return view->RenderToImage().copy(rail); };
    const QImage plain = railPicture();
    const size_t steps = doc.UndoCount();
    Press(At(fx, fy));
    EXPECT_EQ(doc.Circuits().HighlightedCircuit(), 1);
    EXPECT_NE(railPicture(), plain);
    Release(At(fx, fy));
    EXPECT_EQ(doc.Circuits().HighlightedCircuit(), 0);
    EXPECT_EQ(railPicture(), plain);
    EXPECT_EQ(doc.UndoCount(), steps);
    EXPECT_FALSE(doc.IsModified());

    // Still armed: a click beside every terminal, or on one without a circuit, beeps.
    ASSERT_TRUE(view->HoldsCapture());
    for (const QPoint at : {At(600, 500), At(dead->m_x, dead->m_y)}) {
        const int beeps = doc.BeepCount();
        Click(at);
        EXPECT_EQ(doc.BeepCount(), beeps + 1);
        EXPECT_EQ(doc.Circuits().HighlightedCircuit(), 0);
    }
    // Cancelled while held, the highlight goes too.
    Press(At(fx, fy));
    EXPECT_EQ(doc.Circuits().HighlightedCircuit(), 1);
    Escape();
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_FALSE(doc.Circuits().HighlightedTerminal().IsSet());
}

TEST_F(ShowCircuitTest, WithTheElectricTestOffTheCommandArmsNothing) {
    const int beeps = doc.BeepCount();
    view->Commands().Dispatch(ID_EXTRAS_SHOW_CIRCUIT);
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
}
