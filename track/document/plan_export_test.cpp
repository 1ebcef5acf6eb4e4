// What File/Export decides from the chosen name, and the frame of the DXF file.

#include "platform/gdi/null_device.h"
#include "track/document/plan_export.h"
#include "track/document/plan_painter.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/dxf_sink.h"

#include <gtest/gtest.h>

namespace {

// Filter 4 is the last one with an ending; 5 and 0 leave the name alone. A name with a dot stays
// as it is whatever the filter, so "/tmp/Plan.DXF" with filter 1 gains no ".emf".
TEST(PlanExport, TheChosenFilterGivesANameWithoutEndingItsEnding) {
    struct Case {
        const char* chosen;
        int filter;
        const char* path;
    };
    const Case cases[] = {
        {"/tmp/plan", 1, "/tmp/plan.emf"},     {"/tmp/plan", 2, "/tmp/plan.bmp"},
        {"/tmp/plan", 3, "/tmp/plan.jpg"},     {"/tmp/plan", 4, "/tmp/plan.dxf"},
        {"/tmp/plan", 5, "/tmp/plan"},         {"/tmp/plan", 0, "/tmp/plan"},
        {"/tmp/plan.txt", 4, "/tmp/plan.txt"}, {"/tmp/a.b/plan", 1, "/tmp/a.b/plan.emf"},
        {"/tmp/Plan.DXF", 1, "/tmp/Plan.DXF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportPathFor(c.chosen, c.filter), c.path) << c.chosen << " " << c.filter;
}

// The Unknown cases follow from taking exactly four characters: "a.jpeg" gives "jpeg", "a.dxf.x"
// gives "xf.x", and "dxf" is too short.
TEST(PlanExport, TheEndingDecidesTheKindInAnyCase) {
    struct Case {
        const char* path;
        ExportKind kind;
    };
    const Case cases[] = {
        {"a.emf", ExportKind::Emf},       {"a.EMF", ExportKind::Emf},   {"a.dxf", ExportKind::Dxf},
        {"a.bmp", ExportKind::Bmp},       {"a.JPG", ExportKind::Jpeg},  {"a.jpeg", ExportKind::Unknown},
        {"a.txt", ExportKind::Unknown},   {"dxf", ExportKind::Unknown}, {"", ExportKind::Unknown},
        {"a.dxf.x", ExportKind::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExportKindOf(c.path), c.kind) << c.path;
}

TEST(PlanExport, TheDxfFrameHasTheFixedHeaderCrLfAndEndsInEof) {
    // The extent holds both x values before both y values, so the header's corners are -10, -20
    // and 110, 30.
    const std::string bytes = DxfFileBytes({-10, 110, -20, 30}, "0\nLINE\n8\n1\n");
    const std::string head =
        "0\r\nSECTION\r\n2\r\nHEADER\r\n9\r\n$ACADVER\r\n1\r\nAC1006\r\n"
        "9\r\n$EXTMIN\r\n10\r\n-10\r\n20\r\n-20\r\n9\r\n$EXTMAX\r\n10\r\n110\r\n20\r\n30\r\n"
        "9\r\n$LTSCALE\r\n40\r\n25.0\r\n0\r\nENDSEC\r\n";
    EXPECT_EQ(bytes.substr(0, head.size()), head);
    // The DOT pattern has two parts, a dash of 0.25 and a gap written as -0.25, which add up to
    // the length 0.5.
    EXPECT_NE(
        bytes.find("0\r\nLTYPE\r\n2\r\nDOT\r\n70\r\n64\r\n3\r\nTunnelstrecke\r\n72\r\n65\r\n73\r\n2\r\n40\r\n"
                   "0.5\r\n49\r\n0.25\r\n49\r\n-0.25\r\n0\r\nENDTAB\r\n"),
        std::string::npos);
    const std::string tail = "2\r\nENTITIES\r\n0\r\nLINE\r\n8\r\n1\r\n0\r\nENDSEC\r\n0\r\nEOF";
    // On a shorter result the unsigned subtraction below would wrap and substr would throw, so the
    // test stops here.
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    // The entities went in with bare "\n", so the check runs over the whole file and not just the
    // frame.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "at " << i;
        }
    }
}

class DxfPassTest : public PlanTest {};

TEST_F(DxfPassTest, OnlyThePassGivenTheSinkWritesEntitiesIntoIt) {
    CTrackDoc doc;
    doc.OnNewDocument();
    doc.AddElement(kStraight, 0, 0, 0, 0, 9, 0);
    doc.RecalcAllEnds();
    CPlanPainter painter(&doc);
    platform::NullDevice dc;
    PlanPaintPass pass;
    pass.zoomSlot = kPreviewSlot;
    pass.hint = 4;
    // A sink left in the interpreter's state by someone else is neither written nor lost.
    InterpreterState& state = app().m_interpreterState;
    DxfTextSink stale;
    state.DxfSink = &stale;
    painter.Paint(dc, pass);
    EXPECT_EQ(stale.Text(), "");
    DxfTextSink sink;
    pass.dxfSink = &sink;
    painter.Paint(dc, pass);
    EXPECT_EQ(stale.Text(), "");
    // The pass with its own sink must leave the earlier pointer in place when it ends.
    EXPECT_EQ(state.DxfSink, &stale);
    // The stale sink is local to this test, so the shared state must not keep its address
    // afterwards.
    state.DxfSink = nullptr;
    // The straight's two strokes, 50 each, on layer 10.
    EXPECT_NE(sink.Text().find("0\nLINE\n8\n10\n"), std::string::npos) << sink.Text();
    // Groups 11 and 21 hold a line's end point, here x 100 and y 0.
    EXPECT_NE(sink.Text().find("\n11\n100.00\n21\n0.00\n"), std::string::npos) << sink.Text();
}

} // namespace
