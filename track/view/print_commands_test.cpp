// Printing: the page grid, the free page list, the printout read back from PDF, cut marks and
// header, the print sector and the zoom cutout.

#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/gdi/qt_test_environment.h"
#include "platform/gdi/recording_device.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/command_ids.h"
#include "track/library/element_flags.h"
#include "track/library/string_ids.h"
#include "track/view/help_contexts.h"
#include "track/view/operations/operations.h"
#include "track/view/print_commands.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// The initialiser runs before main, so the QApplication environment is installed before the first
// test; widgets and the print dialogs cannot be created without the application object.
const bool kQtApp = platform::InstallQtTestEnvironment<QApplication>();

// Zoom 10 in the table below: ten units of 0.1 mm on paper for one plan mm.
constexpr int kA4Slot11 = 5; // the zoom table's 1:1

// Margins of 10 leave 210 - 20 = 190 by 297 - 20 = 277 mm for the plan, the page size the expected
// counts rest on. The scale matters to the cases with slot 7.
PrintSetting A4(int slot, float scale = 20.0f) {
    PrintSetting s;
    s.slot = slot;
    s.scale = scale;
    s.margins = {10, 10, 10, 10};
    s.paperWidth = 210.0f;
    s.paperHeight = 297.0f;
    return s;
}

// ---- the maths -------------------------------------------------------------------------------------

TEST(PageGridTest, CoversTheExtentWithWholePages) {
    // Counts are rounded up: 400 / 190 needs 3 columns and 300 / 277 needs 2 rows, while 380 by
    // 554 is exactly 2 by 2 and must not gain an empty page by rounding. At 1:10, 3000 mm become
    // 300 on paper, so 2 columns.
    struct Case {
        std::array<int, 4> extent;
        int slot;
        float scale;
        int columns, rows;
    } cases[] = {
        {{0, 400, 0, 300}, kA4Slot11, 0, 3, 2}, // 190 x 277 per page at 1:1
        {{0, 380, 0, 554}, kA4Slot11, 0, 2, 2}, // exactly two pages each way
        {{0, 1, 0, 500}, 7, 1.0f, 1, 2},        // 1 mm wide: one column, not zero
        {{0, 3000, 0, 2000}, 7, 10.0f, 2, 1},   // 3 m by 2 m at 1:10
        {{0, 0, 0, 0}, kA4Slot11, 0, 0, 0},     // nothing to print
        {{10, 0, 0, 100}, kA4Slot11, 0, 0, 0},  // an empty extent
    };
    for (const Case& c : cases) {
        // Made anew for each case, because CalcPageGrid may write into it.
        std::array<float, 10> zoom{0.2f, 0.4f, 0.666667f, 1.0f, 2.0f, 10.0f, 1.0f, 1.0f, 1.0f, 1.0f};
        const PageGrid g = CalcPageGrid(c.extent, A4(c.slot, c.scale), zoom);
        EXPECT_EQ(g.columns, c.columns) << c.extent[1];
        EXPECT_EQ(g.rows, c.rows) << c.extent[3];
    }
}

TEST(PageGridTest, FitToOnePageNeverEnlargesNorDividesByNothing) {
    // 1900 mm on 190 mm of paper is 1:10, zoom 1; 3800 mm is 1:20, zoom 0.5. 50 mm would fit
    // nearly four times enlarged, but the zoom stops at 10. A side of length 0 is left out of the
    // choice.
    struct Case {
        std::array<int, 4> extent;
        float zoom; // expected slot 6
        int pages;
    } cases[] = {
        {{0, 1900, 0, 100}, 1.0f, 1}, // width decides: 1:10
        {{0, 50, 0, 50}, 10.0f, 1},   // small: 1:1, not larger
        {{0, 0, 0, 2770}, 1.0f, 1},   // no width: the height decides
        {{0, 3800, 0, 0}, 0.5f, 1},   // no height: the width decides
    };
    for (const Case& c : cases) {
        // All zeros, so the value found in slot 6 can only have come from CalcPageGrid.
        std::array<float, 10> zoom{};
        const PageGrid g = CalcPageGrid(c.extent, A4(6), zoom);
        EXPECT_FLOAT_EQ(zoom[6], c.zoom);
        EXPECT_FLOAT_EQ(g.zoom, c.zoom);
        EXPECT_EQ(g.Count(), c.pages);
    }
    std::array<float, 10> zoom{};
    PrintSetting noRoom = A4(6);
    // Side margins of 300 mm together exceed the 210 mm sheet; the grid is then empty instead of
    // having a negative width.
    noRoom.margins = {150, 150, 10, 10};
    EXPECT_EQ(CalcPageGrid({0, 100, 0, 100}, noRoom, zoom).Count(), 0);
}

TEST(PageListTest, ReadsPagesAndRangesInOrder) {
    // An empty text is a syntax error for the parser itself; the print dialog and OnFilePrint
    // treat it as all pages before they get here.
    struct Case {
        const char* text;
        int max;
        PageListCheck check;
        std::vector<PageRange> pages;
    } cases[] = {
        {"1,5,8-10", 12, PageListCheck::Valid, {{1, 1}, {5, 5}, {8, 10}}},
        {" 3 - 4 , 2", 9, PageListCheck::Valid, {{3, 4}, {2, 2}}},
        {"8-10", 9, PageListCheck::TooLarge, {}},
        {"12", 11, PageListCheck::TooLarge, {}},
        {"0", 12, PageListCheck::Syntax, {}},
        {"5-3", 12, PageListCheck::Syntax, {}},
        {"", 12, PageListCheck::Syntax, {}},
        {"1,,2", 12, PageListCheck::Syntax, {}},
        {"1,", 12, PageListCheck::Syntax, {}},
        {"a", 12, PageListCheck::Syntax, {}},
        {"0,99", 12, PageListCheck::Syntax, {}}, // the first fault decides
        {"99,0", 12, PageListCheck::TooLarge, {}},
        // Pages beyond 65,535 are pages like any other.
        {"65536-65538,70000", 80000, PageListCheck::Valid, {{65536, 65538}, {70000, 70000}}},
        {"99999999999", 80000, PageListCheck::TooLarge, {}},
    };
    for (const Case& c : cases) {
        // Filled beforehand, so that a refused text can be seen to leave the caller's list
        // untouched.
        std::vector<PageRange> pages{{7, 7}};
        EXPECT_EQ(ParsePageList(c.text, c.max, pages), c.check) << c.text;
        if (c.check == PageListCheck::Valid)
            EXPECT_EQ(pages, c.pages) << c.text;
        else
            EXPECT_EQ(pages, (std::vector<PageRange>{{7, 7}})) << c.text; // left alone
    }
}

TEST(PageListTest, SheetsWalkTheListInOrder) {
    // Sheets count from 0 over 1 + 1 + 3 = 5 pages: sheet 3 is the second of the range 8-10, so
    // page 9.
    const std::vector<PageRange> list{{1, 1}, {5, 5}, {8, 10}};
    std::vector<int> printed;
    for (long long k = 0; k < SheetCount(list); ++k)
        printed.push_back(PageOfSheet(list, k));
    EXPECT_EQ(printed, (std::vector<int>{1, 5, 8, 9, 10}));
    // One past the last sheet gives 0, which PrintPlan takes as the end.
    EXPECT_EQ(PageOfSheet(list, 5), 0);
    // A page number kept in 16 bits would come back as 1 here.
    EXPECT_EQ(PageOfSheet({{65536, 70000}}, 1), 65537);
}

TEST(PrintHeaderTest, NamesDateFileScaleAndPage) {
    EXPECT_EQ(PrintHeaderText("1.1.27 06:30", "plan.tra", 10.0f, 3, 12),
              "(1.1.27 06:30) plan.tra, M1:1,   3 /12");
    // Zoom 0.8 gives 10 / 0.8 = 12.5 for the scale.
    EXPECT_EQ(PrintHeaderText("d", "p", 1.0f / 1.25f, 1, 1), "(d) p, M1:12.5,   1 /1");
    const std::string title(10, 'a');
    // The tail has 50 characters and the whole name 60: a name that is too long keeps its last 50
    // behind three dots.
    const std::string tail = "0123456789012345678901234567890123456789012345678X";
    EXPECT_EQ(PrintHeaderText("d", title + tail, 1.0f, 1, 1), "(d) ..." + tail + ", M1:10,   1 /1");
}

// ---- printing a plan ----------------------------------------------------------------------------------

bool HavePypdf() {
    // Succeeds only if the interpreter exists and finds pypdf; the tests that must read a PDF back
    // are skipped otherwise.
    return std::system("/usr/bin/python3 -c 'import pypdf' >/dev/null 2>&1") == 0;
}

// The PDF's pages, each the text pypdf finds on it with its blanks made single spaces.
std::vector<std::string> PdfPages(const std::filesystem::path& pdf) {
    // Each page ends with character 31, which separates the pages even when their text is empty.
    // Joining the split words turns the padded page number of the header, as in ',   6 /6', into
    // ', 6 /6', the form the tests look for.
    const std::string command = "/usr/bin/python3 -c \"import sys, pypdf\n"
                                "r = pypdf.PdfReader(sys.argv[1])\n"
                                "for p in r.pages: print(' '.join(p.extract_text().split()) + chr(31))\" '" +
                                pdf.string() + "'";
    std::vector<std::string> pages;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return pages;
    std::string out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    // A failed run gives no pages at all, so a partly read PDF cannot pass for a short one.
    if (::pclose(pipe) != 0)
        return {};
    std::size_t start = 0;
    for (std::size_t i = out.find('\x1f'); i != std::string::npos; i = out.find('\x1f', start)) {
        pages.push_back(out.substr(start, i - start));
        start = i + 2; // the separator and its line feed
    }
    return pages;
}

class PrintTest : public PlanTest {
protected:
    PrintTest() {
        doc.OnNewDocument();
        app().m_printSetting = A4(kA4Slot11);
        view = std::make_unique<CTrackView>(&doc);
        view->SetSettings(&settings);
        view->Mapping().SetClientSize(800, 600);
        view->Mapping().SetScrollSizes();
        pdf = Root() / "print.pdf";
        // The printer is shared by the whole program, so each test sets format, file and paper
        // again instead of relying on what an earlier one left.
        QPrinter& printer = ThePlanPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        // Records the request as the command passed it in, before the answer changes its text.
        // Each queued answer is one OK with that page list; an empty queue is Cancel, which also
        // ends the loop in OnFilePrint.
        ThePrintDialogRunner() = [this](QPrinter&, PrintDialogRequest& request) {
            requests.push_back(request);
            if (answers.empty())
                return false;
            request.pageText = answers.front();
            answers.pop_front();
            return true;
        };
    }
    // The runner captures this and must go before the fixture does. The pending operation is
    // cleared while the view it worked on still exists.
    ~PrintTest() override {
        ThePrintDialogRunner() = nullptr;
        ThePendingOperation().Clear();
        view.reset();
    }
    // Straights from the origin to the point (its extent, widened by 10 for printing, is the
    // grid's): at 1:1 on A4 with margins of 10 a page takes 190 x 277 mm.
    void PlanUpTo(float x, float y) {
        doc.AddElement(kStraight, 0, 0, 0, 0, 9, 0);
        // Starts 100 short of x so that the piece ends at x.
        doc.AddElement(kStraight, x - 100, y, 0, 0, 9, 0);
        doc.RecalcAllEnds();
        // The document's extent has to be current before SetPlanExtent takes it over for the grid.
        doc.RecalcExtents();
        view->SetPlanExtent(false);
    }
    long long GridPages() { return view->CalcPageLayout(app().m_printSetting).Count(); }

    // Declared before the view, which is given pointers to doc and settings, so that both outlive
    // it.
    CTrackDoc doc;
    ViewSettings settings;
    std::unique_ptr<CTrackView> view;
    std::filesystem::path pdf;
    std::deque<std::string> answers;
    std::vector<PrintDialogRequest> requests;
    platform::MessageRecorder messages;
};

TEST_F(PrintTest, ThePdfHasThePagesTheGridShows) {
    if (!HavePypdf())
        GTEST_SKIP() << "python3-pypdf is not installed";
    // 520 / 190 rounds up to 3 columns and 530 / 277 to 2 rows.
    PlanUpTo(500, 500); // 520 x about 530 mm: 3 x 2 pages
    app().m_printSetting.header = true;
    ASSERT_EQ(GridPages(), 6);
    // The page layout on the screen: six numbered pages.
    view->OnPageLayout();
    platform::RecordingDevice screen;
    view->OnPrepareDC(screen);
    view->DrawPageGrid(screen);
    EXPECT_EQ(screen.CallsStartingWith("Rectangle").size(), 6u);
    EXPECT_EQ(screen.CallsStartingWith("TextOut").size(), 6u);
    // The last three characters of the recorded call are the number in its quotes; 6 coming last
    // shows that the frames are drawn in page order.
    EXPECT_EQ(screen.CallsStartingWith("TextOut").back().substr(
                  screen.CallsStartingWith("TextOut").back().size() - 3),
              "\"6\"");

    // An OK with an empty page list, which prints the whole grid.
    answers = {""};
    view->Commands().Dispatch(ID_FILE_PRINT);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].pageCount, 6);
    EXPECT_FLOAT_EQ(requests[0].zoom, 10.0f);
    const std::vector<std::string> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_NE(pages[0].find("M1:1,"), std::string::npos) << pages[0];
    EXPECT_NE(pages[5].find("M1:1, 6 /6"), std::string::npos) << pages[5];
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(PrintTest, ThePreviewDrawsEveryPage) {
    if (!HavePypdf())
        GTEST_SKIP() << "python3-pypdf is not installed";
    PlanUpTo(500, 700); // 3 x 3 pages
    int runs = 0;
    // The runner takes the place of the modal loop, so nothing waits for a user.
    ThePrintPreviewRunner() = [&](QPrintPreviewDialog& dialog) {
        ++runs;
        // The preview asks for its pages; here they go to a PDF instead.
        QPrinter target(QPrinter::HighResolution);
        target.setOutputFormat(QPrinter::PdfFormat);
        target.setOutputFileName(QString::fromStdString(pdf.string()));
        target.setPageSize(QPageSize(QPageSize::A4));
        // The slot runs directly inside the emit and prints to target; the PDF is complete once
        // target goes out of scope at the end of the lambda.
        emit dialog.paintRequested(&target);
    };
    view->Commands().Dispatch(ID_FILE_PRINT_PREVIEW);
    // The lambda refers to locals of this test, so it must not stay behind in the static runner.
    ThePrintPreviewRunner() = nullptr;
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(PdfPages(pdf).size(), 9u);
}

TEST_F(PrintTest, AFreePageListPrintsItsPagesInOrder) {
    if (!HavePypdf())
        GTEST_SKIP() << "python3-pypdf is not installed";
    PlanUpTo(700, 700); // 720 x about 730 mm: 4 x 3 pages
    app().m_printSetting.header = true;
    ASSERT_EQ(GridPages(), 12);
    answers = {"1,5,8-10"};
    view->Commands().Dispatch(ID_FILE_PRINT);
    const std::vector<std::string> pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 5u);
    // The header keeps the number of the page within the whole plan: the fifth sheet says 10 /12,
    // not 5 /5.
    const char* numbers[] = {"M1:1, 1 /12", "M1:1, 5 /12", "M1:1, 8 /12", "M1:1, 9 /12", "M1:1, 10 /12"};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NE(pages[i].find(numbers[i]), std::string::npos) << pages[i];
}

TEST_F(PrintTest, APageBeyondThePlanIsRefusedAndAskedAgain) {
    PlanUpTo(500, 700); // 3 x 3 pages
    ASSERT_EQ(GridPages(), 9);
    // With 9 pages, 8-10 is too large and 0 is a syntax error. The third request finds the queue
    // empty and is cancelled, so there are three requests but two messages.
    answers = {"8-10", "0"}; // then Cancel
    view->Commands().Dispatch(ID_FILE_PRINT);
    EXPECT_EQ(requests.size(), 3u);
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Messages()[0].text, platform::LoadString(IDS_PAGE_NUMBER_TOO_LARGE));
    EXPECT_EQ(messages.Messages()[1].text, platform::LoadString(IDS_PAGE_LIST_HINT));
    // No file means the printer was not started before the list was accepted.
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PrintTest, ThePrintDialogStaysOpenWhileItsPageListCannotBePrinted) {
    PlanUpTo(500, 700);               // 3 x 3 pages
    ThePrintDialogRunner() = nullptr; // the standard dialog with the page list tab
    bool stayedOpen = false;
    int tries = 0;
    // Dispatch blocks in the dialog's own event loop, so the dialog is driven from a timer that
    // fires inside it. If it is not up yet, the timer is set again every 10 ms, at most 199 times,
    // or about 2 seconds.
    std::function<void()> drive = [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (++tries < 200)
                QTimer::singleShot(10, drive);
            return;
        }
        auto* pages = dialog->findChild<QLineEdit*>(QStringLiteral("pageList"));
        ASSERT_NE(pages, nullptr);
        pages->setText(QStringLiteral("8-10"));
        // Goes through PageListPrintDialog::done, which refuses 8-10 on a plan of 9 pages and
        // returns without closing; the visibility is read before the second accept closes the
        // dialog.
        dialog->accept();
        stayedOpen = dialog->isVisible();
        pages->setText(QStringLiteral("2"));
        dialog->accept();
    };
    QTimer::singleShot(0, drive);
    view->Commands().Dispatch(ID_FILE_PRINT);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_PAGE_NUMBER_TOO_LARGE));
    if (HavePypdf()) {
        EXPECT_EQ(PdfPages(pdf).size(), 1u);
    }
}

TEST_F(PrintTest, AnEmptyPlanPrintsNothingAndSaysSo) {
    view->Commands().Dispatch(ID_FILE_PRINT);
    view->Commands().Dispatch(ID_FILE_PRINT_PREVIEW);
    // Both commands find the empty plan before a dialog is asked for, hence no request and one
    // message from each.
    EXPECT_TRUE(requests.empty());
    ASSERT_EQ(messages.Count(), 2u);
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_PRINT_EMPTY_PLAN));
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PrintTest, CutMarksAndHeaderAppearWhenOn) {
    PlanUpTo(500, 500);
    const double dpi = 100.0; // a pixel is 0.254 mm
    // Draws page 0 straight into an image, without a printer, so that single millimetres can be
    // examined.
    auto render = [&](bool cutMarks, bool header) {
        PrintSetting s = app().m_printSetting;
        s.cutMarks = cutMarks;
        s.header = header;
        s.headerTop = false;
        const PageGrid grid = view->CalcPageLayout(s);
        // 210 / 25.4 x 100 = 826.8 and 297 / 25.4 x 100 = 1169.3, rounded to whole pixels.
        QImage page(827, 1169, QImage::Format_RGB32); // A4 at 100 dpi
        page.fill(Qt::white);
        QPainter painter(&page);
        view->PrintPage(painter, dpi, s, grid, 0);
        return page;
    };
    auto mm = [](double v) { return static_cast<int>(v / 25.4 * 100.0 + 0.5); };
    auto darkIn = [](const QImage& image, QRect r) {
        int dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 128;
        return dark;
    };
    // The cross at the upper left corner of the page (10, 10 mm) reaches 5 mm into the margin.
    const QRect crossArm(mm(6), mm(10) - 1, mm(3), 3);
    // The header's text lies above the paper's lower edge, left of the page's left edge + 2.5 mm.
    const QRect headerBand(mm(12.5), mm(297 - 4), mm(60), mm(3.5));
    const QImage plain = render(false, false);
    const QImage marked = render(true, true);
    EXPECT_EQ(darkIn(plain, crossArm), 0);
    EXPECT_GT(darkIn(marked, crossArm), 0);
    EXPECT_EQ(darkIn(plain, headerBand), 0);
    EXPECT_GT(darkIn(marked, headerBand), 10);
}

TEST_F(PrintTest, CoordinatesGoToEveryNthPieceWithEnds) {
    for (int i = 0; i < 5; ++i)
        doc.AddElement(kStraight, 200.0f * i, 0, 0, 0, 9, 0);
    doc.AddElement(kSymbol, 0, 300, 0, 0, 9, 0); // no ends: not counted
    // Set beforehand to show that marking also clears the flag on pieces that are not chosen.
    doc.Elements().front()->m_wFlags |= kFlagDeviceIds;
    doc.MarkPrintCoordinates(2);
    std::string flags;
    for (const auto& e : doc.Elements())
        flags += (e->m_wFlags & kFlagDeviceIds) ? '1' : '0';
    // Of the five straights the second and fourth are marked; the first has lost its flag, and the
    // symbol at the end stays without one.
    EXPECT_EQ(flags, "010100");
}

// ---- print sector and zoom cutout ---------------------------------------------------------------------

TEST_F(PrintTest, PrintSectorSnapsToWholePagesAndPrintsThem) {
    PlanUpTo(5000, 4000);
    view->Mapping().SetScreenZoom(0.2f); // 1:50: 3 m are 600 logical units
    view->Mapping().SetScrollSizes();
    view->CenterOn(1800, 1500, true);
    view->Commands().Dispatch(ID_FILE_PRINT_SECTOR);
    ASSERT_NE(ThePendingOperation().As<PrintSectorOperation>(), nullptr);
    // The drag spans 3000 by 2000 plan mm.
    const DevicePoint from = view->Mapping().PlanToDevice(100, 2500);
    const DevicePoint to = view->Mapping().PlanToDevice(3100, 500);
    // Checks the set-up: both ends of the drag must lie inside the 800 by 600 window.
    for (const DevicePoint p : {from, to})
        ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < 800 && p.y < 600) << p.x << "," << p.y;
    view->OnLButtonDown(CTrackView::kMouseLeft, from);
    view->OnMouseMove(CTrackView::kMouseLeft, to);
    PrintSectorOperation* sector = ThePendingOperation().As<PrintSectorOperation>();
    ASSERT_NE(sector, nullptr);
    EXPECT_EQ(sector->Step(), 0);
    EXPECT_EQ(sector->InfoText().substr(0, 9), "approx. 1");
    EXPECT_EQ(sector->Columns() * sector->Rows(), 1);
    // Each Up key raises the step by one. At step 4 the scale is 1:10, so 3000 by 2000 mm become
    // 300 by 200 on paper, which takes 2 pages of 190 across and 1 of 277 down.
    for (int i = 0; i < 4; ++i)
        view->OnOperationKey(QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier));
    EXPECT_EQ(sector->Step(), 4);
    EXPECT_EQ(sector->InfoText(), "1:10 on 2 x 1 pages");
    // Shift moves the rectangle; its size in pages stays.
    const std::array<int, 4> before = sector->Extent();
    // 500 mm to the right of the last mouse position, at the same height.
    const DevicePoint moved = view->Mapping().PlanToDevice(3600, 500);
    view->OnMouseMove(CTrackView::kMouseLeft | CTrackView::kMouseShift, moved);
    EXPECT_EQ(sector->InfoText(), "1:10 on 2 x 1 pages");
    EXPECT_NEAR(sector->Extent()[0] - before[0], 500, 15); // a pixel is 13 mm here
    EXPECT_NEAR(sector->Extent()[1] - sector->Extent()[0], before[1] - before[0], 6);
    EXPECT_NEAR(sector->Extent()[1] - sector->Extent()[0], 3800 - 1, 6); // two pages of 190 mm at 1:10

    const bool pdfReader = HavePypdf();
    // Must be queued before the button is released, because the release runs the print command and
    // its dialog.
    answers = {""};
    view->OnLButtonUp(0, moved);
    EXPECT_EQ(ThePendingOperation().operation, nullptr);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].sector);
    EXPECT_EQ(requests[0].pageCount, 2);
    // Zoom 1 is the sector's 1:10; the saved setting of 1:1 is not used.
    EXPECT_FLOAT_EQ(requests[0].zoom, 1.0f);
    if (pdfReader) {
        EXPECT_EQ(PdfPages(pdf).size(), 2u);
    }
}

TEST_F(PrintTest, TheRunningOperationKnowsItsHelpTopic) {
    PlanUpTo(1000, 1000);
    struct Case {
        unsigned command;
        unsigned context;
    } cases[] = {
        {ID_INSERT_LEGEND, 98322},
        {ID_VIEW_ZOOM_CUTOUT, 98373},
        {ID_FILE_PRINT_SECTOR, 98503},
        {ID_EDIT_SELECT_TRACKS, 98335},
    };
    EXPECT_EQ(HelpContextOfOperation(ThePendingOperation()), 0u);
    for (const Case& c : cases) {
        // Each operation is cancelled at the end of its round, so the next command starts with
        // none pending; without any, the topic is 0.
        ASSERT_TRUE(view->Commands().Dispatch(c.command));
        ASSERT_TRUE(view->HoldsCapture()) << c.command;
        EXPECT_EQ(HelpContextOfOperation(ThePendingOperation()), c.context) << c.command;
        view->CancelPendingOperation();
    }
    // An element hung on the mouse, as the symbol bar does: the bar's topic.
    view->BeginMoveElement(doc.Elements().front().get(), 0, 0);
    EXPECT_EQ(HelpContextOfOperation(ThePendingOperation()), 131175u);
    view->CancelPendingOperation();
    EXPECT_EQ(HelpContextOfOperation(ThePendingOperation()), 0u);
}

TEST_F(PrintTest, ZoomCutoutNeverPassesTheLargestZoom) {
    PlanUpTo(1000, 1000);
    view->Mapping().SetScreenZoom(1.0f);
    view->Mapping().SetScrollSizes();
    // 400 of 800 pixels in width allow a factor of 2 and 150 of 600 in height a factor of 4; the
    // smaller one counts. A click has no size at all and would ask for an endless zoom, so it
    // stops at the limit.
    struct Case {
        DevicePoint from, to;
        float zoom;
    } cases[] = {
        {{100, 100}, {100, 100}, 8.0f}, // a click: as far as allowed
        {{100, 100}, {104, 103}, 8.0f}, // a tiny rectangle: no further
        {{0, 0}, {400, 150}, 2.0f},     // half the window's width
    };
    for (const Case& c : cases) {
        // The case before left its own zoom, and the expected values are reckoned from 1.
        view->Mapping().SetScreenZoom(1.0f);
        view->Mapping().SetScrollSizes();
        view->Commands().Dispatch(ID_VIEW_ZOOM_CUTOUT);
        ASSERT_NE(ThePendingOperation().As<ZoomCutoutOperation>(), nullptr);
        view->OnLButtonDown(CTrackView::kMouseLeft, c.from);
        view->OnMouseMove(CTrackView::kMouseLeft, c.to);
        view->OnLButtonUp(0, c.to);
        EXPECT_EQ(ThePendingOperation().operation, nullptr);
        EXPECT_FLOAT_EQ(view->GetZoom(), c.zoom) << c.to.x;
        EXPECT_LE(view->GetZoom(), view->Mapping().m_maxZoom);
        EXPECT_TRUE(view->Mapping().CanZoomOutCutout());
    }
    // A press outside the window ends it, the zoom unchanged.
    view->Mapping().SetScreenZoom(1.0f);
    view->Commands().Dispatch(ID_VIEW_ZOOM_CUTOUT);
    // x = -5 lies left of the window.
    view->OnLButtonDown(CTrackView::kMouseLeft, {-5, 10});
    EXPECT_FALSE(view->HoldsCapture());
    EXPECT_FLOAT_EQ(view->GetZoom(), 1.0f);
}

} // namespace
