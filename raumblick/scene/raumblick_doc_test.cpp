/*
 * Builds small 3D exports in memory, reads them into a CRaumblickDoc and compares the document's
 * public members, its grid and its scene with hand-worked values. The Write... helpers append
 * tagged records to an ArchiveWriter, Bytes copies them out, and MakeTr3 wraps them with a header
 * for ReadExport. Record order matters: an element header and a gauge record set the values that
 * the segment and joint records after them take. The test header's plan origin is (-100, -50), so
 * record coordinates come back 100 and 50 larger. RecordingProgress stands in for the dialog and
 * can cancel a read after a chosen number of polls.
 */
#include "platform/base/archive.h"
#include "platform/base/message_service.h"
#include "platform/base/test_folder.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/raumblick_strings.h"
#include "raumblick/scene/tr3_test_support.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <numbers>

namespace raumblick {
namespace {

using test::MakeTr3;
using test::Tr3TestHeader;

constexpr float kPi = std::numbers::pi_v<float>;

std::vector<uint8_t> Bytes(const platform::ArchiveWriter& w) {
    return {w.Bytes().begin(), w.Bytes().end()};
}

// Coordinates are absolute plan values; the reader subtracts the plan origin, rounds to whole
// numbers and stores the second point first.
void WriteRib(platform::ArchiveWriter& w, float x1, float y1, float x2, float y2, const std::string& name) {
    w.WriteByte(0x06);
    for (float v : {x1, y1, x2, y2})
        w.WriteFloat(v);
    w.WriteString(name);
}

// The record holds the angle before the height, while JointPoint holds the height first. A height
// of FLT_MAX means the joint has none of its own and takes the element's base height.
void WriteJoint(platform::ArchiveWriter& w, float x, float y, float angle, float height) {
    w.WriteByte(0x0F);
    for (float v : {x, y, angle, height})
        w.WriteFloat(v);
}

// The fixed tilt of 45 degrees and distance of 100 make the expected eye easy to work out: 100
// beside the target and 100 above it. offset is added to the ground height, but above 1000 it
// gives the height itself, with 10000 taken off.
void WriteCameraSymbol(platform::ArchiveWriter& w, float x, float y, const std::string& name, int offset) {
    w.WriteByte(0x10);
    for (float v : {x, y, 0.0f, 45.0f, 40.0f, 100.0f}) // angle, tilt, view angle, distance
        w.WriteFloat(v);
    w.WriteString(name);
    w.WriteInt(offset);
}

// The code decides what the symbol is: 3000 becomes a simulation start point, 2999 does not.
void WriteSymbol(platform::ArchiveWriter& w, uint16_t code, float x, float y) {
    w.WriteByte(0xFA);
    w.WriteWord(code);
    for (float v : {x, y, 1.0f, FLT_MAX})
        w.WriteFloat(v);
}

// Records a progress dialog would be told.
struct RecordingProgress : LoadProgress {
    void SetRange(int lower, int upper) override { ranges.emplace_back(lower, upper); }
    void SetPos(int pos) override { positions.push_back(pos); }
    void SetStatusText(const std::string& text) override { texts.push_back(text); }
    // Counts first, then compares, so exactly cancelAfter polls answer false and each later one
    // true: with 3, the fourth poll stops the read. The default INT_MAX lets a read run to its
    // end.
    bool CheckCancel() override { return ++polls > cancelAfter; }
    std::vector<std::pair<int, int>> ranges;
    std::vector<int> positions;
    std::vector<std::string> texts;
    int polls = 0;
    int cancelAfter = INT_MAX;
};

TEST(RaumblickNumbers, RoundNormaliseReverseAndPercent) {
    // Ties go to the even neighbour, so 0.5 gives 0 but 1.5 gives 2. NaN gives 0, and values
    // beyond the int range stop at its ends; a plain cast would be undefined for both.
    const std::pair<float, int> rounds[] = {{0.5f, 0},        {1.5f, 2},        {2.5f, 2},   {-0.5f, 0},
                                            {-1.5f, -2},      {1.4f, 1},        {-2.6f, -3}, {NAN, 0},
                                            {1e30f, INT_MAX}, {-1e30f, INT_MIN}};
    for (const auto& [value, expected] : rounds)
        EXPECT_EQ(RoundInt(value), expected) << value;

    // 3.5 lies just above pi and loses one full turn, giving about -2.78. Both pi and -pi are left
    // alone, so the two ends of the range are not merged into one value.
    const std::pair<float, float> angles[] = {
        {3.5f, 3.5f - 2 * kPi}, {-3.5f, -3.5f + 2 * kPi}, {kPi, kPi}, {-kPi, -kPi}, {1.0f, 1.0f}};
    for (const auto& [angle, expected] : angles)
        EXPECT_FLOAT_EQ(NormWinkel(angle), expected) << angle;

    // Covers nothing to swap (0 and 1), an even count and an odd count whose middle point stays.
    // With 5 points, index 0 ends up holding y = 40. For count 0 the vector's data() may be null,
    // so the function must not touch the pointer then.
    for (int count : {0, 1, 4, 5}) {
        std::vector<AreaPoint> points;
        for (int i = 0; i < count; ++i)
            points.push_back({float(i), float(10 * i), float(-i)});
        ReversePoints3D(points.data(), count);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(points[i].y, float(10 * (count - 1 - i))) << count << " " << i;
    }

    // A quarter turn from (1, 2) over distance 3 moves only y, to 5. x needs a tolerance because
    // the cosine of the float nearest pi/2 is not exactly zero.
    float x = 1, y = 2;
    PolarStep(&x, &y, kPi / 2, 3);
    EXPECT_NEAR(x, 1, 1e-6);
    EXPECT_FLOAT_EQ(y, 5);

    // Positions outside the range are held at its ends: 20 in 0..10 gives 100, -3 gives 0. The
    // rows with INT_MIN and INT_MAX need arithmetic wider than int, as the span of 4294967295
    // overflows it.
    const struct {
        int pos, lower, upper, percent;
    } percents[] = {{5, 0, 10, 50},           {0, 0, 0, 0},  {20, 0, 10, 100},
                    {-3, 0, 10, 0},           {5, 10, 0, 0}, {INT_MAX, INT_MIN, INT_MAX, 100},
                    {0, INT_MIN, INT_MAX, 50}};
    for (const auto& c : percents)
        EXPECT_EQ(ProgressPercent(c.pos, c.lower, c.upper), c.percent)
            << c.pos << " " << c.lower << " " << c.upper;
}

TEST(RaumblickDoc, SerializesTheCurrentCameraAsSevenFloats) {
    CRaumblickDoc doc;
    doc.m_currentCamera = {"Blick", 1, 2, 3, 4, 5, 6, 45, 1};
    platform::ArchiveWriter w;
    doc.Serialize(w);
    const std::vector<uint8_t> bytes = Bytes(w);
    ASSERT_EQ(bytes.size(), 28u);
    // 1.0f is 0x3F800000, so little-endian order puts the zero bytes first. This pins the byte
    // order, which a round trip alone would not show.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4),
              (std::vector<uint8_t>{0, 0, 0x80, 0x3F}));

    CRaumblickDoc other;
    // The name is not part of the seven floats, so reading a snapshot must leave the receiving
    // camera's own name in place.
    other.m_currentCamera.name = "bleibt";
    platform::ArchiveReader r(bytes);
    other.Serialize(r);
    const CameraPos& c = other.m_currentCamera;
    EXPECT_EQ(std::vector<float>({c.eyeX, c.eyeY, c.eyeZ, c.targetX, c.targetY, c.targetZ, c.viewAngle}),
              std::vector<float>({1, 2, 3, 4, 5, 6, 45}));
    EXPECT_EQ(c.name, "bleibt");

    // A short snapshot throws and leaves the camera as it was.
    platform::ArchiveReader shortSnapshot(std::span<const uint8_t>(bytes.data(), 24));
    EXPECT_THROW(other.Serialize(shortSnapshot), platform::ArchiveError);
    EXPECT_EQ(other.m_currentCamera.eyeX, 1);
}

// Runs the same header with and without the preview block. embedded has to match the file's
// layout: an embedded export carries no preview, and its view dialog stays shut even when the
// header asks for it.
TEST(RaumblickDoc, TakesTheHeaderWithOffsetsNamesAndLightDefaults) {
    for (bool embedded : {false, true}) {
        SCOPED_TRACE(embedded);
        Tr3TestHeader h;
        h.openViewDialog = 1;
        // A used camera without a name gets the nameless text, while camera 1, unused and unnamed,
        // keeps its empty name.
        h.cameras[0] = {{1, 2, 3}, {4, 5, 6}, 40, 1};
        h.cameras[1] = {{0, 0, 0}, {0, 0, 0}, 40, 0};
        h.cameraNames[5] = "Tunnel";
        h.cameras[5].used = 1;
        h.view = {{100, 50, -100}, {0, 0, 0}, 30, 1};
        // With ambient and intensity both zero, all five lighting values are replaced by the
        // defaults, so the angle 99 is lost as well.
        h.lighting[0] = h.lighting[1] = 0;
        h.lighting[2] = 99;
        CRaumblickDoc doc;
        // The recorder is not handed to the document; it counts messages from its construction on,
        // so it has to exist before the read.
        platform::MessageRecorder messages;
        LoadOptions options;
        options.embedded = embedded;
        ASSERT_TRUE(doc.ReadExport(MakeTr3(h, {}, !embedded), "plan.tr3", options));
        EXPECT_EQ(messages.Count(), 0u);
        EXPECT_EQ(doc.m_previewBits.size(), embedded ? 0u : kTr3PreviewBytes);
        EXPECT_EQ(doc.m_openViewDialog, !embedded);
        // The offsets come to -40 in x and +30 in z. They shift eye and target alike and leave
        // heights untouched, so the view's eye (100, 50, -100) ends up at x 60 and z -70.
        EXPECT_EQ(doc.m_cameraOffsetX, 10.0f - 50);
        EXPECT_EQ(doc.m_cameraOffsetZ, -20.0f + 50);
        const CameraPos& c = doc.m_cameras[0];
        EXPECT_EQ(std::vector<float>({c.eyeX, c.eyeY, c.eyeZ, c.targetX, c.targetY, c.targetZ}),
                  std::vector<float>({1 - 40, 2, 3 + 30, 4 - 40, 5, 6 + 30}));
        EXPECT_EQ(c.name, kTextNameless);
        EXPECT_EQ(doc.m_cameras[1].name, "");
        EXPECT_EQ(doc.m_cameras[3].name, "Bahnhof");
        EXPECT_EQ(doc.m_cameras[5].name, "Tunnel");
        EXPECT_EQ(doc.m_currentCamera.eyeX, 60);
        EXPECT_EQ(doc.m_currentCamera.eyeZ, -70);
        EXPECT_EQ(std::vector<float>(doc.m_lighting, doc.m_lighting + 5),
                  std::vector<float>({0.7f, 0.3f, 15, 30, 30}));
        EXPECT_EQ(doc.m_planWidth, 1000);
        EXPECT_EQ(doc.m_planDepth, 500);
        EXPECT_EQ(doc.m_farWidth, 1050);
        EXPECT_EQ(doc.m_bedWidth, 36);
        EXPECT_EQ(doc.m_ballastHeight, 3);
        EXPECT_FLOAT_EQ(doc.m_frameHeight, -5);
    }
    // Lighting with ambient or intensity set is kept as a whole.
    Tr3TestHeader h;
    // Only ambient is zero here; intensity keeps the header's 0.3. That is enough for the header's
    // lighting to count as set, so the zero and the angle 99 both survive.
    h.lighting[0] = 0;
    h.lighting[2] = 99;
    CRaumblickDoc doc;
    ASSERT_TRUE(doc.ReadExport(MakeTr3(h), "plan.tr3"));
    EXPECT_EQ(std::vector<float>(doc.m_lighting, doc.m_lighting + 5),
              std::vector<float>({0, 0.3f, 99, 30, 30}));
}

// Writes more ribs, cameras and start points than there are slots. Surplus records must still be
// read to their end and only then dropped, otherwise the element header and joints behind them
// would be misread.
TEST(RaumblickDoc, KeepsTheTablesWithinTheirSlotsAndReadsOn) {
    platform::ArchiveWriter w;
    for (int i = 0; i < 250; ++i)
        WriteRib(w, -100 + float(i), -50, 2.5f, 3.5f, "Spante " + std::to_string(i));
    for (int i = 0; i < 41; ++i)
        WriteCameraSymbol(w, -100 + float(i), -50, i == 0 ? "" : "K" + std::to_string(i),
                          i == 1 ? 10500 : 20);
    // The first of the 52 symbols is no start point, which leaves 51 for 50 slots: i = 1 fills
    // slot 0, i = 50 fills slot 49 and i = 51 is dropped.
    for (int i = 0; i < 52; ++i)
        WriteSymbol(w, i == 0 ? 2999 : 3000, float(i), 0);
    w.WriteByte(0x00); // element header: base height 7
    w.WriteInt(7);
    w.WriteInt(0);
    w.WriteInt(0);
    w.WriteWord(16);
    w.WriteByte(1);
    w.WriteByte(0);
    // This joint brings no height and takes the base height 7 from the element header just before;
    // the next one brings 12 and keeps it.
    WriteJoint(w, 0, 50, 1.0f, FLT_MAX);
    WriteJoint(w, 10, 60, 2.0f, 12.0f);

    CRaumblickDoc doc;
    LoadOptions options;
    // A constant ground of 100 replaces the terrain grid for the placed cameras, so an offset of
    // 20 puts the target at 120 and the eye at 220.
    options.groundHeight = [](float, float) { return 100.0f; };
    ASSERT_TRUE(doc.ReadExport(MakeTr3("plan.tra", Bytes(w)), "plan.tr3", options));
    EXPECT_EQ(doc.m_ribCount, 200);
    EXPECT_EQ(doc.m_ribs[199].name, "Spante 199");
    // The first point is the record's second; both relative to the plan origin, rounded to even.
    EXPECT_EQ(std::vector<int>({doc.m_ribs[0].x1, doc.m_ribs[0].y1, doc.m_ribs[0].x2, doc.m_ribs[0].y2}),
              std::vector<int>({102, 54, 0, 0}));
    EXPECT_TRUE(doc.m_ribsShown);

    EXPECT_EQ(doc.m_placedCameraCount, 40);
    const CameraPos& first = doc.m_cameras[20];
    // Cameras placed in the plan carry the suffix "(2D)", the nameless one included. They fill
    // slots 20 to 59, so K39 is the last one kept and K40 is dropped.
    EXPECT_EQ(first.name, "nameless (2D)");
    EXPECT_EQ(doc.m_cameras[59].name, "K39 (2D)");
    EXPECT_EQ(first.targetY, 120);
    EXPECT_EQ(first.targetZ, 0);
    EXPECT_EQ(first.eyeX, 100);
    EXPECT_NEAR(first.eyeY, 220, 1e-3);
    EXPECT_EQ(first.viewAngle, 40);
    EXPECT_EQ(first.used, 1);
    EXPECT_EQ(doc.m_cameras[21].targetY, 500); // an offset above 1000 is the height itself

    EXPECT_EQ(doc.m_startPointCount, 50);
    EXPECT_EQ(doc.m_startPoints[0].x, 101); // relative to min x -100; code 2999 is no start point
    EXPECT_EQ(doc.m_startPoints[49].x, 150);
    EXPECT_EQ(doc.m_startPoints[0].segment, -1);

    ASSERT_EQ(doc.m_joints.size(), 2u);
    EXPECT_EQ(doc.m_joints[0].height, 7);
    EXPECT_EQ(doc.m_joints[0].x, 100);
    EXPECT_EQ(doc.m_joints[0].y, 100);
    EXPECT_EQ(doc.m_joints[1].height, 12);
    EXPECT_EQ(doc.m_joints[1].element, 1);
}

// A gauge of 0.5 narrows the bed to 18. A gauge of 3.0 would widen it past the layout's 36 and is
// held there. The half width has to follow in both cases.
TEST(RaumblickDoc, GaugeRecordsSetTheBedWidthCappedAtTheLayoutSize) {
    for (const auto& [gauge, bedWidth] : {std::pair{0.5f, 18.0f}, std::pair{3.0f, 36.0f}}) {
        platform::ArchiveWriter w;
        w.WriteByte(0x07);
        w.WriteFloat(gauge);
        w.WriteFloat(2.0f);
        CRaumblickDoc doc;
        ASSERT_TRUE(doc.ReadExport(MakeTr3("plan.tra", Bytes(w)), "plan.tr3"));
        EXPECT_EQ(doc.m_bedWidth, bedWidth) << gauge;
        EXPECT_EQ(doc.m_halfBedWidth, bedWidth / 2) << gauge;
    }
}

// The limit itself stays: 0.1 is kept, 0.09 goes. Short pieces stand at the front, in the middle
// and at the end, and the kept ones hold their order. No export was read, so this also requires
// ApplySegments to work without a grid.
TEST(RaumblickDoc, DropsShortSegmentsWhenTheyApply) {
    CRaumblickDoc doc;
    for (float length : {0.05f, 0.2f, 0.05f, 0.1f, 0.09f}) {
        Segment3D s;
        s.length = length;
        doc.m_segments.push_back(s);
    }
    doc.ApplySegments();
    ASSERT_EQ(doc.m_segments.size(), 2u);
    EXPECT_EQ(doc.m_segments[0].length, 0.2f);
    EXPECT_EQ(doc.m_segments[1].length, 0.1f);
    EXPECT_TRUE(doc.m_somethingBuilt);
}

// Starts an element whose values hold for the records after it, up to the next header. Only the
// low byte of second reaches the segments, as their flag. continuation 1 makes a line that runs
// back over itself reuse the heights it had on the way out.
void WriteElement(platform::ArchiveWriter& w, int base, int second, int32_t colour, uint16_t width,
                  uint8_t kind, uint8_t continuation) {
    w.WriteByte(0x00);
    w.WriteInt(base);
    w.WriteInt(second);
    w.WriteInt(colour);
    w.WriteWord(width);
    w.WriteByte(kind);
    w.WriteByte(continuation);
}

void WriteGauge(platform::ArchiveWriter& w, float second) {
    w.WriteByte(0x07);
    w.WriteFloat(16.5f / 28); // width code 16
    w.WriteFloat(second);
}

// The record holds the angle in degrees, hence the factor 57.29578, while Segment3D keeps radians.
// The length is the horizontal one, and rise is the height gained from the first end to the
// second.
void WriteSegment(platform::ArchiveWriter& w, float x1, float y1, float x2, float y2, float rise) {
    w.WriteByte(0x0B);
    const float dx = x2 - x1, dy = y2 - y1;
    for (float v : {x1, y1, x2, y2, std::atan2(dy, dx) * 57.29578f, std::hypot(dx, dy), rise})
        w.WriteFloat(v);
}

TEST(RaumblickDoc, SegmentLinesBecomeSegmentsWithTheElementsValues) {
    platform::ArchiveWriter w;
    // Base height 20 plus a rise of 9 gives 20 to 29 for the first segment. Of 0x1234 only 0x34 is
    // kept as the flag.
    WriteElement(w, 20, 0x1234, 0x00112233, 16, 1, 0);
    WriteGauge(w, 1.0f);
    WriteSegment(w, 0, 0, 180, 0, 9);
    WriteSegment(w, 180, 0, 180.005f, 0, 5); // no length: only its rise counts
    WriteSegment(w, 180, 0, 360, 0, 0);
    // A continued line out and back: the way back keeps the heights of the way out.
    WriteElement(w, 10, 0, 0, 16, 1, 1);
    WriteSegment(w, 0, 100, 100, 100, 10);
    WriteSegment(w, 100, 100, 200, 100, 10);
    WriteSegment(w, 200, 100, 100, 100, 10);
    CRaumblickDoc doc;
    ASSERT_TRUE(doc.ReadExport(MakeTr3("plan.tra", Bytes(w)), "plan.tr3"));
    // Two segments from the first element, whose 0.005 long piece is left out, and three from the
    // continued one.
    ASSERT_EQ(doc.m_segments.size(), 5u);
    const Segment3D& s = doc.m_segments[0];
    EXPECT_EQ(std::vector<float>({s.x1, s.y1, s.x2, s.y2, s.z1, s.z2, s.length, s.angle}),
              std::vector<float>({100, 50, 280, 50, 20, 29, 180, 0}));
    // The gauge value 1016 combines the width code 16 with the gauge record's second value of 1.0.
    EXPECT_EQ(std::vector<int>({s.element, s.kind, s.width, s.colour, s.gauge, s.flag}),
              std::vector<int>({1, 1, 16, 0x00112233, 1016, 0x34}));
    EXPECT_EQ(doc.m_segments[1].z1, 34); // each piece starts where the one before ended: 20 + 9 + 5
    // All three records state a rise of 10, yet the third runs from 30 down to 20, because it
    // retraces the second.
    const std::pair<float, float> continued[] = {{10, 20}, {20, 30}, {30, 20}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(doc.m_segments[2 + i].z1, continued[i].first, 1e-4) << i;
        EXPECT_NEAR(doc.m_segments[2 + i].z2, continued[i].second, 1e-4) << i;
    }
    EXPECT_EQ(doc.m_fMinHoehe, 10);
}

// The element lies at 40. A track enters the grid at that height, whereas a road is raised by a
// surface top: 40 + 61 = 101 for a normal one, 40 + 91 = 131 for width 1, and 40 + 62 = 102 for
// the cut-out, which the top byte of the colour selects. Bridges and tracks without a gauge leave
// the grid untouched, and a wall marks its cells as a barrier without giving a height.
TEST(RaumblickDoc, BurnsTheKeptSegmentsIntoTheGrid) {
    // Surface tops of the test header: 91, 61, 62.
    const struct {
        const char* name;
        uint16_t width;
        uint8_t kind;
        int32_t colour;
        bool gauge;
        float height; // at the line's middle, grid point (20, 47)
        uint8_t cell;
    } cases[] = {
        {"track", 16, 1, 0, true, 40, kCellFixed},
        {"road", 16, 2, 0, true, 101, kCellSurface},
        {"narrow road", 1, 2, 0, true, 131, kCellSurface},
        {"road in a frame cut-out", 16, 2, 0x01000000, true, 102, kCellSurface},
        {"bridge", 16, 3, 0, true, kUnknownHeight, kCellFree},
        {"track without gauge", 16, 1, 0, false, kUnknownHeight, kCellFree},
        {"wall", 16, 4, 0, false, kUnknownHeight, kCellBarrier},
    };
    for (const auto& c : cases) {
        platform::ArchiveWriter w;
        WriteElement(w, 40, 0, c.colour, c.width, c.kind, 0);
        if (c.gauge)
            WriteGauge(w, 0.0f);
        WriteSegment(w, 0, 0, 180, 0, 0);
        // About 0.07 long, below the 0.1 that ApplySegments asks for, so tracks, roads and bridges
        // end with one segment. A wall goes to m_structureLines, which that limit does not reach.
        WriteSegment(w, 180, 0, 180.05f, 0.05f, 0); // too short to matter
        CRaumblickDoc doc;
        ASSERT_TRUE(doc.ReadExport(MakeTr3("plan.tra", Bytes(w)), "plan.tr3")) << c.name;
        ASSERT_TRUE(doc.m_grid) << c.name;
        EXPECT_EQ(doc.m_grid->Height(20, 47), c.height) << c.name;
        EXPECT_EQ(doc.m_grid->Kind(20, 47), c.cell) << c.name;
        // This grid point lies away from the line, so its cell must stay free in every case.
        EXPECT_EQ(doc.m_grid->Kind(20, 40), kCellFree) << c.name;
        EXPECT_EQ(doc.m_segments.size(), c.kind <= 3 ? 1u : 0u) << c.name;
        EXPECT_EQ(doc.m_structureLines.size(), c.kind == 4 ? 2u : 0u) << c.name; // walls keep short pieces
    }
}

// Landscape mode 2 alone leaves the ground unfilled, but a rib in the export makes the fill
// necessary. An embedded read does not fill, whatever its mode.
TEST(RaumblickDoc, FillsTheLandscapeAtTheEndOfTheSegmentsUnlessEmbedded) {
    const struct {
        const char* name;
        int mode;
        bool rib;
        bool embedded;
        bool filled;
    } cases[] = {
        {"lines only", 2, false, false, false},
        {"landscape", 0, false, false, true},
        {"ribs", 2, true, false, true},
        {"embedded", 0, false, true, false},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> records = test::StraightRecords(40);
        if (c.rib) {
            platform::ArchiveWriter w;
            WriteRib(w, 0, 0, 0, 300, "Spante");
            records.insert(records.end(), w.Bytes().begin(), w.Bytes().end());
        }
        Tr3TestHeader h;
        h.landscapeMode = c.mode;
        RecordingProgress progress;
        LoadOptions options;
        options.embedded = c.embedded;
        options.progress = &progress;
        CRaumblickDoc doc;
        ASSERT_TRUE(doc.ReadExport(MakeTr3(h, records, !c.embedded), "plan.tr3", options)) << c.name;
        // What counts as unfilled depends on the read: an embedded grid starts at
        // kEmbeddedStartHeight, any other at kUnknownHeight.
        const float unfilled = c.embedded ? kEmbeddedStartHeight : kUnknownHeight;
        EXPECT_EQ(doc.m_grid->Height(20, 47), 40) << c.name;
        EXPECT_EQ(doc.m_grid->Height(20, 40) != unfilled, c.filled) << c.name;
        const bool told =
            std::count(progress.texts.begin(), progress.texts.end(), kCalculateLandscapeText) == 1;
        EXPECT_EQ(told, c.filled) << c.name;
        if (c.filled) {
            // The track at 40 is the only given height, so the filled ground beside it has to stay
            // within 1 of 40.
            EXPECT_NEAR(doc.m_grid->Height(20, 40), 40, 1.0) << c.name;
            EXPECT_EQ(doc.m_fMaxHoehe, doc.m_grid->MaxHeight()) << c.name;
            EXPECT_EQ(std::count(progress.ranges.begin(), progress.ranges.end(), std::make_pair(0, 55)), 1)
                << c.name;
            // The fill changes the dialog's text for its own duration; afterwards the loading text
            // has to be back.
            EXPECT_EQ(progress.texts.back(), kTextLoadTrackPlan) << c.name;
        }
    }
    // A cancel during the fill ends the read: false, no message, nothing kept.
    Tr3TestHeader h;
    h.landscapeMode = 0;
    RecordingProgress cancelling;
    // Twenty polls let the read get as far as the fill and stop it there. The check on the last
    // text proves where it stopped, so if the number of polls before the fill changes, this value
    // has to follow.
    cancelling.cancelAfter = 20;
    LoadOptions options;
    options.progress = &cancelling;
    platform::MessageRecorder messages;
    CRaumblickDoc doc;
    EXPECT_FALSE(doc.ReadExport(MakeTr3(h, test::StraightRecords()), "plan.tr3", options));
    EXPECT_EQ(cancelling.texts.back(), kCalculateLandscapeText);
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_FALSE(doc.m_grid);
    EXPECT_TRUE(doc.m_segments.empty());
}

// With simple lines (landscape mode 4) a joint of an element without width shows as a bar.
TEST(RaumblickDoc, JointsShowAsBarsOnlyWithSimpleLines) {
    for (int mode : {4, 0}) {
        platform::ArchiveWriter w;
        // No element header comes before the joint, so its element has no width. The joint brings
        // its own height, 7, and needs no base height.
        WriteJoint(w, 100, 100, 0, 7);
        test::Tr3TestHeader h;
        h.landscapeMode = mode;
        CRaumblickDoc doc;
        ASSERT_TRUE(doc.ReadExport(MakeTr3(h, Bytes(w)), "plan.tr3")) << mode;
        std::size_t bars = 0;
        for (const platform::scene::VisitedNode& v : doc.m_scene.Walk())
            if (v.node->kind == platform::scene::NodeKind::Box && v.node->flags == 16)
                ++bars;
        EXPECT_EQ(bars, mode == 4 ? 1u : 0u) << mode;
    }
}

TEST(RaumblickDoc, TheSceneIsBuiltInHundredthsBetweenKeptMarkers) {
    CRaumblickDoc doc;
    ASSERT_TRUE(doc.ReadExport(MakeTr3("plan.tra", test::StraightRecords()), "plan.tr3"));
    const platform::scene::Scene& scene = doc.m_scene;
    // A reference into the scene's own root node, so it may be used only until DeleteContents
    // empties the scene below.
    const std::vector<platform::scene::NodeHandle>& top = scene.Find(platform::scene::kRootGroup)->children;
    ASSERT_GE(top.size(), 4u);
    const platform::scene::Node& faces = *scene.Find(top[0]);
    EXPECT_EQ(faces.kind, platform::scene::NodeKind::FaceMode);
    EXPECT_EQ(faces.values[0], 1032);
    EXPECT_EQ(top[1], doc.m_sceneScale);
    EXPECT_EQ(scene.Find(doc.m_sceneScale)->values, (std::array<float, 4>{0.01f, 0.01f, 0.01f, 0}));
    // Fill mode, the landscape's start and its end are kept, in that order.
    const auto at = [&](platform::scene::NodeHandle h) {
        return std::find(top.begin(), top.end(), h) - top.begin();
    };
    EXPECT_LT(at(doc.m_fillMarker), at(doc.m_landscapeStart));
    EXPECT_LT(at(doc.m_landscapeStart), at(doc.m_landscapeEnd));
    EXPECT_EQ(scene.Find(doc.m_landscapeEnd)->values[0], 6914);
    // Emptied with the document.
    doc.DeleteContents();
    // Only the root group is left.
    EXPECT_EQ(doc.m_scene.NodeCount(), 1u);
}

// Without a groundHeight function the cameras ask the document's own grid, so their records must
// come in a section after the track, which is then already burnt in. The track at 40 plus the
// offset 10 gives 50; 1500 is above 1000 and gives 1500 - 10000 = -8500.
TEST(RaumblickDoc, PlacedCamerasStandOnTheGrid) {
    Tr3TestHeader h;
    h.landscapeMode = 0;
    platform::ArchiveWriter cameras;
    WriteCameraSymbol(cameras, 150, 0, "Gleis", 10);  // on the track at 40
    WriteCameraSymbol(cameras, 150, 0, "Hoch", 1500); // its own height
    CRaumblickDoc doc;
    ASSERT_TRUE(doc.ReadExport(test::MakeTr3Sections(h, {test::StraightRecords(40), {}, {}, Bytes(cameras)}),
                               "plan.tr3"));
    ASSERT_EQ(doc.m_placedCameraCount, 2);
    EXPECT_EQ(doc.m_cameras[20].targetY, 50);
    EXPECT_EQ(doc.m_cameras[21].targetY, -8500);
    // Plan point (150, 0) is (250, 50) relative to the origin, which lies on the track.
    EXPECT_EQ(doc.GetHoehe(250, 50), 40);
    EXPECT_EQ(CRaumblickDoc().GetHoehe(250, 50), kUnknownHeight);
}

TEST(RaumblickDoc, ShowsProgressAndStopsOnCancel) {
    const std::vector<uint8_t> file = MakeTr3("plan.tra", test::StraightRecords());
    RecordingProgress progress;
    CRaumblickDoc doc;
    LoadOptions options;
    options.progress = &progress;
    ASSERT_TRUE(doc.ReadExport(file, "plan.tr3", options));
    // One progress step stands for 5000 bytes of the export, rounded down.
    const int total = int(file.size() / 5000);
    ASSERT_FALSE(progress.ranges.empty());
    // Holds only while this export triggers no landscape fill, which would set a range of its own.
    for (const auto& range : progress.ranges)
        EXPECT_EQ(range, std::make_pair(0, total));
    ASSERT_FALSE(progress.positions.empty());
    for (int pos : progress.positions)
        EXPECT_TRUE(pos >= 0 && pos <= total) << pos;
    EXPECT_EQ(progress.texts.front(), kTextLoadTrackPlan);

    // Cancel after the first records: false, no message, nothing of the file kept.
    RecordingProgress cancelling;
    cancelling.cancelAfter = 3;
    platform::MessageRecorder messages;
    options.progress = &cancelling;
    // doc still holds the plan read above, so the empty path and joints afterwards show that a
    // cancelled read clears the earlier contents too.
    EXPECT_FALSE(doc.ReadExport(file, "plan.tr3", options));
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(doc.m_planPath, "");
    EXPECT_EQ(doc.m_joints.size(), 0u);
    // An embedded view shows no progress.
    RecordingProgress unseen;
    options.embedded = true;
    options.progress = &unseen;
    EXPECT_TRUE(doc.ReadExport(MakeTr3("plan.tra", {}, false), "plan.tr3", options));
    // The sum is zero only if the dialog was neither polled for a cancel nor given a range.
    EXPECT_EQ(unseen.polls + unseen.ranges.size(), 0u);
}

TEST(RaumblickDoc, RefusesBadFilesWithAMessageAndAnEmptyDocument) {
    platform::TestFolder folder;
    const std::string whole = (folder.Path() / "ganz.tr3").string();
    const std::vector<uint8_t> bytes = MakeTr3("plan.tra", test::StraightRecords());
    // 0x42 is no known record kind. The reader cannot tell how long such a record is, so it has to
    // refuse the export instead of skipping ahead.
    std::vector<uint8_t> unknown = MakeTr3("plan.tra", {0x42});
    const std::string cutPath = (folder.Path() / "kurz.tr3").string();
    {
        // The stream is a temporary that closes at the end of this statement, so the shortened
        // file is fully written before it is opened for reading.
        std::ofstream(cutPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size() - 3));
    }
    const std::string noData = (folder.Path() / "symbol.tr3").string();
    { std::ofstream(noData, std::ios::binary).put('\0'); }

    // A missing file and a folder give the same message, a lone zero byte counts as an export
    // without 3D data, and a file lacking its last three bytes is reported by its file name.
    const struct {
        std::string path;
        std::string text; // part of the message
    } cases[] = {
        {(folder.Path() / "fehlt.tr3").string(), kTextCannotOpen},
        {folder.Path().string(), kTextCannotOpen},
        {noData, kTextNoThreeDData},
        {cutPath, "kurz.tr3\" cannot be read: it ends too early"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CRaumblickDoc doc;
        platform::MessageRecorder messages;
        EXPECT_FALSE(doc.OnOpenDocument(c.path));
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_NE(messages.Last().text.find(c.text), std::string::npos) << messages.Last().text;
    }
    {
        CRaumblickDoc doc;
        platform::MessageRecorder messages;
        EXPECT_FALSE(doc.ReadExport(unknown, "fremd.tr3"));
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_NE(messages.Last().text.find("\"fremd.tr3\""), std::string::npos);
        EXPECT_NE(messages.Last().text.find("unknown kind 0x42"), std::string::npos);
    }
    // A symbol without 3D data tells the host window when there is one.
    {
        // With a hostNotice set, the text goes there and no message may appear besides.
        CRaumblickDoc doc;
        std::string notice;
        platform::MessageRecorder messages;
        LoadOptions options;
        options.hostNotice = [&](const std::string& text) { notice = text; };
        EXPECT_FALSE(doc.ReadExport(std::vector<uint8_t>{0x00}, "symbol.tr3", options));
        EXPECT_EQ(notice, kTextNoThreeDData);
        EXPECT_EQ(messages.Count(), 0u);
    }
    // Every cut of a whole export is refused and leaves nothing of it in the document.
    for (std::size_t size = 0; size < bytes.size(); size += (size < 20100 ? 4999 : 1)) {
        CRaumblickDoc doc;
        platform::MessageRecorder messages;
        EXPECT_FALSE(doc.ReadExport(std::span<const uint8_t>(bytes.data(), size), "x.tr3")) << size;
        EXPECT_EQ(messages.Count(), 1u) << size;
        EXPECT_EQ(doc.m_planPath, "") << size;
        EXPECT_EQ(doc.m_joints.size(), 0u) << size;
    }
}

// An empty frame view, mode 3, is still a successful read: the user gets one message and the
// document stays filled. Mode 2 with the same empty plan stays silent.
TEST(RaumblickDoc, WarnsWhenAFrameViewHasNothingToShow) {
    for (int mode : {2, 3}) {
        Tr3TestHeader h;
        h.landscapeMode = mode;
        CRaumblickDoc doc;
        platform::MessageRecorder messages;
        EXPECT_TRUE(doc.ReadExport(MakeTr3(h), "plan.tr3"));
        ASSERT_EQ(messages.Count(), mode == 3 ? 1u : 0u);
        if (mode == 3) {
            EXPECT_EQ(messages.Last().text, kTextEmptyFrameView);
        }
    }
}

} // namespace
} // namespace raumblick
