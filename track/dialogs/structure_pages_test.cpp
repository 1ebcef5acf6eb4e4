// The Structures page: what it builds from its values, what it refuses, and what the Properties
// command makes of it.

#include "platform/ui/qt_modal_runner.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/property_forms.h"
#include "track/dialogs/property_pages.h"
#include "track/document/gleis.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/gleis_def.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace {

using platform::PageControlId;
using platform::ScriptedRunner;

// Keys the three test definitions are added under; the tests place an element by such a key.
constexpr uint16_t kStructure = 2201;
constexpr uint16_t kPlatform = 2202;
constexpr uint16_t kFreehand = 2203;
// The freehand shape without its style code. Tests append the code and the closing "#", so an
// expected description is this string plus a tail such as "I-68673,#\n".
constexpr const char* kCircle = "NPR31,ZT12,0,PL50.0,IRNATp+,0,R4,K90,50.0,R";
// The cuboid as the page writes it: I0 is the kind, I1 the floors, I255 the wall colour, then the
// outline of 100 by 80. The later 50 and 40 are the halves of the two sides.
constexpr const char* kCuboid = "I0,I1,I255,IL100,ITp+,80,ITp+,100,ITp+,80,I255,NTp+,50,Tp+,40,Tp-,0,ANS,#\n";

// The same control number can stand on several pages: 187 is the floors here and a height on the
// platform and freehand pages. The page number therefore has to go into the id.
constexpr int S(int control) {
    return PageControlId(kPageStructure, control);
}

// Each test starts with one definition per page kind, an empty plan and a scripted runner that
// answers dialogs without a window. A test pushes its answer before the dialog opens and reads the
// outcome from the last record.
class StructurePageTest : public PlanTest {
protected:
    StructurePageTest() : scope(script) {
        AddDef(kStructure, "100x80x1", "", "", "F", 0, 0, "Structures\n", kCuboid, 0);
        // The platform's record holds height 7, distance 10, width 300 and surface code -6. The
        // surface stands a second time as the fill I-6 at the end, so an edit has to change both
        // places.
        AddDef(kPlatform, "Bahnsteig", "", "", "F", 0, 0, "Platform\n",
               "NSbahnsteig,S7,S0,S10;300;0;-6,NPTp+,100,Tp+,50,I-6,#\n", 0);
        AddDef(kFreehand, "Freihand", "", "", "F", 0, 0, "Freehand line\n", std::string(kCircle) + "I-6,#\n",
               0);
        // The maps are rebuilt after the last definition is added and before the document starts,
        // so that the new plan begins with all three symbols in place.
        app().RebuildSymbolMaps();
        doc.OnNewDocument();
    }
    CTrackDoc doc;
    ScriptedRunner script;
    // Declared after script because it is constructed from it: members are built in order of
    // declaration and destroyed in reverse, so the scope ends while the runner still exists.
    platform::ScopedModalRunner scope;
};

// Controls a case leaves out keep the page's defaults, which the expected texts show as kind 0,
// one floor and 100 by 80. Halves are integer: 101 gives 50 and 81 gives 40. Where 33 has to be
// split, the parts are 16 and 17, so that they still add up to 33. The comma in the user text
// becomes a space, giving two spaces in "Bahnhof  Nord", since commas separate the commands of a
// description.
TEST_F(StructurePageTest, ThePageBuildsTheDescriptionAndRefusesMeasuresOutOfRange) {
    struct Case {
        const char* what;
        std::map<int, std::string> entered;
        // For a refused entry only the refusal is checked, so its description and text stay empty.
        bool refused;
        std::string description;
        std::string userText;
    } cases[] = {
        {"cuboid of odd measures: integer halves",
         {{S(196), "101"}, {S(197), "81"}},
         false,
         "I0,I1,I255,IL101,ITp+,81,ITp+,101,ITp+,81,I255,NTp+,50,Tp+,40,Tp-,0,ANS,#\n",
         ""},
        {"town house type 1",
         {{S(181), "2"}, {S(187), "3"}},
         false,
         "I2,I3,I255,IL100,ITp+,80,ITp+,100,ITp+,80,I225,Tp,40,Tp-,50,AL50,S,#\n",
         ""},
        {"town house type 2: the two halves of 33",
         {{S(181), "3"}},
         false,
         "I3,I1,I255,IL100,ITp+,80,ITp+,100,ITp+,80,I225,T140,52,D80,52,T-50,16,AL17,D50,52,T-50,52,S,#\n",
         ""},
        {"largest measures and commas in the text",
         {{S(196), "10000"}, {S(187), "2000"}, {S(190), "Bahnhof, Nord"}},
         false,
         "I0,I2000,I255,IL10000,ITp+,80,ITp+,10000,ITp+,80,I255,NTp+,5000,Tp+,40,Tp-,0,ANS,#\n",
         "Bahnhof  Nord"},
        {"no floors", {{S(187), "0"}}, true, "", ""},
        {"too many floors", {{S(187), "2001"}}, true, "", ""},
        {"x too short", {{S(196), "1"}}, true, "", ""},
        {"y too long", {{S(197), "10001"}}, true, "", ""},
        {"a kind beyond the list", {{S(181), "5"}}, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Page and sheet are new for each case, so that no entry carries over into the next. The
        // sheet is given the page's address, and the page is declared first so that it outlives
        // the sheet.
        CGebaeudeDlg page;
        // The colour is set directly because no case enters one; it comes back as I255, the third
        // number of each description.
        page.colour = 255;
        CEigenschaftenDlg sheet;
        sheet.AddPage(&page);
        // The answer has to be queued before DoModal, which takes it instead of waiting for a
        // user.
        script.Push({kPropertiesSheetId, c.entered, platform::IDOK});
        sheet.DoModal();
        const ScriptedRunner::Record& r = script.Records().back();
        EXPECT_EQ(r.refused, c.refused) << r.error;
        if (!c.refused) {
            EXPECT_EQ(page.description, c.description);
            EXPECT_EQ(page.userText, c.userText);
        }
    }
    // A new page has kind 0, the cuboid, so the label asks for a height in millimetres and not for
    // floors.
    EXPECT_EQ(CGebaeudeDlg().FloorsLabel(), "Height (&mm):");
}

// A structure of the plan edited in Properties: a new shape in the saved plan with its name
// rebuilt, and undo gives the file back byte for byte.
TEST_F(StructurePageTest, PropertiesRebuildTheStructureAndUndoToTheSameFile) {
    CGleis* house = doc.AddElement(kStructure, 0, 0, 0, 0, 9, 0);
    // The checkpoint separates adding the house from the edit. The later Undo then takes back the
    // edit alone, and the house stays in the plan.
    doc.CheckPoint(UndoAction::NewPlan);
    doc.SetCurrentPos(house);
    const PropertyRequest request = BuildPropertyRequest(doc);
    const auto& pages = request.pages;
    const auto at = std::find(pages.begin(), pages.end(), int(kPageStructure));
    ASSERT_NE(at, pages.end());
    // The page for the structure has to come before the general page in the list.
    EXPECT_LT(at, std::find(pages.begin(), pages.end(), int(kPageGeneral)));
    const std::string before = SavedPlanBytes(doc);

    // The depth is not entered, so 80 has to survive from the old description, while the new width
    // 120 gives the halves of 60.
    script.Push({kPropertiesSheetId, {{S(181), "2"}, {S(196), "120"}, {S(187), "4"}}, platform::IDOK});
    SheetRunner runner;
    ASSERT_TRUE(ApplyProperties(doc, runner).ok);
    const ScriptedRunner::Record& r = script.Records().back();
    // The record holds what the sheet showed before the script's entries went in: kind 0, one
    // floor and 100 by 80, all read back from the stored description.
    EXPECT_EQ(r.shown.at(S(181)), "0");
    EXPECT_EQ(r.shown.at(S(187)), "1");
    EXPECT_EQ(r.shown.at(S(196)), "100");
    EXPECT_EQ(r.shown.at(S(197)), "80");
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Properties);
    // The definition is found through the house's own key after the command, so the check follows
    // the element whatever key it now carries.
    const CGleisDef& def = *app().FindGleisDef(house->m_nKey);
    EXPECT_EQ(def.m_strDescription, "I2,I4,I255,IL120,ITp+,80,ITp+,120,ITp+,80,I225,Tp,40,Tp-,60,AL60,S,#\n");
    // The name is made again from the measures: width x depth # floors.
    EXPECT_EQ(def.m_strDesignation, "120x80#4");
    const std::string changed = SavedPlanBytes(doc);
    EXPECT_NE(changed, before);
    // The new description has to be in the saved bytes themselves, not only in memory.
    EXPECT_NE(changed.find("IL120,ITp+,80,"), std::string::npos);

    doc.Undo();
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole plan files, as
    // EXPECT_EQ would.
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
}

// The same for the platform page, where 187 is the height above the track.
constexpr int B(int control) {
    return PageControlId(kPagePlatform, control);
}

// The list positions do not follow the codes: -17 is at position 1, -19 at 3, -6 at 7 and 5 at 15.
// A code without a position shows as 0 but is kept, so opening the page and pressing OK leaves
// 0x123456 unchanged. Only picking an entry replaces the code. Edge 20 lies beyond the 8 textures
// and shows as 0.
TEST_F(StructurePageTest, ThePlatformPageShowsItsSurfaceAndRefusesMeasuresOutOfRange) {
    struct Case {
        const char* what;
        int32_t code;
        int edge;
        std::map<int, std::string> entered;
        bool refused;
        // What the controls showed on opening, before anything was entered; controls not named
        // here are not checked.
        std::map<int, std::string> shown;
        int32_t codeAfter;
    } cases[] = {
        {"a pattern code shows its position", -6, 2, {}, false, {{B(404), "7"}, {B(405), "2"}}, -6},
        {"a colour no position carries", 0x123456, 0, {}, false, {{B(404), "0"}}, 0x123456},
        {"a code of a later position", 5, 0, {}, false, {{B(404), "15"}}, 5},
        {"an edge beyond the list", -6, 20, {}, false, {{B(405), "0"}}, -6},
        {"another surface picked", -6, 0, {{B(404), "3"}}, false, {}, -19},
        {"the widest platform", -6, 0, {{B(178), "10000"}}, false, {}, -6},
        {"too wide", -6, 0, {{B(178), "10001"}}, true, {}, -6},
        {"too far", -6, 0, {{B(177), "101"}}, true, {}, -6},
        {"below the track", -6, 0, {{B(187), "-1"}}, true, {}, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CBahnsteig2Dlg page;
        page.surfaceCode = c.code;
        page.edgeTexture = c.edge;
        CEigenschaftenDlg sheet;
        sheet.AddPage(&page);
        script.Push({kPropertiesSheetId, c.entered, platform::IDOK});
        sheet.DoModal();
        const ScriptedRunner::Record& r = script.Records().back();
        EXPECT_EQ(r.refused, c.refused) << r.error;
        for (const auto& [id, text] : c.shown)
            EXPECT_EQ(r.shown.at(id), text) << id;
        if (!c.refused) {
            EXPECT_EQ(page.surfaceCode, c.codeAfter);
        }
    }
}

// A platform of the plan edited in Properties: its record and fill follow the page, and undo
// gives the file back byte for byte.
TEST_F(StructurePageTest, PropertiesRewriteThePlatformAndUndoToTheSameFile) {
    CGleis* platform = doc.AddElement(kPlatform, 0, 0, 0, 0, 9, 0);
    doc.CheckPoint(UndoAction::NewPlan);
    doc.SetCurrentPos(platform);
    const std::string before = SavedPlanBytes(doc);

    // Distance and width are left alone and have to come through as 10 and 300. Position 1 of the
    // surface list stands for code -17.
    script.Push({kPropertiesSheetId,
                 {{B(187), "20"}, {B(890), "1"}, {B(404), "1"}, {B(405), "3"}, {B(179), "5"}},
                 platform::IDOK});
    SheetRunner runner;
    ASSERT_TRUE(ApplyProperties(doc, runner).ok);
    const ScriptedRunner::Record& r = script.Records().back();
    EXPECT_EQ(r.shown.at(B(187)), "7");
    EXPECT_EQ(r.shown.at(B(177)), "10");
    EXPECT_EQ(r.shown.at(B(178)), "300");
    EXPECT_EQ(r.shown.at(B(404)), "7");
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Properties);
    // The entries 5, 1 and 3 for controls 179, 890 and 405 end up in one number: 1411 is 5 * 256 +
    // 1 * 128 + 3. The surface -17 appears in the record and again as the fill.
    EXPECT_EQ(app().FindGleisDef(platform->m_nKey)->m_strDescription,
              "NSbahnsteig,S20,S0,S10;300;1411;-17,NPTp+,100,Tp+,50,I-17,#\n");
    EXPECT_NE(SavedPlanBytes(doc), before);

    doc.Undo();
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
}

// The same for the freehand page.
constexpr int H(int control) {
    return PageControlId(kPageFreehand, control);
}

// One number carries the whole style, and its range tells the look. A fill is its colour, 0 or
// more; pattern n is -1 - n, so 21 gives -22; a line is -100 less its addition, so 3 gives -103. A
// wall is a large negative number with the thickness in its second byte: 592449 is 0x90A41, and
// 0x0A is 10.
TEST_F(StructurePageTest, FreehandStyleCodesReadBackAsTheirLooks) {
    FreehandValues wall;
    wall.look = 3, wall.wallTexture = 32, wall.thickness = 10, wall.cover = 1, wall.pillars = 1;
    FreehandValues line;
    line.addition = 3;
    FreehandValues fill;
    fill.look = 1, fill.colour = 0x00FF00;
    FreehandValues pattern;
    pattern.look = 2, pattern.pattern = 21;
    struct Case {
        // Null stands for untouched values, which have to give the plain line's code -100.
        const FreehandValues* values;
        long code;
    } cases[] = {{&wall, -592449}, {&line, -103}, {&fill, 0xFF00}, {&pattern, -22}, {nullptr, -100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const FreehandValues expected = c.values ? *c.values : FreehandValues{};
        EXPECT_EQ(expected.StyleCode(), c.code);
        FreehandValues back;
        back.SetStyleCode(c.code);
        // The whole struct is compared, so a field that the code does not carry has to come back
        // at its default.
        EXPECT_EQ(back, expected);
    }
}

// Position 16, the last wall texture, is stored as 32 and has to be turned back into 16 for
// display. Taper and pillars cannot both be on: the later choice switches the earlier one off.
// Pattern 22 is refused because the 22 patterns count from 0 to 21.
TEST_F(StructurePageTest, TheFreehandPageKeepsItsChoicesInRange) {
    struct Case {
        const char* what;
        // Sets the page up before the sheet opens, as if the values came from an element.
        std::function<void(CFreihandDlg&)> preset;
        std::map<int, std::string> entered;
        bool refused;
        std::map<int, std::string> shown;
        std::function<void(const CFreihandDlg&)> check;
    } cases[] = {
        {"own structure is stored as 32 and shown again",
         [](CFreihandDlg& p) { p.look = 3, p.wallTexture = 32; },
         {},
         false,
         {{H(406), "16"}, {H(405), "1"}, {H(409), "0"}},
         [](const CFreihandDlg& p) { EXPECT_EQ(p.wallTexture, 32); }},
        {"own structure chosen",
         [](CFreihandDlg&) {},
         {{H(405), "1"}, {H(406), "16"}},
         false,
         {},
         [](const CFreihandDlg& p) {
             EXPECT_EQ(p.look, 3);
             EXPECT_EQ(p.wallTexture, 32);
         }},
        {"taper after pillars",
         [](CFreihandDlg& p) { p.pillars = 1; },
         {{H(819), "1"}},
         false,
         {},
         [](const CFreihandDlg& p) {
             EXPECT_EQ(p.taper, 1);
             EXPECT_EQ(p.pillars, 0);
         }},
        {"pillars after taper",
         [](CFreihandDlg& p) { p.taper = 1; },
         {{H(820), "1"}},
         false,
         {},
         [](const CFreihandDlg& p) {
             EXPECT_EQ(p.taper, 0);
             EXPECT_EQ(p.pillars, 1);
         }},
        {"lowest height",
         [](CFreihandDlg&) {},
         {{H(187), "-1000"}},
         false,
         {},
         [](const CFreihandDlg& p) { EXPECT_EQ(p.height, -1000); }},
        {"height too high", [](CFreihandDlg&) {}, {{H(187), "5001"}}, true, {}, {}},
        {"difference too deep", [](CFreihandDlg&) {}, {{H(295), "-2001"}}, true, {}, {}},
        {"wall too thin", [](CFreihandDlg&) {}, {{H(500), "1"}}, true, {}, {}},
        {"a pattern beyond the list", [](CFreihandDlg&) {}, {{H(404), "22"}}, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CFreihandDlg page;
        c.preset(page);
        CEigenschaftenDlg sheet;
        sheet.AddPage(&page);
        script.Push({kPropertiesSheetId, c.entered, platform::IDOK});
        sheet.DoModal();
        const ScriptedRunner::Record& r = script.Records().back();
        EXPECT_EQ(r.refused, c.refused) << r.error;
        for (const auto& [id, text] : c.shown)
            EXPECT_EQ(r.shown.at(id), text) << id;
        // The refused cases have no check, and calling an empty std::function would throw.
        if (c.check)
            c.check(page);
    }
}

// A freehand circle made a retaining wall in Properties, then a plain line and a colour fill: the
// shape stays, only the style code at its end changes, and undo gives the file back.
TEST_F(StructurePageTest, PropertiesRewriteTheFreehandStyleAndUndoToTheSameFile) {
    CGleis* line = doc.AddElement(kFreehand, 0, 0, 0, 0, 9, 0);
    doc.CheckPoint(UndoAction::NewPlan);
    doc.SetCurrentPos(line);
    const std::string before = SavedPlanBytes(doc);
    // Makes the line current again before each run, since ApplyProperties works on the current
    // element and the step before may have moved the position.
    auto properties = [&](std::map<int, std::string> entered) {
        doc.SetCurrentPos(line);
        script.Push({kPropertiesSheetId, std::move(entered), platform::IDOK});
        SheetRunner runner;
        return ApplyProperties(doc, runner).ok;
    };
    // Looked up anew on each call, because an edit or an undo can change which description belongs
    // to the line.
    auto description = [&] { return app().FindGleisDef(line->m_nKey)->m_strDescription; };

    ASSERT_TRUE(properties(
        {{H(405), "1"}, {H(406), "16"}, {H(500), "12"}, {H(817), "1"}, {H(302), "1"}, {H(187), "30"}}));
    // Radio 403 is look 2, a pattern, and the old code -6 shows as pattern position 5.
    EXPECT_EQ(script.Records().back().shown.at(H(403)), "1");
    EXPECT_EQ(script.Records().back().shown.at(H(404)), "5");
    // 68673 is 0x10C41, with the thickness 12 as 0x0C in the second byte. Only the tail differs
    // from the old description.
    EXPECT_EQ(description(), std::string(kCircle) + "I-68673,#\n");
    // The height is kept on the element and does not appear in the description.
    EXPECT_EQ(line->m_nHeight0, 30);
    EXPECT_TRUE(line->m_wFlags & 0x0010);
    EXPECT_NE(SavedPlanBytes(doc), before);
    doc.Undo();
    EXPECT_TRUE(SavedPlanBytes(doc) == before);

    // After the undo the line has its pattern again. A plain line without additions writes no
    // style code, so the description ends right after the shape.
    ASSERT_TRUE(properties({{H(409), "1"}}));
    EXPECT_EQ(description(), std::string(kCircle) + "#\n");
    // Without a code the shape's own 'I' commands are not taken for one.
    ASSERT_TRUE(properties({{H(402), "1"}}));
    EXPECT_EQ(script.Records().back().shown.at(H(409)), "1");
    // The fill colour was never chosen, so it is 0 and is written as I0.
    EXPECT_EQ(description(), std::string(kCircle) + "I0,#\n");
}

// The window forms follow the choices: a plain rectangle has no floors, a wall shows its
// options, and taper and support pillars exclude each other.
TEST_F(StructurePageTest, TheFormsFollowTheChoices) {
    // This test needs real widgets, so the window runner replaces the fixture's scripted one. The
    // forms are registered before the sheet asks for them.
    platform::QtModalRunner runner;
    RegisterPropertyForms(runner);
    platform::ScopedModalRunner scopeQt(runner);
    // A control's object name is its page control id written as a number.
    auto find = [](QDialog& form, int page, int id) {
        return form.findChild<QWidget*>(QString::number(PageControlId(page, id)));
    };
    // Each flag starts as the opposite of what is expected, so the test also fails if the steps in
    // the form never run.
    bool floorsBefore = false, floorsAfter = true, wallBefore = true, wallAfter = false, taperAfter = true;
    runner.beforeExec = [&](QDialog& form) {
        // DoModal blocks, so the steps are queued and run once the dialog's own event loop has
        // started. The captured locals stay alive because DoModal returns only after the dialog
        // has closed.
        QTimer::singleShot(0, &form, [&] {
            floorsBefore = find(form, kPageStructure, 187)->isEnabled();
            // Index 4 is the last of the five kinds, the plain rectangle, which switches the
            // floors field off.
            qobject_cast<QComboBox*>(find(form, kPageStructure, 181))->setCurrentIndex(4);
            floorsAfter = find(form, kPageStructure, 187)->isEnabled();
            qobject_cast<QSpinBox*>(find(form, kPageStructure, 196))->setValue(150);
            // isHidden tells whether the control itself was hidden. isVisible would also be false
            // merely because another tab is in front.
            wallBefore = !find(form, kPageFreehand, 406)->isHidden();
            qobject_cast<QRadioButton*>(find(form, kPageFreehand, 405))->click();
            wallAfter = !find(form, kPageFreehand, 406)->isHidden();
            qobject_cast<QCheckBox*>(find(form, kPageFreehand, 302))->click();
            // click() acts like a user's click and emits clicked, which setChecked does not. The
            // second click, on the pillars, has to clear the taper box.
            qobject_cast<QCheckBox*>(find(form, kPageFreehand, 819))->click();
            qobject_cast<QCheckBox*>(find(form, kPageFreehand, 820))->click();
            taperAfter = qobject_cast<QCheckBox*>(find(form, kPageFreehand, 819))->isChecked();
            // OK ends the modal loop; without it DoModal would not return.
            form.findChild<QPushButton*>(QString::number(platform::IDOK))->click();
        });
    };
    CEigenschaftenDlg sheet;
    sheet.AddPage(&sheet.structure);
    sheet.AddPage(&sheet.freehand);
    ASSERT_EQ(sheet.DoModal(), platform::IDOK);
    EXPECT_TRUE(floorsBefore);
    EXPECT_FALSE(floorsAfter);
    EXPECT_FALSE(wallBefore);
    EXPECT_TRUE(wallAfter);
    EXPECT_FALSE(taperAfter);
    // OK has moved the widgets' contents into the sheet's own pages, including the x of 150 typed
    // after the kind was changed.
    EXPECT_EQ(sheet.structure.kind, 4);
    EXPECT_EQ(sheet.structure.x, 150);
    EXPECT_EQ(sheet.freehand.look, 3);
    EXPECT_EQ(sheet.freehand.pillars, 1);
    EXPECT_EQ(sheet.freehand.taper, 0);
}

} // namespace
