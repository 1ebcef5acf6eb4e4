/*
 * Runs the settings sheets, the reset question, the font hint and the wiring list from test code
 * and checks what they show, accept and store. Behind DoModal stands one of two runners:
 * ScriptedRunner plays a pushed entry of control texts with a closing button and records what was
 * shown, while QtModalRunner opens real Qt forms the test can type into. The runner is put in
 * place by a ScopedModalRunner before DoModal is called. MessageRecorder collects the messages and
 * can hold the answers to them.
 */
#include "platform/base/message_service.h"
#include "platform/ui/qt_modal_runner.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/settings_sheets.h"
#include "track/library/scoped_track_app.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

using platform::PageControlId;
using platform::ScriptedRunner;

// The expected whole numbers fit factors of 0.73, 0.55 and 0.40 with the fraction cut off toward
// zero: 12 gives 8.76, 6.6 and 4.8, shown as 8, 6 and 4, and -10 gives -7, -5 and -4. Text after
// the leading digits is ignored, and an empty text counts as 0.
TEST(SettingsSheets, ConvertedLabelsTakeWhatIsTypedWithoutRangeChecks) {
    struct Case {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"100", "(TT: 73, N: 55, Z: 40)"}, {"", "(TT: 0, N: 0, Z: 0)"},
        {"12ab", "(TT: 8, N: 6, Z: 4)"},   {"99999", "(TT: 72999, N: 54999, Z: 39999)"},
        {"-10", "(TT: -7, N: -5, Z: -4)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertedGaugesLabel(c.typed), c.shown) << c.typed;
    // The deviation label rounds to one decimal instead of cutting: 2.5 * 0.55 = 1.375 is shown as
    // 1.4.
    EXPECT_EQ(ConvertedDeviationLabel("2.5"), "(TT: 1.8, N: 1.4)");
    EXPECT_EQ(ConvertedDeviationLabel("x"), "(TT: 0.0, N: 0.0)");
}

TEST(SettingsSheets, PagesCheckTheirRangesAndCatenaryKeepsAnUntouchedDeviation) {
    ScopedTrackApp<> app;
    ScriptedRunner script;
    platform::ScopedModalRunner scope(script);
    // Each run on a fresh sheet whose values all lie in their ranges.
    const auto fresh = [] {
        // A new sheet per case keeps a value taken in one run from deciding the result of the
        // next.
        auto sheet = std::make_unique<CEinstellungen2Dlg>();
        sheet->misc.undoLevels = 10;
        sheet->tolerances.tolerance = {5, 5, 10, 5, 3, 5};
        sheet->tolerances.pickDistance = 10;
        sheet->tolerances.contextDistance = 1;
        sheet->catenary.maxDeviation = 2.25f;
        return sheet;
    };
    const auto id = [](int page, int control) { return PageControlId(page, control); };
    struct Case {
        int control;
        const char* text;
        bool accepted;
    } cases[] = {
        {id(153, 655), "100", true},  {id(153, 655), "0", false},    {id(153, 264), "121", false},
        {id(128, 144), "20", true},   {id(128, 142), "11", false},   {id(128, 136), "181", false},
        {id(128, 149), "1000", true}, {id(362, 501), "12.5", false}, {id(151, 500), "19", true},
        {id(151, 500), "20", false},
    };
    for (const Case& c : cases) {
        // One entry serves one DoModal: the sheet expected, the texts to put into its controls,
        // and the button that closes it. A refused text shows as a result other than IDOK.
        script.Push({kSettingsSheetId, {{c.control, c.text}}, platform::IDOK});
        EXPECT_EQ(fresh()->DoModal() == platform::IDOK, c.accepted) << c.control << " " << c.text;
    }
    // From here on one sheet is used again and again, so each run starts from the deviation the
    // run before left behind.
    auto sheetOwner = fresh();
    CEinstellungen2Dlg& sheet = *sheetOwner;
    script.Push({kSettingsSheetId, {{id(153, 655), "100"}}, platform::IDOK});
    ASSERT_EQ(sheet.DoModal(), platform::IDOK);
    EXPECT_EQ(sheet.misc.undoLevels, 100);
    // The edit shows one decimal; left as shown, the value stays as it came in.
    EXPECT_EQ(script.Records().back().shown.at(id(362, 501)), "2.2");
    // 2.25 is shown as "2.2", so reading the untouched edit back would store 2.2 and fail here.
    EXPECT_FLOAT_EQ(sheet.catenary.maxDeviation, 2.25f);
    // A changed text is taken even when it is no number: "abc" closes the sheet with OK and stores
    // 0.
    for (const auto& [text, value] : {std::pair{"3.5", 3.5f}, std::pair{"abc", 0.0f}}) {
        script.Push({kSettingsSheetId, {{id(362, 501), text}}, platform::IDOK});
        ASSERT_EQ(sheet.DoModal(), platform::IDOK) << text;
        EXPECT_FLOAT_EQ(sheet.catenary.maxDeviation, value) << text;
    }
    // With a decimal comma the deviation is shown and read with a comma.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    sheet.catenary.maxDeviation = 2.5f;
    script.Push({kSettingsSheetId, {{id(362, 501), "3,25"}}, platform::IDOK});
    // The result is kept and the default locale put back before the ASSERT, because a failing
    // ASSERT leaves the test at once and the German notation would reach later tests.
    const int result = sheet.DoModal();
    QLocale::setDefault(QLocale::c());
    ASSERT_EQ(result, platform::IDOK);
    EXPECT_EQ(script.Records().back().shown.at(id(362, 501)), "2,5");
    EXPECT_FLOAT_EQ(sheet.catenary.maxDeviation, 3.25f);
}

TEST(SettingsSheets, DetailAlignmentGridLayerAndReset) {
    ScopedTrackApp<> app;
    CBildschirm symbols;
    // Detail 3 leaves the dashes off and the tunnel controls free; detail 0 turns the dashes on
    // and locks them.
    symbols.SetDetail(3);
    EXPECT_EQ(symbols.dashed, 0);
    EXPECT_TRUE(symbols.TunnelControlsEnabled());
    symbols.SetDetail(0);
    EXPECT_EQ(symbols.dashed, 1);
    EXPECT_FALSE(symbols.TunnelControlsEnabled());

    // The combo box shows the entry of the layer and hands back the layer of the chosen entry.
    ScriptedRunner script;
    platform::ScopedModalRunner scope(script);
    CEinstellungenDlg sheet;
    // The entries are out of layer order on purpose of the check: layer 2 sits at position 1, so
    // "1" is shown, and choosing position 2 gives "Middle", layer 4. Mixing up position and layer
    // would give 2.
    sheet.misc.layerEntries = {{"Top", 7}, {"Ground", 2}, {"Middle", 4}};
    sheet.misc.gridLayer = 2;
    sheet.misc.mainEvery = 5;
    sheet.symbols.lineWidth = sheet.symbols.lineWidthPower = 1;
    const int combo = PageControlId(sheet.misc.TemplateId(), 165);
    script.Push({kScreenSheetId, {{combo, "2"}}, platform::IDOK});
    ASSERT_EQ(sheet.DoModal(), platform::IDOK);
    EXPECT_EQ(script.Records()[0].shown.at(combo), "1");
    EXPECT_EQ(sheet.misc.gridLayer, 4);
    sheet.misc.FillDefaultLayers();
    ASSERT_EQ(sheet.misc.layerEntries.size(), 99u);
    // The name counts from 1 and the layer from 0, so the last of the 99 entries pairs "Layer 99"
    // with 98.
    EXPECT_EQ(sheet.misc.layerEntries[98], (std::pair<std::string, int>{"Layer 99", 98}));

    CResetDlg reset;
    int resets = 0;
    reset.resetSettings = [&resets] { ++resets; };
    // The answers are used up in order: No for the first question, which must leave the callback
    // uncalled, then Yes for the second.
    platform::MessageRecorder answers{platform::IDNO, platform::IDYES};
    EXPECT_FALSE(reset.Reset());
    EXPECT_TRUE(reset.Reset());
    EXPECT_EQ(resets, 1);
    ASSERT_EQ(answers.Messages().size(), 2u);
    EXPECT_NE(answers.Messages()[0].text.find("Do you really want to reset all settings?"),
              std::string::npos);
    // The face hint comes only when the face changes.
    platform::MessageRecorder hints;
    std::string face = "Arial";
    TakeChosenFace("Arial", face);
    EXPECT_EQ(hints.Count(), 0u);
    TakeChosenFace("DejaVu Serif", face);
    EXPECT_EQ(face, "DejaVu Serif");
    ASSERT_EQ(hints.Count(), 1u);
    // rfind with start 0 can match at the very beginning alone, so this tests how the text starts.
    EXPECT_EQ(hints.Last().text.rfind("Hint: The new type of font", 0), 0u);
    EXPECT_EQ(CRButtonDlg::RightButtonCommands().size(), 8u);
    EXPECT_EQ(CRButtonDlg::RightButtonCommands()[7], "Properties/Display");
}

// The list of wired terminals: sorted by its texts; a click on a row shows that connection, one
// beside the rows or the end of the page takes a shown one away.
TEST(SettingsSheets, TheWiringListShowsTheClickedConnection) {
    // Declared outside the block because the page still calls the callback while it is destroyed.
    std::vector<const TerminalRef*> shown;
    {
        CDiversStromlaufDlg page;
        page.rows = {{"S2", "Signal", "1 -> D 3", {}},
                     {"S1", "Signal", "2 -> D 4", {}},
                     {"S1", "Signal", "1 -> D 1", {}}};
        page.SortRows();
        // Sorted by id first and then by connection: both S1 rows come before S2, and "1 -> D 1"
        // before "2 -> D 4".
        EXPECT_EQ(page.rows[0].connection, "1 -> D 1");
        EXPECT_EQ(page.rows[2].id, "S2");
        page.highlight = [&shown](const TerminalRef* t) { shown.push_back(t); };
        page.ClickRow(-1); // nothing shown yet: nothing to take away
        EXPECT_TRUE(shown.empty());
        page.ClickRow(1);
        ASSERT_EQ(shown.size(), 1u);
        // The callback gets a pointer into page.rows, so it holds for as long as the rows are
        // neither moved nor destroyed.
        EXPECT_EQ(shown[0], &page.rows[1].terminal);
        page.ClickRow(-1);
        // The second click beside the rows finds nothing shown and adds no call.
        page.ClickRow(-1);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1], nullptr);
        page.ClickRow(2);
        EXPECT_TRUE(page.Highlighted());
    }
    // Row 1, null, row 2, and the null from the page's end. The row pointers are dangling by now,
    // so just the count and the last entry are looked at.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[3], nullptr);
}

// The route width's label follows every keystroke, out of range too, and no message comes up;
// "only with 1 dash" forces the dashed tunnels on and disables them.
TEST(SettingsSheets, TheScreenFormUpdatesWhileTyping) {
    ScopedTrackApp<> app;
    platform::QtModalRunner runner;
    RegisterEditForms(runner);
    platform::ScopedModalRunner scope(runner);
    platform::MessageRecorder messages;
    CEinstellungenDlg sheet;
    sheet.symbols.detail = 3;
    sheet.symbols.routeWidth = 100;
    sheet.symbols.lineWidth = sheet.symbols.lineWidthPower = 1;
    sheet.misc.FillDefaultLayers();
    sheet.misc.mainEvery = 1;
    const int P = sheet.symbols.TemplateId();
    bool checked = false;
    runner.beforeExec = [&](QDialog& form) {
        // A timer of 0 ms fires once the form's event loop runs, so the click on OK below has a
        // running dialog to close.
        QTimer::singleShot(0, &form, [&] {
            // The pointer argument carries no value; its type tells the lambda which widget class
            // to look for. The widgets are found by object name, the decimal form of
            // PageControlId.
            const auto find = [&form, P]<class W>(W*, int id) {
                return form.findChild<W*>(QString::number(PageControlId(P, id)));
            };
            auto* width = find(static_cast<QSpinBox*>(nullptr), 480);
            auto* label = find(static_cast<QLabel*>(nullptr), 484);
            auto* dashed = find(static_cast<QCheckBox*>(nullptr), 163);
            ASSERT_TRUE(width && label && dashed);
            EXPECT_EQ(label->text(), "(TT: 73, N: 55, Z: 40)");
            // With everything selected the typed 5 replaces the 100; 3.65, 2.75 and 2.0 are then
            // cut to 3, 2 and 2.
            width->selectAll();
            QTest::keyClicks(width, "5");
            EXPECT_EQ(label->text(), "(TT: 3, N: 2, Z: 2)");
            EXPECT_TRUE(dashed->isEnabled());
            EXPECT_FALSE(dashed->isChecked());
            find(static_cast<QRadioButton*>(nullptr), 145)->click();
            EXPECT_TRUE(dashed->isChecked());
            EXPECT_FALSE(dashed->isEnabled());
            // Proves after DoModal that the checks above were reached, as a timer that did not
            // fire would otherwise go unnoticed.
            checked = true;
            form.findChild<QPushButton*>(QString::number(platform::IDOK))->click();
        });
    };
    ASSERT_EQ(sheet.DoModal(), platform::IDOK);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(sheet.symbols.routeWidth, 5);
    EXPECT_EQ(sheet.symbols.detail, 0);
    EXPECT_EQ(sheet.symbols.dashed, 1);
}

} // namespace
