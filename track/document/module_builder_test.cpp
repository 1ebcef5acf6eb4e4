// Module transition profiles, transition lines, a transition at the current end and whole
// modules.

#include "track/document/edit_prompts.h"
#include "track/document/module_profile.h"
#include "track/document/plan_test_fixture.h"
#include "track/document/view_settings.h"
#include "track/library/element_flags.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <cmath>

TEST(TransitionProfile, ReadsNameLengthAndPoints) {
    struct Case {
        const char* text;
        int fields;
        float length;
        std::vector<std::tuple<float, float, bool>> points;
    } cases[] = {
        {"Muster-eben-2gl.,600,250,50,400,100,600,=60",
         8,
         600,
         {{250, 50, true}, {400, 100, true}, {600, 60, false}}},
        {"Muster-eben-2gl-flach,700,250,50,400,50", 6, 700, {{250, 50, true}, {400, 50, true}}},
        {"Flat,700", 2, 700, {}},
        {"Flat,700,250", 3, 700, {}}, // a position without its height is no point
        {"Flat", 1, 0, {}},
        {"", 0, 0, {}},
        {"Eleven,900,1,1,2,2,3,3,4,4,5,5,6,6,7,7,8,8,9,9,10,=10,11,11", 22, 900, {}},
    };
    for (const Case& c : cases) {
        const TransitionProfile p = ParseTransitionProfile(c.text);
        EXPECT_EQ(p.fields, c.fields) << c.text;
        EXPECT_EQ(p.length, c.length) << c.text;
        if (c.fields == 22) {
            ASSERT_EQ(p.points.size(), 10u) << "at most ten points";
            EXPECT_FALSE(p.points[9].track);
            EXPECT_EQ(p.points[9].height, 10.0f);
            continue;
        }
        std::vector<std::tuple<float, float, bool>> points;
        for (const TransitionPoint& t : p.points)
            points.emplace_back(t.position, t.height, t.track);
        EXPECT_EQ(points, c.points) << c.text;
    }
}

// Overlong texts: the description is cut, an overlong height refuses the profile's points.
TEST(TransitionProfile, CutsLongNamesAndRefusesLongHeights) {
    const std::string longName(600, 'n');
    const TransitionProfile cut = ParseTransitionProfile(longName + ",600,250,50");
    EXPECT_EQ(cut.name, std::string(499, 'n'));
    EXPECT_EQ(cut.length, 600.0f);
    ASSERT_EQ(cut.points.size(), 1u);
    EXPECT_EQ(cut.points[0].height, 50.0f);

    struct Case {
        std::string height;
        std::size_t points;
    } cases[] = {
        {"=" + std::string(17, '0') + "5", 2}, // 19 characters still read
        {std::string(19, '0') + "5", 0},       // 20 characters refuse the profile
        {"=" + std::string(30, '0'), 0},
    };
    for (const Case& c : cases) {
        const TransitionProfile p = ParseTransitionProfile("P,600,100,40,250," + c.height);
        EXPECT_EQ(p.points.size(), c.points) << c.height;
        EXPECT_EQ(p.name, "P");
    }
}

class ModuleBuilderTest : public PlanTest {
protected:
    static constexpr uint16_t kTransitionPiece = 9950; // the piece of gauge class 0
    ModuleBuilderTest() {
        AddDef(kTransitionPiece, "Modul", "", "", "S", 1, 20, "Module transition track\n", "L10,AL10,E", 2);
        app().RebuildSymbolMaps();
        doc.OnNewDocument();
    }
    const CGleisDef* DefOf(const CGleis* e) { return app().FindGleisDef(e->m_nKey); }
    std::vector<CGleis*> ElementsWith(const char* designation) {
        std::vector<CGleis*> out;
        for (const auto& e : doc.Elements())
            if (const CGleisDef* def = DefOf(e.get()); def != nullptr && def->m_strDesignation == designation)
                out.push_back(e.get());
        return out;
    }
    std::vector<CGleis*> Pieces() {
        std::vector<CGleis*> out;
        for (const auto& e : doc.Elements())
            if (e->m_nKey == kTransitionPiece)
                out.push_back(e.get());
        return out;
    }
    // Takes every own number but `free` of them.
    void TakeOwnNumbers(int free) {
        app().GetGleisList().RemoveByKey(kOwn, false);
        app().RebuildSymbolMaps();
        for (int key = 55000 + free; key <= 64999; ++key)
            if (app().FindGleisDef(static_cast<uint16_t>(key)) == nullptr)
                AddDef(static_cast<uint16_t>(key), "Taken", "", "", "F", 0, 0, "Taken\n", "A#", 0);
        app().RebuildSymbolMaps();
    }
    CTrackDoc doc;
};

// Terrain points keep 10 mm from the plate's ends; once a position runs backwards the track
// points are marked 0x0001 and no terrain point follows; a point beyond the plate is left out.
TEST_F(ModuleBuilderTest, ATransitionLineWithDescendingPositions) {
    const std::size_t steps = doc.UndoCount();
    ASSERT_TRUE(doc.AddFreehandLine(2, "Desc,600,5,=20,300,50,200,60,250,=30,400,70,700,80", 0, 0, 0));
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InsertModuleIntersection);
    const std::vector<CGleis*> plates = ElementsWith("Platte");
    ASSERT_EQ(plates.size(), 1u);
    EXPECT_EQ(plates[0]->m_x, 300.0f);
    EXPECT_EQ(DefOf(plates[0])->m_strDescription, "T0.0000,0,Dp,300.00,APNTp+,9,Tp-,0,NS60 cm,ZL300.00,#");

    const std::vector<CGleis*> ground = ElementsWith("Freihand");
    ASSERT_EQ(ground.size(), 1u);
    EXPECT_EQ(ground[0]->m_x, 10.0f);
    EXPECT_FLOAT_EQ(ground[0]->m_angle, kHalfPi);
    EXPECT_EQ(ground[0]->m_nHeight0, 20);
    EXPECT_EQ(ground[0]->m_nHeight1, 0);
    EXPECT_EQ(ground[0]->m_wFlags, kFlagItemNumber | kFlagBridge);
    EXPECT_EQ(DefOf(ground[0])->m_strDescription, "IT0,50,A#\n");
    EXPECT_EQ(DefOf(ground[0])->m_strText, "Freehand line\n");

    struct Expected {
        float x;
        int height;
        uint16_t flags;
    } expected[] = {{300, 50, kFlagItemNumber | kFlagFixed},
                    {200, 60, kFlagItemNumber | kFlagFixed | kFlagTunnel},
                    {400, 70, kFlagItemNumber | kFlagFixed | kFlagTunnel}};
    const std::vector<CGleis*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 3u);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i]->m_x, expected[i].x) << i;
        EXPECT_EQ(pieces[i]->m_y, 0.0f) << i;
        EXPECT_FLOAT_EQ(pieces[i]->m_angle, kHalfPi) << i;
        EXPECT_EQ(pieces[i]->m_nHeight0, expected[i].height) << i;
        EXPECT_EQ(pieces[i]->m_nHeight1, expected[i].height) << i;
        EXPECT_EQ(pieces[i]->m_wFlags, expected[i].flags) << i;
    }
    EXPECT_EQ(doc.GetElementCount(), 5);
}

// Without a side and with terrain points the user says which end it is: Yes is the left end
// (terrain points turned the other way), Cancel places nothing.
TEST_F(ModuleBuilderTest, TheSideIsAskedForTerrainPoints) {
    const std::string profile = "P,600,300,=20";
    {
        platform::MessageRecorder messages{platform::IDCANCEL};
        EXPECT_FALSE(doc.AddFreehandLine(0, profile, 0, 0, 0));
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_MODULE_WHICH_END));
        EXPECT_EQ(messages.Last().flags & platform::MB_TYPEMASK, platform::MB_YESNOCANCEL);
        EXPECT_EQ(doc.GetElementCount(), 0);
    }
    platform::MessageRecorder messages{platform::IDYES};
    ASSERT_TRUE(doc.AddFreehandLine(0, profile, 0, 0, 0));
    const std::vector<CGleis*> ground = ElementsWith("Freihand");
    ASSERT_EQ(ground.size(), 1u);
    EXPECT_FLOAT_EQ(ground[0]->m_angle, -kHalfPi);
    // A profile of track points only is not asked about.
    messages.Clear();
    ASSERT_TRUE(doc.AddFreehandLine(0, "P,600,300,20", 0, 0, 0));
    EXPECT_EQ(messages.Count(), 0u);
}

// At the current end the transition's first piece is joined there and building goes on from its
// other end; neither the clipboard nor its layers change, and one Undo takes it all back.
TEST_F(ModuleBuilderTest, ATransitionAtTheCurrentEndLeavesTheClipboard) {
    ASSERT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 0, true), 2);
    CGleis* straight = doc.GetLastInserted();
    ASSERT_NE(straight, nullptr);
    app().m_listClipboard.push_back(std::make_unique<CGleis>());
    app().m_listClipboard.back()->m_nKey = kSymbol;
    app().m_bClipboardHasOwnLayers = true;
    const CGleis* clip = app().m_listClipboard.back().get();
    const std::string before = SavedPlanBytes(doc);
    const std::size_t steps = doc.UndoCount();

    ASSERT_TRUE(doc.InsertModuleTransition("P,600,250,50"));
    ASSERT_EQ(app().m_listClipboard.size(), 1u);
    EXPECT_EQ(app().m_listClipboard.back().get(), clip);
    EXPECT_TRUE(app().m_bClipboardHasOwnLayers);
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InsertModuleIntersection);

    const std::vector<CGleis*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 1u);
    CGleis* piece = pieces[0];
    EXPECT_NEAR(piece->m_x, 100.0f, 1e-3f);
    EXPECT_NEAR(piece->m_y, 0.0f, 1e-3f);
    EXPECT_NEAR(piece->m_angle, 0.0f, 1e-5f);
    EXPECT_EQ(straight->m_arrEndLinks[1], piece);
    EXPECT_EQ(piece->m_arrEndLinks[0], straight);
    // The plate runs across the track, its first 250 mm on the left of it.
    const std::vector<CGleis*> plates = ElementsWith("Platte");
    ASSERT_EQ(plates.size(), 1u);
    EXPECT_NEAR(plates[0]->m_x, 100.0f, 1e-3f);
    EXPECT_NEAR(plates[0]->m_y, -50.0f, 1e-3f);
    EXPECT_NEAR(plates[0]->m_angle, -kHalfPi, 1e-5f);
    ASSERT_TRUE(doc.HasCurrentEnd());
    EXPECT_EQ(doc.GetCurrentEnd()->m_pElement, piece);
    EXPECT_EQ(doc.GetCurrentEnd()->m_nEnd, 2);
    EXPECT_NEAR(doc.GetCurrentEnd()->m_x, 120.0f, 1e-3f);

    doc.Undo();
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
    app().m_listClipboard.clear();
}

// Without a free current end a beep; without an own number for its side message 275.
TEST_F(ModuleBuilderTest, ATransitionNeedsAFreeCurrentEndAndANumber) {
    const std::size_t steps = doc.UndoCount();
    const int beeps = doc.BeepCount();
    EXPECT_FALSE(doc.InsertModuleTransition("P,600,250,50"));
    EXPECT_EQ(doc.BeepCount(), beeps + 1);
    EXPECT_EQ(doc.GetElementCount(), 0);
    EXPECT_EQ(doc.UndoCount(), steps);

    ASSERT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 0, true), 2);
    TakeOwnNumbers(0);
    platform::MessageRecorder messages;
    const std::size_t after = doc.UndoCount();
    EXPECT_FALSE(doc.InsertModuleTransition("P,600,250,50"));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_MODULE_PLATES_FULL));
    EXPECT_EQ(doc.GetElementCount(), 1);
    EXPECT_EQ(doc.UndoCount(), after);
}

// A straight module, front alignment: both transitions across the y axis and the plates between
// them, one step, the view asked to show the whole plan.
TEST_F(ModuleBuilderTest, AStraightModuleIsOneStep) {
    struct View : CPlanViewLink {
        float GetZoom() const override { return 1.0f; }
        platform::Point GetScrollPosition() const override { return {}; }
        const ViewSettings& DrawingSettings() const override { return *settings; }
        void ZoomToWholePlan() override { ++zooms; }
        const ViewSettings* settings = nullptr;
        int zooms = 0;
    };
    ViewSettings settings;
    View view;
    view.settings = &settings;
    doc.SetTrackView(&view);
    const std::string before = SavedPlanBytes(doc);
    const std::size_t steps = doc.UndoCount();
    ASSERT_TRUE(doc.CreateModule("L,600,250,50", "R,500,250,50", 1000, 10, 0));
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::CreateModule);
    EXPECT_EQ(view.zooms, 1);
    std::vector<std::string> plates;
    for (const CGleis* p : ElementsWith("Platte"))
        plates.push_back(std::to_string(std::lround(p->m_x)) + "," + std::to_string(std::lround(p->m_y)) +
                         " " + DefOf(p)->m_strDescription);
    EXPECT_EQ(plates, (std::vector<std::string>{
                          "0,300 T90.0000,0,Dp,300.00,APNTp+,9,Tp-,0,NS60 cm,ZL300.00,#",
                          "1000,250 T90.0000,0,Dp,250.00,APNTp+,9,Tp-,0,NS50 cm,ZL250.00,#",
                          "500,0 T0.0000,0,Dp,500.00,APNTp+,9,Tp-,0,NS100 cm,ZL500.00,#",
                          "500,550 T-5.7106,0,Dp,502.49,APNTp+,9,Tp-,0,NS,ZL502.49,#",
                      }));
    const std::vector<CGleis*> pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces[0]->m_x, 0.0f, 1e-3f);
    EXPECT_NEAR(pieces[0]->m_y, 250.0f, 1e-3f);
    EXPECT_NEAR(pieces[1]->m_x, 1000.0f, 1e-3f);
    EXPECT_NEAR(pieces[1]->m_y, 250.0f, 1e-3f);
    doc.Undo();
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
    doc.SetTrackView(nullptr);
}

// The other shapes place the right transition by their alignment and bend; the bowed module's
// front side is an arc.
TEST_F(ModuleBuilderTest, TheShapesPlaceTheRightTransition) {
    struct Case {
        int shape;
        float x, y; // the right transition's piece
        bool bowed;
    } cases[] = {{1, 1000, 350, false},
                 {2, 1000, 300, false},
                 {3, 1039.607f, 159.046f, false},
                 {4, 952.783f, 266.642f, false},
                 {5, 1039.607f, 159.046f, true}};
    for (const Case& c : cases) {
        doc.OnNewDocument();
        ASSERT_TRUE(doc.CreateModule("L,600,250,50", "R,500,250,50", 1000, 10, c.shape)) << c.shape;
        const std::vector<CGleis*> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 2u) << c.shape;
        EXPECT_NEAR(pieces[1]->m_x, c.x, 0.01f) << c.shape;
        EXPECT_NEAR(pieces[1]->m_y, c.y, 0.01f) << c.shape;
        const std::vector<CGleis*> plates = ElementsWith("Platte");
        ASSERT_EQ(plates.size(), 4u) << c.shape;
        EXPECT_EQ(DefOf(plates[2])->m_strDescription.rfind("NT", 0) == 0, c.bowed) << c.shape;
    }
}

// Nothing is built and no step taken: profiles without a width, no transition piece's number
// (message 275, also when the left one was already placed), nothing placeable (message 37).
TEST_F(ModuleBuilderTest, RefusedModulesTakeNoStep) {
    struct Case {
        const char* what;
        const char* left;
        int freeNumbers;
        unsigned message;
    } cases[] = {
        {"no width", "Left", 10, 0},
        {"one number", "L,600,250,50", 1, IDS_MODULE_PLATES_FULL},
        {"no number", "L,600,250,50", 0, IDS_MODULE_PLATES_FULL},
    };
    for (const Case& c : cases) {
        TakeOwnNumbers(c.freeNumbers);
        platform::MessageRecorder messages;
        const std::string before = SavedPlanBytes(doc);
        const std::size_t steps = doc.UndoCount();
        const int beeps = doc.BeepCount();
        EXPECT_FALSE(doc.CreateModule(c.left, "R,600,250,50", 1000, 0, 0)) << c.what;
        EXPECT_EQ(doc.UndoCount(), steps) << c.what;
        EXPECT_TRUE(SavedPlanBytes(doc) == before) << c.what;
        if (c.message == 0) {
            EXPECT_EQ(doc.BeepCount(), beeps + 1) << c.what;
            EXPECT_EQ(messages.Count(), 0u) << c.what;
        } else {
            ASSERT_EQ(messages.Count(), 1u) << c.what;
            EXPECT_EQ(messages.Last().text, platform::LoadString(c.message)) << c.what;
        }
    }
}

// A gauge without a transition piece (key 0) places no track points: never an element of key 0.
TEST_F(ModuleBuilderTest, NoTransitionPieceNoTrackPoints) {
    ASSERT_TRUE(app().AddInstalledSystem(1, "none.trl", "No transitions", 15));
    app().m_nSystem = app().m_nLastSystem;
    ASSERT_EQ(app().GetModuleSymbolNumber(), 0);
    ASSERT_TRUE(doc.AddFreehandLine(1, "P,600,250,50,300,=10", 0, 0, 0));
    for (const auto& e : doc.Elements())
        EXPECT_NE(e->m_nKey, 0);
    EXPECT_EQ(ElementsWith("Platte").size(), 1u);
    EXPECT_EQ(ElementsWith("Freihand").size(), 1u);
    EXPECT_EQ(doc.GetElementCount(), 2);
}

namespace {

// The transition dialog's answers: the profile list as the user left it, the one chosen and the
// button; the create dialog is cancelled after its values are seen.
class TransitionPrompts : public CEditPrompts {
public:
    ModuleTransitionValues answer;
    int runs = 0;
    std::vector<CreateModuleValues> creates;
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return platform::IDCANCEL; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    bool RunModuleTransitionDialog(CTrackDoc&, ModuleTransitionValues& values) override {
        if (runs++ > 0)
            return false; // the second time the user closes it
        values = answer;
        return answer.result != ModuleTransitionValues::Result::Closed;
    }
    bool RunCreateModuleDialog(CTrackDoc&, CreateModuleValues& values) override {
        creates.push_back(values);
        return false;
    }
};

} // namespace

// Insert at a free current end builds the transition there; without one its profile goes back
// for the placement by clicks; Create module opens with the profile on both sides. The edited
// list is kept in every case.
TEST_F(ModuleBuilderTest, TransitionDialogInsertsPlacesOrCreates) {
    app().SetModuleProfiles({"A,600,250,50", "B,700,250,50"});
    TransitionPrompts prompts;
    ScopedEditPrompts scoped(prompts);
    prompts.answer.profiles = {"A,600,250,50", "B,700,250,50", "C,800,300,40"};
    prompts.answer.chosen = 2;
    prompts.answer.result = ModuleTransitionValues::Result::Insert;

    std::string place;
    ASSERT_TRUE(doc.OnModuleTransitionCommand(&place));
    EXPECT_EQ(place, "C,800,300,40") << "no current end: placed by clicks";
    EXPECT_EQ(doc.GetElementCount(), 0);
    EXPECT_EQ(app().ModuleProfiles(), prompts.answer.profiles);

    ASSERT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 0, true), 2);
    prompts.runs = 0;
    place.clear();
    ASSERT_TRUE(doc.OnModuleTransitionCommand(&place));
    EXPECT_EQ(place, "");
    EXPECT_EQ(Pieces().size(), 1u);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::InsertModuleIntersection);

    prompts.runs = 0;
    prompts.answer.chosen = 1;
    prompts.answer.result = ModuleTransitionValues::Result::CreateModule;
    EXPECT_FALSE(doc.OnModuleTransitionCommand(&place));
    ASSERT_EQ(prompts.creates.size(), 1u);
    EXPECT_EQ(prompts.creates[0].left, 1);
    EXPECT_EQ(prompts.creates[0].right, 1);
    EXPECT_EQ(prompts.creates[0].profiles.size(), 3u);
}

// With every own number taken Insert says so and the dialog comes again.
TEST_F(ModuleBuilderTest, TransitionDialogWithoutAFreeNumber) {
    TransitionPrompts prompts;
    ScopedEditPrompts scoped(prompts);
    prompts.answer.profiles = {"A,600,250,50"};
    prompts.answer.chosen = 0;
    prompts.answer.result = ModuleTransitionValues::Result::Insert;
    TakeOwnNumbers(0);
    std::string place;
    platform::MessageRecorder messages;
    EXPECT_FALSE(doc.OnModuleTransitionCommand(&place));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_RIB_MEMORY_FULL));
    EXPECT_EQ(prompts.runs, 2);
    EXPECT_EQ(place, "");
}

namespace {

// An application that tells whether the symbol bar is put aside.
class BarApp : public CTrackDocApp {
public:
    using CTrackDocApp::CTrackDocApp;
    void ToggleSymbolBarForDialog() override {
        hidden = !hidden;
        ++toggles;
    }
    bool hidden = false;
    int toggles = 0;
};

// Create module from the transition dialog, then cancelled; each records whether the bar was
// hidden while it was open.
class BarPrompts : public CEditPrompts {
public:
    explicit BarPrompts(BarApp& app) : m_app(app) {}
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return platform::IDCANCEL; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    bool RunModuleTransitionDialog(CTrackDoc&, ModuleTransitionValues& values) override {
        seen.push_back(m_app.hidden);
        values.chosen = 0;
        values.result = ModuleTransitionValues::Result::CreateModule;
        return true;
    }
    bool RunCreateModuleDialog(CTrackDoc&, CreateModuleValues& values) override {
        seen.push_back(m_app.hidden);
        values.profiles.push_back("B,700,250,50"); // added through Modify
        return false;
    }
    std::vector<bool> seen;

private:
    BarApp& m_app;
};

} // namespace

// The symbol bar is hidden while each module dialog is open and back after it; the profile list
// edited in Create module is kept although it was cancelled.
TEST(ModuleDialogs, SymbolBarGivesWayWhileTheyAreOpen) {
    ScopedTrackApp<BarApp> app;
    app->SetModuleProfiles({"A,600,250,50"});
    CTrackDoc doc;
    doc.OnNewDocument();
    BarPrompts prompts(app.app());
    ScopedEditPrompts scoped(prompts);
    EXPECT_FALSE(doc.OnModuleTransitionCommand(nullptr));
    EXPECT_EQ(prompts.seen, (std::vector<bool>{true, true}));
    EXPECT_FALSE(app->hidden);
    EXPECT_EQ(app->toggles, 4);
    EXPECT_EQ(app->ModuleProfiles(), (std::vector<std::string>{"A,600,250,50", "B,700,250,50"}));
}
