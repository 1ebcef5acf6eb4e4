/*
 * Exercises the rib view alone and inside a ViewerWindow, on a document with one straight rib. The
 * mapping and page layout are checked as plain functions with worked numbers, while painting,
 * copying, saving and printing run through a QtApp and are judged by their results: dark pixels,
 * clipboard formats, file text or PDF pages. Message recorders are set up before the failing
 * calls, so that the reported text can be compared.
 */
#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/raumblick_strings.h"
#include "raumblick/scene/scene_textures.h"
#include "raumblick/viewer/qt_test_app.h"
#include "raumblick/viewer/spante_view.h"
#include "raumblick/viewer/viewer_start.h"
#include "raumblick/viewer/viewer_window.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPrinter>
#include <QSplitter>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>

namespace raumblick {
namespace {

// The single rib ends at length/100 in plan millimetres and runs level in y, since both y values
// are 100. Drawn at 1:1, a length of 1000 is 10000 units wide.
std::shared_ptr<CRaumblickDoc> RibDocument(int length) {
    auto doc = std::make_shared<CRaumblickDoc>();
    doc->m_ribs[0].x2 = length;
    doc->m_ribs[0].y1 = doc->m_ribs[0].y2 = 100;
    doc->m_ribs[0].name = "Nord";
    doc->m_ribCount = 1;
    doc->m_fMinHoehe = 0;
    return doc;
}

int DarkPixels(const QImage& image) {
    int dark = 0;
    // Counts pixels with a grey value below 100: black lines count, while white ground and the
    // grid's grey of 192 do not.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 100;
    return dark;
}

bool HavePython(const char* module) {
    const std::string command = std::string("/usr/bin/python3 -c 'import ") + module + "' 2>/dev/null";
    // The shell's status is 0 only when the import succeeds, so a missing interpreter also answers
    // false and the test is skipped.
    return std::system(command.c_str()) == 0;
}

TEST(RibView, APickedRibOpensTheRibRowAndShowsItsProfile) {
    test::QtApp qt;
    ViewerStart start;
    start.doc = RibDocument(1000);
    start.planName = "Ost";
    ViewerWindow window(start, ViewerSettings{}, {}, SceneTextures{});
    window.show();
    ASSERT_NE(window.RibPane(), nullptr);
    EXPECT_EQ(window.RibView(), window.RibPane());
    ASSERT_EQ(window.RibActions().size(), 4u);
    for (QAction* a : window.RibActions())
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();

    window.SelectRib(0);
    // The rib pane is the splitter's second entry; a size above 0 means that it has been opened.
    EXPECT_GT(window.Splitter()->sizes().value(1), 0);
    EXPECT_TRUE(window.RibView()->isEnabled());
    for (QAction* a : window.RibActions())
        EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    // The profile of a rib over no known ground lies on its zero level, framed: dark lines.
    EXPECT_GT(DarkPixels(window.RibPane()->grab().toImage()), 100);

    window.SelectRib(-1);
    EXPECT_EQ(window.Splitter()->sizes().value(1), 0);
    EXPECT_FALSE(window.RibView()->isEnabled());
    // With no selection paintEvent returns early and only the white background is left.
    EXPECT_EQ(DarkPixels(window.RibPane()->grab().toImage()), 0);
    EXPECT_FALSE(window.ShowRibPane(false)); // already collapsed
}

TEST(RibView, ScreenMappingKeepsOneScaleAndPutsTheRibsCornerLowLeft) {
    // The width decides: 800/10500 is smaller than 200/550. The origin lies at 800/40 = 20 across
    // and 200 * 19/20 = 190 down.
    const QTransform map = RibScreenMapping({10000, 500}, 800, 200);
    EXPECT_DOUBLE_EQ(map.m11(), 800.0 / 10500);
    EXPECT_DOUBLE_EQ(map.m22(), -800.0 / 10500);
    EXPECT_EQ(map.map(QPointF(0, 0)), QPointF(20, 190));
}

// Printable sizes in tenths of a millimetre follow from the page in millimetres and a margin of
// 2 mm (15 mm where the printer reaches the paper's edge).
TEST(RibView, PagesForScaleAndFit) {
    // Fitting 5000 units into 1900 needs 1:3, and at 1:1 the same width takes three pages. An
    // offset of 0 selects the margin of 150, so 297 mm leave 2970 - 300 = 2670. The empty extent
    // still gets one page.
    struct Case {
        double widthMm, heightMm, offset;
        int scaleIndex, width, height;
        int scale, across, down, printableWidth;
    } cases[] = {
        {194, 281, 20, 5, 5000, 1000, 3, 1, 1, 1900},  {194, 281, 20, 0, 5000, 1000, 1, 3, 1, 1900},
        {194, 281, 20, 3, 5000, 1000, 10, 1, 1, 1900}, {297, 210, 0, 0, 10000, 700, 1, 4, 1, 2670},
        {194, 281, 20, 0, 0, 0, 1, 1, 1, 1900},
    };
    for (const Case& c : cases) {
        const std::optional<RibPageLayout> l =
            RibPages({c.width, c.height}, c.widthMm, c.heightMm, c.offset, c.scaleIndex);
        ASSERT_TRUE(l) << c.width;
        EXPECT_EQ(l->scale, c.scale) << c.scaleIndex << " " << c.width;
        EXPECT_EQ(l->across, c.across) << c.scaleIndex << " " << c.width;
        EXPECT_EQ(l->down, c.down) << c.scaleIndex << " " << c.width;
        EXPECT_EQ(l->printableWidth, c.printableWidth);
    }
    // A page with no printable size prints nothing.
    EXPECT_FALSE(RibPages({5000, 1000}, 3, 281, 20, 5));
    // Zero height less two margins of 20 is -40, which is refused just as the 30 - 40 = -10 of the
    // narrow page is.
    EXPECT_FALSE(RibPages({5000, 1000}, 194, 0, 20, 0));
}

TEST(RibView, CopiesUpTo3270MillimetresAsSvgAndPicture) {
    test::QtApp qt;
    struct Case {
        int length;
        bool copied;
    } cases[] = {{3270, true}, {3271, false}};
    for (const Case& c : cases) {
        ViewerSettings settings;
        // The view keeps a reference to the settings, so they are declared first and outlive it.
        CSpanteView view(RibDocument(c.length), settings);
        view.resize(600, 200);
        view.SelectRib(0);
        platform::MessageRecorder messages;
        EXPECT_EQ(view.OnEditCopyRib(), c.copied) << c.length;
        if (c.copied) {
            EXPECT_EQ(messages.Count(), 0u);
            const QMimeData* board = QGuiApplication::clipboard()->mimeData();
            ASSERT_NE(board, nullptr);
            EXPECT_TRUE(board->hasImage());
            EXPECT_TRUE(board->hasFormat("image/svg+xml"));
            const std::unique_ptr<QMimeData> data = view.CopyData();
            ASSERT_TRUE(data);
            EXPECT_NE(data->data("image/svg+xml").indexOf("<svg"), -1);
            const QImage image = qvariant_cast<QImage>(data->imageData());
            // 3270 mm are 32700 units, and at 0.2 pixels per unit that makes 6540.
            EXPECT_EQ(image.width(), 6540);
            // Only the leftmost 800 columns are searched, which is enough to show that the rib was
            // drawn into the picture.
            EXPECT_GT(DarkPixels(image.copy(0, 0, 800, image.height())), 100);
        } else {
            ASSERT_EQ(messages.Count(), 1u);
            EXPECT_EQ(messages.Last().text, kTextRibTooLongToCopy);
            EXPECT_NE(messages.Last().flags & platform::MB_ICONSTOP, 0u);
        }
        EXPECT_EQ(settings.Masstab, 0) << "the copy leaves the scale alone";
    }
}

TEST(RibView, SavesTheSelectedRibAsDxfThroughItsCommand) {
    test::QtApp qt;
    const platform::TestFolder folder;
    const std::filesystem::path file = folder.Path() / "nord.dxf";
    ViewerStart start;
    start.doc = RibDocument(1000);
    ViewerWindow window(start, ViewerSettings{}, {}, SceneTextures{});
    window.SelectRib(0);
    // Must be set before the action is triggered, or the default chooser would open a modal dialog
    // and wait. The lambda refers to the local path, which outlives its use here.
    window.RibPane()->SetDxfFileChooser([&] { return QString::fromStdString(file.string()); });
    window.RibActions().back()->trigger();
    // Read as binary so that the line ends stay as written; the comparison below expects carriage
    // return and line feed.
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A DXF entry is a group code followed by its value on the next line; code 1 carries the text,
    // here the rib's title with name, end points and scale.
    EXPECT_NE(text.find("1\r\nRib: Nord / Position: 0/100 <-> 1000/100 (M1:1)\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 3), "EOF");
    // A file that cannot be written is reported, and the file saved before is untouched.
    {
        platform::MessageRecorder messages;
        // The folder "missing" was not created, so the file cannot be opened for writing.
        EXPECT_FALSE(window.RibPane()->SaveRibAsDxfTo(folder.Path() / "missing" / "nord.dxf"));
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text, kTextDxfNotCreated);
    }
    EXPECT_EQ(std::filesystem::file_size(file), text.size());
    // Cancelling the dialog writes nothing.
    std::filesystem::remove(file);
    window.RibPane()->SetDxfFileChooser([] { return QString(); });
    window.RibActions().back()->trigger();
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Printed to PDF: at 1:1 a metre of rib needs four landscape A4 pages, fitted one page at 1:4;
// the first page carries the whole title.
TEST(RibView, PrintsOverPagesOrFittedToOne) {
    test::QtApp qt;
    if (!HavePython("pypdf"))
        GTEST_SKIP() << "no pypdf";
    const platform::TestFolder folder;
    struct Case {
        int scaleIndex, pages;
        const char* title;
    } cases[] = {{0, 4, "(M1:1)"}, {5, 1, "(M1:4)"}};
    // On landscape A4 the printable width is 2670. The rib's 10000 units need ceil(10000 / 2670) =
    // 4 pages at 1:1, and the fitted denominator is the same 4, which brings the width to 2500 and
    // onto one page.
    for (const Case& c : cases) {
        ViewerSettings settings;
        settings.Masstab = c.scaleIndex;
        CSpanteView view(RibDocument(1000), settings);
        view.SelectRib(0);
        const std::filesystem::path pdf = folder.Path() / ("rib" + std::to_string(c.scaleIndex) + ".pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Landscape);
        // Zero margins put the paint area at pixel 0, below the threshold of 10, so RibPages uses
        // its own margin of 15 mm.
        printer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // Print ends its painter before returning, which completes the PDF, so it can be read
        // while the printer still exists.
        ASSERT_TRUE(view.Print(printer));
        // The script exits with 0 when the page count matches and the first page's text holds both
        // name and scale, otherwise with 3; a Python error also gives a status other than 0.
        const std::string check = "/usr/bin/python3 -c \"import pypdf,sys; r=pypdf.PdfReader(sys.argv[1]); "
                                  "t=r.pages[0].extract_text(); sys.exit(0 if len(r.pages)==" +
                                  std::to_string(c.pages) + " and 'Nord' in t and '" + c.title +
                                  "' in t else 3)\" '" + pdf.string() + "'";
        EXPECT_EQ(std::system(check.c_str()), 0) << c.scaleIndex;
    }
}

TEST(RibView, NothingSelectedPrintsNothing) {
    test::QtApp qt;
    ViewerSettings settings;
    CSpanteView view(RibDocument(1000), settings);
    QPrinter printer;
    // A new view has -1 selected, so Print returns before it begins painting on the printer.
    EXPECT_FALSE(view.Print(printer));
    // The document has one rib, so index 0 is the only valid one and 5 falls back to -1.
    view.SelectRib(5); // no such rib
    EXPECT_EQ(view.SelectedRib(), -1);
}

} // namespace
} // namespace raumblick
