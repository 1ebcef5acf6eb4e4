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

// The large form of the 3D export for a plan as bytes: 0xC8, INT width and height, 400 x 400 bits.
std::vector<uint8_t> LargePreview(CTrackDoc& doc, const ViewSettings& settings) {
    platform::ArchiveWriter ar;
    WritePreviewBitmap(doc, settings, ar, true);
    const auto& bytes = ar.Bytes();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

int32_t IntAt(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<int32_t>(uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 |
                                uint32_t{b[at + 3]} << 24);
}

// Pixel (x, y) of the large form's square, y from the top.
bool LargePixel(const std::vector<uint8_t>& b, int x, int y) {
    return (b[9 + static_cast<std::size_t>(y) * 50 + static_cast<std::size_t>(x) / 8] & (0x80 >> (x % 8))) !=
           0;
}

TEST_F(PlanPainterTest, LargePreviewOfASmallPlanFillsItsWidthAndStopsBelowItsHeight) {
    doc.AddElement(kStraight, 0.0f, 0.0f, 0.0f, 0, 3, 0);
    doc.AddElement(kStraight, 100.0f, 0.0f, 0.0f, 0, 3, 0);
    doc.m_nItemNumberMode = 1;
    doc.m_b3dHeights = true;
    const std::vector<uint8_t> bytes = LargePreview(doc, settings);
    ASSERT_EQ(bytes.size(), 1u + 4 + 4 + 20000);
    EXPECT_EQ(bytes[0], 0xC8);
    // The plan is wider than high: 400 pixels wide, its height in proportion.
    const std::array<int, 4>& e = doc.PlanExtents();
    const int w = e[1] - e[0] + 20, h = e[3] - e[2] + 20;
    ASSERT_GT(w, h);
    const int height = static_cast<int>(static_cast<double>(h) / w * 400);
    EXPECT_EQ(IntAt(bytes, 1), 400);
    EXPECT_EQ(IntAt(bytes, 5), height);
    // The straights run along the row of y 0 across the picture, up to the right margin of 10 mm.
    const int row = static_cast<int>(static_cast<double>(e[3] + 10) / h * height);
    int inked = 0;
    for (int x = 0; x < 400; ++x)
        inked += LargePixel(bytes, x, row) ? 1 : 0;
    EXPECT_GT(inked, 300) << "row " << row;
    EXPECT_FALSE(LargePixel(bytes, 396, row)) << "the margin after the last end stays white";
    for (int y = height + 1; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
            ASSERT_FALSE(LargePixel(bytes, x, y)) << x << ", " << y;
    // What drawing the preview changes for itself is put back.
    EXPECT_EQ(doc.m_nItemNumberMode, 1);
    EXPECT_TRUE(doc.m_b3dHeights);
    EXPECT_EQ(settings.detail, ViewSettings{}.detail);
}

TEST_F(PlanPainterTest, LargePreviewEdgeCases) {
    struct Case {
        const char* name;
        std::vector<float> straightsAtX;
        int height; // -1: not checked
        bool white;
    };
    for (const Case& c : {Case{"an empty plan is all white", {}, -1, true},
                          Case{"a long thin plan keeps one row", {0.0f, 20000.0f}, 1, false}}) {
        SCOPED_TRACE(c.name);
        CTrackDoc plan;
        plan.OnNewDocument();
        for (float x : c.straightsAtX)
            plan.AddElement(kStraight, x, 0.0f, 0.0f, 0, 3, 0);
        const std::vector<uint8_t> bytes = LargePreview(plan, settings);
        ASSERT_EQ(bytes.size(), 20009u);
        EXPECT_EQ(bytes[0], 0xC8);
        if (c.height >= 0) {
            EXPECT_EQ(IntAt(bytes, 1), 400);
            EXPECT_EQ(IntAt(bytes, 5), c.height);
        }
        EXPECT_EQ(std::all_of(bytes.begin() + 9, bytes.end(), [](uint8_t b) { return b == 0; }), c.white);
    }
}

} // namespace
