// The radius connection dialog: the forms it offers, the S-shape toggles and messages, the range
// of the specified radius, its window form, and the command through it.

#include "platform/base/message_service.h"
#include "platform/ui/qt_modal_runner.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/image_size_dlg.h"
#include "track/dialogs/radius_connection_dlg.h"
#include "track/dialogs/scripted_edit_forms.h"
#include "track/document/plan_test_fixture.h"
#include "track/document/track_doc_app.h"
#include "track/library/geometry.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cmath>

namespace {

// Ends at right angles whose lines cross 1000 and 600 mm ahead; and two parallel ends 300 mm
// apart sideways and 1500 mm along, heading the same way.
RadiusConnectionValues Corner() {
    RadiusConnectionValues v;
    // An end's angle points out of its track into the gap. The start looks along +x and the target
    // looks down from (1000, 600), so the two lines meet at (1000, 0).
    v.from = CVerbindPos(0.0f, 0.0f, 0.0f, 2, nullptr);
    v.to = CVerbindPos(1000.0f, 600.0f, -kPi / 2, 1, nullptr);
    return v;
}

RadiusConnectionValues Offset() {
    RadiusConnectionValues v;
    v.from = CVerbindPos(0.0f, 0.0f, 0.0f, 2, nullptr);
    // Heading pi means the target looks back at the start, so track through both ends keeps its
    // direction: the lines never cross ahead and a single curve cannot join them.
    v.to = CVerbindPos(1500.0f, 300.0f, kPi, 1, nullptr);
    v.radius1 = v.radius2 = 1000.0f;
    v.sameRadius = true;
    return v;
}

bool OneDecimal(const std::string& text) {
    const size_t dot = text.find('.');
    // Counts the point and what follows it: "600.0" has size 5 with the point at 3, which leaves
    // 2.
    return dot != std::string::npos && text.size() - dot == 2;
}

} // namespace

// The application object holds the string table the dialog's messages come from.
class RadiusConnectionDlgTest : public PlanTest {};

TEST_F(RadiusConnectionDlgTest, CrossingEndsOfferTheLargestRadiusParallelOnesOnlyTheSShape) {
    CRadiusConnectionDlg corner(Corner());
    corner.OnInitDialog();
    EXPECT_EQ(corner.m_nMode, 0);
    EXPECT_TRUE(corner.m_bOkEnabled);
    // At a right angle a curve of radius r takes r mm of both lines, because r * tan(45 degrees) =
    // r. The shorter line, 600 mm, therefore sets the limit.
    EXPECT_NEAR(corner.m_fMaxRadius, 600.0f, 0.01f);
    EXPECT_EQ(corner.TextOf(CRadiusConnectionDlg::kMaxRadiusText), "(600.0 mm)");
    EXPECT_FLOAT_EQ(corner.m_fRadius, 500.0f) << "the remembered radius, below the largest";
    ASSERT_TRUE(corner.OnOK());
    const RadiusSegments& s = corner.Values().segments;
    // The curve uses 600 of the 1000 mm on the start's side, so 400 mm of straight come first; on
    // the target's side nothing is left, hence the zero length of the last piece.
    EXPECT_NEAR(s[0].length, 400.0f, 0.01f);
    EXPECT_NEAR(s[1].radius, 600.0f, 0.01f);
    EXPECT_NEAR(s[1].angle, kPi / 2, 1e-5f);
    EXPECT_NEAR(s[2].length, 0.0f, 0.01f);

    CRadiusConnectionDlg offset(Offset());
    offset.OnInitDialog();
    EXPECT_EQ(offset.m_nMode, 2);
    EXPECT_FALSE(offset.Editable(CRadiusConnectionDlg::kModeLargest));
    EXPECT_FALSE(offset.Editable(CRadiusConnectionDlg::kRadius));
    offset.SetMode(0);
    EXPECT_EQ(offset.m_nMode, 2) << "no single curve between parallel ends";
}

// The S-shape is solved as the dialog opens: the computed values shown with one decimal, angles
// with two; a third value to calculate gives message 384, a radius below the minimum 388, and
// both disable OK until a change succeeds.
TEST_F(RadiusConnectionDlgTest, TheSShapeTogglesAndMessages) {
    CRadiusConnectionDlg dlg(Offset());
    dlg.OnInitDialog();
    using D = CRadiusConnectionDlg;
    ASSERT_TRUE(dlg.m_bOkEnabled) << dlg.m_strMessage;
    EXPECT_EQ(dlg.m_strMessage, "");
    // With the radii remembered and the compensation given, the straight and the first angle are
    // the two unknowns; the steps below start from this state.
    EXPECT_TRUE(dlg.IsCalculated(D::kCalcStraight) && dlg.IsCalculated(D::kCalcAngle1));
    EXPECT_TRUE(OneDecimal(dlg.TextOf(D::kStraight))) << dlg.TextOf(D::kStraight);
    const std::string angle = dlg.TextOf(D::kAngle1);
    EXPECT_EQ(angle.size() - angle.find('.'), 3u) << angle;
    EXPECT_EQ(dlg.TextOf(D::kAngle2), angle) << "an S between parallel ends turns back as far";
    EXPECT_FALSE(dlg.Editable(D::kStraight));
    EXPECT_TRUE(dlg.Editable(D::kRadius1));

    struct Step {
        const char* label;
        std::function<void(CRadiusConnectionDlg&)> change;
        const char* message;
    };
    // The steps share one dialog and build on one another, so their order matters: "two again"
    // undoes the third toggle and "the radius back" undoes the value below the minimum.
    const Step steps[] = {
        {"three to calculate", [](D& d) { d.ToggleCalculated(D::kCalcComp); },
         "+++ Please choose exactly 2 data to be calculated +++"},
        {"two again", [](D& d) { d.ToggleCalculated(D::kCalcComp); }, ""},
        {"a radius below the minimum",
         [](D& d) {
             std::string error;
             ASSERT_TRUE(d.Take(D::kRadius1, "150", error));
             d.SShapeChanged();
         },
         "+++ The minimum radius is 200 mm +++"},
        {"the radius back",
         [](D& d) {
             std::string error;
             ASSERT_TRUE(d.Take(D::kRadius1, "1000", error));
             d.SShapeChanged();
         },
         ""},
        {"a straight too long to arrive",
         [](D& d) {
             // Taking the straight out of the unknowns and the radius in keeps their number at
             // two, so the count message cannot hide the one tested here. The straight of 1600 mm
             // cannot fit: to cover no more than 1500 mm along, it would have to slant by over 20
             // degrees, which alone moves it more than 550 mm sideways instead of 300.
             d.ToggleCalculated(D::kCalcStraight);
             std::string error;
             ASSERT_TRUE(d.Take(D::kStraight, "1600", error));
             d.ToggleCalculated(D::kCalcRadius1);
         },
         "+++ No connection possible with this data +++"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        step.change(dlg);
        EXPECT_EQ(dlg.m_strMessage, step.message);
        // An empty message stands for a solved shape, so the message, the OK state and the result
        // of OnOK must agree after each step.
        EXPECT_EQ(dlg.m_bOkEnabled, std::string(step.message).empty());
        EXPECT_EQ(dlg.OnOK(), dlg.m_bOkEnabled);
    }
}

TEST_F(RadiusConnectionDlgTest, TheSameRadiusMakesTheReversedArcFollow) {
    using D = CRadiusConnectionDlg;
    RadiusConnectionValues v = Offset();
    v.sameRadius = false;
    v.radius2 = 800.0f;
    CRadiusConnectionDlg dlg(v);
    dlg.OnInitDialog();
    EXPECT_TRUE(dlg.Editable(D::kRadius2));
    EXPECT_EQ(dlg.TextOf(D::kRadius2), "800.0");
    dlg.SetSameRadius(true);
    EXPECT_FALSE(dlg.Editable(D::kRadius2));
    EXPECT_TRUE(dlg.Writes(D::kRadius2));
    EXPECT_EQ(dlg.TextOf(D::kRadius2), "1000.0");
    dlg.ToggleCalculated(D::kCalcRadius2); // hidden: no effect
    EXPECT_FALSE(dlg.IsCalculated(D::kCalcRadius2));
    EXPECT_TRUE(dlg.m_bOkEnabled);
    std::string error;
    ASSERT_TRUE(dlg.Take(D::kRadius1, "1200", error));
    // The new first radius has to reach the other edit's text, the values handed back and the
    // third piece, which is the reversed arc of the S.
    dlg.SShapeChanged();
    EXPECT_EQ(dlg.TextOf(D::kRadius2), "1200.0");
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_FLOAT_EQ(dlg.Values().radius2, 1200.0f);
    EXPECT_FLOAT_EQ(dlg.Values().segments[2].radius, 1200.0f);
}

// Search ends with the largest radius that works, and the S-shape it shows reaches the target.
TEST_F(RadiusConnectionDlgTest, SearchShowsTheLargestWorkingRadius) {
    CRadiusConnectionDlg dlg(Offset());
    dlg.OnInitDialog();
    dlg.OnSearch();
    EXPECT_TRUE(dlg.m_bOkEnabled) << dlg.m_strMessage;
    EXPECT_EQ(dlg.m_nMode, 2);
    EXPECT_GT(dlg.m_dRadius1, 1000.0) << "larger than the remembered radius, which also works";
    EXPECT_EQ(dlg.m_dRadius2, dlg.m_dRadius1);
    EXPECT_EQ(dlg.m_dComp, 0.0);
    EXPECT_FALSE(dlg.IsCalculated(CRadiusConnectionDlg::kCalcRadius1));
    EXPECT_TRUE(dlg.IsCalculated(CRadiusConnectionDlg::kCalcStraight));
    // Two arcs with no straight between them bridge these ends at a radius of (1500² + 300²) / (4
    // * 300) = 1950 mm. The search result is not compared with that figure; it is enough that 10
    // mm more cannot be solved with the straight and the angle left open.
    SShapeValues larger{dlg.m_dRadius1 + 10.0, dlg.m_dRadius1 + 10.0, kSoughtValue, 0.0, kSoughtValue, true};
    EXPECT_FALSE(SolveRadiusConnection(dlg.m_geometry, larger));
}

// The specified radius lies between the minimum radius and the largest one rounded up.
TEST_F(RadiusConnectionDlgTest, TheSpecifiedRadiusIsRangeTested) {
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scope(runner);
    struct Case {
        const char* radius;
        bool accepted;
    };
    // The largest radius here is 600. 601.5 is out of range even if a value a hair above 600 gets
    // rounded up to 601, and 200 shows that the minimum itself is accepted.
    const Case cases[] = {{"601.5", false}, {"599", true}, {"150", false}, {"200", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        // The radio group is written as one value under the id of its first button; "1" picks the
        // second button, the specified radius, which comes back as mode 1.
        runner.Push({CRadiusConnectionDlg::kId,
                     {{CRadiusConnectionDlg::kModeLargest, "1"}, {CRadiusConnectionDlg::kRadius, c.radius}}});
        CRadiusConnectionDlg dlg(Corner());
        EXPECT_EQ(dlg.Run() == platform::IDOK, c.accepted);
        EXPECT_EQ(runner.Records().back().refused, !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(dlg.Values().mode, 1);
            EXPECT_FLOAT_EQ(dlg.Values().radius, std::stof(c.radius));
            EXPECT_NEAR(dlg.Values().segments[1].radius, std::stof(c.radius), 1e-3f);
        }
    }
}

// The form: the toggle of the reversed radius hides with the same radius; a third toggle shows
// message 384 and greys OK.
TEST_F(RadiusConnectionDlgTest, TheFormFollowsTheToggles) {
    // Set as the script's last check passes, so a script that never ran cannot go unnoticed.
    bool checked = false;
    const ScriptedEditForms forms([&](QDialog& form) {
        using D = CRadiusConnectionDlg;
        auto button = [&form](int id) { return form.findChild<QPushButton*>(QString::number(id)); };
        auto label = [&form](int id) { return form.findChild<QLabel*>(QString::number(id)); };
        EXPECT_EQ(form.windowTitle(), "Connection with specified radius");
        QPushButton* ok = button(platform::IDOK);
        ASSERT_TRUE(ok && button(D::kCalcRadius2) && button(D::kCalcComp) && label(D::kMessage));
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_TRUE(button(D::kCalcRadius2)->isHidden());
        EXPECT_TRUE(button(D::kCalcStraight)->isChecked());
        EXPECT_FALSE(form.findChild<QLineEdit*>(QString::number(D::kStraight))->isEnabled());
        button(D::kCalcComp)->click();
        EXPECT_EQ(label(D::kMessage)->text(), "+++ Please choose exactly 2 data to be calculated +++");
        EXPECT_FALSE(ok->isEnabled());
        // Clears the tick that Offset presets, so the reversed radius gets its toggle back; the
        // compensation remains a third unknown until the next click.
        form.findChild<QCheckBox*>(QString::number(D::kSameRadius))->click();
        EXPECT_FALSE(button(D::kCalcRadius2)->isHidden());
        button(D::kCalcComp)->click();
        EXPECT_TRUE(ok->isEnabled());
        EXPECT_EQ(label(D::kMessage)->text(), "");
        checked = true;
        button(platform::IDCANCEL)->click();
    });
    CRadiusConnectionDlg dlg(Offset());
    EXPECT_EQ(dlg.Run(), platform::IDCANCEL);
    EXPECT_TRUE(checked);
}

TEST_F(RadiusConnectionDlgTest, ImageSizeTypingOneSideSetsTheOtherAndThe24BitPresetStays) {
    ImageSizeValues v = ImageSizeFor(3000, 1500);
    v.bits24 = true;
    CImageSizeDlg dlg(v);
    // The ratio 2:1 of 3000 by 1500 carries over to the other side whenever one is typed. A height
    // of 0 is raised to 1, which makes the width 2; a width of 99999 is cut to 5000, which makes
    // the height 2500.
    EXPECT_EQ(dlg.m_nWidth, 1000);
    EXPECT_EQ(dlg.m_nHeight, 500);
    dlg.WidthTyped("2000");
    EXPECT_EQ(dlg.m_nHeight, 1000);
    dlg.HeightTyped("0");
    EXPECT_EQ(dlg.m_nHeight, 1);
    EXPECT_EQ(dlg.m_nWidth, 2);
    dlg.WidthTyped("99999");
    EXPECT_EQ(dlg.m_nWidth, 5000);
    EXPECT_EQ(dlg.m_nHeight, 2500);
    EXPECT_TRUE(dlg.Is24BitFixed());

    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scope(runner);
    runner.Push({CImageSizeDlg::kId, {{CImageSizeDlg::k24Bit, "0"}}});
    EXPECT_EQ(dlg.Run(), platform::IDOK);
    EXPECT_TRUE(dlg.Values().bits24) << "the export needs 24 bits";
    // Typing a 0 above raised the side to 1; a width of 0 that arrives with OK is refused instead.
    runner.Push({CImageSizeDlg::kId, {{CImageSizeDlg::kWidth, "0"}}});
    EXPECT_NE(dlg.Run(), platform::IDOK);
    EXPECT_TRUE(runner.Records().back().refused);
}

// ---- The command through the dialog ------------------------------------------------------

class RadiusCommandTest : public PlanTest {
protected:
    RadiusCommandTest() {
        // The remembered values live in the application object and outlast the document, so they
        // are cleared before and after a test to keep one test's radius out of the next.
        app().m_radiusSetting = {};
        doc.OnNewDocument();
        EXPECT_EQ(doc.InsertElementAtCurrentEnd(kStraight, 0, 9, true), 2);
        start = doc.GetLastInserted();
        // Its end 1 at (1100, 600) faces down to the crossing 1000 mm ahead of the start end.
        target = doc.AddElement(kStraight, 1100.0f, 600.0f, kPi / 2, 0, 0, 0);
        // The end positions are brought up to date because the test looks them up. The check point
        // then closes the set-up as a step of its own, so the Connect action found later stems
        // from the command.
        doc.RecalcAllEnds();
        doc.CheckPoint(UndoAction::AddTrack);
    }
    ~RadiusCommandTest() override { app().m_radiusSetting = {}; }

    CTrackDoc doc;
    CGleis* start = nullptr;
    CGleis* target = nullptr;
    int immediate = 1, relative = 1;
    CEditDialogs dialogs{&immediate, &relative};
};

// "Connection with this specified radius" of 450 mm: two straights and the curve, joined to the
// target; the radius is remembered for the next time.
TEST_F(RadiusCommandTest, TheSpecifiedRadiusIsLaidAndRemembered) {
    ScopedEditPrompts prompts(dialogs);
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner scope(runner);
    runner.Push({CRadiusConnectionDlg::kId,
                 {{CRadiusConnectionDlg::kModeLargest, "1"}, {CRadiusConnectionDlg::kRadius, "450"}}});
    // Both ends are copied before the command runs, as laying track changes the document they are
    // looked up in.
    const CVerbindPos from = *doc.LookupEndPosition(start, 2);
    const CVerbindPos to = *doc.LookupEndPosition(target, 1);
    ASSERT_TRUE(doc.ConnectWithRadius(from, to));
    // With the remembered setting cleared, the edit opens with the default radius.
    EXPECT_EQ(runner.Records().at(0).shown.at(CRadiusConnectionDlg::kRadius), "500");
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Connect);
    const std::vector<CGleis*> run = JoinedRun(start);
    // At a right angle the radius of 450 uses 450 mm of each line, so 550 mm of straight remain
    // before the curve and 150 mm after it. Two straights, the curve and the target make the four.
    ASSERT_EQ(run.size(), 4u);
    EXPECT_EQ(run.back(), target);
    EXPECT_FLOAT_EQ(app().RadiusConnectionSetting().radius, 450.0f);
}
