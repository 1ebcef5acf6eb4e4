#include "platform/base/archive.h"
#include "platform/gdi/recording_device.h"
#include "platform/image/dib.h"
#include "platform/image/dib_file.h"
#include "track/document/plan_painter.h"
#include "track/document/plan_preview.h"
#include "track/document/plan_test_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::size_t CountContaining(const std::vector<std::string>& calls, const std::string& part) {
    return static_cast<std::size_t>(std::count_if(
        calls.begin(), calls.end(), [&](const std::string& c) { return c.find(part) != std::string::npos; }));
}

class PlanPainterTest : public PlanTest {
protected:
    PlanPainterTest() {
        doc.OnNewDocument();
        settings.gridOn = false;
        painter.SetSettings(&settings);
    }

    // A screen pass at zoom 1 over the whole planning square.
    static PlanPaintPass ScreenPass() {
        PlanPaintPass pass;
        pass.clip = {-100000, -100000, 100000, 100000};
        return pass;
    }

    CTrackDoc doc;
    ViewSettings settings;
    CPlanPainter painter{&doc};
};

TEST_F(PlanPainterTest, PreviewDrawsThePlanAtZoomOneWithoutGridOrMarks) {
    doc.AddElement(kStraight, 5000.0f, 0.0f, 0.0f, 0, 3, 0);
    settings.gridOn = true;
    settings.gridStyle = 1;
    platform::RecordingDevice dc;
    painter.PaintPreview(dc);
    EXPECT_EQ(painter.DrawnItemCount(), 1);
    const auto pens = dc.CallsStartingWith("SelectPen");
    EXPECT_EQ(CountContaining(pens, "solid 0 808080"), 0u); // no grid
    EXPECT_EQ(CountContaining(pens, "00FFFF"), 0u);         // no open-end marks
    EXPECT_GE(CountContaining(pens, "solid 2 000000"), 1u); // Strichdicke at zoom 1
    EXPECT_TRUE(painter.StatusText().empty());              // no current position
}

TEST_F(PlanPainterTest, HeightColouringWidensSmallRanges) {
    CGleis* low = doc.AddElement(kStraight, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    CGleis* high = doc.AddElement(kStraight, 0.0f, 100.0f, 0.0f, 0, 3, 0);
    high->m_nHeight0 = high->m_nHeight1 = 20;
    doc.m_b3dHeights = true;
    settings.heightsMode = 1;
    platform::RecordingDevice dc;
    painter.Paint(dc, ScreenPass());
    EXPECT_EQ(painter.HeightMin(), 0);
    EXPECT_EQ(painter.HeightMax(), 50); // a range of 20 mm is widened to 50 mm
    const CGleisDef& def = *app().FindGleisDef(kStraight);
    EXPECT_EQ(painter.ItemColour(*low, def), platform::Rgb(0, 0, 0));
    EXPECT_EQ(painter.ItemColour(*high, def), platform::Rgb(0, (20 + 20) * 248 / 50, 0));
    high->m_nHeight0 = high->m_nHeight1 = 45;
    EXPECT_EQ(painter.ItemColour(*high, def), platform::Rgb(446 - 255, 255, 446 - 255)); // towards white
    // A plan without pieces has no range to colour with and must not overflow.
    CTrackDoc empty;
    empty.m_b3dHeights = true;
    CPlanPainter emptyPainter(&empty);
    emptyPainter.SetSettings(&settings);
    emptyPainter.Paint(dc, ScreenPass());
    EXPECT_EQ(emptyPainter.HeightMax() - emptyPainter.HeightMin(), 50);
}

// A plan saved by a program without any window carries the picture the painter draws with the
// default settings, and no complaint; drawing it leaves the plan as it was.
TEST_F(PlanPainterTest, PlanSavedWithoutAWindowCarriesItsPreview) {
    doc.AddElement(kStraight, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    doc.AddElement(kTurnout, 100.0f, 0.0f, 0.0f, 0, 3, 0);
    ASSERT_EQ(doc.GetTrackView(), nullptr);
    const auto path = Root() / "alone.tra";
    platform::MessageRecorder messages;
    ASSERT_TRUE(doc.DoSave(path));
    EXPECT_EQ(messages.Count(), 0u);
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_GT(file.size(), 5003u);

    CPreviewOnlyView view;
    platform::ArchiveWriter ar;
    WritePreviewBitmap(doc, view.DrawingSettings(), ar);
    const auto& expected = ar.Bytes();
    ASSERT_EQ(expected.size(), 5003u);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), file.begin()));
    EXPECT_GT(std::count_if(file.begin() + 3, file.begin() + 5003, [](uint8_t b) { return b != 0; }), 20);
}

// A picture that a description names by a path of another machine is found beside the plan's
// file, while the plan is drawn; the data folder does not have it.
TEST_F(PlanPainterTest, DescriptionPicturesFallBackToThePlansFolder) {
    AddDef(1006, "Bild", "", "", "S", 1, 0, "Picture\n", "G40,20,0,1,C:\\Bilder\\Gleisplan.bmp,", 0);
    app().RebuildSymbolMaps();
    doc.AddElement(1006, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    const std::uint32_t pixels[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    const std::filesystem::path folder = Root() / "plans";
    std::filesystem::create_directories(folder);
    ASSERT_EQ(platform::DibWriteBmp(folder / "Gleisplan.bmp", platform::DibFromArgb32(2, 2, pixels, 2)), "");
    platform::RecordingDevice unsaved;
    painter.Paint(unsaved, ScreenPass());
    EXPECT_TRUE(unsaved.CallsStartingWith("DrawImage").empty()) << "a plan not saved has no folder";
    EXPECT_EQ(CountContaining(unsaved.Calls(), "TextOut 0,0 \"C:\\Bilder\\Gleisplan.bmp\""), 1u);

    ASSERT_TRUE(doc.DoSave(folder / "anlage.tra"));
    platform::RecordingDevice saved;
    painter.Paint(saved, ScreenPass());
    EXPECT_EQ(saved.CallsStartingWith("DrawImage"), std::vector<std::string>{"DrawImage 0,0,40,-20 2x2"});
    EXPECT_TRUE(app().m_interpreterState.documentFolder.empty()) << "the folder is the drawing's only";
}

} // namespace
