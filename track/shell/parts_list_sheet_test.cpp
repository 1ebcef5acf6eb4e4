/*
 * Drives the items list sheet through its controls and checks row text, totals, exported files,
 * stock files and printed pages against exact values. Each sheet test starts from one running
 * application whose plan holds three straights with one in stock, so most expected numbers follow
 * from 3 needed and 1 owned. Dialogs never appear: std::function hooks replace the stock and file
 * dialogs, and a message recorder supplies queued answers to questions. Printouts go to PDF and
 * are read back as text by a small Python script. Two print tests bypass the sheet and hand a list
 * they built themselves to the print function.
 */
#include "platform/ui/column_list_box.h"
#include "platform/ui/edit_controls.h"
#include "track/document/gleis.h"
#include "track/document/layer_table.h"
#include "track/library/command_ids.h"
#include "track/shell/main_frame.h"
#include "track/shell/parts_list_print.h"
#include "track/shell/parts_list_sheet.h"
#include "track/shell/startup_test_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <cstdio>
#include <fstream>

using namespace shell_testing;

namespace {

// The part number shared by the library, the placed elements and the stock records. The stock file
// test also spells it out as text ("24188,..."), so both have to change together.
constexpr uint16_t kStraight = 24188;

// Gives each test its own application, plan and stock. Tests open the sheet themselves, because
// some must change the document before it exists.
class PartsListSheetTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        // The expected texts contain amounts such as "$2.50", so the default locale is fixed
        // instead of taken from the machine. The setting is process-wide, which is why TearDown
        // puts the C locale back.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        WriteProgram("mae_h024.trl", TinyLibrary(kStraight));
        app = MakeApp();
        ASSERT_TRUE(app->InitInstance());
        doc = app->m_pActiveDoc;
        ASSERT_NE(doc, nullptr);
        for (int i = 0; i < 3; ++i)
            doc->AddElement(kStraight, float(i) * 300.0f, 0.0f, 0.0f, 0, 0, 0);
        // One owned at 2.50 against three placed gives a stock column of (1/-2), a total of 3 x
        // 2.50 = 7.50 and required spending of 2 x 2.50 = 5.00.
        app->SetStock(kStraight, 1, 2.5f);
        // Drops whatever startup reported, so that message counts in the tests begin at zero.
        messages.Clear();
    }
    // The order matters: the sheet holds references to the application and the document, so it is
    // closed and its pending deletion carried out before the application shuts down.
    void TearDown() override {
        app->ClosePartsList();
        Flush();
        app->ExitInstance();
        QLocale::setDefault(QLocale::c());
    }
    // Qt carries out deleteLater only when its event is delivered, and no event loop runs here.
    // The null receiver means the pending deletions of all objects in this thread.
    static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The menu command, as the main window routes it.
    CStuecklisteDlg* Open() {
        // EXPECT rather than ASSERT, since the fatal form works only in functions returning void.
        // A caller that needs the sheet checks the pointer itself.
        EXPECT_TRUE(app->GetMainFrame()->ExecuteCommand(ID_ITEMS_LIST));
        return app->m_pPartsListSheet;
    }
    // The row must exist, because the item is dereferenced at once. Columns are separated by tabs.
    static QString Row(const CStuecklisteDlg& sheet, int row) { return sheet.ListBox()->item(row)->text(); }

    // Declared before the application and therefore destroyed after it, so the recorder outlives
    // everything that may still report through it.
    MessageRecorder messages;
    std::unique_ptr<CTrackApp> app;
    CTrackDoc* doc = nullptr;
};

TEST_F(PartsListSheetTest, OneSheetWithRowsByModeAndKeptOptions) {
    CStuecklisteDlg* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->windowTitle(), "Items list");
    EXPECT_EQ(sheet->RefreshButton()->text(), "Refresh");
    EXPECT_EQ(sheet->CloseButton()->text(), "Close");
    EXPECT_EQ(Open(), sheet); // one instance
    ASSERT_EQ(sheet->ListBox()->count(), 1);
    EXPECT_EQ(Row(*sheet, 0), "3x\tG1\t(1/-2)\tGerade\t$2.50\t$7.50");
    // The low byte is red in this colour order. The row is red because two pieces are lacking; the
    // stock test sees 0 once there are enough.
    EXPECT_EQ(sheet->ListBox()->ItemData(0), 0x0000FFu); // red
    EXPECT_EQ(sheet->TotalLabel()->text(), "$7.50");
    EXPECT_EQ(sheet->RequiredLabel()->text(), "$5.00");

    // The filter takes effect at the next reading; X empties it and lists again.
    sheet->FilterEdit()->setText("no such part");
    EXPECT_EQ(sheet->ListBox()->count(), 1);
    sheet->RefreshButton()->click();
    EXPECT_EQ(sheet->ListBox()->count(), 0);
    sheet->ClearFilterButton()->click();
    EXPECT_TRUE(sheet->FilterEdit()->text().isEmpty());
    EXPECT_EQ(sheet->ListBox()->count(), 1);

    sheet->ModeRadio(3)->click();
    // Mode 3 lists only what has to be bought: 3 - 1 = 2 pieces for 5.00. The stock column still
    // compares with the full need of three.
    EXPECT_EQ(Row(*sheet, 0), "2x\tG1\t(1/-2)\tGerade\t$2.50\t$5.00");
    sheet->ModeRadio(1)->click();
    EXPECT_EQ(sheet->ListBox()->count(), 0);
    sheet->ModeRadio(3)->click();
    // Unticked before closing so that the tick found at the next opening cannot simply be the
    // state left behind.
    sheet->WithPricesCheck()->setChecked(false);
    sheet->CloseButton()->click();
    // The application forgets the sheet at once, before the widget is deleted. After the following
    // Flush the old pointer must not be used.
    EXPECT_EQ(app->m_pPartsListSheet, nullptr);
    Flush();
    EXPECT_EQ(app->m_partsListOptions.mode, 3);

    // Options come back at the next opening, prices always on.
    sheet = Open();
    EXPECT_TRUE(sheet->ModeRadio(3)->isChecked());
    EXPECT_TRUE(sheet->WithPricesCheck()->isChecked());
    // A new plan closes the sheet.
    app->OnFileNew();
    // The sheet refers to the document it was opened for, so it may not stay open over a change of
    // plan.
    EXPECT_EQ(app->m_pPartsListSheet, nullptr);
}

TEST_F(PartsListSheetTest, StockDialogChangesStockAndTotals) {
    CStuecklisteDlg* sheet = Open();
    sheet->SelectRow(0);
    EXPECT_TRUE(sheet->StockButton()->isEnabled());
    EXPECT_TRUE(sheet->SymbolButton()->isEnabled());
    StockValues shown;
    // Stands in for the stock dialog: it keeps the values offered, then overwrites them in place.
    // Returning true reports a change, which makes the sheet store the values and rebuild.
    sheet->editStock = [&shown](StockValues& v, QPoint) {
        shown = v;
        v = {5, 3.0f};
        return true;
    };
    sheet->StockButton()->click();
    EXPECT_EQ(shown.count, 1);
    EXPECT_FLOAT_EQ(shown.price, 2.5f);
    float price = 0;
    EXPECT_EQ(app->GetStock(kStraight, &price), 5);
    // Five owned against three needed leaves +2, and 3 x 3.00 = 9.00. Nothing is lacking, so
    // required spending is zero, while the inventory is worth 5 x 3.00 = 15.00.
    EXPECT_EQ(Row(*sheet, 0), "3x\tG1\t(5/+2)\tGerade\t$3.00\t$9.00");
    EXPECT_EQ(sheet->ListBox()->ItemData(0), 0u);
    EXPECT_EQ(sheet->RequiredLabel()->text(), "$0.00");
    EXPECT_EQ(sheet->InventoryLabel()->text(), "$15.00");
}

TEST_F(PartsListSheetTest, SymbolInPlanCountsPressesAndAsksForHiddenLayers) {
    CStuecklisteDlg* sheet = Open();
    sheet->SelectRow(0);
    // Repeated presses step through the elements only while centring is on.
    sheet->CenterCheck()->setChecked(true);
    std::vector<int> counters;
    for (int press = 0; press < 5; ++press) {
        sheet->SymbolButton()->click();
        counters.push_back(app->m_nSymbolInPlanPresses);
        EXPECT_EQ(doc->m_nMarkedCount, 3);
    }
    // The counter runs up to the number of matching elements and then starts again at 1, while
    // every press marks all three.
    EXPECT_EQ(counters, (std::vector<int>{1, 2, 3, 1, 2}));
    EXPECT_TRUE(messages.Messages().empty());

    // One more straight on a hidden layer: the question, and Yes marks it too.
    doc->AddElement(kStraight, 0.0f, 500.0f, 0.0f, 0, 5, 0);
    doc->Layers()[5].visibility = 0;
    messages.QueueAnswer(platform::IDYES);
    sheet->SymbolButton()->click();
    // Exactly one message: the five presses before asked nothing, since all elements were on
    // visible layers then.
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_TRUE(messages.Last().text.starts_with("1 Traks/symbols are not in the visible layer"));
    EXPECT_EQ(doc->m_nMarkedCount, 4);
}

TEST_F(PartsListSheetTest, ExportByChosenType) {
    CStuecklisteDlg* sheet = Open();
    struct Case {
        const char* name;
        int filter;
        const char* file;
        const char* text;
    };
    // The first case shows that a name without extension gets .txt. The second shows that the
    // chosen filter, not the extension, decides the format: "sheet.txt" stays as typed but gets
    // the spread sheet form, with the quantity as a bare number and (1/-2) split into two columns.
    const Case cases[] = {
        {"list", 1, "list.txt", "3x\tG1\t(1/-2)\tGerade\t$2.50\t$7.50\n"},
        {"sheet.txt", 2, "sheet.txt", "3 \tG1\t 1\t-2 \tGerade\t$2.50\t$7.50\n"},
    };
    for (const Case& c : cases) {
        const fs::path chosen = m_root.Path() / c.name;
        // The lambda captures locals of this loop pass by reference, so Export has to run within
        // the same pass.
        app->chooseFile = [&](const CTrackApp::FileRequest& r) {
            EXPECT_TRUE(r.save);
            EXPECT_TRUE(r.filter.starts_with("Parts list (*.txt)|*.txt|Parts list for spread sheet (*.csv)"));
            return CTrackApp::FileChoice{chosen, c.filter};
        };
        sheet->Export();
        std::ifstream in(m_root.Path() / c.file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.text) << c.name;
    }
}

TEST_F(PartsListSheetTest, StockFilesSwitchCopyAndDelete) {
    CStuecklisteDlg* sheet = Open();
    auto content = [](const fs::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Copying onto the current file is refused.
    sheet->CopyTargetSpin()->setValue(1);
    sheet->OnCopyData();
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_TRUE(messages.Last().text.starts_with("The actual stock data couldn't be copied to itself"));
    // A full copy to file 3 makes it the current one with the same records.
    sheet->CopyTargetSpin()->setValue(3);
    sheet->PricesOnlyCheck()->setChecked(false);
    messages.QueueAnswer(platform::IDYES);
    sheet->OnCopyData();
    // The page numbers the files from 1, while the setting, the radio buttons and the file names
    // count from 0. File 3 is therefore index 2 and track2.bst.
    EXPECT_EQ(app->m_settings.BestandDatei, 2);
    EXPECT_NE(content(Data("track2.bst")).find("24188,1,"), std::string::npos);
    EXPECT_TRUE(sheet->StockFileRadio(2)->isChecked());
    // A copy that cannot be written is reported; the old file and the current choice stay.
    Write(Data("track4.bst"), "old\n");
    // The second hard link is the only obstacle prepared for this copy; the target itself exists
    // and has content.
    fs::create_hard_link(Data("track4.bst"), m_root.Path() / "link.bst");
    sheet->CopyTargetSpin()->setValue(5);
    messages.Clear();
    messages.QueueAnswer(platform::IDYES);
    sheet->OnCopyData();
    // The confirming question comes first, then the error.
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_TRUE(messages.Last().text.starts_with("The inventory file couldn't be copied"));
    EXPECT_EQ(content(Data("track4.bst")), "old\n");
    EXPECT_EQ(app->m_settings.BestandDatei, 2);
    // Prices only: file 4 keeps its counts and takes the current prices.
    Write(Data("track3.bst"), "24188,7,9.0\n");
    sheet->CopyTargetSpin()->setValue(4);
    sheet->PricesOnlyCheck()->setChecked(true);
    messages.QueueAnswer(platform::IDYES);
    sheet->OnCopyData();
    EXPECT_EQ(app->m_settings.BestandDatei, 3);
    // The count of 7 survives, giving 7 - 3 = +4, and the current price of 2.50 replaces the 9.00
    // in the file.
    EXPECT_EQ(Row(*sheet, 0), "3x\tG1\t(7/+4)\tGerade\t$2.50\t$7.50");
    // File 2 has no records: the list shows no stock.
    sheet->OnStockFile(1);
    EXPECT_EQ(app->m_settings.BestandDatei, 1);
    EXPECT_EQ(Row(*sheet, 0), "3x\tG1\t(0/-3)\tGerade\t$0.00\t$0.00");
    // Back to file 3, and its data deleted after the question.
    sheet->OnStockFile(2);
    // One piece at 2.50 again: copying prices to file 4 left file 3 as it was.
    EXPECT_EQ(Row(*sheet, 0), "3x\tG1\t(1/-2)\tGerade\t$2.50\t$7.50");
    messages.QueueAnswer(platform::IDYES);
    sheet->OnDeleteData();
    EXPECT_EQ(Row(*sheet, 0), "3x\tG1\t(0/-3)\tGerade\t$0.00\t$0.00");
}

TEST_F(PartsListSheetTest, InfoPageDescribesThePlan) {
    doc->m_nAreaLimit = 6000; // a small footprint picture
    CStuecklisteDlg* sheet = Open();
    // The values are filled in only when the Info page is first shown, so they are empty while the
    // list page is in front.
    EXPECT_TRUE(sheet->InfoValue(CStuecklisteDlg::kElementCount)->text().isEmpty());
    sheet->Tabs()->setCurrentIndex(1);
    EXPECT_EQ(sheet->InfoValue(CStuecklisteDlg::kElementCount)->text(), "3");
    EXPECT_EQ(sheet->InfoValue(CStuecklisteDlg::kTrackLength)->text(), "0.57"); // 3 x 188.3 mm
    EXPECT_EQ(sheet->InfoValue(CStuecklisteDlg::kFileSize)->text(), "- / -");
    // A saved plan shows its size and time.
    app->ClosePartsList();
    ASSERT_TRUE(doc->DoSave(m_root.Path() / "info.tra"));
    sheet = Open();
    sheet->Tabs()->setCurrentIndex(1);
    // Adding half a kilobyte before the division rounds to the nearest whole one: 1535 bytes give
    // 1, 1536 give 2.
    const auto kb = (fs::file_size(m_root.Path() / "info.tra") + 512) / 1024;
    EXPECT_TRUE(sheet->InfoValue(CStuecklisteDlg::kFileSize)->text().startsWith(QString("%1 KB / ").arg(kb)));
}

// The pages of a printout read back from a PDF; empty when python3-pypdf is missing.
std::vector<std::string> PdfPages(const fs::path& pdf, const fs::path& dir) {
    const fs::path script = dir / "pages.py";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // completely written before Python starts.
    std::ofstream(script) << "import sys, pypdf\n"
                             "for p in pypdf.PdfReader(sys.argv[1]).pages:\n"
                             "    print(' '.join((p.extract_text() or '').split()))\n";
    const std::string command = "/usr/bin/python3 '" + script.string() + "' '" + pdf.string() + "'";
    std::vector<std::string> pages;
    if (FILE* out = popen(command.c_str(), "r")) {
        std::string line;
        // The character is kept as an int because EOF has to stay distinct from every byte value.
        for (int c; (c = std::fgetc(out)) != EOF;) {
            if (c == '\n') {
                pages.push_back(line);
                line.clear();
            } else {
                line += static_cast<char>(c);
            }
        }
        pclose(out);
    }
    return pages;
}

TEST_F(PartsListSheetTest, PrintoutOfTheSheetNamesPlanAndFilters) {
    // Without the module PdfPages returns no pages, which would look like a failed printout, so
    // the test is skipped instead.
    if (std::system("/usr/bin/python3 -c 'import pypdf' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-pypdf is not installed";
    CStuecklisteDlg* sheet = Open();
    sheet->CategoryCombo()->setCurrentIndex(1);
    sheet->HighlightedCheck()->setChecked(false);
    const fs::path pdf = m_root.Path() / "sheet.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    ASSERT_TRUE(sheet->PrintTo(printer));
    const std::vector<std::string> pages = PdfPages(pdf, m_root.Path());
    ASSERT_EQ(pages.size(), 1u);
    const std::string& page = pages[0];
    EXPECT_NE(page.find(app->GetDocumentTitle(doc)), std::string::npos) << page;
    EXPECT_NE(page.find("-Tracks"), std::string::npos) << page;
    // The tabs between columns appear as single spaces here, because the script joins all words
    // that way.
    EXPECT_NE(page.find("G1 (1/-2) Gerade $2.50 $7.50"), std::string::npos) << page;
    EXPECT_NE(page.find("Total price: $7.50"), std::string::npos) << page;
    EXPECT_NE(page.find("Required spending: $5.00"), std::string::npos) << page;
}

TEST_F(PartsListSheetTest, APrinterThatDoesNotStartIsReported) {
    PartsList list;
    list.rows.push_back({"1x\tA\t(0/-1)\tPiece\t1.00\t1.00", false, nullptr});
    PartsPrintJob job;
    job.list = &list;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The directory "missing" is never created, so the PDF file cannot be opened and printing
    // fails at the start.
    printer.setOutputFileName(QString::fromStdString((m_root.Path() / "missing" / "list.pdf").string()));
    EXPECT_FALSE(PrintPartsList(printer, job));
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, "Could not start print job.");
}

TEST_F(PartsListSheetTest, PrintedPagesHoldRowsAndTotals) {
    if (std::system("/usr/bin/python3 -c 'import pypdf' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-pypdf is not installed";
    struct Case {
        int rows;
        bool prices;
        std::size_t pages;
    };
    // 100 rows need two pages of 60 and 40. Exactly 60 rows without prices must still fit on one,
    // which catches a page break that comes one row early.
    for (const Case c : {Case{100, true, 2}, Case{60, false, 1}}) {
        PartsList list;
        for (int i = 0; i < c.rows; ++i)
            list.rows.push_back(
                {"1x\tA" + std::to_string(i) + "\t(0/-1)\tPiece\t1.00\t1.00", i % 2 == 0, nullptr});
        PartsPrintJob job;
        job.title = "plan";
        // The job holds only a pointer, so the list must live until printing is done.
        job.list = &list;
        job.withPrices = c.prices;
        job.totalPrice = "100.00";
        job.requiredSpending = "50.00";
        // 262 mm of paper less 10 mm at the top and bottom leaves the 242 mm used below. The
        // printer's own margins are set to zero, so only these count.
        job.marginTop = 10;
        job.marginBottom = 10;
        const fs::path pdf = m_root.Path() / "list.pdf";
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        printer.setFullPage(true);
        // 242 mm between the margins: 62 lines of 3.9 mm, 60 of them rows.
        printer.setPageSize(QPageSize(QSizeF(210, 262), QPageSize::Millimeter));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        ASSERT_EQ(PartsLinesPerPage(242), 60);
        ASSERT_TRUE(PrintPartsList(printer, job));
        const std::vector<std::string> pages = PdfPages(pdf, m_root.Path());
        ASSERT_EQ(pages.size(), c.pages) << c.rows;
        EXPECT_NE(pages.front().find("/1"), std::string::npos);
        EXPECT_NE(pages.front().find("A0"), std::string::npos);
        if (c.prices) {
            // The totals belong on the last page alone.
            EXPECT_EQ(pages.front().find("Total price:"), std::string::npos);
            EXPECT_NE(pages.back().find("Total price: 100.00"), std::string::npos);
            EXPECT_NE(pages.back().find("Required spending: 50.00"), std::string::npos);
            EXPECT_NE(pages.back().find("A99"), std::string::npos);
        } else {
            // Rows are numbered from A0, so A59 is the sixtieth and last row that fits.
            EXPECT_NE(pages.back().find("A59"), std::string::npos);
            EXPECT_EQ(pages.back().find("Total price:"), std::string::npos);
        }
    }
}

} // namespace
