// Catenary placed with the mouse: a run of poles along a straight with the pole dialog, spans
// the contact-wire type does not allow, the keys of the wires, the one step of a run (also when
// it is cancelled) and the longest run.

#include "platform/base/message_service.h"
#include "platform/ui/command_target.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/catenary_dlg.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/document/catenary_helper.h"
#include "track/document/edit_prompts.h"
#include "track/library/command_ids.h"
#include "track/view/mouse_test_fixture.h"
#include "track/view/operations/operations.h"

#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

constexpr uint16_t kTrack = 1101; // a straight of 1 m drawn as track: its centre line is a wire
constexpr uint16_t kPole = 37100; // a pole of catenary system 0 reaching 10 mm
constexpr uint16_t kWire = 39001; // contact wire of system 0, spans 200 to 400
constexpr float kTrackY = 200.0f;

class CatenaryTest : public MouseTest {
protected:
    CatenaryTest() {
        AddDef(kTrack, "Gleis", "G1m", "", "G", 1, 1000, "Track\n", "B28,BL500,AL500,B,E", 2);
        Add(kPole, "Mast", "O", "NTp+,10,S5,AL10,", 201);
        Add(kWire, "Fahrdraht", "D", "S200,S400,", 202);
        Add(CTrackDoc::kContinuingWireKey, "Fahrdraht weiter", "D", "S0,S0,", 253);
        app().RebuildSymbolMaps();
        app().m_catenarySetting = {};
        CCatenaryDlg::KeptValues() = {};
        track = doc.AddElement(kTrack, 0, kTrackY, 0, 0, 9, 0);
        doc.RecalcAllEnds();
        doc.CheckPoint(UndoAction::AddTrack);
        base = doc.GetElementCount();
    }
    void Add(uint16_t key, const std::string& name, const std::string& kind, const std::string& description,
             int category) {
        auto def = std::make_unique<CGleisDef>(key, name, "", "", kind, 1, 0, 0, name + "\n", description, 0,
                                               0, category, 0, -1);
        app().m_mapKeyToDef[key] = app().GetGleisList().Add(std::move(def));
    }
    CatenaryOperation* Operation() const { return ThePendingOperation().As<CatenaryOperation>(); }
    void Key(int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &event);
    }
    void Wheel(int delta) {
        const QPointF p(400, 300);
        QWheelEvent event(p, p, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(view->viewport(), &event);
    }
    // Starts a run with the contact wire of spans 200 to 400 chosen.
    void StartRun() {
        ASSERT_TRUE(view->Commands().Dispatch(ID_INSERT_CATENARY));
        ASSERT_NE(Operation(), nullptr);
        Key(Qt::Key_Up);
        Key(Qt::Key_Up);
        ASSERT_EQ(TheCatenaryHelper().SelectedType(), 2);
    }
    std::vector<CGleis*> WithKeys(std::initializer_list<uint16_t> keys) const {
        std::vector<CGleis*> out;
        for (const auto& e : doc.Elements())
            if (std::find(keys.begin(), keys.end(), e->m_nKey) != keys.end())
                out.push_back(e.get());
        return out;
    }
    void PoleDialog(int count) {
        for (int i = 0; i < count; ++i)
            runner.Push({CCatenaryDlg::kId, {}, platform::IDOK});
    }

    CGleis* track = nullptr;
    int base = 0;
    int immediate = 1, relative = 1;
    CEditDialogs dialogs{&immediate, &relative};
    ScopedEditPrompts prompts{dialogs};
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scoped{runner};
    platform::MessageRecorder messages;
};

} // namespace

// Poles along a straight of 1 m: spans beyond the type's limits are not taken, three poles give
// two wires of which the second continues the first, and one Undo takes the whole run.
TEST_F(CatenaryTest, ARunAlongAStraightIsOneStep) {
    StartRun();
    PoleDialog(3);
    Move(At(100, kTrackY + 3));
    ASSERT_EQ(Operation()->Step(), 1);
    Click(At(100, kTrackY));
    ASSERT_EQ(Operation()->Step(), 2);
    EXPECT_EQ(doc.GetElementCount(), base); // the first pole goes in with the first span
    struct Probe {
        float mouseX;
        bool valid;
        float poleX;
    };
    const Probe probes[] = {
        {900, true, 500}, // too long a span: the pole stays at the maximum
        {150, true, 300}, // too short: at the minimum
        {350, true, 350},
    };
    for (const Probe& p : probes) {
        Move(At(p.mouseX, kTrackY));
        EXPECT_EQ(Operation()->PositionValid(), p.valid) << p.mouseX;
        EXPECT_NEAR(Operation()->Pointer().x, p.poleX, 1.0f) << p.mouseX;
    }
    Click(At(500, kTrackY));
    Click(At(900, kTrackY));
    EXPECT_EQ(Operation()->PolesPlaced(), 3);
    // the wire ends 100 mm on: no span of at least 200 fits, the pointer rests on the last pole
    Move(At(1100, kTrackY));
    EXPECT_FALSE(Operation()->PositionValid());
    EXPECT_NEAR(Operation()->Pointer().x, 900, 1.0f);

    const auto wires = WithKeys({kWire, CTrackDoc::kContinuingWireKey});
    ASSERT_EQ(wires.size(), 2u);
    EXPECT_EQ(wires[0]->m_nKey, kWire);
    EXPECT_EQ(wires[1]->m_nKey, CTrackDoc::kContinuingWireKey);
    EXPECT_NEAR(wires[0]->m_fExtraFloat, 400, 1.0f);
    const auto poles = WithKeys({kPole});
    ASSERT_EQ(poles.size(), 3u);
    EXPECT_EQ(wires[0]->m_pAnchor1, poles[0]);
    EXPECT_EQ(wires[0]->m_pAnchor2, poles[1]);
    EXPECT_EQ(wires[1]->m_pAnchor1, poles[1]);
    EXPECT_EQ(poles[0]->m_pAnchor1, track); // docked to the track under the wire
    EXPECT_TRUE(runner.Exhausted());

    const auto steps = doc.CheckPointCount();
    Click(At(1100, kTrackY)); // on the last pole: the run ends
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(doc.CheckPointCount(), steps + 1);
    EXPECT_EQ(doc.GetElementCount(), base + 5);
    doc.Undo();
    EXPECT_EQ(doc.GetElementCount(), base);
    EXPECT_EQ(messages.Count(), 0u);
}

// Esc in the middle of a run keeps what was laid, as one step.
TEST_F(CatenaryTest, ACancelledRunKeepsItsPolesAsOneStep) {
    StartRun();
    PoleDialog(2);
    Click(At(100, kTrackY));
    Click(At(500, kTrackY));
    ASSERT_EQ(doc.GetElementCount(), base + 3);
    const auto steps = doc.CheckPointCount();
    Escape();
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(doc.GetElementCount(), base + 3);
    EXPECT_EQ(doc.CheckPointCount(), steps + 1);
    doc.Undo();
    EXPECT_EQ(doc.GetElementCount(), base);
}

// Cancelling the pole dialog of the first pole ends the operation without a step.
TEST_F(CatenaryTest, CancellingTheFirstPoleChangesNothing) {
    StartRun();
    runner.Push({CCatenaryDlg::kId, {}, platform::IDCANCEL});
    const auto steps = doc.CheckPointCount();
    Click(At(100, kTrackY));
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_EQ(doc.GetElementCount(), base);
    EXPECT_EQ(doc.CheckPointCount(), steps);
}

// A run holds 80 poles: the 81st click ends it. Shift frees the poles from the wire (there is
// none here) and opens the dialog for each.
TEST_F(CatenaryTest, ThePoleAfterTheEightiethEndsTheRun) {
    StartRun();
    PoleDialog(CatenaryOperation::kMaxPoles);
    const float y = 1500;
    for (int i = 0; i <= CatenaryOperation::kMaxPoles; ++i) {
        ASSERT_TRUE(view->HoldsCapture()) << i;
        Move(At(100.0f * static_cast<float>(i), y), Qt::ShiftModifier);
        Click(At(100.0f * static_cast<float>(i), y), Qt::ShiftModifier);
    }
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_TRUE(runner.Exhausted());
    EXPECT_EQ(WithKeys({kPole}).size(), 80u);
    EXPECT_EQ(WithKeys({kWire, CTrackDoc::kContinuingWireKey}).size(), 79u);
    EXPECT_EQ(messages.Count(), 0u);
}

// Without contact wires in the system the command tells so and arms nothing.
TEST_F(CatenaryTest, ASystemWithoutWiresIsReported) {
    app().m_catenarySetting.wireSystem = 7;
    EXPECT_TRUE(view->Commands().Dispatch(ID_INSERT_POLE));
    EXPECT_FALSE(view->HoldsCapture());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "OL.Init() fehlgeschlagen: keine Fahrdr\xE4hte vorhanden !");
}

// The generic pole becomes the pole of its side of the wire: facing along it (left of the
// track) or against it.
TEST_F(CatenaryTest, GenericPolesBecomeThePoleOfTheirSide) {
    Add(37017, "Mast allgemein", "O", "NTp+,10,S5,L10,", 201);
    Add(37000, "Mast links", "O", "NTp+,10,S5,L10,", 253);
    Add(37001, "Mast rechts", "O", "NTp+,10,S5,L10,", 253);
    app().RebuildSymbolMaps();
    struct Case {
        const char* side;
        uint16_t key;
        float poleY; // the pole stands on its side, 5 mm beyond its reach
    };
    const Case cases[] = {{"0", 37001, kTrackY + 5}, {"1", 37000, kTrackY - 5}};
    for (const Case& c : cases) {
        CCatenaryDlg::KeptValues() = {1, 37017, 0, 1, 15.0f}; // the generic pole, 15 mm out
        StartRun();
        runner.Push({CCatenaryDlg::kId, {{CCatenaryDlg::kSideFirst, c.side}}, platform::IDOK});
        runner.Push({CCatenaryDlg::kId, {{CCatenaryDlg::kSideFirst, c.side}}, platform::IDOK});
        Click(At(100, kTrackY));
        Click(At(500, kTrackY));
        Escape();
        const auto poles = WithKeys({c.key});
        ASSERT_EQ(poles.size(), 2u) << c.side;
        EXPECT_NEAR(poles[0]->m_x, 100, 1.0f) << c.side;
        EXPECT_NEAR(poles[0]->m_y, c.poleY, 0.5f) << c.side;
        EXPECT_TRUE(WithKeys({37017}).empty());
        doc.Undo();
        ASSERT_EQ(doc.GetElementCount(), base);
    }
}

// A single pole stands beside the wire at the chosen distance, turned across it, docked to the
// track; the operation goes on until it is ended, and what it placed is one step.
TEST_F(CatenaryTest, ASinglePoleStandsBesideTheWire) {
    ASSERT_TRUE(view->Commands().Dispatch(ID_INSERT_POLE));
    runner.Push({CCatenaryDlg::kId, {{CCatenaryDlg::kDistance, "25"}}, platform::IDOK});
    Move(At(300, kTrackY + 3));
    ASSERT_EQ(Operation()->Step(), 1);
    const auto steps = doc.CheckPointCount();
    Click(At(300, kTrackY + 3));
    ASSERT_TRUE(view->HoldsCapture());
    const auto poles = WithKeys({kPole});
    ASSERT_EQ(poles.size(), 1u);
    EXPECT_NEAR(poles[0]->m_x, 300, 1.0f);
    EXPECT_NEAR(poles[0]->m_y, kTrackY + 15, 0.5f); // 25 less the reach of 10
    EXPECT_NEAR(poles[0]->m_angle, -kHalfPi, 1e-4f);
    EXPECT_EQ(poles[0]->m_pAnchor1, track);
    EXPECT_EQ(poles[0]->m_wFlags, 2);
    Escape();
    EXPECT_EQ(doc.CheckPointCount(), steps + 1);
}

// An arm clicked near a mast turns to the side of the mast nearest to the pointer and stands
// out from it by the mast's and the arm's pole values.
TEST_F(CatenaryTest, AnArmAtAMastTurnsToTheNearestSide) {
    Add(37400, "Ausleger", "U", "NTp+,8,S0,L8,", 201);
    app().RebuildSymbolMaps();
    CGleis* mast = doc.AddElement(kPole, 300, 400, 0, 0, 9, 0);
    doc.RecalcAllEnds();
    doc.CheckPoint(UndoAction::AddTrack);
    // the mast's reference point, where arms are hung
    const CVerbindPos* ref = doc.FindEndPosition(mast, 0);
    ASSERT_NE(ref, nullptr);
    const float mx = ref->m_x, my = ref->m_y;
    struct Case {
        float dx, dy;
        float x, y, angle; // from the reference point
    };
    const Case cases[] = {
        {3, 4, 0, 13, kPi},        // nearest side +90 degrees: 5 + 8 out
        {2, -5, 0, -13, 0},        // -90 degrees
        {-4, 1, -13, 0, -kHalfPi}, // behind the mast
    };
    for (const Case& c : cases) {
        mast = WithKeys({kPole}).at(0); // Undo reads the plan back
        ASSERT_TRUE(view->Commands().Dispatch(ID_INSERT_POLE));
        runner.Push({CCatenaryDlg::kId, {}, CCatenaryDlg::kInsertLast});
        Click(At(mx + c.dx, my + c.dy));
        EXPECT_FALSE(view->HoldsCapture()); // the last part ends the operation
        const auto arms = WithKeys({37400});
        ASSERT_EQ(arms.size(), 1u) << c.dx << "," << c.dy;
        EXPECT_NEAR(arms[0]->m_x, mx + c.x, 0.5f) << c.dx << "," << c.dy;
        EXPECT_NEAR(arms[0]->m_y, my + c.y, 0.5f) << c.dx << "," << c.dy;
        EXPECT_NEAR(std::fabs(WinkelDiff(arms[0]->m_angle, c.angle)), 0, 1e-4f) << c.dx << "," << c.dy;
        EXPECT_EQ(arms[0]->m_pAnchor1, mast);
        EXPECT_EQ(arms[0]->m_wFlags, 6);
        doc.Undo();
        ASSERT_TRUE(WithKeys({37400}).empty());
    }
    EXPECT_TRUE(runner.Exhausted());
}

// While poles are placed the wheel steps the run's contact-wire type, or the placement step of
// single poles, within their ranges; the plan does not scroll.
TEST_F(CatenaryTest, TheWheelStepsTheWireTypeOrThePlacementStep) {
    ASSERT_TRUE(view->Commands().Dispatch(ID_INSERT_CATENARY));
    const DevicePoint scroll = view->Mapping().GetDeviceScrollPosition();
    Wheel(240);
    EXPECT_EQ(TheCatenaryHelper().SelectedType(), 2);
    Wheel(-120);
    EXPECT_EQ(TheCatenaryHelper().SelectedType(), 1);
    Wheel(-1200);
    EXPECT_EQ(TheCatenaryHelper().SelectedType(), 0);
    EXPECT_EQ(view->Mapping().GetDeviceScrollPosition().y, scroll.y);
    view->CancelPendingOperation();

    ASSERT_TRUE(view->Commands().Dispatch(ID_INSERT_POLE));
    const int step = TheCatenaryHelper().PlacementStep();
    Wheel(120);
    EXPECT_EQ(TheCatenaryHelper().PlacementStep(), std::min(step + 1, 2));
    Wheel(-600);
    EXPECT_EQ(TheCatenaryHelper().PlacementStep(), 0);
    EXPECT_EQ(TheCatenaryHelper().SelectedType(), 0);
}
