// The connections page: its rows in terminal order, the text "&Copy" puts on the clipboard, the
// highlight a click sets and clears, and the arrow keys handed to the plan.

#include "platform/base/string_table.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/connections_page.h"
#include "track/dialogs/property_forms.h"
#include "track/dialogs/property_pages.h"
#include "track/document/element_properties.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/reserved_keys.h"
#include "track/library/string_ids.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class ConnectionsPage : public PlanTest {};

// A turnout "W1" with its three terminals; the straight leg is wired to "S2" of a signal, the
// drive to "B" of a decoder, the curved leg to nothing.
// The page only names the turnout, never reads it.
POSITION Turnout() {
    static CGleis turnout;
    return &turnout;
}

CElektrikDlg TurnoutPage() {
    CElektrikDlg page;
    page.title = "W1";
    page.rows = {
        {{Turnout(), 2}, 4, "W1", "Weiche 2", "Signal", "S2"},
        {{Turnout(), 10}, 4, "W1", "Weiche 10", "Decoder 3", "B"},
        {{Turnout(), 1}, 4, "W1", "Weiche 1", "", ""},
    };
    page.SortRows();
    return page;
}

TEST_F(ConnectionsPage, TheRowsOfATurnoutComeInTerminalOrder) {
    const CElektrikDlg page = TurnoutPage();
    std::vector<std::string> labels;
    for (const ConnectionRow& row : page.rows)
        labels.push_back(row.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Weiche 1", "Weiche 2", "Weiche 10"}));
    EXPECT_EQ(page.Headers(), (std::array<std::string, 3>{"W1   ->", "Electrical/Digital", "Connection"}));
}

// The header line, then per terminal its columns each ended by a tab up to the first empty one,
// trailing tabs and blanks dropped.
TEST_F(ConnectionsPage, CopyGivesTheHeaderAndOneTabSeparatedLinePerTerminal) {
    CElektrikDlg page = TurnoutPage();
    page.rows[1].partnerLabel = "S2  ";
    EXPECT_EQ(page.CopyText(), "W1\tElectrical/Digital\tConnection\n"
                               "Weiche 1\n"
                               "Weiche 2\tSignal\tS2\n"
                               "Weiche 10\tDecoder 3\tB\n");
    page.rows[2].partnerTail.clear(); // an empty column ends the line
    EXPECT_EQ(page.CopyText().substr(page.CopyText().rfind("Weiche 10")), "Weiche 10\n");
}

// The list widens by what its columns need beyond its width, by 200 pixels at most.
TEST_F(ConnectionsPage, TheListWidensForItsColumnsUpToTwoHundredPixels) {
    const std::array<std::array<int, 3>, 4> cases{
        {{300, 250, 50}, {600, 250, 200}, {200, 250, -50}, {250, 250, 0}}};
    for (const auto& [columns, client, extra] : cases)
        EXPECT_EQ(CElektrikDlg::ExtraWidth(columns, client), extra) << columns;
}

// A wired row highlights its terminal, by element and number; an unwired row or a click beside
// the rows clears it; leaving the page clears what it highlighted.
TEST_F(ConnectionsPage, ClicksHighlightWiredTerminalsOnly) {
    std::vector<TerminalRef> shown;
    {
        CElektrikDlg page = TurnoutPage();
        page.highlight = [&](const TerminalRef& key) { shown.push_back(key); };
        page.ClickRow(1);
        page.ClickRow(1); // unchanged: no redraw
        page.ClickRow(0);
        page.ClickRow(2);
        page.ClickRow(-1);
        EXPECT_EQ(page.Highlighted(), TerminalRef{});
        page.ClickRow(2);
    }
    EXPECT_EQ(shown,
              (std::vector<TerminalRef>{{Turnout(), 2}, {}, {Turnout(), 10}, {}, {Turnout(), 10}, {}}));
}

// The sheet shows the rows; the arrow keys scroll the plan instead of the list; "&Copy" puts the
// text on the clipboard and shows the note.
TEST_F(ConnectionsPage, TheFormCopiesAndHandsArrowKeysToThePlan) {
    platform::QtModalRunner runner;
    RegisterPropertyForms(runner);
    platform::ScopedModalRunner scope(runner);
    std::vector<std::pair<int, int>> scrolls;
    std::vector<TerminalRef> highlighted;
    bool checked = false;
    {
        CEigenschaftenDlg sheet;
        sheet.connections.title = "W1";
        sheet.connections.rows = TurnoutPage().rows;
        sheet.connections.scroll = [&](int dx, int dy) { scrolls.emplace_back(dx, dy); };
        sheet.connections.highlight = [&](const TerminalRef& key) { highlighted.push_back(key); };
        sheet.AddPage(&sheet.connections);
        runner.beforeExec = [&](QDialog& form) {
            QTimer::singleShot(0, &form, [&] {
                auto find = [&form](int id) {
                    return form.findChild<QWidget*>(
                        QString::number(platform::PageControlId(kPageConnections, id)));
                };
                auto* list = qobject_cast<QTreeWidget*>(find(CElektrikDlg::kList));
                auto* copy = qobject_cast<QPushButton*>(find(CElektrikDlg::kCopy));
                auto* note = qobject_cast<QLabel*>(find(CElektrikDlg::kCopied));
                ASSERT_TRUE(list && copy && note);
                ASSERT_EQ(list->topLevelItemCount(), 3);
                EXPECT_EQ(list->headerItem()->text(0), "W1   ->");
                EXPECT_EQ(list->topLevelItem(1)->text(1), "Signal");
                for (int key : {Qt::Key_Left, Qt::Key_Down}) {
                    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
                    QApplication::sendEvent(list, &event);
                }
                list->viewport()->resize(400, 200);
                const QRect wired = list->visualItemRect(list->topLevelItem(1));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, wired.center());
                EXPECT_EQ(highlighted, (std::vector<TerminalRef>{{Turnout(), 2}}));
                EXPECT_FALSE(note->isVisibleTo(&form));
                copy->click();
                EXPECT_TRUE(note->isVisibleTo(&form));
                EXPECT_EQ(note->text(), "Connection data copied to the clipboard!");
                EXPECT_EQ(QApplication::clipboard()->text().toStdString(), TurnoutPage().CopyText());
                checked = true;
                form.reject();
            });
        };
        sheet.DoModal();
        EXPECT_EQ(highlighted.size(), 1u);
    }
    EXPECT_TRUE(checked);
    // The page's end takes back what it highlighted.
    EXPECT_EQ(highlighted, (std::vector<TerminalRef>{{Turnout(), 2}, {}}));
    EXPECT_EQ(scrolls, (std::vector<std::pair<int, int>>{{-1, 0}, {0, 1}}));
}

// A turnout declaring three terminals, one of them wired by a cable to a decoder: the page lists
// the turnout's terminals with that partner, the copy has the header and one line per terminal,
// and the highlighted connection runs from terminal to terminal.
TEST_F(ConnectionsPage, TheConnectionsPageOfATurnoutListsItsTerminals) {
    constexpr uint16_t kWiredTurnout = 1201, kDecoder = 1202;
    AddDef(kWiredTurnout, "Weiche", "WX", "", "W", 1, 100, "Turnout\n",
           "X2,0,0,0,,Weiche 2,X10,0,0,0,,Weiche 10,X1,0,0,0,,Weiche 1,PAL100,EZT15,100,E", 3);
    AddDef(kDecoder, "Decoder", "D1", "", "S", 1, 0, "Decoder\n", "X1,0,0,0,,B,", 0);
    app().RebuildSymbolMaps();
    CTrackDoc doc;
    CGleis* turnout = doc.AddElement(kWiredTurnout, 0, 0, 0, 0, 9, 0);
    turnout->SetText("Stellwerk\\W1");
    CGleis* decoder = doc.AddElement(kDecoder, 0, 200, 0, 0, 9, 0);
    decoder->SetText("Decoder 3");
    AddAnchoredCable(doc, "NS0,#", {turnout, 10}, {decoder, 1});
    doc.SetCircuitsDirty();
    doc.RefreshCircuits();

    CElektrikDlg page;
    const ConnectionsPageValues values = doc.ConnectionsOf(*turnout);
    page.title = values.title;
    page.rows = values.rows;
    page.SortRows();
    EXPECT_EQ(page.CopyText(), "W1\tElectrical/Digital\tConnection\n"
                               "Weiche 1\n"
                               "Weiche 2\n"
                               "Weiche 10\tDecoder 3\tB\n");
    const TerminalRef wired = page.rows[2].terminal;
    EXPECT_EQ(wired.number, 10);
    const std::vector<PlanPointF> line = doc.ConnectionLine(wired);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_NEAR(line[1].y, 200.0f, 0.01f);
    EXPECT_TRUE(doc.ConnectionLine(page.rows[0].terminal).empty());
    EXPECT_TRUE(doc.ConnectionLine({}).empty());

    // The Properties sheet of the turnout alone carries the page while the electric test is on;
    // a piece without terminals not.
    doc.SetCurrentPos(turnout);
    EXPECT_FALSE(BuildPropertyRequest(doc).Has(kPageConnections));
    doc.ToggleElectricTest();
    PropertyRequest request = BuildPropertyRequest(doc);
    EXPECT_TRUE(request.Has(kPageConnections));
    EXPECT_EQ(request.connections.rows.size(), 3u);
    doc.SetCurrentPos(doc.AddElement(kStraight, 500, 0, 0, 0, 9, 0));
    EXPECT_FALSE(BuildPropertyRequest(doc).Has(kPageConnections));
}

} // namespace
