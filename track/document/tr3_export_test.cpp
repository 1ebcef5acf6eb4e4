/*
 * Exports small plans through CTrackDoc::WriteTr3File and checks the resulting bytes, the messages
 * and the 3D origin left in the document. Expected headers are built with Bytes, while RecordWalk
 * turns what follows the header into a list of tags that shows which pass wrote what. A test adds
 * its definitions, rebuilds the symbol maps, places elements and then exports. RecordWalk has to
 * start exactly behind the header, so most tests compute that offset from the preview size and
 * HeaderAfterPreview. The polygon splitting and the carrier walk are tested directly, without a
 * file.
 */
#include "platform/base/archive.h"
#include "platform/base/folders.h"
#include "track/document/plan_test_fixture.h"
#include "track/document/tr3_export.h"
#include "track/document/tr3_sink.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Little-endian bytes made by hand, independent of the archive writer.
struct Bytes {
    std::string s;
    Bytes& u8(int v) {
        s.push_back(static_cast<char>(v));
        return *this;
    }
    // Low byte first: 3005 is 0x0BBD and goes out as BD 0B.
    Bytes& u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
    // The unsigned copy makes the right shift fill with zeros, so -1 gives FF FF FF FF and
    // negative extents need no special case.
    Bytes& i32(int32_t v) {
        const auto u = static_cast<uint32_t>(v);
        return u16(static_cast<int>(u & 0xFFFF)).u16(static_cast<int>(u >> 16));
    }
    // Writes the bit pattern, not a converted number: 1.0f is 0x3F800000 and becomes 00 00 80 3F.
    Bytes& f32(float v) { return i32(std::bit_cast<int32_t>(v)); }
    // The length is a single byte cut by u8, so 256 characters would announce a length of 0.
    Bytes& str(const std::string& t) { // short strings only
        u8(static_cast<int>(t.size()));
        s += t;
        return *this;
    }
    Bytes& zeros(int n) {
        s.append(static_cast<size_t>(n), '\0');
        return *this;
    }
};

// Reads the records after the header the way the 3D view frames them: their tags in order.
class RecordWalk {
public:
    // Keeps a reference to the bytes, not a copy. A temporary string is fine only if Tags() is
    // called in the same full expression.
    explicit RecordWalk(const std::string& bytes, size_t at) : m_b(bytes), m_at(at) {}

    // Moves m_at to the end and fills counts on the way, so a walker can be used once; a second
    // call returns an empty list. Each tag is stored before its payload is skipped, which keeps an
    // unknown tag visible in the result.
    std::vector<int> Tags() {
        std::vector<int> tags;
        while (m_at < m_b.size()) {
            const int tag = U8();
            tags.push_back(tag);
            Skip(tag);
        }
        return tags;
    }
    // The point counts of the polygon records.
    std::vector<int> counts;

private:
    // Without the cast to uint8_t, a signed char would turn 0xFF into -1 and the pass ends would
    // match no case in Skip.
    int U8() { return static_cast<uint8_t>(m_b.at(m_at++)); }
    void Str() {
        const int n = U8();
        m_at += static_cast<size_t>(n);
    }
    // Steps over the payload only, as the tag byte has been read already. The sizes must follow
    // the writer's record layouts: one wrong length makes the next payload byte look like a tag.
    void Skip(int tag) {
        switch (tag) {
        case 0x00:
            m_at += 16;
            break;
        case 0x01:
        case 0x0B:
            m_at += 28;
            break;
        // Four bytes, the point count, then two floats for each point. A closed triangle has 4
        // points, so 4 + 1 + 32 = 37 bytes follow the tag.
        case 0x02: {
            m_at += 4;
            const int n = U8();
            counts.push_back(n);
            m_at += static_cast<size_t>(n) * 8;
            break;
        }
        case 0x03:
            m_at += 1;
            break;
        case 0x04:
        case 0x08:
        case 0x09:
            m_at += 12;
            break;
        case 0x05:
            m_at += 33;
            break;
        case 0x06:
            m_at += 16;
            Str();
            break;
        case 0x07:
            m_at += 8;
            break;
        case 0x0C:
            m_at += 24;
            Str();
            // The byte behind the text chooses the length of the tail. U8() itself advances m_at;
            // the right side of += is evaluated first, so that step is kept.
            m_at += U8() == 0 ? 8 : 20;
            break;
        // 2 for the key, 5 floats, 1 byte and a last float: 2 + 20 + 1 + 4 = 27, as built by hand
        // in the bridge test.
        case 0x0D:
            m_at += 27;
            break;
        case 0x0E:
            m_at += 9;
            break;
        case 0x0F:
            m_at += 16;
            break;
        case 0x10:
            m_at += 24;
            Str();
            m_at += 4;
            break;
        // Two wire ends of 37 bytes each: 8 floats, one byte and one INT.
        case 0xF9:
            m_at += 2 * 37;
            break;
        case 0xFA:
            m_at += 18;
            break;
        case 0xFB:
            m_at += 3;
            Str();
            m_at += 30;
            break;
        // The pass ends are bare tags without payload.
        case 0xFC:
        case 0xFD:
        case 0xFE:
        case 0xFF:
            break;
        // The length of an unknown record can't be known, so the walk stops here instead of
        // reporting follow-up errors from misread bytes.
        default:
            ADD_FAILURE() << "unknown tag " << tag << " at " << m_at - 1;
            m_at = m_b.size();
        }
    }
    const std::string& m_b;
    size_t m_at;
};

// Mark, width, height and pixels, 20009 bytes in all. 400 x 400 pixels at one bit each make the
// 20000.
constexpr size_t kLargePreview = 1 + 4 + 4 + 20000;

class Tr3ExportTest : public PlanTest {
protected:
    Tr3ExportTest() {
        // A straight whose body is a track: end record, width, two segments.
        AddDef(kTrack, "Gleis", "G1", "", "G", 1, 100, "Track\n", "B16,BL50,AL50,BE", 2);
        app().RebuildSymbolMaps();
    }
    std::string Export(CTrackDoc& doc, int variant, bool oneSymbol = false) {
        const auto path = Root() / "track.tr3";
        // EXPECT, because ASSERT can't be used in a function that returns a value. If no file was
        // written, the result is an empty string.
        EXPECT_TRUE(doc.WriteTr3File(variant, path, oneSymbol));
        std::ifstream in(path, std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        std::filesystem::remove(path);
        return bytes;
    }
    // The size of the header of doc's export after the preview block.
    static size_t HeaderAfterPreview(const CTrackDoc& doc) {
        // The length is taken after conversion to the file's encoding, where an umlaut is one byte
        // rather than two. Everything but the path adds up to 733 bytes, counting each of the 20
        // camera names as a lone length byte; a document with a named camera has a longer header.
        std::string path = platform::ToFileName(doc.GetPathName());
        return 1 + path.size() + 1 + 4 * 2 + 4 * 2 + 1 + 1 + 4 * 5 + 4 + 4 + 4 + 4 + 16 + 4 + 8 + 580 + 20 +
               20 + 29;
    }
    static constexpr uint16_t kTrack = 2001;
};

TEST_F(Tr3ExportTest, OneStraightHeaderMatchesHandMadeBytesAndPassesEnd) {
    CTrackDoc doc;
    // Its middle, the reference point, lies on x 0.
    doc.AddElement(kTrack, -50.0f, 0.0f, 0.0f, 0, 9, 0);
    Plan3dSettings& s3 = doc.Settings3d();
    // The numbers differ from one another so that two swapped header fields show up in the
    // comparison.
    s3.terrain = 7;
    s3.createBridges = 1;
    s3.ribCutTracks = 91;
    s3.ribCutRoads = 61;
    s3.ribCutSpecial = 62;
    s3.ballastDistance = 81;
    s3.referenceHeight = -20;
    // Marks on the first and last byte of the 580 reveal a block that is shifted or cut short.
    s3.cameraRecords[0] = 0x11;
    s3.cameraRecords[579] = 0x22;
    s3.cameraNames[0] = "Bahnhof \xE4";
    s3.lightValues[19] = 0x33;
    s3.currentViewRecord[28] = 0x44;
    doc.m_nFrameThickness = 18;
    const auto planPath = Root() / "Gleisplan \xC3\xA4.tra";
    // Saving gives the document its path name, which the header repeats. The umlaut in it tests
    // the conversion: C3 A4 here, E4 in the export.
    ASSERT_TRUE(doc.DoSave(planPath, 140, false));

    const std::string bytes = Export(doc, kTr3Complete);
    const std::array<int, 4> ext = doc.PlanExtents();
    EXPECT_EQ(ext[0], -1); // the minimum x of 0 reads as -1
    ASSERT_GT(bytes.size(), kLargePreview);
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xC8);

    // The header holds the path with backslashes, whatever separator the host uses.
    std::string folder = Root().string();
    std::replace(folder.begin(), folder.end(), '/', '\\');
    Bytes want;
    want.str(folder + "\\Gleisplan \xE4.tra").str("");
    want.f32(TheTrackApp().GetGaugeRatio()).f32(TheTrackApp().GetScaleRatio());
    // 70 is the default routeWidth of Tr3Settings and 18 the frame thickness set above.
    want.i32(7).i32(kTr3Complete).u8(1).u8(1).i32(70).i32(18).i32(91).i32(61).i32(62);
    want.u8(1).u8(1).u8(0).u8(1).i32(1).u8(1).u8(0).u8(1).u8(0).i32(81);
    want.i32(-1).i32(ext[1]).i32(ext[2]).i32(ext[3]).i32(-20);
    // The first export fixes the 3D origin at the minimum corner.
    want.f32(0.0f).f32(0.0f);
    // 1 + 578 + 1 gives the 580 bytes of camera records.
    want.u8(0x11).zeros(578).u8(0x22);
    want.str("Bahnhof \xE4");
    for (int i = 1; i < 20; ++i)
        want.str("");
    want.zeros(19).u8(0x33).zeros(28).u8(0x44);
    // Stops the test if the export is too short, before the comparison and the walk use offsets
    // inside it.
    ASSERT_GE(bytes.size(), kLargePreview + want.s.size());
    EXPECT_EQ(bytes.substr(kLargePreview, want.s.size()), want.s);
    // The stored origin is -1 although the header has 0, so the header's pair is not simply a copy
    // of originX and originY.
    EXPECT_EQ(s3.originX, -1);
    EXPECT_EQ(s3.originY, ext[2]);
    EXPECT_TRUE(doc.IsModified());

    RecordWalk walk(bytes, kLargePreview + want.s.size());
    const std::vector<int> tags = walk.Tags();
    // All six track records stand before 0xFF, so the first pass writes them and the other three
    // passes add only their end marks.
    const std::vector<int> expected{0x00, 0x0F, 0x07, 0x0B, 0x0B, 0x0F, 0xFF, 0xFE, 0xFD, 0xFC};
    EXPECT_EQ(tags, expected);
    EXPECT_EQ(static_cast<uint8_t>(bytes.back()), 0xFC);
}

// Which variants write the track: the frame's view has plates only.
TEST_F(Tr3ExportTest, VariantsDecideWhetherTracksGoIn) {
    CTrackDoc doc;
    doc.AddElement(kTrack, 50.0f, 20.0f, 0.0f, 0, 9, 0);
    struct Case {
        int variant;
        std::vector<int> tags;
    } cases[] = {
        {kTr3Complete, {0x00, 0x0F, 0x07, 0x0B, 0x0B, 0x0F, 0xFF, 0xFE, 0xFD, 0xFC}},
        {kTr3FromShell, {0x00, 0x0F, 0x07, 0x0B, 0x0B, 0x0F, 0xFF, 0xFE, 0xFD, 0xFC}},
        {kTr3FromFrame, {0xFF, 0xFE, 0xFD, 0xFC}},
        {kTr3Quick, {0x00, 0x0F, 0x07, 0x0B, 0x0B, 0x0F, 0xFF, 0xFE, 0xFD, 0xFC}},
    };
    for (const Case& c : cases) {
        // The plan was never saved, so its path is empty and the records start at 20009 + 733 =
        // 20742.
        const std::string bytes = Export(doc, c.variant);
        EXPECT_EQ(RecordWalk(bytes, kLargePreview + HeaderAfterPreview(doc)).Tags(), c.tags) << c.variant;
    }
    // A hidden layer stays out of the quick view only.
    doc.Layers()[9].visibility = 0;
    EXPECT_EQ(RecordWalk(Export(doc, kTr3Quick), kLargePreview + HeaderAfterPreview(doc)).Tags(),
              (std::vector<int>{0xFF, 0xFE, 0xFD, 0xFC}));
    // The layer is still hidden here, but it is in3d that takes the track out of the complete
    // export.
    doc.Layers()[9].in3d = 0;
    EXPECT_EQ(RecordWalk(Export(doc, kTr3Complete), kLargePreview + HeaderAfterPreview(doc)).Tags(),
              (std::vector<int>{0xFF, 0xFE, 0xFD, 0xFC}));
}

TEST_F(Tr3ExportTest, EmptyAndOneSymbolExports) {
    CTrackDoc empty;
    const std::string bytes = Export(empty, kTr3Complete);
    // Without elements only the four pass ends follow the header: 20742 + 4 = 20746 bytes.
    EXPECT_EQ(bytes.size(), kLargePreview + HeaderAfterPreview(empty) + 4);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "\xFF\xFE\xFD\xFC");

    CTrackDoc one;
    one.AddElement(kSymbol, 0.0f, 0.0f, 0.0f, 0, 9, 0);
    const std::string symbol = Export(one, kTr3Complete, true);
    EXPECT_EQ(static_cast<uint8_t>(symbol[0]), 0xC8);
    EXPECT_EQ(symbol[1], '\0'); // the empty path name follows the mark at once
    // With oneSymbol the preview shrinks to its mark, so the header starts at 1 instead of 20009.
    // The symbol's record comes in the fourth pass, between 0xFD and 0xFC.
    EXPECT_EQ(RecordWalk(symbol, 1 + HeaderAfterPreview(one)).Tags(),
              (std::vector<int>{0xFF, 0xFE, 0xFD, 0xFA, 0xFC}));
}

// One element of each kind and the records it gives, pass ends included.
TEST_F(Tr3ExportTest, RecordFormsOfTheKinds) {
    // The position of a tag among the pass ends is part of the check. An element can write in
    // several passes: the bridge gives 0x0D in the second and 0xFA in the fourth. The two backdrop
    // rows differ in the first number after Ku: with 1 the 0x0C record is written, with 0 it is
    // left out.
    struct Case {
        const char* name;
        std::string designation, model, kind, description;
        float first, length;
        int ends;
        uint16_t key, flags;
        std::vector<int> tags;
    } cases[] = {
        {"plate edge",
         "Platte",
         "",
         "G",
         "T0,0,Dp,500,",
         1,
         0,
         0,
         3001,
         0,
         {0x03, 0x01, 0xFF, 0xFE, 0xFD, 0xFC}},
        {"plate with backdrop",
         "Platte",
         "",
         "G",
         "T0,0,Dp,500,#\xA1Ku1,2,3,4,5,6,7,8,9,10,wald.bmp",
         1,
         0,
         0,
         3002,
         0,
         {0x03, 0x01, 0x0C, 0xFF, 0xFE, 0xFD, 0xFC}},
        {"backdrop without size",
         "Platte",
         "",
         "G",
         "T0,0,Dp,500,#\xA1Ku0,2,3,4,5,6,7,8,9,10,wald.bmp",
         1,
         0,
         0,
         3003,
         0,
         {0x03, 0x01, 0xFF, 0xFE, 0xFD, 0xFC}},
        {"rib", "Spante", "", "G", "T30,0,PTp,200,", 1, 0, 0, 3004, 0, {0x06, 0xFF, 0xFE, 0xFD, 0xFC}},
        {"bridge",
         "Bruecke",
         "",
         "S",
         "NSbruecke,S40,N",
         1,
         0,
         0,
         3005,
         0,
         {0xFF, 0x0D, 0xFE, 0xFD, 0xFA, 0xFC}},
        {"tunnel",
         "Tunnel",
         "tunnel.fwk",
         "S",
         "NStunnel:2,H80,90,100,-90,40,Z",
         1,
         0,
         0,
         3006,
         0,
         {0xFF, 0xFB, 0x00, 0x02, 0xFE, 0xFD, 0xFC}},
        {"freehand line for 3D",
         "Linie",
         "",
         "S",
         "IT0,100,",
         0,
         0,
         0,
         3007,
         0x0010,
         {0xFF, 0xFE, 0x00, 0x02, 0xFD, 0xFA, 0xFC}},
        {"model file", "Haus", "haus.fwk", "S", "T0,20,", 1, 0, 0, 3008, 0, {0xFF, 0xFE, 0xFD, 0xFB, 0xFC}},
        {"marker", "Marke", "", "G", "T0,20,", 1, 0, 0, 998, 0, {0xFF, 0xFE, 0xFD, 0x04, 0xFC}},
        {"built-in model", "Signal", "", "A", "T0,20,", 1, 0, 0, 3009, 0, {0xFF, 0xFE, 0xFD, 0xFA, 0xFC}},
        {"building block",
         "Block",
         "",
         "G",
         "I1,I20,I30,IL40,ITp+,50,",
         0,
         0,
         0,
         3010,
         0,
         {0xFF, 0xFE, 0xFD, 0x05, 0xFC}},
        {"catenary wire", "Fahrdraht", "", "D", "", 1, 0, 0, 30010, 0, {0xFF, 0xFE, 0xFD, 0xF9, 0xFC}},
        {"camera",
         "Kamera",
         "",
         "G",
         "NSkamera;10;45;50,N",
         1,
         0,
         0,
         3011,
         0,
         {0xFF, 0xFE, 0xFD, 0x10, 0xFC}},
        {"end piece",
         "Prellbock",
         "",
         "G",
         "L20,E",
         1,
         20,
         1,
         3012,
         0,
         {0x00, 0x0F, 0x0F, 0x08, 0xFF, 0xFE, 0xFD, 0xFC}},
    };
    for (const Case& c : cases) {
        // Definitions are added to the same app in each round, hence a separate key for each row.
        // The document is new each time, so the tags come from one element alone.
        AddDef(c.key, c.designation, "", c.model, c.kind, c.first, c.length, "Text\n", c.description, c.ends);
        app().RebuildSymbolMaps();
        CTrackDoc doc;
        doc.AddElement(c.key, 10.0f, 10.0f, 0.0f, 0, 9, c.flags);
        const std::string bytes = Export(doc, kTr3Complete);
        EXPECT_EQ(RecordWalk(bytes, kLargePreview + HeaderAfterPreview(doc)).Tags(), c.tags) << c.name;
    }
}

TEST_F(Tr3ExportTest, BridgeWithOneNumberTakesItTwiceAndWireWithoutPolesStaysUnsnapped) {
    AddDef(3005, "Bruecke", "", "", "G", 1, 0, "Bridge\n", "NSbruecke,S40,N", 0);
    AddDef(30010, "Fahrdraht", "", "", "D", 1, 0, "Wire\n", "", 0);
    app().RebuildSymbolMaps();
    CTrackDoc doc;
    CGleis* track = doc.AddElement(kTrack, 0.0f, 0.0f, 0.0f, 0, 9, 0);
    track->m_nHeight0 = 55;
    CGleis* bridge = doc.AddElement(3005, 30.0f, 0.0f, 0.0f, 0, 9, 0);
    // The bridge gets no height of its own; the 55 expected at the end of its record is the
    // track's m_nHeight0, reached through this anchor.
    bridge->m_pAnchor1 = track;
    CGleis* wire = doc.AddElement(30010, 5.0f, 6.0f, 0.0f, 0, 9, 0);
    // The wire runs 100 along x from 5, which gives the ends 5 and 105 below, both at y 6.
    wire->m_fExtraFloat = 100.0f;
    const std::string bytes = Export(doc, kTr3Complete);

    Bytes bridgeRecord;
    bridgeRecord.u8(0x0D).u16(3005).f32(30.0f).f32(0.0f).f32(0.0f).f32(40.0f).f32(40.0f).u8(0).f32(55.0f);
    // Searches the whole file, because the records of the track and the wire surround this one.
    EXPECT_NE(bytes.find(bridgeRecord.s), std::string::npos);
    Bytes wireRecord;
    wireRecord.u8(0xF9);
    // No pole is near to move the ends, so the same x and y appear three times in each of them.
    for (float x : {5.0f, 105.0f})
        wireRecord.f32(x).f32(6.0f).u8(0).f32(x).f32(6.0f).f32(0.0f).f32(x).f32(6.0f).f32(FLT_MAX).i32(0);
    EXPECT_NE(bytes.find(wireRecord.s), std::string::npos);
}

// Point counts are one byte: long outlines go into several records that share their joints.
TEST(Tr3ByteSinkTest, LongPolygonsAreSplitNeverWrapped) {
    // A record takes at most 254 points, and a closed outline repeats its first point at the end.
    // 300 closed vertices are 301 points: 254, then the joint and the remaining 47, so 48. 600
    // open points give 254, then the joint with 253 new ones, then the joint with the last 93, so
    // 94.
    struct Case {
        size_t vertices;
        bool closed;
        std::vector<int> counts;
    } cases[] = {
        {3, true, {4}},      {253, true, {254}},     {254, true, {254, 2}},        {300, true, {254, 48}},
        {254, false, {254}}, {255, false, {254, 2}}, {600, false, {254, 254, 94}},
    };
    for (const Case& c : cases) {
        // Each x equals its index, so a joint can be recognised by its value.
        std::vector<CFloatPoint> points;
        for (size_t i = 0; i < c.vertices; ++i)
            points.emplace_back(static_cast<float>(i), 0.0f);
        platform::ArchiveWriter ar;
        Tr3ByteSink sink(ar);
        if (c.closed)
            sink.PolygonRecord(7, points);
        else
            sink.OpenLineRecord(points);
        const std::string bytes(reinterpret_cast<const char*>(ar.Bytes().data()), ar.Bytes().size());
        RecordWalk walk(bytes, 0);
        // Called for its effect on counts; the tags themselves don't matter here.
        walk.Tags();
        EXPECT_EQ(walk.counts, c.counts) << c.vertices;
        // The second record starts at the point the first ended with.
        if (c.counts.size() > 1) {
            float firstOfSecond = 0.0f;
            // Skips the first record (tag, 4 bytes, count, 254 points) and the start of the
            // second: 6 + 2032 + 6 = 2044. The copy avoids reading a float from an unaligned
            // address.
            std::memcpy(&firstOfSecond, bytes.data() + 1 + 4 + 1 + 254 * 8 + 1 + 4 + 1, 4);
            EXPECT_EQ(firstOfSecond, 253.0f);
        }
    }
}

TEST_F(Tr3ExportTest, FailedWriteKeepsTheOldFileAndReports) {
    CTrackDoc doc;
    doc.AddElement(kTrack, 0.0f, 0.0f, 0.0f, 0, 9, 0);
    const auto path = Root() / "track.tr3";
    const auto link = Root() / "other.tr3";
    { std::ofstream(path) << "old"; }
    // A file with a second hard link is not replaced (it would part from its link).
    std::filesystem::create_hard_link(path, link);
    // Has to exist before the failing call to catch its message.
    platform::MessageRecorder messages;
    EXPECT_FALSE(doc.WriteTr3File(kTr3Complete, path));
    ASSERT_EQ(messages.Count(), 1u);
    // rfind from position 0 tests the beginning only, which leaves the cause number open.
    EXPECT_EQ(messages.Last().text.rfind("Fehler beim Erzeugen von track.tr3 (", 0), 0u);
    EXPECT_EQ(messages.Last().flags & platform::MB_ICONMASK, platform::MB_ICONSTOP);
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    std::filesystem::remove(path);
    std::filesystem::remove(link);
    // A folder that does not exist.
    EXPECT_FALSE(doc.WriteTr3File(kTr3Complete, Root() / "missing" / "track.tr3"));
    // The recorder was not reset, so 2 means one message for each failed write.
    EXPECT_EQ(messages.Count(), 2u);
}

TEST_F(Tr3ExportTest, OriginIsFixedOnceAndMarksThePlan) {
    CTrackDoc doc;
    doc.AddElement(kTrack, 50.0f, 20.0f, 0.0f, 0, 9, 0);
    // Cleared after adding the element, so that a set flag can only come from the export.
    doc.SetModifiedFlag(false);
    Export(doc, kTr3Complete);
    const std::array<int, 4> ext = doc.PlanExtents();
    // With a minimum of 0, an origin still at 0 would pass the next check without having been
    // fixed.
    ASSERT_NE(ext[0], 0);
    EXPECT_EQ(doc.Settings3d().originX, ext[0]);
    EXPECT_EQ(doc.Settings3d().originY, ext[2]);
    EXPECT_TRUE(doc.IsModified());
    // Later exports keep it where it is, and leave the plan unmodified.
    doc.SetModifiedFlag(false);
    // Lies beyond the old minimum corner on both axes, so an origin computed afresh would differ
    // from ext.
    doc.AddElement(kTrack, -200.0f, -300.0f, 0.0f, 0, 9, 0);
    doc.SetModifiedFlag(false);
    Export(doc, kTr3Complete);
    EXPECT_EQ(doc.Settings3d().originX, ext[0]);
    EXPECT_EQ(doc.Settings3d().originY, ext[2]);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(Tr3ExportTest, CarrierWalkEndsAtTheFirstTrackOrARepeat) {
    CTrackDoc doc;
    CGleis* track = doc.AddElement(kTrack, 0.0f, 0.0f, 0.0f, 0, 9, 0);
    CGleis* a = doc.AddElement(kSymbol, 0.0f, 0.0f, 0.0f, 0, 9, 0);
    CGleis* b = doc.AddElement(kSymbol, 0.0f, 0.0f, 0.0f, 0, 9, 0);
    a->m_pAnchor1 = b;
    b->m_pAnchor1 = track;
    // Two steps: the symbol b has no ends and is passed over, and the walk stops at the track.
    EXPECT_EQ(CarrierTrackOf(*a), track);
    // A circle of two elements. The walk must notice the repeat, or it would never return.
    b->m_pAnchor1 = a;
    EXPECT_EQ(CarrierTrackOf(*a), nullptr);
    // The shortest circle, an element anchored to itself.
    a->m_pAnchor1 = a;
    EXPECT_EQ(CarrierTrackOf(*a), nullptr);
}

} // namespace
