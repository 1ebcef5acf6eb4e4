/*
 * Runs CTrackView::ExportPicture on small plans and reads the written files back, checking size,
 * colour depth, pixels and messages. The image size dialog is replaced by a script: a test queues
 * its answers before the export and afterwards looks at the values the dialog was given. The
 * fixture builds a fresh document and view for each test, and a message recorder around the export
 * catches what the user would have been told. Pixels are found by mapping plan points the way the
 * export does, so the checks follow the extents of the document.
 */
#include "platform/base/message_service.h"
#include "platform/gdi/qt_test_environment.h"
#include "platform/image/dib_file.h"
#include "track/document/edit_prompts.h"
#include "track/document/image_size.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/geometry.h"
#include "track/library/scoped_track_app.h"
#include "track/view/shipped_library_fixture.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>

namespace {

// Initialised for its side effect before the tests run, because the fixture's view is a widget and
// needs an application object.
const bool kQtApp = platform::InstallQtTestEnvironment<QApplication>();

constexpr uint16_t kStraight = 23188; // 188.3 mm long, along x from its origin
constexpr platform::ColorRef kLayerColour = platform::Rgb(0, 160, 0);

// The image size dialog answered from a script: each answer is the width to type (the height
// follows) or a size to hand back as it stands; none cancels. What was shown is recorded.
class SizePrompts : public CEditPrompts {
public:
    struct Answer {
        int width = 0;
        // Without a height the answer goes through WithImageWidth, as typing a width would; with
        // one it can carry sizes that break the proportions of the plan.
        std::optional<int> height; // set: both sides handed back unchecked
        // Left unset, the switch keeps the value the dialog was opened with.
        std::optional<bool> bits24;
    };
    bool RunImageSizeDialog(CTrackDoc&, ImageSizeValues& values) override {
        shown.push_back(values);
        // An empty queue cancels like a none at the front. That none is not taken off, so further
        // dialogs are cancelled too until the test assigns new answers.
        if (answers.empty() || !answers.front())
            return false;
        const Answer a = *answers.front();
        answers.pop_front();
        if (a.height) {
            values.width = a.width;
            values.height = *a.height;
        } else {
            values = WithImageWidth(values, a.width);
        }
        if (a.bits24)
            values.bits24 = *a.bits24;
        return true;
    }
    int RunPasteDialog(CTrackDoc&, const std::string&) override { return 0; }
    bool RunMoveDialog(CTrackDoc&, MoveValues&) override { return false; }
    std::deque<std::optional<Answer>> answers;
    std::vector<ImageSizeValues> shown;
};

std::string FileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Compares channel by channel, so a tolerance of 0 asks for exactly this colour.
bool NearColour(platform::ColorRef c, int r, int g, int b, int tolerance) {
    return std::abs(platform::RedOf(c) - r) <= tolerance && std::abs(platform::GreenOf(c) - g) <= tolerance &&
           std::abs(platform::BlueOf(c) - b) <= tolerance;
}

class PictureExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadShippedCTrackLibrary(app));
        doc = std::make_unique<CTrackDoc>();
        doc->OnNewDocument();
        // One known colour for the layers, which the pixel checks look for.
        doc->Layers().Fill(&PlanLayer::colour, kLayerColour);
        settings.gridOn = false;
        view = std::make_unique<CTrackView>(doc.get());
        view->SetSettings(&settings);
        view->resize(320, 240);
        view->OnInitialUpdate();
    }

    // The pixel of plan point (x, y) in a picture of w x h of the exported extent.
    QPoint PixelOf(float x, float y, int w, int h, bool marked = false) const {
        // Read the extents only after an export or RecalcExtents, otherwise they may not be those
        // the picture was drawn with.
        const std::array<int, 4>& e = marked ? doc->MarkedExtents() : doc->PlanExtents();
        // The same 10 mm border that SetPlanExtent adds on each side. With an extent of x 0 to 188
        // the picture covers -10 to 198, so x 94 in a picture 400 wide gives 104 / 208 * 400 =
        // pixel 200.
        const float minX = static_cast<float>(e[0] - 10), maxX = static_cast<float>(e[1] + 10);
        const float minY = static_cast<float>(e[2] - 10), maxY = static_cast<float>(e[3] + 10);
        // Plan y grows upwards and pixel rows grow downwards, so the row is measured from the
        // upper edge.
        return QPoint(static_cast<int>((x - minX) / (maxX - minX) * static_cast<float>(w)),
                      static_cast<int>((maxY - y) / (maxY - minY) * static_cast<float>(h)));
    }

    // The order of the members matters: they are destroyed from the last to the first, so the view
    // goes before the settings and the document it points to, and the scoped prompts go before the
    // object they refer to.
    ScopedTrackApp<CTrackDocApp> app;
    std::unique_ptr<CTrackDoc> doc;
    ViewSettings settings;
    std::unique_ptr<CTrackView> view;
    SizePrompts prompts;
    ScopedEditPrompts scopedPrompts{prompts};
};

struct FormatCase {
    const char* name;
    const char* file;
    bool jpeg;
    // The JPEG case answers false here and still expects 24 bits in the file: the switch must not
    // change a JPEG.
    bool bits24Chosen;
    int fileBits; // bits per pixel the file holds
};

TEST_F(PictureExportTest, TheStraightShowsInItsColourInEveryFormat) {
    // The piece covers x 0 to 188.3 at y 0, so the point (94, 0) used below lies near its middle.
    doc->AddElement(kStraight, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    for (const FormatCase& c : {FormatCase{"8-bit BMP", "plan8.bmp", false, false, 8},
                                FormatCase{"24-bit BMP", "plan24.bmp", false, true, 24},
                                FormatCase{"JPEG", "plan.jpg", true, false, 24}}) {
        SCOPED_TRACE(c.name);
        // The prompts live through all three cases, so the record is emptied to count only the
        // dialogs of this one.
        prompts.shown.clear();
        prompts.answers = {SizePrompts::Answer{400, std::nullopt, c.bits24Chosen}};
        const std::filesystem::path path = app.Root() / c.file;
        platform::MessageRecorder messages;
        ASSERT_TRUE(view->ExportPicture(path, c.jpeg));
        EXPECT_EQ(messages.Count(), 0u);

        // The dialog came preset with 1000 pixels on the longer side of the plan's extent,
        // the 24-bit switch set for JPEG only.
        ASSERT_EQ(prompts.shown.size(), 1u);
        const ImageSizeValues& shown = prompts.shown[0];
        const std::array<int, 4>& e = doc->PlanExtents();
        // The 20 is the 10 mm border on both sides.
        EXPECT_EQ(shown.refWidth, e[1] - e[0] + 20);
        EXPECT_EQ(shown.refHeight, e[3] - e[2] + 20);
        // The straight is much wider than high, so the longer side that gets the 1000 pixels is
        // the width.
        EXPECT_EQ(shown.width, 1000);
        EXPECT_EQ(shown.bits24, c.jpeg);
        const int w = 400;
        // Worked out from the values shown with the function the scripted answer uses, so it is
        // the height the export received.
        const int h = WithImageWidth(shown, 400).height;

        // Qt's reader sees the picture at the chosen size, green on the straight, white beside it.
        QImageReader reader(QString::fromStdString(path.string()));
        EXPECT_EQ(reader.format(), c.jpeg ? QByteArray("jpeg") : QByteArray("bmp"));
        const QImage qt = reader.read();
        ASSERT_FALSE(qt.isNull()) << reader.errorString().toStdString();
        ASSERT_EQ(qt.size(), QSize(w, h));
        const QPoint onTrack = PixelOf(94.0f, 0.0f, w, h);
        const QColor track = qt.pixelColor(onTrack);
        EXPECT_TRUE(NearColour(platform::Rgb(track.red(), track.green(), track.blue()), 0, 160, 0, 24))
            << track.name().toStdString();
        // JPEG compression is lossy and may shift the white a little; in the BMPs it must be
        // exact, also through the palette of the 8-bit one.
        const int tolerance = c.jpeg ? 8 : 0;
        // In the margin of 10 mm above the straight.
        const QColor beside = qt.pixelColor(PixelOf(94.0f, static_cast<float>(e[3]) + 5.0f, w, h));
        EXPECT_TRUE(
            NearColour(platform::Rgb(beside.red(), beside.green(), beside.blue()), 255, 255, 255, tolerance))
            << beside.name().toStdString();

        // Our reader (libjpeg for the JPEG) agrees, and the file holds the depth asked for.
        std::string error;
        const std::optional<platform::Dib> dib = platform::DibRead(path, &error);
        ASSERT_TRUE(dib.has_value()) << error;
        EXPECT_EQ(dib->Width(), w);
        EXPECT_EQ(dib->Height(), h);
        EXPECT_EQ(dib->BitCount(), c.fileBits);
        EXPECT_TRUE(NearColour(dib->GetPixel(onTrack.x(), onTrack.y()), 0, 160, 0, 24));
        const std::string bytes = FileBytes(path);
        if (!c.jpeg) {
            ASSERT_GT(bytes.size(), 30u);
            // The low byte of the bit count in a BMP: 14 bytes of file header, then 14 bytes into
            // the info header.
            EXPECT_EQ(static_cast<uint8_t>(bytes[28]), c.fileBits);
        } else {
            ASSERT_GT(bytes.size(), 2u);
            // FF D8 is the marker every JPEG stream starts with.
            EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xFF);
            EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 0xD8);
        }
    }
}

TEST_F(PictureExportTest, WithMarksOnlyTheMarkedElementsAreDrawnAndTheScreenStaysAsItWas) {
    CGleis* marked = doc->AddElement(kStraight, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    // Unmarked, it crosses the marked one's extent upwards at x 150.
    doc->AddElement(kStraight, 150.0f, -80.0f, kPi / 2, 0, 3, 0);
    doc->MarkElement(marked, true);
    doc->RecalcExtents();
    // Taken with the mark set and before the export, for the comparison at the end of the test.
    const QImage screenBefore = RenderViewAt(*view, 1.0f, 94.0f, 30.0f);
    const std::string statusBefore = view->GetStatusText();

    prompts.answers = {SizePrompts::Answer{400, std::nullopt, true}};
    const std::filesystem::path path = app.Root() / "marked.bmp";
    ASSERT_TRUE(view->ExportPicture(path, false));
    ASSERT_EQ(prompts.shown.size(), 1u);
    // Copied, because m[3] is still needed after the marks are cleared and the extents
    // recalculated.
    const std::array<int, 4> m = doc->MarkedExtents();
    EXPECT_EQ(prompts.shown[0].refWidth, m[1] - m[0] + 20);
    EXPECT_EQ(prompts.shown[0].refHeight, m[3] - m[2] + 20);
    // The crossing straight runs from y -80 to about 108, so the whole plan is at least 188 mm
    // high; the marked piece stays below that even with its 20 mm of border.
    EXPECT_LT(prompts.shown[0].refHeight, doc->PlanExtents()[3] - doc->PlanExtents()[2]);

    const QImage picture(QString::fromStdString(path.string()));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.pixelColor(PixelOf(94.0f, 0.0f, picture.width(), picture.height(), true)),
              QColor(0, 160, 0));
    // 5 mm above the marked extent is still inside the 10 mm border, so the point is in the
    // picture, and the unmarked straight would pass through it.
    EXPECT_EQ(picture.pixelColor(PixelOf(150.0f, m[3] + 5.0f, picture.width(), picture.height(), true)),
              QColor(Qt::white))
        << "the unmarked straight is left out";
    // The whole plan's picture has it there.
    doc->ClearMarks();
    doc->RecalcExtents();
    prompts.answers = {SizePrompts::Answer{400, std::nullopt, true}};
    ASSERT_TRUE(view->ExportPicture(path, false));
    const QImage whole(QString::fromStdString(path.string()));
    // The same plan point as before, now mapped with the extent of the whole plan.
    EXPECT_EQ(whole.pixelColor(PixelOf(150.0f, m[3] + 5.0f, whole.width(), whole.height())),
              QColor(0, 160, 0));
    // The mark belongs to the screen picture taken at the start, so it has to be back before the
    // two are compared.
    doc->MarkElement(marked, true);

    // The export drew at its own slot and gave the screen everything back.
    EXPECT_EQ(view->Mapping().m_zoomSlot, 0);
    EXPECT_EQ(view->GetZoom(), 1.0f);
    EXPECT_EQ(view->GetStatusText(), statusBefore);
    EXPECT_TRUE(view->RenderToImage() == screenBefore);
}

TEST_F(PictureExportTest, APictureTooLargeShowsMessage133AndTheDialogAgain) {
    doc->AddElement(kStraight, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    struct Case {
        const char* name;
        // None cancels the second dialog, which ends the export without a file.
        std::optional<SizePrompts::Answer> second; // after the size too large
        bool written;
    };
    for (const Case& c : {Case{"then cancelled", std::nullopt, false},
                          Case{"then a size that fits", SizePrompts::Answer{200, std::nullopt, {}}, true}}) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = app.Root() / "large.bmp";
        // Both cases use one path; a file left from earlier would spoil the check of whether this
        // export wrote one.
        std::filesystem::remove(path);
        prompts.shown.clear();
        // The height is given so that the size arrives unchanged; a width alone would get the
        // proportions of the plan.
        prompts.answers = {SizePrompts::Answer{70000, 70000, {}}, c.second};
        platform::MessageRecorder messages;
        EXPECT_EQ(view->ExportPicture(path, false), c.written);
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text, "Image file too large. Can't create file.");
        EXPECT_EQ(messages.Last().flags & platform::MB_ICONMASK, platform::MB_ICONERROR);
        ASSERT_EQ(prompts.shown.size(), 2u);
        EXPECT_EQ(prompts.shown[1].width, 70000) << "shown again with the answer given";
        EXPECT_EQ(std::filesystem::exists(path), c.written);
    }
}

TEST_F(PictureExportTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
    doc->AddElement(kStraight, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    // A file with a second hard link is never replaced (the link would be split from it).
    const std::filesystem::path kept = app.Root() / "kept.jpg";
    // The temporary stream is closed at the end of this statement, so the old content is complete
    // before the link is made and the export runs.
    std::ofstream(kept, std::ios::binary) << "old picture";
    std::filesystem::create_hard_link(kept, app.Root() / "twin.jpg");
    struct Case {
        const char* name;
        std::filesystem::path path;
        bool jpeg;
    };
    for (const Case& c : {Case{"a file with another link", kept, true},
                          Case{"a folder that does not exist", app.Root() / "missing" / "plan.bmp", false}}) {
        SCOPED_TRACE(c.name);
        prompts.answers = {SizePrompts::Answer{100, std::nullopt, {}}};
        platform::MessageRecorder messages;
        EXPECT_FALSE(view->ExportPicture(c.path, c.jpeg));
        ASSERT_EQ(messages.Count(), 1u);
        // Finding the text at position 0 makes this a test of the beginning only; the reason that
        // follows differs between the cases.
        EXPECT_EQ(messages.Last().text.rfind("The picture could not be written", 0), 0u)
            << messages.Last().text;
        EXPECT_EQ(messages.Last().flags & platform::MB_ICONMASK, platform::MB_ICONERROR);
    }
    // The failed export must leave the old bytes alone, and the one below must not create the
    // folder it lacks.
    EXPECT_EQ(FileBytes(kept), "old picture");
    EXPECT_FALSE(std::filesystem::exists(app.Root() / "missing"));
}

TEST_F(PictureExportTest, AnEmptyPlanIsReportedWithoutTheDialog) {
    // An answer is ready, so a dialog shown by mistake would be recorded and the export would go
    // on; the empty record proves that it was not asked.
    prompts.answers = {SizePrompts::Answer{100, std::nullopt, {}}};
    platform::MessageRecorder messages;
    EXPECT_FALSE(view->ExportPicture(app.Root() / "empty.bmp", false));
    EXPECT_TRUE(prompts.shown.empty());
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, "The plan holds nothing to export.");
    EXPECT_FALSE(std::filesystem::exists(app.Root() / "empty.bmp"));
}

} // namespace
