// The window form of the connection dialog: the full and the short form, the enabling that
// follows the track mode, and the search buttons reading the controls back.

#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/auto_connect_dlg.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/document/plan_test_fixture.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

namespace {

// Gives each test a library with a single straight piece, so the list of usable tracks has one row
// and item(0) is that piece.
class AutoConnectFormTest : public PlanTest {
protected:
    AutoConnectFormTest() {
        CGleisVerbindRecord straight;
        straight.nKey = kStraight;
        straight.fRadius = straight.fChord = 100.0f;
        app().GetGleisList().m_arrGleisVerbind = {straight};
        RegisterEditForms(runner);
    }
    // Finds a control by its id, which the form stores as the object name in decimal. The result
    // is null if the id or the widget type does not match, and the tests use it unchecked.
    template <class W> static W* Control(QDialog& form, int id) {
        return form.findChild<W*>(QString::number(id));
    }
    platform::QtModalRunner runner;
};

} // namespace

TEST_F(AutoConnectFormTest, TheFullFormStartsTheSearchWithTheValuesEntered) {
    const platform::ScopedModalRunner scope(runner);
    AutoConnectSettings settings;
    bool resumeEnabled = true, listVisible = false, radiusEnabled = true;
    runner.beforeExec = [&](QDialog& form) {
        // The zero timer postpones the steps until the dialog's event loop runs. By then the
        // controls hold the dialog's values, and the click at the end can close the running form.
        QTimer::singleShot(0, &form, [&] {
            resumeEnabled = Control<QPushButton>(form, platform::IDOK)->isEnabled();
            auto* list = Control<QListWidget>(form, CAutoVerbindDlg::kList);
            // isVisibleTo asks whether the list would show if the form did, so the result does not
            // depend on the form being on the screen.
            listVisible = list->isVisibleTo(&form);
            radiusEnabled = Control<QSpinBox>(form, CAutoVerbindDlg::kMinRadius)->isEnabled();
            list->item(0)->setSelected(false);
            Control<QRadioButton>(form, CAutoVerbindDlg::kAllowS + 1)->setChecked(true);
            Control<QSpinBox>(form, CAutoVerbindDlg::kMinDistance)->setValue(75);
            Control<QPushButton>(form, CAutoVerbindDlg::kContinue)->click();
        });
    };
    CAutoVerbindDlg dlg(app().GetGleisList(), settings, true, false, "");
    // Asserted rather than expected, since the settings below mean nothing if the dialog was
    // closed in another way.
    ASSERT_EQ(dlg.DoModal(), CAutoVerbindDlg::kContinue); // stores what the controls show
    EXPECT_FALSE(resumeEnabled);                          // nothing found yet to resume
    EXPECT_TRUE(listVisible);
    EXPECT_FALSE(radiusEnabled); // the list, not the radius, in track mode 0
    EXPECT_EQ(settings.nSCurveMode, 1);
    EXPECT_EQ(settings.nMinDistance, 75);
    // The deselected row has reached the record: the flag went from the list widget through
    // m_lines to the library.
    EXPECT_EQ(app().GetGleisList().m_arrGleisVerbind[0].bEnabled, 0);
}

// Covers a showing after a chain was found: resuming is possible, the track choice starts hidden,
// and the tracks button reveals it.
TEST_F(AutoConnectFormTest, TheShortFormShowsTheChainAndOpensTheTracksOnRequest) {
    const platform::ScopedModalRunner scope(runner);
    AutoConnectSettings settings;
    std::string caption;
    bool hiddenFirst = false, shownAfter = false, previous = false;
    runner.beforeExec = [&](QDialog& form) {
        QTimer::singleShot(0, &form, [&] {
            auto* resume = Control<QPushButton>(form, platform::IDOK);
            caption = resume->text().toStdString();
            previous = Control<QPushButton>(form, CAutoVerbindDlg::kPrevious)->isEnabled();
            auto* list = Control<QListWidget>(form, CAutoVerbindDlg::kList);
            hiddenFirst = !list->isVisibleTo(&form);
            Control<QPushButton>(form, CAutoVerbindDlg::kTracks)->click();
            // click() runs the connected handler before it returns, so the change can be read
            // right away.
            shownAfter = list->isVisibleTo(&form);
            resume->click();
        });
    };
    CAutoVerbindDlg dlg(app().GetGleisList(), settings, false, true, FormatConnectionStatus(1.5f, 0.0f, 1));
    EXPECT_EQ(dlg.DoModal(), platform::IDOK);
    // The status follows the caption directly, and toStdString gives UTF-8, in which the degree
    // sign is the two bytes C2 B0.
    EXPECT_EQ(caption, "&Resume   (<- 1.5mm/0.0\xC2\xB0 [1.5mm/0.0\xC2\xB0] ->)");
    EXPECT_TRUE(previous);
    EXPECT_TRUE(hiddenFirst);
    EXPECT_TRUE(shownAfter);
}
