// The flex, elevation, legend and dimension pages: what they show, what they refuse, and what
// the Properties command makes of them.

#include "platform/base/c_number.h"
#include "platform/ui/qt_modal_runner.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/property_forms.h"
#include "track/dialogs/property_pages.h"
#include "track/document/gleis.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/gleis_def.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cmath>
#include <functional>

namespace {

using platform::PageControlId;
using platform::ScriptedRunner;

// The fixture registers its three extra definitions under these keys, and the tests place elements
// by the same keys.
constexpr uint16_t kLegend = 2101;
constexpr uint16_t kHeightMarker = 2102;
constexpr uint16_t kDimension = 2103;

// Gives each test a new plan with flex track and a script that answers the modal sheets. The scope
// member is declared after script, so it is built from a finished script and destroyed before it.
class FlexPagesTest : public PlanTest {
protected:
    // The definitions go in first, then the symbol maps are rebuilt over them, and the document is
    // started last on the complete set.
    FlexPagesTest() : scope(script) {
        UseFlexTrackSystem();
        AddDef(kLegend, "Beschrift", "", "", "F", 0, 0, "Legend\n", "ASBahnhof,-8 700 0 Arial,#", 0);
        AddDef(kHeightMarker, "Hoehe", "", "", "F", 0, 0, "Height\n", "HS120,NTp+,2,#", 0);
        // The 100 after NS is the text the dimension page shows. In the name, the escape \xDF ends
        // at the 'u', which is no hex digit.
        AddDef(kDimension, "Bema\xDFung", "", "", "P", 0, 0, "Dimension 100 mm\n",
               "T0.0000,0,PTp,50.00,D135,15,ZAPNTp+,5,Tp-,0,NS100,ZL50.00,D135,15,#", 0);
        app().RebuildSymbolMaps();
        doc.OnNewDocument();
    }
    // Runs one page alone in the sheet with the values the script enters.
    const ScriptedRunner::Record& RunPage(platform::PropertyPage& page, std::map<int, std::string> entered) {
        // The sheet gets a pointer to the caller's page, so the page outlives the sheet and the
        // caller can read its values afterwards.
        CEigenschaftenDlg sheet;
        sheet.AddPage(&page);
        // The answer has to be queued before DoModal, which takes it from the script instead of
        // waiting for a user.
        script.Push({kPropertiesSheetId, std::move(entered), platform::IDOK});
        sheet.DoModal();
        return script.Records().back();
    }
    // ApplyProperties receives the document but no element. The marks are therefore cleared and
    // the element made the current one, so that the command works on it alone.
    PropertiesResult Properties(CGleis* element, std::map<int, std::string> entered) {
        doc.ClearMarks();
        doc.SetCurrentPos(element);
        script.Push({kPropertiesSheetId, std::move(entered), platform::IDOK});
        SheetRunner runner;
        return ApplyProperties(doc, runner);
    }
    // Looks the definition up by the key the element has at this moment, so call it again after an
    // edit. The result is dereferenced unchecked: the key must be registered.
    const CGleisDef& DefOf(const CGleis* e) { return *app().FindGleisDef(e->m_nKey); }

    CTrackDoc doc;
    ScriptedRunner script;
    platform::ScopedModalRunner scope;
};

// Control ids repeat between pages, for example 190 on both the legend and the dimension page, so
// the page number is combined with the id to keep them apart.
constexpr int F(int control) {
    return PageControlId(kPageFlex, control);
}

// The four pages live through the whole table. A case starts from what the earlier ones left in
// its page, except for what its preset sets, so the order of the cases matters. Widths are treated
// differently from the rest: 900 and 0 are accepted and pulled to 500 and 1, where a radius or
// height out of range is refused.
TEST_F(FlexPagesTest, PagesShowTheirValuesAndRefuseWhatCannotBeStored) {
    CFlexgleisDlg flex;
    CHoeheDlg elevation;
    CBeschriftDlg legend;
    CBemassungDlg dimension;
    struct Case {
        const char* what;
        platform::PropertyPage* page;
        std::function<void()> preset;
        std::map<int, std::string> entered;
        bool refused;
        std::function<void()> check;
    } cases[] = {
        {"radius 12.5 of a right curve",
         &flex,
         [&] { flex.shape = 2, flex.radius = 12.5f, flex.kind = 0; },
         {{F(174), "777.25"}},
         false,
         [&] { EXPECT_EQ(flex.radius, 777.25f); }},
        {"radius below 1", &flex, [] {}, {{F(174), "0.5"}}, true, [] {}},
        {"radius above 20000", &flex, [] {}, {{F(174), "20001"}}, true, [] {}},
        {"a curve of no angle", &flex, [&] { flex.shape = 1; }, {{F(170), "0"}}, true, [] {}},
        {"a straight of no angle",
         &flex,
         [&] { flex.shape = 1; },
         {{F(571), "0"}, {F(170), "0"}},
         false,
         [&] { EXPECT_EQ(flex.shape, 0); }},
        {"a street too wide",
         &flex,
         [] {},
         {{F(814), "1"}, {F(242), "900"}},
         false,
         [&] { EXPECT_EQ(flex.width, 500); }},
        {"a band of no width", &flex, [] {}, {{F(242), "0"}}, false, [&] { EXPECT_EQ(flex.width, 1); }},
        {"height in range",
         &elevation,
         [] {},
         {{PageControlId(kPageElevation, 187), "-10000"}},
         false,
         [&] { EXPECT_EQ(elevation.height, -10000); }},
        {"height out of range",
         &elevation,
         [] {},
         {{PageControlId(kPageElevation, 187), "10001"}},
         true,
         [] {}},
        {"legend with a comma and a line",
         &legend,
         [] {},
         {{PageControlId(kPageLegend, 190), "Nord, Gleis\n2"}, {PageControlId(kPageLegend, 175), "1"}},
         false,
         [&] {
             // The comma is stored as \xA1 and the line break as \xAC, because a plain comma
             // separates the fields of a description. The alignment radio set to 1 appears as #1
             // before the face name. The literal is split since \xAC2 would be read as a single
             // hex escape.
             EXPECT_EQ(legend.Result(), "Nord\xA1 Gleis\xAC"
                                        "2,-12 400 0 #1Arial,#\n");
         }},
        {"legend with '#'", &legend, [] {}, {{PageControlId(kPageLegend, 190), "Gleis #2"}}, true, [] {}},
        {"dimension of 30 characters",
         &dimension,
         [] {},
         {{PageControlId(kPageDimension, 190), std::string(30, 'x')}},
         false,
         [&] { EXPECT_EQ(dimension.text.size(), 30u); }},
        {"dimension of 31 characters",
         &dimension,
         [] {},
         {{PageControlId(kPageDimension, 190), std::string(31, 'x')}},
         true,
         [] {}},
        {"dimension with '#'", &dimension, [] {}, {{PageControlId(kPageDimension, 190), "1#"}}, true, [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The preset has to come before the run, as the page shows the values it holds when the
        // sheet opens.
        c.preset();
        const ScriptedRunner::Record& r = RunPage(*c.page, c.entered);
        // Compared in both directions: a wrongly accepted value fails just as a wrongly refused
        // one does, and the page's error text is printed with it.
        EXPECT_EQ(r.refused, c.refused) << r.error;
        c.check();
    }
    // Radius and angle show two decimals with one trailing zero dropped.
    struct Shown {
        float value;
        const char* text;
    } shown[] = {{30.0f, "30.0"}, {12.5f, "12.5"}, {100.0f, "100.0"}, {12.25f, "12.25"}};
    // 30 is written as 30.00 and loses one zero to give 30.0; 12.50 gives 12.5; 12.25 ends in no
    // zero and stays as it is.
    for (const Shown& s : shown)
        EXPECT_EQ(CFlexgleisDlg::ShownNumber(s.value), s.text);
}

// A piece that continues a street end: the kind comes from the names and stays fixed.
TEST_F(FlexPagesTest, TheKindOfAContinuingPieceComesFromItsNames) {
    CFlexgleisDlg flex;
    flex.kind = -1;
    // With kind -1 the model file 18xE leads to kind 1, the street, and the width code 60.0 to a
    // band of 60.
    flex.params.modelFile = "18xE";
    flex.params.widthCode = 60.0f;
    // Nothing is entered, so the record holds just what the page worked out by itself.
    const ScriptedRunner::Record& r = RunPage(flex, {});
    EXPECT_EQ(r.shown.at(F(814)), "1");
    EXPECT_EQ(r.shown.at(F(242)), "60");
    EXPECT_EQ(r.shown.at(F(404)), "4");
    EXPECT_TRUE(flex.KindFixed());
    // The piece is a street, so the track radio shows '-' in place of a track name.
    EXPECT_EQ(flex.TrackRadioText(), "Tr&ack -");
}

// The flex page alone in the sheet is how Insert/Flex symbol asks.
TEST_F(FlexPagesTest, TheInsertAsksThroughTheSheetWithTheFlexPageAlone) {
    int immediate = 0, relative = 0;
    CEditDialogs dialogs(&immediate, &relative);
    FlexPageValues values;
    values.kind = 0;
    values.shape = 0;
    values.radius = 200.0f;
    // Shape and angle are entered in the same run, so the angle of 45 is checked against the new
    // curve and not against the straight the page opened with.
    script.Push({kPropertiesSheetId, {{F(174), "333"}, {F(571), "2"}, {F(170), "45"}}, platform::IDOK});
    ASSERT_TRUE(dialogs.RunFlexPage(doc, values));
    EXPECT_EQ(script.Records().back().shown.at(F(174)), "200.0");
    EXPECT_EQ(values.radius, 333.0f);
    EXPECT_EQ(values.shape, 2);
    EXPECT_EQ(values.angle, 45.0f);
    // On Cancel the caller's values must stay untouched: the radius is still the 333 of the first
    // run, not the 444 entered here.
    script.Push({kPropertiesSheetId, {{F(174), "444"}}, platform::IDCANCEL});
    EXPECT_FALSE(dialogs.RunFlexPage(doc, values));
    EXPECT_EQ(values.radius, 333.0f);
}

// A street curve edited in Properties: a new radius is a new piece in the saved plan, and undo
// gives the file back byte for byte.
TEST_F(FlexPagesTest, ANewRadiusRebuildsTheCurveAndUndoesToTheSameFile) {
    // The curve is placed between two straights so that the joint at its start and the one at its
    // far end can be checked separately.
    ASSERT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 2);
    FlexPieceValues curve = FlexPiece(500.0f, 30.0f, 2);
    curve.type = 1;
    curve.width = 60;
    curve.listIndex = 1;
    ASSERT_TRUE(doc.InsertFlexPiece(curve));
    CGleis* flex = doc.GetLastInserted();
    ASSERT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 2);
    CGleis* after = doc.GetLastInserted();
    // Makes sure the joint exists before the edit; otherwise finding it gone later would prove
    // nothing.
    ASSERT_EQ(flex->m_arrEndLinks[1], after);
    // Kept as the reference for the byte comparison after Undo.
    const std::string before = SavedPlanBytes(doc);
    ASSERT_NE(before.find("Flexgleis R500/30\xB0\n"), std::string::npos);

    const PropertiesResult result = Properties(flex, {{F(174), "400"}});
    ASSERT_TRUE(result.ok);
    // The record holds what the page showed on opening, before the script's entry, hence 500.0
    // although 400 was entered.
    const ScriptedRunner::Record& shown = script.Records().back();
    EXPECT_EQ(shown.shown.at(F(174)), "500.0");
    EXPECT_EQ(shown.shown.at(F(170)), "30.0");
    EXPECT_EQ(shown.shown.at(F(571)), "2");
    EXPECT_EQ(shown.shown.at(F(814)), "1");
    EXPECT_EQ(shown.shown.at(F(242)), "60");
    EXPECT_EQ(shown.shown.at(F(404)), "1");
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Properties);
    const CGleisDef& def = DefOf(flex);
    EXPECT_TRUE(def.m_strText == "Flexgleis R400/30\xB0\n");
    // rfind with position 0 can match at the start only, so this tests a prefix. In it 60 is the
    // band width, 15.00 half of the 30 degrees and 400.0 the new radius.
    EXPECT_EQ(def.m_strDescription.rfind("B60,Dp+,b,PNK-15.00,400.0,", 0), 0u) << def.m_strDescription;
    // Arc length is radius times angle in radians: 400 * 30 * pi / 180 is about 209.44.
    EXPECT_NEAR(def.m_fLength, 400.0f * 30.0f * 0.01745329f, 0.01f);
    // The far end follows at once: a chord of 2 R sin 15 degrees from the start.
    const CVerbindPos* end = doc.LookupEndPosition(flex, 2);
    ASSERT_NE(end, nullptr);
    // 800 * sin 15 degrees is about 207.1, while the old radius would give 258.8. The far end is
    // asked for as number 2 but has index 1 in m_arrEndLinks.
    EXPECT_NEAR(std::hypot(end->m_x - flex->m_x, end->m_y - flex->m_y),
                800.0f * std::sin(15.0f * 0.01745329f), 0.1f);
    // The straight behind it no longer meets its far end: the joint goes on both sides.
    EXPECT_EQ(flex->m_arrEndLinks[1], nullptr);
    EXPECT_EQ(after->m_arrEndLinks[0], nullptr);
    EXPECT_NE(flex->m_arrEndLinks[0], nullptr) << "the start stays joined";
    const std::string changed = SavedPlanBytes(doc);
    EXPECT_NE(changed.find("Flexgleis R400/30\xB0\n"), std::string::npos);
    // Finding the old name as well would mean that the replaced piece is still saved with the
    // plan.
    EXPECT_EQ(changed.find("Flexgleis R500/30\xB0\n"), std::string::npos);

    doc.Undo();
    EXPECT_TRUE(SavedPlanBytes(doc) == before);

    // Left the other way it is the mirrored variant; as a straight it keeps only its length.
    flex = nullptr;
    // The pointer from before Undo is not reused; the piece is searched for again among the
    // document's elements. The plan has a single flex piece, so the one with an own number is it.
    for (const auto& e : doc.Elements())
        if (CGleisDef::IsOwnNumber(e->m_nKey))
            flex = e.get();
    ASSERT_NE(flex, nullptr);
    ASSERT_TRUE(Properties(flex, {{F(571), "1"}}).ok);
    EXPECT_EQ(flex->m_nVariant, 1);
    // For a straight, control 174 holds the length instead of a radius, so 250 becomes m_fLength
    // and the name shows 'R-'. The width of 80 reappears in the designation and as B80, and 125.0
    // is half the length.
    ASSERT_TRUE(Properties(flex, {{F(571), "0"}, {F(174), "250"}, {F(242), "80"}}).ok);
    EXPECT_EQ(flex->m_nVariant, 0);
    EXPECT_TRUE(DefOf(flex).m_strText == "Flexgleis R-");
    EXPECT_EQ(DefOf(flex).m_fLength, 250.0f);
    EXPECT_EQ(DefOf(flex).m_strDesignation, "St_80");
    EXPECT_EQ(DefOf(flex).m_strDescription.rfind("B80,Dp+,b,BL125.0,", 0), 0u)
        << DefOf(flex).m_strDescription;
    // Another kind chosen: the piece becomes that generic piece, its shape kept.
    ASSERT_TRUE(Properties(flex, {{F(814), "3"}}).ok);
    EXPECT_EQ(DefOf(flex).m_strDesignation, "Wa_80");
    EXPECT_EQ(DefOf(flex).m_strModelFile, "18xw");
    EXPECT_EQ(DefOf(flex).m_fLength, 250.0f);
}

TEST_F(FlexPagesTest, MarkersLegendsAndDimensionsTakeThePagesValues) {
    CGleis* legend = doc.AddElement(kLegend, 0, 0, 0, 0, 9, 0);
    CGleis* marker = doc.AddElement(kHeightMarker, 100, 0, 0, 0, 9, 0);
    CGleis* dimension = doc.AddElement(kDimension, 200, 0, 0, 0, 9, 0);
    // The three elements were added straight to the document, so the checkpoint is set by hand
    // before the first command edits them.
    doc.CheckPoint(UndoAction::NewPlan);
    // Only the page's own value may change in a description. The marker goes from HS120 to HS-35
    // while 'NTp+,2,#' stays, and the legend keeps its font '-8 700 0' and gains the alignment #1.
    // The dimension literal is split after \xA1 because the '2' that follows is a hex digit.
    struct Case {
        const char* what;
        CGleis* element;
        int page;
        std::map<int, std::string> shown;
        std::map<int, std::string> entered;
        std::string description;
    } cases[] = {
        {"legend",
         legend,
         kPageLegend,
         {{PageControlId(kPageLegend, 190), "Bahnhof"}},
         {{PageControlId(kPageLegend, 190), "Bahnhof,\nNord"}, {PageControlId(kPageLegend, 175), "1"}},
         "ASBahnhof\xA1\xACNord,-8 700 0 #1Arial,#\n"},
        {"height marker",
         marker,
         kPageElevation,
         {{PageControlId(kPageElevation, 187), "120"}},
         {{PageControlId(kPageElevation, 187), "-35"}},
         "HS-35,NTp+,2,#"},
        {"dimension",
         dimension,
         kPageDimension,
         {{PageControlId(kPageDimension, 190), "100"}},
         {{PageControlId(kPageDimension, 190), "1,2 m"}},
         "T0.0000,0,PTp,50.00,D135,15,ZAPNTp+,5,Tp-,0,NS1\xA1"
         "2 m,ZL50.00,D135,15,#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Properties(c.element, c.entered).ok);
        const ScriptedRunner::Record& r = script.Records().back();
        for (const auto& [id, text] : c.shown)
            EXPECT_EQ(r.shown.at(id), text) << id;
        EXPECT_EQ(DefOf(c.element).m_strDescription, c.description);
    }
    // The legend reads back as typed.
    ASSERT_TRUE(Properties(legend, {}).ok);
    // Confirming without an entry shows the way back: \xA1 is a comma again and \xAC a line break.
    EXPECT_EQ(script.Records().back().shown.at(PageControlId(kPageLegend, 190)), "Bahnhof,\nNord");

    // A '#' keeps the sheet open and changes nothing; a legend emptied goes.
    const std::string before = SavedPlanBytes(doc);
    EXPECT_FALSE(Properties(legend, {{PageControlId(kPageLegend, 190), "#1"}}).ok);
    EXPECT_TRUE(script.Records().back().refused);
    EXPECT_TRUE(SavedPlanBytes(doc) == before);
    const int count = doc.GetElementCount();
    // Blanks and line breaks alone count as empty, so OK succeeds and removes the element. From
    // here on the test looks at the element count and no longer uses the legend pointer.
    ASSERT_TRUE(Properties(legend, {{PageControlId(kPageLegend, 190), "  \n"}}).ok);
    EXPECT_EQ(doc.GetElementCount(), count - 1);
    doc.Undo();
    EXPECT_EQ(doc.GetElementCount(), count);
}

// The window forms: the flex page follows its shape radios, and a legend with '#' keeps the
// sheet open until the text can be stored.
TEST_F(FlexPagesTest, TheFormsFollowTheChoicesAndStayOpenOnARefusal) {
    // Real Qt forms take the place of the fixture's script in this test. The forms have to be
    // registered before a sheet opens, and scopeQt, declared after runner, is destroyed before it.
    platform::QtModalRunner runner;
    RegisterPropertyForms(runner);
    platform::ScopedModalRunner scopeQt(runner);
    // Returns null if no control has that name. The callers cast the result and use it unchecked,
    // so a wrong id or control type crashes the test.
    auto find = [](QDialog& form, int page, int id) {
        return form.findChild<QWidget*>(QString::number(PageControlId(page, id)));
    };
    bool angleBefore = true, angleAfter = false;
    QString shownRadius;
    // The sheet blocks its caller while open. The zero timer queues these steps now, and they run
    // once the form's event loop has started.
    runner.beforeExec = [&](QDialog& form) {
        QTimer::singleShot(0, &form, [&] {
            shownRadius = qobject_cast<QLineEdit*>(find(form, kPageFlex, 174))->text();
            // isVisibleTo asks whether the control would be seen with the form shown, so the
            // answer depends on the shape chosen and not on the state of the window.
            angleBefore = find(form, kPageFlex, 170)->isVisibleTo(&form);
            // 572 is the second shape radio, first id 571 plus 1, and so gives shape 1, the curve
            // to the left.
            qobject_cast<QRadioButton*>(find(form, kPageFlex, 572))->click();
            angleAfter = find(form, kPageFlex, 170)->isVisibleTo(&form);
            qobject_cast<QLineEdit*>(find(form, kPageFlex, 174))->setText("450");
            form.findChild<QPushButton*>(QString::number(platform::IDOK))->click();
        });
    };
    int immediate = 0, relative = 0;
    CEditDialogs dialogs(&immediate, &relative);
    FlexPageValues values;
    values.kind = 0;
    values.shape = 0;
    values.radius = 30.0f;
    ASSERT_TRUE(dialogs.RunFlexPage(doc, values));
    EXPECT_EQ(shownRadius, "30.0");
    EXPECT_FALSE(angleBefore) << "a straight has no angle";
    EXPECT_TRUE(angleAfter);
    EXPECT_EQ(values.shape, 1);
    EXPECT_EQ(values.radius, 450.0f);

    CGleis* legend = doc.AddElement(kLegend, 0, 0, 0, 0, 9, 0);
    bool openAfterRefusal = false;
    QString prompt;
    runner.beforeExec = [&](QDialog& form) {
        QTimer::singleShot(0, &form, [&] {
            auto* text = qobject_cast<QPlainTextEdit*>(find(form, kPageLegend, 190));
            auto* ok = form.findChild<QPushButton*>(QString::number(platform::IDOK));
            text->setPlainText("Gleis #1");
            // The range prompt names the fault; the sheet stays open behind it.
            QTimer::singleShot(0, &form, [&] {
                // The refused OK blocks inside the message box, so this callback is queued before
                // the click and runs in the box's own loop; without it the test would hang there.
                // If no box is active, the prompt stays empty and the check at the end fails.
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                    prompt = box->text();
                    box->accept();
                }
            });
            ok->click();
            // Reached after the box has been closed, when click returns. The second text has no
            // '#', so the next click can close the sheet and let the test go on.
            openAfterRefusal = form.isVisible() && form.result() != QDialog::Accepted;
            text->setPlainText("Gleis 1,\nNord");
            ok->click();
        });
    };
    doc.SetCurrentPos(legend);
    SheetRunner sheet;
    ASSERT_TRUE(ApplyProperties(doc, sheet).ok);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_TRUE(prompt.contains("'#'")) << prompt.toStdString();
    // The fixture's legend has no alignment before its face name; after OK it is written out as
    // #0.
    EXPECT_EQ(DefOf(legend).m_strDescription, "ASGleis 1\xA1\xACNord,-8 700 0 #0Arial,#\n");
}

} // namespace
