/*
 * Exercises the circuit model on small plans built from symbol descriptions the fixtures define,
 * then checks terminals, circuits, cable marks and drawing. The fixtures build on one another: the
 * first lists and looks up terminals, the next adds sources, cables and joined track, and the last
 * two record what the painter and the terminal markers draw. Definitions are registered before
 * elements are placed by key, and ends are joined before the electric test is switched on. After
 * that, tests read circuit numbers from terminals and from the circuit slots of track pieces. A
 * test that writes end attributes directly while the test is on has to request the rebuild itself.
 */
#include "platform/base/message_service.h"
#include "platform/gdi/recording_device.h"
#include "track/document/circuit_model.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_painter.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/gleis_list.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

constexpr uint16_t kFeeder = 1101; // two terminals 10 apart, facing the element's left side
constexpr uint16_t kBadKinds = 1102;

// Base fixture with the two terminal symbols. GoogleTest constructs it anew for each test, so a
// plan never carries over between tests; tests that loop over cases empty the plan themselves.
class CircuitModelTest : public PlanTest {
protected:
    CircuitModelTest() {
        // The fields after X are number, type, circuit, accepted kind, colour letters and name.
        // Terminal 1 therefore names circuit 1 and accepts 0, while terminal 2, reached after L10,
        // names circuit 0 and accepts kind 1.
        AddDef(kFeeder, "Feeder", "F", "", "S", 1, 0, "Feeder\n",
               "X1,0,1,0,xt,Rail\\tail,L10,X2,0,0,1,ao,%0 L2,", 0);
        // One bad value on each side: terminal 1 names circuit 101 and terminal 2 accepts kind
        // 33000, so both lookups are covered by a single element.
        AddDef(kBadKinds, "Bad", "B", "", "S", 1, 0, "Bad\n", "X1,0,101,0,,a,X2,0,0,33000,,b,", 0);
        // Has to follow the AddDef calls and precede the first Add, which refers to definitions by
        // key.
        app().RebuildSymbolMaps();
    }
    // Places the element unrotated, so its description runs along +x: terminal 2 of a feeder added
    // at x = 100 lies at 110.
    CGleis* Add(uint16_t key, float x, float y) { return doc.AddElement(key, x, y, 0.0f, 0, 0, 0); }
    CTrackDoc doc;
};

TEST_F(CircuitModelTest, TerminalsComeFromTheDescriptionsOfAllElements) {
    CGleis* a = Add(kFeeder, 100, 50);
    Add(kStraight, 0, 0); // declares none
    CGleis* b = Add(kFeeder, 300, 50);
    doc.Circuits().CreateAnschlussliste();
    const auto& t = doc.Circuits().Terminals();
    // Two feeders with two terminals each; the straight between them adds no entry. Indices 0 and
    // 1 thus belong to a, 2 and 3 to b.
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0].element, a);
    EXPECT_EQ(t[3].element, b);
    EXPECT_FLOAT_EQ(t[1].x, 110.0f);
    EXPECT_FLOAT_EQ(t[1].y, 50.0f);
    EXPECT_NEAR(t[1].angle, 1.5708f, 1e-4f);
    EXPECT_EQ(t[0].number, 1);
    EXPECT_EQ(t[0].circuit, 1);
    EXPECT_TRUE(t[0].source);  // circuit 1 above accepted kind 0
    EXPECT_FALSE(t[1].source); // circuit 0, accepts 1
    // Of the two letters "xt" the second one is kept, giving 19.
    EXPECT_EQ(t[0].colourLetter, 't' - 'a');
    // The description holds "Rail\tail" with a single backslash, and the label ends in front of
    // it.
    EXPECT_EQ(t[0].name, "Rail");
    // Id 0 is below 5000, so it stands for a kind's name. The terminal has circuit 0, which leaves
    // its accepted kind 1 to supply "DCC current".
    EXPECT_EQ(t[1].name, "DCC current L2");
    // Same element, same direction: the labels stagger; the next element starts again.
    EXPECT_FLOAT_EQ(t[0].labelOffset, 0.0f);
    EXPECT_GT(t[1].labelOffset, 0.0f);
    EXPECT_FLOAT_EQ(t[2].labelOffset, 0.0f);
}

TEST_F(CircuitModelTest, LabelsFromNameTexts) {
    struct Case {
        const char* name;
        int circuit, accepted;
        std::string label;
    };
    // 5057 is not below 5000 and is read as a string-table id, whereas "%0" with circuit 60 takes
    // the name of that circuit's kind. The literal with 0xA1 is split in two because a hex escape
    // would otherwise swallow the following b as another digit.
    const Case cases[] = {
        {"%0 L1", 0, 1, "DCC current L1"},
        {"%5057", 0, 0, "LocoNet"},
        {"%0", 60, 0, "LocoNet"},
        {"%0 A", 0, 32009, "DCC current A"}, // a combined kind by its first alternative
        {"Gleis\\Rest", 0, 0, "Gleis"},
        {"a\xA1"
         "b",
         0, 0, "a,b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCircuitModel::MakeLabel(c.name, c.circuit, c.accepted), c.label) << c.name;
}

TEST_F(CircuitModelTest, TerminalsAreFoundByElementAndNumberAfterANewList) {
    CGleis* a = Add(kFeeder, 100, 50);
    CGleis* b = Add(kFeeder, 300, 50);
    CCircuitModel& m = doc.Circuits();
    m.CreateAnschlussliste();
    // Keeps element and number instead of the pointer, since the next list replaces the terminals
    // that a pointer would refer to.
    const TerminalRef ref = CCircuitModel::RefOf(*m.FindTerminal(b, 2));
    doc.RemoveElement(a);
    // Gone with its element at once, before the next list.
    EXPECT_EQ(m.FindTerminal(a, 1), nullptr);
    // Exactly where terminal 2 of a was. The nearest terminal left is b's at x = 300, 190 away and
    // out of reach, so a hit could only come from a forgotten terminal.
    float atA[2] = {110.0f, 50.0f};
    EXPECT_EQ(m.SnapToTerminal(atA), nullptr);
    EXPECT_EQ(m.ElementId(a), -1);
    m.CreateAnschlussliste();
    const CircuitTerminal* t = m.FindTerminal(ref);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->element, b);
    EXPECT_FLOAT_EQ(t->x, 310.0f);
    // -1 matches any number. With a gone, b's first terminal opens the new list.
    EXPECT_EQ(m.FindTerminal(b, -1), &m.Terminals()[0]);
    EXPECT_EQ(m.FindTerminal(b, 3), nullptr);
    EXPECT_EQ(m.GetTerminalCircuit(b, 1), 1);
    // -1 means there is no such terminal, which differs from 0, a terminal that carries no
    // circuit.
    EXPECT_EQ(m.GetTerminalCircuit(b, 7), -1);
    EXPECT_EQ(m.ElementOfId(m.ElementId(b)), b);
}

TEST_F(CircuitModelTest, NearestTerminalAndSnap) {
    CGleis* a = Add(kFeeder, 100, 50);
    doc.Circuits().CreateAnschlussliste();
    // About 3.6 from terminal 2 at (110, 50) and about 8.5 from terminal 1 at (100, 50), so the
    // second one wins and the point moves onto it.
    float p[2] = {108.0f, 53.0f};
    const CircuitTerminal* t = doc.Circuits().SnapToTerminal(p);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->number, 2);
    EXPECT_FLOAT_EQ(p[0], 110.0f);
    EXPECT_FLOAT_EQ(p[1], 50.0f);
    // 40 away from the nearer terminal, beyond the catching distance; the point must then keep its
    // coordinates.
    float far[2] = {150.0f, 50.0f};
    EXPECT_EQ(doc.Circuits().SnapToTerminal(far), nullptr);
    EXPECT_FLOAT_EQ(far[0], 150.0f);
    // A hidden layer hides its terminals.
    a->m_nLayer = 5;
    // The list is not rebuilt after this, so the layer has to be consulted at the time of the
    // search.
    doc.Layers()[5].visibility = 0;
    float near[2] = {108.0f, 53.0f};
    EXPECT_EQ(doc.Circuits().SnapToTerminal(near), nullptr);
}

TEST_F(CircuitModelTest, UnknownKindsCountAsNoneAndAreReportedOncePerLibraryLoad) {
    platform::MessageRecorder messages;
    Add(kBadKinds, 0, 0);
    Add(kBadKinds, 50, 0);
    doc.Circuits().CreateAnschlussliste();
    const auto& t = doc.Circuits().Terminals();
    ASSERT_EQ(t.size(), 4u);
    // The kinds occupy table entries 0 to 100, which makes 101 the first number without one.
    EXPECT_EQ(t[0].circuit, 0);
    // The source flag must follow from the corrected circuit 0; the declared 101 would exceed the
    // accepted kind 0 and make this a feeder.
    EXPECT_FALSE(t[0].source);
    EXPECT_EQ(t[1].acceptedKind, 0);
    doc.Circuits().CreateAnschlussliste();
    // Two elements with two bad terminals each, listed twice, still give one message.
    EXPECT_EQ(messages.Count(), 1u);
    // A new load of the library reports again.
    app().GetGleisList().Unload(false);
    // The elements already in the plan keep their key, so the definition is registered again under
    // it for their terminals to be declared in the next list.
    AddDef(kBadKinds, "Bad", "B", "", "S", 1, 0, "Bad\n", "X1,0,101,0,,a,", 0);
    app().RebuildSymbolMaps();
    doc.Circuits().CreateAnschlussliste();
    EXPECT_EQ(messages.Count(), 2u);
}

} // namespace

namespace {

constexpr uint16_t kFeedTrack = 1120;   // a straight with a rail terminal on slot 0 that takes DCC
constexpr uint16_t kTrack = 1121;       // a straight of some width, as the bands of rails need
constexpr uint16_t kSourceBase = 1130;  // symbols with one source terminal of circuit key - base
constexpr uint16_t kLinkTurnout = 5184; // a special turnout whose rail 0 turns middle rail at end 1

// Adds what a circuit needs to flow: sources made on demand, cables between terminals and
// straights joined end to end.
class CircuitWalkTest : public CircuitModelTest {
protected:
    CircuitWalkTest() {
        // Type 100 is 100 + slot 0, which ties the terminal to the first rail. It names circuit 0
        // and accepts kind 1, so it feeds nothing and depends on a cable.
        AddDef(kFeedTrack, "Feed", "FT", "", "G", 1, 100, "Feed\n", "B16,B,X1,100,0,1,,Feed,L50,AL50,E", 2);
        AddDef(kTrack, "Track", "T", "", "G", 1, 100, "Track\n", "B16,B,L50,AL50,E", 2);
        AddDef(kLinkTurnout, "Special", "S", "", "W", 1, 100, "Special\n", "PAL100,EZT15,100,E", 3);
        app().RebuildSymbolMaps();
    }
    // Defines the symbol for a circuit on first use, for example key 1190 for circuit 60, and
    // reuses it afterwards. Circuit 0 gives a terminal that is no source, because its circuit does
    // not exceed its accepted kind 0.
    CGleis* Source(int circuit, float x = 0.0f) {
        const auto key = static_cast<uint16_t>(kSourceBase + circuit);
        if (FindDefByKey(key) == nullptr) {
            AddDef(key, "Src", "S", "", "S", 1, 0, "Source\n", "X1,0," + std::to_string(circuit) + ",0,,Out,",
                   0);
            app().RebuildSymbolMaps();
        }
        // y = -200 keeps the sources clear of the track, which lies at y = 0.
        return Add(key, x, -200);
    }
    CGleisDef* FindDefByKey(uint16_t key) {
        auto it = app().m_mapKeyToDef.find(key);
        return it == app().m_mapKeyToDef.end() ? nullptr : it->second;
    }
    // na and nb are terminal numbers as the descriptions declare them, not track end indices.
    CGleis* Cable(CGleis* a, int na, CGleis* b, int nb) {
        return AddAnchoredCable(doc, "NS0,NT0,10.0,#", {a, na}, {b, nb}, 0.0f, 0.0f, 0);
    }
    // A fed straight and three straights after it: feed - a - b - c.
    std::vector<CGleis*> Run() {
        std::vector<CGleis*> run{Add(kFeedTrack, 0, 0)};
        for (int i = 1; i <= 3; ++i) {
            run.push_back(Add(kTrack, 100.0f * float(i), 0));
            // Each piece is 100 long, so end 1 of one meets end 0 of the next at x = 100, 200 and
            // 300.
            JoinEnds(run[size_t(i) - 1], 1, run[size_t(i)], 0);
        }
        Cable(Source(1), 1, run[0], 1);
        return run;
    }
    // Expects the electric test to be off, because it toggles; a second call in a row would switch
    // it off again and fail the assertion. A failed ASSERT leaves only this helper, not the
    // calling test.
    void SwitchOn() {
        doc.RecalcAllEnds();
        doc.ToggleElectricTest();
        ASSERT_TRUE(doc.IsElectricTestOn());
    }
};

TEST_F(CircuitWalkTest, KindsColoursAndNames) {
    const CCircuitModel& m = doc.Circuits();
    // No terminals exist yet, so the table holds just the kinds 0 to 100 without copies for
    // further sources.
    ASSERT_EQ(m.CircuitTable().size(), 101u);
    int defined = 0;
    // An entry counts when it stands at its own number and has a colour or a name. Kind 0 counts
    // without either, so 58 of the 59 are real kinds.
    for (size_t k = 0; k < m.CircuitTable().size(); ++k)
        defined += m.CircuitTable()[k].kind == k &&
                   (k == 0 || m.CircuitTable()[k].colourIndex != 0 || m.CircuitTable()[k].nameId != 0);
    EXPECT_EQ(defined, 59);
    struct Case {
        int circuit;
        platform::ColorRef colour;
    };
    // The combined kind 32009 shows the red of kind 1, its first alternative. Numbers outside the
    // table, -1 and 500, give white.
    const Case colours[] = {
        {1, platform::Rgb(255, 0, 0)},       {2, platform::Rgb(128, 64, 0)},
        {3, platform::Rgb(0, 255, 255)},     {13, platform::Rgb(0, 0, 255)},
        {11, platform::Rgb(0, 0, 0)},        {60, platform::Rgb(75, 3, 124)},
        {34, platform::Rgb(0, 106, 0)},      {28, platform::Rgb(0, 128, 255)},
        {32009, platform::Rgb(255, 0, 0)},   {-1, platform::Rgb(255, 255, 255)},
        {500, platform::Rgb(255, 255, 255)},
    };
    CCircuitModel& mm = doc.Circuits();
    for (const Case& c : colours) {
        EXPECT_EQ(mm.GetCircuitColour(c.circuit), c.colour) << c.circuit;
        // GetCircuitColour sets the second colour as a side effect, so it has to be read before
        // the next colour is asked for.
        EXPECT_EQ(mm.CurrentSecondColour(), platform::kNoColour);
    }
    EXPECT_EQ(m.GetKindName(60), "LocoNet");
    EXPECT_EQ(m.GetKindName(32009), "DCC current / Ground (digital)");
    EXPECT_EQ(m.GetKindName(32006), "");
    CircuitTerminal t;
    struct Accept {
        int accepted, circuit;
        bool yes;
    };
    // A combined kind fills unused places with 0 and therefore takes circuit 0 as well, as 32010
    // shows. A simple kind needs an exact match, so 60 refuses 0.
    const Accept accepts[] = {{1, 1, true},     {1, 2, false},    {32010, 91, true}, {32010, 1, false},
                              {32010, 0, true}, {32012, 3, true}, {0, 0, true},      {60, 0, false}};
    for (const Accept& a : accepts) {
        t.acceptedKind = static_cast<uint16_t>(a.accepted);
        EXPECT_EQ(m.AcceptsCircuit(t, a.circuit), a.yes) << a.accepted << " " << a.circuit;
    }
}

TEST_F(CircuitWalkTest, PerSourceKindsGetACircuitPerSourceSharedKindsOne) {
    CGleis* d1 = Source(1);
    CGleis* d2 = Source(1, 50);
    CGleis* l1 = Source(60);
    CGleis* l2 = Source(60, 50);
    SwitchOn();
    const CCircuitModel& m = doc.Circuits();
    const int c1 = m.GetTerminalCircuit(d1, 1), c2 = m.GetTerminalCircuit(d2, 1);
    EXPECT_EQ(c1, 1);
    // The first source keeps the kind's own number 1; the second gets a copy appended behind entry
    // 100 that still reports kind 1.
    EXPECT_GT(c2, 100);
    EXPECT_EQ(m.CircuitTable()[size_t(c2)].kind, 1);
    EXPECT_EQ(m.GetTerminalCircuit(l1, 1), 60);
    EXPECT_EQ(m.GetTerminalCircuit(l2, 1), 60);
    EXPECT_EQ(m.CircuitTable()[1].useCount, 2);
    EXPECT_EQ(m.FindSourceTerminal(c2)->element, d2);
}

TEST_F(CircuitWalkTest, ACircuitRunsAlongTheRailsUntilAnIsolatedJoint) {
    // Bits on b's far end: 1 isolates the fed rail, 2 the other one, 3 both.
    struct Case {
        uint8_t bits;
        bool reachesC;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{3, false}}) {
        doc.DeleteContents();
        const std::vector<CGleis*> run = Run();
        // The joint sits at b's far end, so b itself stays fed and only c can lose the circuit.
        // With bits 2 the fed rail is untouched and c is still reached.
        run[2]->m_endAttr[1] = c.bits;
        // The switch may still be on from the previous case, and SwitchOn would then turn it off.
        if (doc.IsElectricTestOn())
            doc.ToggleElectricTest();
        SwitchOn();
        const CCircuitModel& m = doc.Circuits();
        const int feed = m.GetTerminalCircuit(run[0], 1);
        EXPECT_EQ(feed, 1);
        for (int i = 0; i <= 2; ++i)
            EXPECT_EQ(run[size_t(i)]->m_arrCircuits[0], 1) << int(c.bits) << " piece " << i;
        EXPECT_EQ(run[3]->m_arrCircuits[0], c.reachesC ? 1 : 0) << int(c.bits);
        // The feed enters slot 0 only, so the second rail stays empty in all four cases.
        EXPECT_EQ(run[3]->m_arrCircuits[1], 0);
        EXPECT_TRUE(m.FindTerminal(run[0], 1)->wired);
    }
}

TEST_F(CircuitWalkTest, TwoDccSourcesJoinedByACableAreMarkedAlsoAfterAReload) {
    CGleis* a = Source(1);
    CGleis* b = Source(1, 50);
    CGleis* cable = Cable(a, 1, b, 1);
    SwitchOn();
    // 24 masks both marks, 8 and 16, so this also proves that no ground conflict is set.
    EXPECT_EQ(cable->m_endAttr[0] & 24, 8);
    EXPECT_EQ(cable->m_colour, platform::Rgb(255, 0, 0));

    const auto path = Root() / "short.tra";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    CTrackDoc reread;
    ASSERT_TRUE(reread.OnOpenDocument(path));
    CGleis* again = nullptr;
    for (const auto& e : reread.Elements())
        if (e->m_nKey == 999)
            again = e.get();
    ASSERT_NE(again, nullptr);
    // Checked once straight after reading and once after the toggle, as the mark has to be right
    // in both states.
    EXPECT_EQ(again->m_endAttr[0] & 24, 8);
    reread.ToggleElectricTest();
    EXPECT_EQ(again->m_endAttr[0] & 24, 8);
    std::filesystem::remove(path);
}

TEST_F(CircuitWalkTest, JoinedCircuitsGiveAShortCircuitOrAGroundConflict) {
    struct Case {
        int a, b;
        int mark;
    };
    // Two sources of kind 1 or 14 each get their own circuit, so a cable between them joins two,
    // marked 8 and 16 respectively. Two sources of kind 60 share one circuit and nothing is
    // marked.
    for (const Case c : {Case{1, 5, 8}, Case{2, 6, 16}, Case{14, 14, 16}, Case{1, 1, 8}, Case{60, 60, 0}}) {
        doc.DeleteContents();
        CGleis* cable = Cable(Source(c.a), 1, Source(c.b, 50), 1);
        if (doc.IsElectricTestOn())
            doc.ToggleElectricTest();
        SwitchOn();
        EXPECT_EQ(cable->m_endAttr[0] & 24, c.mark) << c.a << " " << c.b;
    }
}

TEST_F(CircuitWalkTest, AnEmptyPartnerPastTheSlotsEndsTheWalk) {
    // Rail 0 entering the special turnout at its end 1 turns middle rail, which it lacks: nothing
    // enters, and the partner of "nothing" lies past its three slots.
    const std::vector<CGleis*> run = Run();
    CGleis* special = Add(kLinkTurnout, 400, 0);
    special->m_wFlags = kFlagBothRails;
    // Entering at end 1 is what turns rail 0 into the middle rail; the turnout follows directly on
    // the last straight at x = 400.
    JoinEnds(run[3], 1, special, 1);
    SwitchOn();
    EXPECT_EQ(run[3]->m_arrCircuits[0], 1);
    ASSERT_EQ(special->m_arrCircuits.size(), 3u);
    for (int slot : special->m_arrCircuits)
        EXPECT_EQ(slot, 0);
}

TEST_F(CircuitWalkTest, AChangeRebuildsTheCircuitsWithoutAPaint) {
    const std::vector<CGleis*> run = Run();
    SwitchOn();
    doc.CheckPoint(UndoAction::NewPlan);
    EXPECT_EQ(run[3]->m_arrCircuits[0], 1);
    {
        // The edit is committed without a refresh or a paint afterwards, so the slots read next
        // can only be right if the commit itself brought the circuits up to date.
        PlanEdit edit(doc, UndoAction::Isolation);
        run[2]->m_endAttr[1] = 3;
        edit.Touch(run[2]);
        edit.Commit(0);
    }
    EXPECT_EQ(run[3]->m_arrCircuits[0], 0);
    doc.Undo();
    int reached = 0;
    // Looks the pieces up again by key instead of through run, whose pointers need not survive an
    // undo. The feed has another key, which leaves three pieces to count.
    for (const auto& e : doc.Elements())
        reached += e->m_nKey == kTrack && e->m_arrCircuits[0] == 1;
    EXPECT_EQ(reached, 3);
}

} // namespace

namespace {

class CircuitDrawingTest : public CircuitWalkTest {
protected:
    // Pens of the circuit colour (red: DCC current) the plan drawing selects.
    size_t RedPens() {
        platform::RecordingDevice dc;
        ViewSettings settings;
        settings.gridOn = false;
        CPlanPainter painter(&doc);
        painter.SetSettings(&settings);
        PlanPaintPass pass;
        // A clip far larger than the plan, so that no piece is left out of the count.
        pass.clip = {-100000, -100000, 100000, 100000};
        painter.Paint(dc, pass);
        size_t n = 0;
        // Colours are recorded in blue, green, red order, so Rgb(255, 0, 0) appears as 0000FF.
        for (const std::string& call : dc.CallsStartingWith("SelectPen"))
            n += call.find("0000FF") != std::string::npos;
        return n;
    }
};

TEST_F(CircuitDrawingTest, ThePlanShowsTheCircuitColourUpToAnIsolatedJoint) {
    const std::vector<CGleis*> run = Run();
    doc.RecalcAllEnds();
    EXPECT_EQ(RedPens(), 0u); // electric test off
    SwitchOn();
    const size_t all = RedPens();
    EXPECT_GE(all, 4u);
    run[2]->m_endAttr[1] = 3;
    // The attribute was written past PlanEdit, so the circuits must be marked out of date by hand
    // before the refresh does its work.
    doc.SetCircuitsDirty();
    doc.RefreshCircuits();
    // Just the last straight loses its one fed rail, hence one red pen fewer.
    EXPECT_EQ(RedPens(), all - 1);
}

} // namespace

namespace {

bool HasCall(const std::vector<std::string>& calls, const std::string& part) {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const std::string& c) { return c.find(part) != std::string::npos; });
}

TEST_F(CircuitDrawingTest, TerminalMarkersShowCircuitsAndOpenEndsWithTheTestOn) {
    CGleis* source = Source(1);
    CGleis* open = Source(1, 50); // a second DCC source with no cable
    Cable(source, 1, Source(60, 100), 1);
    // The markers are first drawn with the test off, so the terminal list and element ids are
    // built here without SwitchOn.
    doc.SetCircuitsDirty();
    doc.RefreshCircuits();
    CCircuitModel& m = doc.Circuits();
    // Asks for the element id on every draw, because ids last only as long as the current terminal
    // list.
    auto draw = [&m](const CGleis* e) {
        platform::RecordingDevice dc;
        m.DrawTerminal(dc, 1.0f, m.ElementId(e), 1, 0, e->m_x, e->m_y);
        return dc.Calls();
    };
    // Off: a white circle, nothing more.
    std::vector<std::string> calls = draw(open);
    EXPECT_TRUE(HasCall(calls, "SelectBrush solid FFFFFF"));
    EXPECT_FALSE(HasCall(calls, "SelectBrush solid 0000FF"));
    EXPECT_FALSE(HasCall(calls, "TextOut"));
    SwitchOn();
    calls = draw(open);
    EXPECT_TRUE(HasCall(calls, "SelectBrush solid 0000FF")); // filled in its circuit's colour
    // The source stands at y = -200 and faces +y: the stub ends 10 further out at -190, and the
    // name starts at -188.
    EXPECT_TRUE(HasCall(calls, "LineTo 50,-190"));           // the open end's stub, outwards
    EXPECT_TRUE(HasCall(calls, "TextOut 50,-188 \"Out\""));
    // A wired terminal shows neither stub nor name.
    calls = draw(source);
    EXPECT_TRUE(HasCall(calls, "SelectBrush solid 0000FF"));
    EXPECT_FALSE(HasCall(calls, "LineTo"));
    EXPECT_FALSE(HasCall(calls, "TextOut"));
}

} // namespace

namespace {

// Pens of the circuit colour at least 20 wide: the rails of a highlighted circuit.
size_t WideRedPens(const std::vector<std::string>& pens) {
    size_t n = 0;
    for (const std::string& call : pens) {
        int width = 0;
        char colour[16] = {};
        // Both fields must be read for a match, which skips pens recorded in another form; %15s
        // leaves room for the terminator in the 16 characters.
        if (std::sscanf(call.c_str(), "SelectPen solid %d %15s", &width, colour) == 2 &&
            std::string(colour) == "0000FF" && width >= 20)
            ++n;
    }
    return n;
}

// Returns the recorded pens themselves, since a highlighted circuit differs from a plain one in
// pen width and not in colour.
class ShownCircuitTest : public CircuitDrawingTest {
protected:
    std::vector<std::string> Pens() {
        platform::RecordingDevice dc;
        ViewSettings settings;
        settings.gridOn = false;
        CPlanPainter painter(&doc);
        painter.SetSettings(&settings);
        PlanPaintPass pass;
        pass.clip = {-100000, -100000, 100000, 100000};
        painter.Paint(dc, pass);
        return dc.CallsStartingWith("SelectPen");
    }
};

TEST_F(ShownCircuitTest, APressOnATerminalHighlightsItsCircuitWithoutChangingThePlan) {
    const std::vector<CGleis*> run = Run();
    CGleis* dead = Source(0, 600); // a terminal that carries no circuit
    SwitchOn();
    const CircuitTerminal* feed = doc.Circuits().FindTerminal(run[0], 1);
    ASSERT_NE(feed, nullptr);
    // Copied out because later toggles may rebuild the list behind feed. The offset of 1 shows
    // that a press near the terminal is enough.
    const PlanPointF at{feed->x + 1, feed->y};
    EXPECT_EQ(WideRedPens(Pens()), 0u);
    const size_t steps = doc.UndoCount();
    const bool modified = doc.IsModified();
    const int beeps = doc.BeepCount();
    ASSERT_TRUE(doc.ShowCircuitAt(at.x, at.y));
    EXPECT_EQ(doc.Circuits().HighlightedCircuit(), 1);
    // Every rail of circuit 1 (one per piece of the run) is drawn wide.
    EXPECT_EQ(WideRedPens(Pens()), run.size());
    EXPECT_EQ(doc.UndoCount(), steps);
    EXPECT_EQ(doc.IsModified(), modified);
    EXPECT_EQ(doc.BeepCount(), beeps);
    doc.ClearShownCircuit();
    EXPECT_EQ(doc.Circuits().HighlightedCircuit(), 0);
    EXPECT_EQ(WideRedPens(Pens()), 0u);

    // Beside every terminal, at one without a circuit, or with the test off: a beep, no highlight.
    struct Case {
        float x, y;
        bool testOn;
    };
    // The last case uses the point that worked before, so the switched-off test is the sole reason
    // for its refusal.
    for (const Case c : {Case{5000, 5000, true}, Case{dead->m_x, dead->m_y, true}, Case{at.x, at.y, false}}) {
        if (doc.IsElectricTestOn() != c.testOn)
            doc.ToggleElectricTest();
        const int before = doc.BeepCount();
        EXPECT_FALSE(doc.ShowCircuitAt(c.x, c.y)) << c.x;
        EXPECT_EQ(doc.BeepCount(), before + 1) << c.x;
        EXPECT_FALSE(doc.Circuits().HighlightedTerminal().IsSet()) << c.x;
    }
}

TEST_F(ShownCircuitTest, CaptionsMarkTheFeedingTerminal) {
    const std::vector<CGleis*> run = Run();
    SwitchOn();
    const CCircuitModel& m = doc.Circuits();
    // The run has a single source, the cable's far end; the feed terminal only accepts a circuit
    // and so gets no arrow.
    const auto source = std::find_if(m.Terminals().begin(), m.Terminals().end(),
                                     [](const CircuitTerminal& t) { return t.source; });
    ASSERT_NE(source, m.Terminals().end());
    EXPECT_EQ(CTrackDoc::TerminalCaption(&*source), "Out <-");
    EXPECT_EQ(CTrackDoc::TerminalCaption(m.FindTerminal(run[0], 1)), "Feed");
    EXPECT_EQ(CTrackDoc::TerminalCaption(nullptr), "");
}

TEST_F(ShownCircuitTest, TheHighlightedTerminalGetsARing) {
    CGleis* source = Source(1);
    SwitchOn();
    CCircuitModel& m = doc.Circuits();
    auto rings = [&] {
        platform::RecordingDevice dc;
        m.DrawTerminal(dc, 1.0f, m.ElementId(source), 1, 0, source->m_x, source->m_y);
        return dc.CallsStartingWith("Arc").size();
    };
    // Compared with a baseline because the marker itself may draw arcs; the highlight must add
    // exactly one.
    const size_t plain = rings();
    ASSERT_TRUE(doc.ShowCircuitAt(source->m_x, source->m_y));
    EXPECT_EQ(rings(), plain + 1);
    doc.ClearShownCircuit();
    EXPECT_EQ(rings(), plain);
}

} // namespace
