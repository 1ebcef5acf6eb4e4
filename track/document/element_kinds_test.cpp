// The Properties command per kind of element: which pages and General page fields each kind
// gets, and the write-back of the values that belong to one kind only (cable colours, wired
// terminals, the height of framework sides, the text of structures).

#include "track/document/circuit_model.h"
#include "track/document/element_properties.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/description_builder.h"
#include "track/library/element_flags.h"
#include "track/library/gleis_def.h"

#include <functional>

namespace {

// Definitions of one kind each (the fixture brings straight, turnout, house and plate).
enum KindKey : uint16_t {
    // The names below count up from here, so kSink is 2119. The backdrop test adds 2201 and 2202
    // by hand, and this list has to stay below them.
    kGenerated = 2101,
    kWire,
    kRib,
    kLegend,
    kFreehand,
    kMarker,
    kBuilding,
    kPlatform,
    kUnreadPlatform,
    kCamera,
    kImage,
    kConnection,
    kCurvedPlate,
    kPlainPlate,
    kModel,
    kDimension,
    kBareDimension,
    kSource,
    kSink,
    // IsEditableFlexPiece asks for a key in the own range. Under a number of the 2101 row this
    // piece would pass as plain generated track and get bit 1 in place of bit 12.
    kFlexPiece = 55010, // own numbers
};

// Expected masks are spelled in plain bit numbers, so a test also fails when a kPm constant moves
// to another bit.
uint32_t Mask(std::initializer_list<int> bits) {
    uint32_t m = 0;
    for (int b : bits)
        m |= PmBit(b);
    return m;
}

class ElementKindsTest : public PlanTest {
protected:
    ElementKindsTest() {
        Def(kGenerated, "Gen", "18xs", "G", 1, "L50,AL50,E", 2);
        // The fourth character of the model, 'A', is one IsEditableFlexPiece accepts; the 's' of
        // kGenerated is not.
        Def(kFlexPiece, "Flex", "18xA", "F", 0, "L50,AL50,E", 2);
        Def(kWire, "Fahrdraht", "", "D", 1, "L100,", 0);
        Def(kRib, "Spante", "", "F", 0, "T90,0,PTp,250,D30,40,", 0);
        Def(kLegend, "Legende", "", "F", 0, "ASHello,#\n", 0);
        // The only 'I' is followed by 'T', so FindStyleCode reads no number and the freehand
        // values keep their defaults.
        Def(kFreehand, "Linie", "", "F", 0, "IT0.00,0,PL100.0,#\n", 0);
        Def(kMarker, "Hoehe", "", "F", 0, "HS50,NSx,#\n", 0);
        StructureValues house;
        // IsBuilding wants a first number of 0 and a text like "I1,": one character between 'I'
        // and the comma, which a one-digit kind gives.
        Def(kBuilding, "100x80x1", "", "F", 0, house.BuildDescription(), 0);
        // Reads as height 5, no generated track, distance 10, width 300, packed edge value 0 and
        // surface 10066329, which is 0x999999, the first surface code.
        Def(kPlatform, "Bahnsteig", "", "F", 0, "NSbahnsteig,S5,S0,S10;300;0;10066329,NI10066329,T0,100,#\n",
            0);
        // The record breaks off after the height. One number of six reads, so the kind stays a
        // platform but loses bit 20 and with it the page.
        Def(kUnreadPlatform, "Bahnsteig", "", "F", 0, "NSbahnsteig,S5,#\n", 0);
        Def(kCamera, "Kamera", "", "F", 0, CameraValues().BuildDescription(), 0);
        Def(kImage, "Bild", "", "F", 0, "AG200,100,2.0000,1,c:\\bild.bmp,#", 0);
        // Output 10, input 0, name "Trafo"; the letter 't' is 19 places after 'a', which is the
        // red row of ConnectionValues::Colours.
        Def(kConnection, "Connection", "", "F", 0, "X1,1,10,0,_t,Trafo,HNTp+,2,Tp-,5,NA#", 0);
        Def(kCurvedPlate, "Platte", "", "F", 0, "NT0,500,T45,0,NTp,0,PR2,PK500,45,#", 0);
        Def(kPlainPlate, "Platte", "", "F", 0, "T10,5,L100,", 0);
        Def(kModel, "Haus", "haus.fwk", "S", 1, "T0,20,T90,20,", 0);
        // The 'S' of "NS100," with a comma after it is what PropertyMaskOf takes for a dimension
        // text; kBareDimension has no 'S' and gets no dimension page.
        Def(kDimension,
            "Bema\xDF"
            "ung",
            "", "F", 0, "T0.0000,0,PTp,50.00,D135,15,D-135,15,ZAPNTp+,5,Tp-,0,NS100,ZL50.00,#\n", 0);
        Def(kBareDimension,
            "Bema\xDF"
            "ung",
            "", "F", 0, "T0.0000,0,PTp,50.00,D135,15,#\n", 0);
        // A LocoNet output and input: cables between them carry one circuit.
        Def(kSource, "Zentrale", "", "S", 1, "X1,0,60,0,,Out,X2,0,60,0,,Out2,", 0);
        Def(kSink, "Decoder", "", "S", 1, "X1,0,0,60,,In,", 0);
        app().RebuildSymbolMaps();
        doc.InitNewPlan();
    }
    void Def(uint16_t key, const std::string& designation, const std::string& model, const std::string& kind,
             float first, const std::string& description, int ends) {
        AddDef(key, designation, "", model, kind, first, 0, designation + "\n", description, ends);
    }
    CGleis* Add(uint16_t key, float x = 0, float y = 0) { return doc.AddElement(key, x, y, 0, 0, 9, 0); }
    // Clearing the marks matters: with marks present BuildPropertyRequest would ignore the current
    // element. The element stays current afterwards, so ApplyProperties can follow directly.
    PropertyRequest RequestFor(CGleis* e) {
        doc.ClearMarks();
        doc.SetCurrentPos(e);
        return BuildPropertyRequest(doc);
    }
    // Has to be called with the test off, since it toggles. A failing ASSERT_TRUE leaves only this
    // helper, and the calling test runs on. The refresh at the end fills in the circuit numbers
    // the tests read from the cables.
    void SwitchElectricTestOn() {
        doc.RecalcAllEnds();
        doc.ToggleElectricTest();
        ASSERT_TRUE(doc.IsElectricTestOn());
        doc.RefreshCircuits();
    }

    CTrackDoc doc;
    // Its answer plays the user: it gets the request, edits it and returns true for OK or false
    // for Cancel. It stays in place until the next one is assigned.
    FakeSheet sheet;
};

TEST_F(ElementKindsTest, EachKindGetsItsPagesAndGeneralFields) {
    using Pages = std::vector<int>;
    struct Case {
        const char* kind;
        uint16_t key;
        uint32_t mask; // one element: never the absolute-height bit
        Pages pages;
    } cases[] = {
        {"straight",
         kStraight,
         Mask({0, 1, 3, 4, 5, 7, 9, 11, 16, 29}),
         {kPageGeneral, kPageElectrical, kPageProfile}},
        {"turnout",
         kTurnout,
         Mask({0, 1, 3, 4, 5, 7, 9, 11, 17, 29}),
         {kPageGeneral, kPageElectrical, kPagePiece3d}},
        {"generated track", kGenerated, Mask({0, 1, 3, 4, 5, 7, 9, 16}), {kPageGeneral, kPageProfile}},
        {"flex piece", kFlexPiece, Mask({0, 3, 4, 5, 7, 9, 12, 16}), {kPageGeneral, kPageFlex, kPageProfile}},
        {"catenary wire", kWire, Mask({0, 1, 3, 6, 7}), {kPageGeneral}},
        {"own description", kOwnDescriptionKey, Mask({2, 3, 6}), {kPageGeneral}},
        {"rib", kRib, Mask({0, 5, 6, 7, 9}), {kPageGeneral}},
        {"legend", kLegend, Mask({0, 5, 7, 13}), {kPageLegend, kPageGeneral}},
        {"freehand line", kFreehand, Mask({0, 5, 6, 7, 9, 14}), {kPageFreehand, kPageGeneral}},
        {"height marker", kMarker, Mask({0, 5, 6, 7, 9, 15}), {kPageElevation, kPageGeneral}},
        {"structure",
         kBuilding,
         Mask({0, 1, 5, 6, 7, 9, 18, 26}),
         {kPageStructure, kPageGeneral, kPageSymbol3d}},
        {"platform", kPlatform, Mask({0, 5, 6, 7, 9, 20}), {kPagePlatform, kPageGeneral}},
        {"platform that does not read", kUnreadPlatform, Mask({0, 5, 6, 7, 9}), {kPageGeneral}},
        {"camera position",
         kCamera,
         Mask({0, 5, 6, 7, 9, 18, 21}),
         {kPageCamera, kPageGeneral, kPageSymbol3d}},
        {"image", kImage, Mask({0, 5, 6, 7, 9, 22}), {kPageImage, kPageGeneral}},
        {"connection point", kConnection, Mask({0, 5, 9, 23}), {kPageConnection, kPageGeneral}},
        {"straight framework side",
         kPlate,
         Mask({0, 5, 6, 7, 9, 24, 25, 28}),
         {kPageGeneral, kPageBackdrop, kPageRoofPitch}},
        {"curved framework side", kCurvedPlate, Mask({0, 5, 6, 7, 9, 24, 28}), {kPageGeneral, kPageBackdrop}},
        {"other plate", kPlainPlate, Mask({0, 5, 6, 7, 9}), {kPageGeneral}},
        {"3D model symbol", kModel, Mask({0, 1, 3, 5, 6, 7, 9, 18}), {kPageGeneral, kPageSymbol3d}},
        {"dimension", kDimension, Mask({0, 3, 5, 6, 7, 9, 27}), {kPageDimension, kPageGeneral}},
        {"dimension without text", kBareDimension, Mask({0, 3, 5, 6, 7, 9}), {kPageGeneral}},
        {"other symbol", kSymbol, Mask({0, 1, 3, 5, 6, 7, 9}), {kPageGeneral}},
    };
    // All elements stay in one plan, so each is put 1000 further right to keep clear of the ones
    // before.
    float x = 0;
    for (const Case& c : cases) {
        const PropertyRequest r = RequestFor(Add(c.key, x += 1000));
        EXPECT_EQ(r.mask, c.mask) << c.kind;
        EXPECT_EQ(r.pages, c.pages) << c.kind;
    }

    // Several elements keep what all of them allow; a height page only some have is "(3D)".
    CGleis* straight = Add(kStraight, x += 1000);
    CGleis* line = Add(kFreehand, x += 1000);
    CGleis* legend = Add(kLegend, x += 1000);
    doc.ClearMarks();
    straight->m_bMarked = line->m_bMarked = true;
    // The marks are set directly on the elements, so the count has to be set too:
    // BuildPropertyRequest goes by the count when it chooses between marked and current.
    doc.m_nMarkedCount = 2;
    PropertyRequest r = BuildPropertyRequest(doc);
    // Bits 0, 5, 7, 9 and 19 are common to both, and bit 0 is dropped for several elements. Both
    // kinds have bit 19, so the height page keeps its plain title.
    EXPECT_EQ(r.mask, Mask({5, 7, 9, 19}));
    EXPECT_EQ(r.pages, (Pages{kPageGeneral, kPageSymbol3d}));
    EXPECT_EQ(r.symbol3d.title, "");
    line->m_bMarked = false;
    legend->m_bMarked = true;
    r = BuildPropertyRequest(doc);
    // The legend has no bit 19, so the AND loses it; the straight alone brings it back through
    // orMask, and that is the case which gets the "(3D)" title.
    EXPECT_EQ(r.mask, Mask({5, 7, 19}));
    EXPECT_EQ(r.symbol3d.title, "(3D)");

    // With the electric test on, cables get their colours, and a cable of a circuit the option
    // of giving the circuit its colour; the connection point lists its terminal.
    CGleis* source = Add(kSource, x += 1000);
    CGleis* cable = AddAnchoredCable(doc, "NS0,NT0,10.0,#", {source, 1}, {Add(kSink, x, 300), 1});
    CGleis* loose = Add(kOwnDescriptionKey, x += 1000);
    CGleis* point = Add(kConnection, x += 1000);
    SwitchElectricTestOn();
    EXPECT_EQ(RequestFor(cable).mask, Mask({2, 3, 6, 7, 8, 10}));
    // A cable without a circuit has colours but not bit 10, the choice of the circuit's colour.
    EXPECT_EQ(RequestFor(loose).mask, Mask({2, 3, 6, 7, 8}));
    EXPECT_EQ(RequestFor(point).pages, (Pages{kPageConnection, kPageGeneral, kPageConnections}));
}

TEST_F(ElementKindsTest, TheConnectionsPageComesWithTheElectricTest) {
    CGleis* source = Add(kSource);
    EXPECT_FALSE(RequestFor(source).Has(kPageConnections));
    SwitchElectricTestOn();
    const PropertyRequest r = RequestFor(source);
    ASSERT_TRUE(r.Has(kPageConnections));
    // One row for each of the two terminals in the definition of kSource.
    EXPECT_EQ(r.connections.rows.size(), 2u);
}

TEST_F(ElementKindsTest, ACableGivesItsCircuitTheChosenColourAndUndoesToTheSameFile) {
    CGleis* source = Add(kSource);
    CGleis* sink = Add(kSink, 0, 300);
    CGleis* first = AddAnchoredCable(doc, "NS0,NT0,10.0,#", {source, 1}, {sink, 1});
    // The cables start at different terminals of the source. The shared terminal of the sink is
    // what joins them into one circuit.
    CGleis* second = AddAnchoredCable(doc, "NS0,NT0,10.0,#", {source, 2}, {sink, 1});
    const uint32_t red = platform::Rgb(255, 0, 0), blue = platform::Rgb(0, 0, 255);
    // Colour and flag are set before the electric test starts, so that its first refresh already
    // finds the cable that gives the circuit its colour.
    first->m_colour = red;
    first->m_wFlags = kFlagOwnCableColour;
    SwitchElectricTestOn();
    ASSERT_EQ(second->m_nCableCircuit, first->m_nCableCircuit);
    ASSERT_EQ(second->m_colour, red) << "the circuit takes the colour the first cable chose";
    doc.CheckPoint(UndoAction::NewPlan);
    // Taken after the test has coloured the circuit; otherwise those colours would count as a
    // difference at the end.
    const std::string before = SavedPlanBytes(doc);

    // Cancel: nothing changes.
    doc.SetCurrentPos(second);
    sheet.answer = [&](PropertyRequest& r) {
        r.general.colour = blue;
        return false;
    };
    EXPECT_FALSE(ApplyProperties(doc, sheet).ok);
    EXPECT_EQ(SavedPlanBytes(doc), before);

    sheet.answer = [&](PropertyRequest& r) {
        EXPECT_EQ(r.general.colour, red);
        EXPECT_TRUE(r.general.ownColour);
        r.general.colour = blue;
        return true;
    };
    ASSERT_TRUE(ApplyProperties(doc, sheet).ok);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Properties);
    // A circuit has one cable that gives the colour: choosing it on the second takes the flag from
    // the first.
    EXPECT_EQ(first->m_wFlags & kFlagOwnCableColour, 0);
    EXPECT_EQ(second->m_wFlags & kFlagOwnCableColour, kFlagOwnCableColour);
    doc.RefreshCircuits();
    EXPECT_EQ(first->m_colour, blue) << "the whole circuit follows";
    EXPECT_EQ(second->m_colour, blue);
    EXPECT_NE(SavedPlanBytes(doc), before);

    // Giving the colour back to the circuit drops the cable's own one.
    sheet.answer = [&](PropertyRequest& r) {
        // The colour itself is left alone. The changed check box must be enough to make
        // ApplyProperties call ChooseCircuitColour.
        r.general.ownColour = false;
        return true;
    };
    ASSERT_TRUE(ApplyProperties(doc, sheet).ok);
    EXPECT_EQ(second->m_wFlags & kFlagOwnCableColour, 0);

    // Two steps to take back, one per accepted sheet; the cancelled one left none.
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(SavedPlanBytes(doc), before);
}

TEST_F(ElementKindsTest, AWiredTerminalKeepsItsPieceShowingConnectionsAndItsThirdRail) {
    struct Case {
        int terminal;
        // FindWiredPieces counts terminals 0 to 3 as wired terminals and terminal 2 also as the
        // middle rail. Terminal 1 thus fixes one flag, 2 fixes both and 5 neither.
        bool terminalsKept, thirdRailKept;
    } cases[] = {{1, true, false}, {2, true, true}, {5, false, false}};
    for (const Case& c : cases) {
        CGleis* track = Add(kStraight);
        track->m_wFlags = kFlagTerminals | kFlagMiddleRail;
        AddAnchoredCable(doc, "NS0,#", {Add(kSink, 0, 300), 1}, {track, c.terminal});
        sheet.answer = [&](PropertyRequest& r) {
            EXPECT_EQ(r.electrical.showConnectionsEnabled, !c.terminalsKept) << c.terminal;
            EXPECT_EQ(r.electrical.centreConductorEnabled, !c.thirdRailKept) << c.terminal;
            // Both boxes are switched off even where they were offered as disabled: the write-back
            // itself has to refuse, whatever the sheet returns.
            r.electrical.showConnections = 0;
            r.electrical.centreConductor = 0;
            return true;
        };
        // Called only to make the track the current element with nothing marked.
        RequestFor(track);
        ASSERT_TRUE(ApplyProperties(doc, sheet).ok);
        EXPECT_EQ((track->m_wFlags & kFlagTerminals) != 0, c.terminalsKept) << c.terminal;
        EXPECT_EQ((track->m_wFlags & kFlagMiddleRail) != 0, c.thirdRailKept) << c.terminal;
    }
}

TEST_F(ElementKindsTest, SeveralFrameworkSidesSetOrMoveTheirBackdropsAndUndoToTheSameFile) {
    BackdropRecord low, high;
    low.m_strPicture = "berge.jpg";
    low.m_nValues = {1500, 400, 100, 0, 0, 1500, 750, 200};
    high = low;
    // The first backdrop stands at 100, the second at 250; everything else is equal.
    high.m_nValues[BackdropValues::kBase] = 250;
    AddDef(2201, "Platte", "", "", "F", 0, 0, "Side\n", "T0,0,Dp,500,#" + FormatBackdrops({low, high}, 0, 0),
           0);
    AddDef(2202, "Platte", "", "", "F", 0, 0, "Side\n", "NT0,500,T45,#" + FormatBackdrops({high}, 0, 0), 0);
    app().RebuildSymbolMaps();
    CGleis* straight = Add(2201);
    CGleis* curved = Add(2202, 2000);
    CGleis* house = Add(kSymbol, 4000);
    // Looks the definition up by the element's present key each time, because a write-back may
    // have moved the element to a copy under a new number.
    auto bases = [&](CGleis* e) {
        BackdropValues b;
        b.Parse(*app().FindGleisDef(e->m_nKey));
        std::vector<int> out;
        for (const BackdropRecord& r : b.list)
            out.push_back(r.m_nValues[BackdropValues::kBase]);
        return out;
    };
    auto markAll = [&] {
        doc.ClearMarks();
        straight->m_bMarked = curved->m_bMarked = house->m_bMarked = true;
        doc.m_nMarkedCount = 3;
    };
    // A first OK gives the sides their absolute-height flag: the file to return to comes after.
    markAll();
    sheet.answer = [](PropertyRequest&) { return true; };
    ASSERT_TRUE(ApplyProperties(doc, sheet).ok);
    markAll();
    doc.CheckPoint(UndoAction::NewPlan);
    const std::string before = SavedPlanBytes(doc);

    sheet.answer = [](PropertyRequest& r) {
        EXPECT_EQ(r.symbol3d.height, 100) << "the first side stands as high as its first backdrop";
        EXPECT_EQ(r.symbol3d.title, "(3D)");
        // Several marked elements start in mode 2, so the change alone is enough: 100 and 250
        // become 70 and 220.
        r.symbol3d.change = -30;
        return true;
    };
    ASSERT_TRUE(ApplyProperties(doc, sheet).ok);
    EXPECT_EQ(bases(straight), (std::vector<int>{70, 220}));
    EXPECT_EQ(bases(curved), (std::vector<int>{220}));
    EXPECT_EQ(house->m_nKey, kSymbol) << "a symbol without the height page keeps its definition";

    markAll();
    sheet.answer = [](PropertyRequest& r) {
        r.symbol3d.mode = 1;
        r.symbol3d.height = 500;
        return true;
    };
    ASSERT_TRUE(ApplyProperties(doc, sheet).ok);
    EXPECT_EQ(bases(straight), (std::vector<int>{500, 500}));
    EXPECT_EQ(bases(curved), (std::vector<int>{500}));
    // Compared from position 0: the outline before the '#' must survive when the backdrops behind
    // it are written anew.
    EXPECT_EQ(app().FindGleisDef(straight->m_nKey)->m_strDescription.rfind("T0,0,Dp,500,#", 0), 0u);

    // Takes back the move and the fixed height. The first, empty OK lies before the checkpoint and
    // stays.
    doc.Undo();
    doc.Undo();
    EXPECT_EQ(SavedPlanBytes(doc), before);
}

TEST_F(ElementKindsTest, AStructureShowsAndKeepsItsUsersTextAndUndoesToTheSameFile) {
    CGleis* house = Add(kBuilding);
    // Set on the definition both houses share, so the twin shows whether an edit of one leaks into
    // the other.
    app().FindGleisDef(kBuilding)->m_strSecondName = "Station";
    CGleis* twin = Add(kBuilding, 500);
    doc.CheckPoint(UndoAction::NewPlan);
    const std::string before = SavedPlanBytes(doc);
    doc.SetCurrentPos(house);
    sheet.answer = [](PropertyRequest& r) {
        EXPECT_EQ(r.structure.userText, "Station");
        r.structure.userText = "Goods shed";
        r.structure.x = 120;
        return true;
    };
    const PropertiesResult result = ApplyProperties(doc, sheet);
    ASSERT_TRUE(result.ok);
    // A plain edit of the current element gives 1; the structure page raises it to 3.
    EXPECT_EQ(result.redraw, 3);
    const CGleisDef& own = *app().FindGleisDef(house->m_nKey);
    // Two elements used kBuilding, so OwnDefinition had to make a copy under an own number.
    EXPECT_TRUE(CGleisDef::IsOwnNumber(house->m_nKey));
    EXPECT_EQ(own.m_strSecondName, "Goods shed");
    EXPECT_EQ(own.m_strDesignation, "120x80x1");
    EXPECT_EQ(app().FindGleisDef(twin->m_nKey)->m_strSecondName, "Station") << "the other one is left";
    EXPECT_NE(SavedPlanBytes(doc), before);
    doc.Undo();
    EXPECT_EQ(SavedPlanBytes(doc), before);
}

} // namespace
