/*
 * Runs the properties command against a small plan and checks what reaches the elements, their
 * definitions and the undo list. A fake sheet takes the place of the dialog: the function in
 * sheet.answer edits the request and returns true for OK or false for Cancel, and sheet.shown
 * keeps the requests by run, the first at index 0. A test places elements, selects them by marks
 * or as the current element, calls ApplyProperties and reads the elements back. The height
 * profile, the joint walks and the connection and image descriptions are also tested directly,
 * without a sheet.
 */
#include "platform/base/archive.h"
#include "track/document/element_properties.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

constexpr uint16_t kCamera = 2001;
constexpr uint16_t kConnection = 2002;
constexpr uint16_t kImage = 2003;

// Adds three symbol definitions to those of PlanTest, one for each symbol page edited here. The
// definitions go in first, then the symbol maps are rebuilt, and only then does the plan start, so
// elements are placed with the maps up to date.
class PropertiesTest : public PlanTest {
protected:
    PropertiesTest() {
        CameraValues cam;
        AddDef(kCamera, "Kamera", "K", "", "S", 0, 0, "Camera\n", cam.BuildDescription(), 0);
        // The two integers after "X1,1," are the output and the input potential: 10,0 reads as
        // output 10, while 0,5 would read as an input. "_t" is the colour letter and "Trafo" the
        // name.
        AddDef(kConnection, "Anschluss", "", "", "S", 0, 0, "Connection\n",
               "X1,1,10,0,_t,Trafo,HNTp+,2,Tp-,5,NA#", 0);
        AddDef(kImage, "Bild", "", "", "S", 0, 0, "Image\n", "AG200,100,2.0000,1,c:\\bild.bmp,#", 0);
        app().RebuildSymbolMaps();
        doc.InitNewPlan();
    }

    // Places an element on the line y = 0. Lying end to end does not count as a joint here; tests
    // that need one make it with Join.
    CGleis* Add(uint16_t key, float x = 0, float angle = 0, int layer = 9, uint16_t flags = 0) {
        return doc.AddElement(key, x, 0, angle, 0, layer, flags);
    }
    static void Join(CGleis* a, int endA, CGleis* b, int endB) { JoinEnds(a, endA, b, endB); }
    // Makes the listed elements the whole selection. The marks and m_nMarkedCount are separate
    // fields and must agree, so old marks are cleared first and the count is set by hand; an
    // element listed twice would be counted twice.
    void Mark(std::initializer_list<CGleis*> elements) {
        for (const auto& e : doc.Elements())
            e->m_bMarked = false;
        for (CGleis* e : elements)
            e->m_bMarked = true;
        doc.m_nMarkedCount = int(elements.size());
    }
    std::string SavedBytes() { return SavedPlanBytes(doc); }

    CTrackDoc doc;
    FakeSheet sheet;
};

TEST_F(PropertiesTest, PagesFollowTheKindOfTheElements) {
    CGleis* straight = Add(kStraight);
    CGleis* turnout = Add(kTurnout, 300);
    CGleis* house = Add(kSymbol, 600);
    CGleis* camera = Add(kCamera, 900);
    using Pages = std::vector<int>;
    struct Case {
        std::vector<CGleis*> marked; // none: the first is the current element
        Pages pages;
    } cases[] = {
        {{straight}, {kPageGeneral, kPageElectrical, kPageProfile}},
        {{turnout}, {kPageGeneral, kPageElectrical, kPagePiece3d}},
        {{house}, {kPageGeneral}},
        {{camera}, {kPageCamera, kPageGeneral, kPageSymbol3d}},
        // Several elements: the height page changes all their heights by one amount.
        {{straight, turnout}, {kPageGeneral, kPageElectrical, kPageSymbol3d}},
        {{straight, house}, {kPageGeneral, kPageSymbol3d}},
        // Some of the marked elements have an absolute height: the height page comes back as "(3D)".
        {{straight, camera}, {kPageGeneral, kPageSymbol3d}},
    };
    for (const Case& c : cases) {
        for (const auto& e : doc.Elements())
            e->m_bMarked = false;
        doc.m_nMarkedCount = 0;
        // A single element is tested through the current position with no marks set, several
        // through their marks, so both ways of choosing the targets are covered.
        if (c.marked.size() == 1) {
            doc.SetCurrentPos(c.marked[0]);
        } else {
            for (CGleis* e : c.marked)
                e->m_bMarked = true;
            doc.m_nMarkedCount = int(c.marked.size());
        }
        PropertyRequest r = BuildPropertyRequest(doc);
        EXPECT_EQ(r.pages, c.pages) << "case with " << c.marked.size() << " elements, first key "
                                    << c.marked[0]->m_nKey;
    }
    // A track and a symbol share the flag boxes both allow, the electrical page of tracks goes.
    Mark({straight, house});
    PropertyRequest r = BuildPropertyRequest(doc);
    EXPECT_EQ(r.mask & (PmBit(kPmBridge) | PmBit(kPmElectrical)), 0u);
    EXPECT_NE(r.mask & PmBit(kPmTunnel), 0u);
    EXPECT_EQ(r.symbol3d.title, "(3D)");
    EXPECT_EQ(r.symbol3d.mode, 2);
    Mark({straight, turnout});
    // Both elements have heights of their own here, so the page covers the whole selection and the
    // title stays empty.
    EXPECT_EQ(BuildPropertyRequest(doc).symbol3d.title, "");
}

// The shown name is the definition's name, a colon and its description without the closing line
// break. A flexible turnout gets its radii appended in brackets, parted by a slash; the test
// checks that form, not the radii themselves.
TEST_F(PropertiesTest, TheNameShowsTheDefinitionAndTheRadiiOfFlexibleTurnouts) {
    AddDef(3005, "Flexweiche", "FW", "", "W", 1, 100, "Flexible turnout\n",
           "B16,NSflexweiche1;2;3;100;0;15;100;0;-15,", 3);
    app().RebuildSymbolMaps();
    CGleis* flex = Add(3005);
    doc.SetCurrentPos(flex);
    const std::string name = BuildPropertyRequest(doc).general.name;
    EXPECT_EQ(name.rfind("Flexweiche: Flexible turnout (R", 0), 0u) << name;
    EXPECT_NE(name.find('/'), std::string::npos);
    doc.SetCurrentPos(Add(kStraight));
    EXPECT_EQ(BuildPropertyRequest(doc).general.name, "Gerade: Straight");
}

TEST_F(PropertiesTest, DifferingValuesShowMixedAndAreLeftAlone) {
    // The two elements differ in layer, tunnel flag and colour but have the same text. The
    // differing values must come up as -1, 2 and kColourMixed, and the text as it is. Since the
    // answer leaves these values alone, OK must not level them out across the elements.
    CGleis* a = Add(kStraight, 0, 0, 3, kFlagTunnel);
    CGleis* b = Add(kStraight, 200, 0, 5, 0);
    a->SetText("one");
    b->SetText("one");
    b->m_colour = 0x0000FF;
    Mark({a, b});
    sheet.answer = [](PropertyRequest& r) {
        r.general.bridge = 1; // the only change
        return true;
    };
    ApplyProperties(doc, sheet);
    const GeneralValues& shown = sheet.shown.at(0).general;
    EXPECT_EQ(shown.layer, -1);
    EXPECT_EQ(shown.tunnel, 2);
    EXPECT_EQ(shown.info, "one");
    EXPECT_EQ(shown.colour, kColourMixed);
    EXPECT_EQ(a->m_nLayer, 3);
    EXPECT_EQ(b->m_nLayer, 5);
    EXPECT_EQ(a->m_wFlags & kFlagTunnel, kFlagTunnel);
    EXPECT_EQ(b->m_wFlags & kFlagTunnel, 0);
    EXPECT_EQ(a->m_wFlags & kFlagBridge, kFlagBridge);
    EXPECT_EQ(b->m_wFlags & kFlagBridge, kFlagBridge);
    EXPECT_EQ(a->m_colour, 0u);
    EXPECT_EQ(b->m_colour, 0x0000FFu);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Properties);
}

// The cases run in order on the same turnout, so each one starts from what the one before left
// behind. A new case must allow for that, or be put where the earlier results do not disturb it.
TEST_F(PropertiesTest, OkWritesOnlyWhatChanged) {
    CGleis* t = Add(kTurnout, 0, 0, 4, kFlagFixed);
    t->m_colour = 1; // black: shown as 0
    t->m_colour2 = 0x123456;
    t->m_nHeight0 = 40;
    t->m_nHeight1 = 25; // 2.5 %
    doc.SetCurrentPos(t);
    struct Case {
        const char* what;
        std::function<void(PropertyRequest&)> change;
        std::function<void()> check;
    } cases[] = {
        {"nothing", [](PropertyRequest&) {},
         [&] {
             EXPECT_EQ(t->m_colour, 1u);
             EXPECT_EQ(t->m_colour2, 0x123456u);
             // Bit 0x0008 is masked out because OK sets it on this turnout even when the user
             // changed nothing.
             EXPECT_EQ(t->m_wFlags & ~0x0008, kFlagFixed);
             EXPECT_EQ(t->m_nHeight0, 40);
             EXPECT_EQ(t->m_nHeight1, 25);
         }},
        {"colour to default", [](PropertyRequest& r) { r.general.colour = platform::kNoColour; },
         [&] {
             // The default colour is stored as 0 in the first colour but as kNoColour in the
             // second, so choosing it also drops the old second colour.
             EXPECT_EQ(t->m_colour, 0u);
             EXPECT_EQ(t->m_colour2, platform::kNoColour);
         }},
        {"grade", [](PropertyRequest& r) { r.piece3d.grade = -1.26f; },
         [&] {
             // A turnout's second height field holds its grade in tenths of a percent. -1.26 % is
             // -12.6 tenths and rounds to -13, where cutting off would give -12; the height itself
             // stays at 40.
             EXPECT_EQ(t->m_nHeight0, 40);
             EXPECT_EQ(t->m_nHeight1, -13);
         }},
        {"text and layer",
         [](PropertyRequest& r) {
             r.general.info = "W1";
             r.general.layer = 7;
         },
         [&] {
             EXPECT_EQ(t->m_strText, "W1");
             EXPECT_EQ(t->m_nLayer, 7);
             // Giving the element a text also sets the angle of the text, here 2.0071285 radians
             // or about 115 degrees.
             EXPECT_FLOAT_EQ(t->m_fTextAngle, 2.0071285f);
         }},
    };
    for (const Case& c : cases) {
        // The lambda holds c by reference, so it has to be run within the same pass of the loop.
        sheet.answer = [&](PropertyRequest& r) {
            c.change(r);
            return true;
        };
        ApplyProperties(doc, sheet);
        SCOPED_TRACE(c.what);
        c.check();
    }
    EXPECT_EQ(sheet.shown.at(0).general.colour, 0u);
    // Index 0 is the first run, before the grade case: 25 tenths are shown as 2.5 %.
    EXPECT_NEAR(sheet.shown.at(0).piece3d.grade, 2.5f, 1e-5f);
    // The turnout has the absolute-height bit: OK gives it the height flag.
    EXPECT_EQ(t->m_wFlags & 0x0008, 0x0008);
}

TEST_F(PropertiesTest, TheElectricalModelKeepsTheMiddleRailOfItsArticles) {
    CGleis* c = Add(kBothRails, 0, 0, 9, kFlagMiddleRail);
    CGleis* plain = Add(kStraight, 200, 0, 9, kFlagMiddleRail);
    Mark({c, plain});
    sheet.answer = [](PropertyRequest& r) {
        // One article with a fixed middle rail among the marked elements is enough to disable the
        // box. The answer clears the value all the same, to show that the write-back decides by
        // element: the article keeps its flag, the plain straight loses it, and both get the rails
        // connected.
        EXPECT_FALSE(r.electrical.centreConductorEnabled);
        r.electrical.centreConductor = 0;
        r.electrical.connectRails = 1;
        return true;
    };
    ApplyProperties(doc, sheet);
    EXPECT_EQ(c->m_wFlags & (kFlagMiddleRail | kFlagBothRails), kFlagMiddleRail | kFlagBothRails);
    EXPECT_EQ(plain->m_wFlags & (kFlagMiddleRail | kFlagBothRails), kFlagBothRails);
}

TEST_F(PropertiesTest, SeveralElementsChangeTheirHeightsByOneAmount) {
    CGleis* a = Add(kStraight, 0);
    CGleis* t = Add(kTurnout, 300);
    CGleis* house = Add(kSymbol, 600);
    CGleis* neighbour = Add(kStraight, 100);
    Join(a, 1, neighbour, 0);
    a->m_nHeight0 = 10, a->m_nHeight1 = 20;
    t->m_nHeight0 = 5, t->m_nHeight1 = 15; // a grade: only its first height moves
    house->m_nHeight0 = 7, house->m_nHeight1 = 10040;
    Mark({a, t, house});
    sheet.answer = [](PropertyRequest& r) {
        EXPECT_EQ(r.symbol3d.mode, 2);
        r.symbol3d.change = 30;
        return true;
    };
    ApplyProperties(doc, sheet);
    // A straight stores the heights of its two ends, so both move by 30: 10 to 40 and 20 to 50.
    // The turnout's second value is a grade and must not be shifted.
    EXPECT_EQ(a->m_nHeight0, 40);
    EXPECT_EQ(a->m_nHeight1, 50);
    EXPECT_EQ(t->m_nHeight0, 35);
    EXPECT_EQ(t->m_nHeight1, 15);
    EXPECT_EQ(neighbour->m_nHeight0, 50); // the unmarked neighbour takes the joint's height
    // The symbol has no absolute height page of its own: its heights stay.
    EXPECT_EQ(house->m_nHeight0, 7);
    EXPECT_EQ(house->m_nHeight1, 10040);
}

TEST_F(PropertiesTest, CancelLeavesThePlanAsItWas) {
    CGleis* a = Add(kStraight);
    CGleis* b = Add(kStraight, 100);
    CGleis* c = Add(kCamera, 400);
    Join(a, 1, b, 0);
    b->m_bMarked = true;
    doc.m_nMarkedCount = 1;
    doc.SetCurrentPos(b);
    // The checkpoint gives the undo list a known length before the sheet runs. With the saved
    // bytes it is the baseline that both cancelled runs are measured against.
    doc.CheckPoint(UndoAction::NewPlan);
    const std::string saved = SavedBytes();
    const size_t undo = doc.UndoCount();
    sheet.answer = [](PropertyRequest& r) {
        r.general.tunnel = 1;
        r.general.layer = 20;
        // The profile is edited inside the request; the heights must not reach the pieces before
        // OK.
        r.profile.SetStretchHeight(50);
        return false;
    };
    ApplyProperties(doc, sheet); // the profile page of b
    ASSERT_TRUE(sheet.shown.at(0).Has(kPageProfile));
    doc.SetCurrentPos(c);
    doc.m_nMarkedCount = 0;
    b->m_bMarked = false;
    sheet.answer = [](PropertyRequest& r) {
        r.camera.angle = 45;
        return false;
    };
    ApplyProperties(doc, sheet);
    // The selection is put back as it was when the baseline was taken, so the test's own changes
    // to it cannot show up as a difference in the bytes.
    b->m_bMarked = true;
    doc.m_nMarkedCount = 1;
    doc.SetCurrentPos(b);
    EXPECT_EQ(SavedBytes(), saved);
    EXPECT_EQ(doc.UndoCount(), undo);
    EXPECT_TRUE(b->m_bMarked);
    // An accepted camera edit would give the element a definition number of its own. The unchanged
    // key shows that Cancel made no copy.
    EXPECT_EQ(c->m_nKey, kCamera);
}

TEST_F(PropertiesTest, HeightProfileEditGivesTheHeightsAlongTheRun) {
    // Three straights of 100 mm, joined end 1 to end 0, and a fourth beyond the run's end.
    CGleis* p[3] = {Add(kStraight, 0), Add(kStraight, 100), Add(kStraight, 200)};
    Join(p[0], 1, p[1], 0);
    Join(p[1], 1, p[2], 0);
    CGleis* turnout = Add(kTurnout, 300);
    Join(p[2], 1, turnout, 0);
    doc.SetCurrentPos(p[1]);
    sheet.answer = [](PropertyRequest& r) {
        HeightProfile& h = r.profile;
        // The run ends before the turnout although it is joined on. Its 3 pieces have 4 joints,
        // numbered 0 to 3, and firstJoint and lastJoint choose the stretch by these numbers.
        EXPECT_EQ(h.PointCount(), 3);
        h.firstJoint = 0;
        h.lastJoint = 3;
        // The starting height must be set before the grade, which builds on it: 10, then 3 mm more
        // for each 100 mm piece gives 13, 16 and 19.
        h.SetPointHeight(0, 10);
        h.ApplyGrade(3.0f, false);
        return true;
    };
    ApplyProperties(doc, sheet);
    EXPECT_EQ(p[0]->m_nHeight0, 10);
    EXPECT_EQ(p[0]->m_nHeight1, 13); // 10 + 100 * 3 %
    EXPECT_EQ(p[1]->m_nHeight0, 13);
    EXPECT_EQ(p[1]->m_nHeight1, 16);
    EXPECT_EQ(p[2]->m_nHeight1, 19);
    EXPECT_EQ(turnout->m_nHeight0, 19); // handed on across the run's end
    ASSERT_EQ(LastProfile().size(), 3u);
    EXPECT_EQ(LastProfile()[2].endHeight, 19);
    EXPECT_EQ(doc.m_nMarkedCount, 0);

    // Backwards from the last joint, over a part of the run.
    HeightProfile h(&doc, p[0]);
    h.Build();
    h.firstJoint = 1;
    h.lastJoint = 3;
    // With true the grade is applied walking back from the last joint, so -1 % falls by 1 mm per
    // piece in that direction: 19, 18, 17. Joint 0 lies outside the stretch and keeps its 10. Read
    // the same way, the stretch gives (17 - 19) / 200 mm = -1 %.
    h.ApplyGrade(-1.0f, true); // from the last joint's 19 backwards
    EXPECT_EQ(h.HeightAtJoint(3), 19);
    EXPECT_EQ(h.HeightAtJoint(2), 18);
    EXPECT_EQ(h.HeightAtJoint(1), 17);
    EXPECT_EQ(h.HeightAtJoint(0), 10);
    EXPECT_NEAR(h.GradeOfStretch(true), -1.0f, 1e-4f);
    h.firstJoint = h.lastJoint = 2;
    EXPECT_EQ(h.GradeOfStretch(false), 0.0f); // no length: no division
    EXPECT_TRUE(h.CanCopyLastProfile());
}

TEST_F(PropertiesTest, ProfileWalksStopAtTurnoutsLoopsAndBrokenJoints) {
    CGleis* a = Add(kStraight, 0);
    CGleis* b = Add(kStraight, 100);
    CGleis* c = Add(kStraight, 200);
    Join(a, 1, b, 0);
    Join(b, 1, c, 0);
    Join(c, 1, a, 0); // a closed loop
    // The walk starts in the middle of the ring and must count each of the three pieces once
    // instead of going round again.
    HeightProfile loop(&doc, b);
    loop.Build();
    EXPECT_EQ(loop.PointCount(), 3);

    // b's joint map says c, but c does not say b: the walk must still end.
    CGleis* d = Add(kStraight, 500);
    CGleis* e = Add(kStraight, 600);
    // The links are set by hand because they must not match: d's end 1 leads to e, whose end 0
    // leads to itself and whose end 1 leads back to d. The check sets an upper limit of two
    // pieces, so it accepts a walk that stops at d as well as one that takes in e.
    d->m_arrEndLinks[1] = e;
    e->m_arrEndLinks[0] = e; // points at itself
    e->m_arrEndLinks[1] = d;
    HeightProfile broken(&doc, d);
    broken.Build();
    EXPECT_LE(broken.PointCount(), 2);

    // A turnout with a grade takes no height from a neighbour.
    CGleis* t = Add(kTurnout, 900);
    CGleis* s = Add(kStraight, 800);
    Join(s, 1, t, 0);
    t->m_nHeight0 = 5;
    t->m_nHeight1 = 20;
    PropagateHeight(doc, s, 1, 70);
    EXPECT_EQ(t->m_nHeight0, 5);
    // With the grade at 0 the same call does get through, so it was the grade that held the height
    // back.
    t->m_nHeight1 = 0;
    PropagateHeight(doc, s, 1, 70);
    EXPECT_EQ(t->m_nHeight0, 70);
}

// Both cameras start on one shared definition. The first accepted edit must move the edited
// element to a copy under an own number and leave the shared description, and with it the other
// camera, as it was.
TEST_F(PropertiesTest, SymbolPagesWriteIntoAPrivateCopy) {
    CGleis* one = Add(kCamera, 0);
    CGleis* other = Add(kCamera, 500);
    doc.SetCurrentPos(one);
    sheet.answer = [](PropertyRequest& r) {
        EXPECT_EQ(r.camera.angle, 30);
        r.camera.distance = 80;
        return true;
    };
    ApplyProperties(doc, sheet);
    ASSERT_TRUE(CGleisDef::IsOwnNumber(one->m_nKey));
    EXPECT_EQ(other->m_nKey, kCamera);
    const CGleisDef* mine = app().FindGleisDef(one->m_nKey);
    ASSERT_NE(mine, nullptr);
    // The distance appears twice in the description, in cm in the camera record and in mm in the
    // line after it: 80 gives NL800. Both must follow a change.
    EXPECT_EQ(mine->m_strDescription.rfind("NSkamera;30;10;80,NL800,", 0), 0u);
    EXPECT_EQ(app().FindGleisDef(kCamera)->m_strDescription.rfind("NSkamera;30;10;50,NL500,", 0), 0u);
    // A second edit of the same element changes its own copy in place.
    const uint16_t key = one->m_nKey;
    sheet.answer = [](PropertyRequest& r) {
        r.camera.zoom = 20;
        return true;
    };
    ApplyProperties(doc, sheet);
    EXPECT_EQ(one->m_nKey, key);
    EXPECT_EQ(app().FindGleisDef(key)->m_strDescription.rfind("NSkamera;30;20;80,N", 0), 0u);
}

TEST_F(PropertiesTest, ConnectionAndImageDescriptions) {
    ConnectionValues v;
    // 0xA1 stands for a comma within a name, as a real comma would end the field. The literal is
    // split after it because a hex escape swallows all hex digits that follow, so the "1" would
    // become part of the character.
    v.Parse("X1,1,10,0,_t,Trafo\xA1"
            "1,HNTp+,2,Tp-,5,NA#",
            44.9f * 0.0174533f);
    EXPECT_EQ(v.output, 1);
    EXPECT_EQ(ConnectionValues::OutputPotentials()[size_t(v.potential)], 10);
    // The value is the row in the colour table, not the letter's index: t is index 19 but sits in
    // row 9.
    EXPECT_EQ(v.colour, 9); // row 10: letter t
    // Angles close to a multiple of 45 degrees snap to it, so 44.9 gives 1. 30 degrees is too far
    // from any and gives -1, and -90 counts as 270, which is 270 / 45 = 6.
    EXPECT_EQ(v.direction, 1);
    EXPECT_EQ(v.name, "Trafo\xA1"
                      "1");
    v.name = "Trafo,2";
    EXPECT_EQ(v.BuildDescription(), "X1,1,10,0,_t,Trafo\xA1"
                                    "2,HNTp+,2,Tp-,5,NA#");
    ConnectionValues at30;
    at30.Parse("", 30.0f * 0.0174533f);
    EXPECT_EQ(at30.direction, -1);
    at30.Parse("", -90.0f * 0.0174533f);
    EXPECT_EQ(at30.direction, 6);
    EXPECT_FALSE(at30.IsComplete());
    EXPECT_EQ(at30.BuildDescription(), "");
    // A name far longer than the field is cut, not written past any buffer.
    ConnectionValues longName;
    longName.Parse("X1,1,0,5,_a," + std::string(5000, 'x') + ",H", 0);
    EXPECT_EQ(longName.name.size(), 50u);
    EXPECT_EQ(longName.output, 0);

    CGleis* point = Add(kConnection);
    doc.SetCurrentPos(point);
    sheet.answer = [](PropertyRequest& r) {
        // The direction is kept in the element's angle, not in the description: 2 steps of 45
        // degrees make pi / 2.
        r.connection.direction = 2;
        return true;
    };
    ApplyProperties(doc, sheet);
    EXPECT_NEAR(point->m_angle, kPi / 2, 1e-5f);

    ImageValues img;
    ASSERT_TRUE(img.Parse("AG200,100,2.0000,1,c:\\bild\xA1x.bmp,#"));
    EXPECT_EQ(img.file, "c:\\bild\xA1x.bmp");
    img.width = 300;
    // The ratio is a value of its own and is not worked out again from the measures: with width
    // 300 and height 100 it is still written as 2.0000.
    EXPECT_EQ(img.BuildDescription(), "AG300,100,2.0000,1,c:\\bild\xA1x.bmp,#");
    EXPECT_FALSE(img.Parse("AG200,x"));
}

} // namespace
