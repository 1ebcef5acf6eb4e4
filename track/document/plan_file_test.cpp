#include "platform/base/archive.h"
#include "track/document/document_texts.h"
#include "track/document/element_record.h"
#include "track/document/plan_file.h"
#include "track/document/plan_preview.h"
#include "track/document/plan_test_fixture.h"
#include "track/library/geometry.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian bytes written field by field, for files laid out by hand.
struct HandBytes {
    Bytes b;
    HandBytes& Byte(int v) {
        b.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    HandBytes& Word(int v) { return Byte(v & 0xFF).Byte((v >> 8) & 0xFF); }
    HandBytes& Dword(uint32_t v) {
        return Word(static_cast<int>(v & 0xFFFF)).Word(static_cast<int>(v >> 16));
    }
    HandBytes& Float(float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        return Dword(v);
    }
    HandBytes& Text(const std::string& t) {
        Byte(static_cast<int>(t.size()));
        for (char c : t)
            Byte(static_cast<uint8_t>(c));
        return *this;
    }
    HandBytes& Hex(std::initializer_list<int> bytes) {
        for (int v : bytes)
            Byte(v);
        return *this;
    }
};

Bytes Slice(const Bytes& b, size_t from, size_t n) {
    return Bytes(b.begin() + static_cast<long>(from), b.begin() + static_cast<long>(from + n));
}

class PlanFileTest : public PlanTest {
protected:
    // The plan as the file writer stores it in the given format, without preview.
    Bytes Store(CTrackDoc& doc, int version, bool h02l = false) {
        platform::MessageRecorder noView;
        app().m_nFileVersionCode = version;
        app().m_bH02L = h02l;
        platform::ArchiveWriter ar;
        doc.Serialize(ar);
        app().m_nFileVersionCode = 140;
        app().m_bH02L = false;
        return ar.TakeBytes();
    }

    // Reads bytes into a fresh document; false when loading failed.
    bool Load(CTrackDoc& doc, const Bytes& bytes) {
        try {
            platform::ArchiveReader ar(std::span<const uint8_t>(bytes), &PlanClassRegistry());
            doc.Serialize(ar);
            return true;
        } catch (const platform::ArchiveError&) {
            return false;
        } catch (const PlanLoadReported&) {
            return false;
        }
    }

    // Two straights joined end 2 to end 1, a cable, and a turnout with a docked symbol.
    void BuildSample(CTrackDoc& doc) {
        CGleis* a = doc.AddElement(kStraight, 0, 0, 0, 0, 3, 0);
        CGleis* b = doc.AddElement(kStraight, 100, 0, 0, 0, 3, kFlagTunnel);
        a->m_arrEndLinks[1] = b;
        b->m_arrEndLinks[0] = a;
        CGleis* cable = doc.AddElement(999, 5, 5, 0, 0, 4, 0);
        cable->m_strText = "NS1,NT0,100,";
        cable->m_colour2 = 0x0000FF;
        CGleis* t = doc.AddElement(kTurnout, 300, 0, 1.5f, 1, 5, 0);
        t->m_nHeight0 = -12;
        t->m_nHeight1 = 25;
        t->m_colour = 0x00123456;
        t->m_strText = "W1\\Left";
        t->m_strText2 = "second";
        t->m_fTextSize = 30;
        t->m_fTextAngle = 0.5f;
        t->m_endAttr = {1, 2, 4, 8};
        t->m_wFlags = 0x2402;
        t->m_nKindValue = 3;
        t->m_extraByte = 7;
        CGleis* s = doc.AddElement(kSymbol, 310, 10, 0, 0, 5, 0);
        s->m_pAnchor1 = t;
        doc.m_layerName[3] = "Tracks";
        doc.m_layerColour[3] = 0x00C08040;
        doc.m_layerVisibility[4] = 2;
        doc.m_layerFixed[5] = 1;
        doc.m_viewUsed[1] = 1;
        doc.m_viewName[1] = "North";
        doc.m_moduleNames[2] = "Module";
        doc.m_strProfilePath = "profile.prf";
        doc.m_cameraNames[0] = "Cam";
    }
};

TEST_F(PlanFileTest, EveryFormatRoundTripsByteForByte) {
    for (int version : {140, 110, 100, 90, 80, 70, 61}) {
        CTrackDoc doc;
        BuildSample(doc);
        const Bytes first = Store(doc, version);
        CTrackDoc reread;
        ASSERT_TRUE(Load(reread, first)) << version;
        EXPECT_EQ(Store(reread, version), first) << version;
    }
}

// Two joined straights as the Parts lay the element list out, in the current and the oldest
// format: a wrong field order cannot pass by being symmetric.
TEST_F(PlanFileTest, ElementListMatchesTheHandLayout) {
    struct Case {
        int version;
        Bytes recordA;
        Bytes recordB;
    };
    const Bytes zeros12(12, 0);
    auto recordA = [&](int versionByte, bool full) {
        HandBytes h;
        h.Hex({0xE9, 0x03}).Hex({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Hex({0, 0, 0, versionByte});
        h.Hex({0, 0, 0, 0}).Hex({0, 0, 0, 0}).Hex({0}).Hex({0, 0}).Hex({0x8B, 0x18});
        if (full)
            h.Hex({0, 0, 0, 0}).Hex({0}).Hex({0}).Hex({0, 0, 0, 0}).Hex({0});
        h.Hex({0, 0, 2, 0});
        return h.b;
    };
    auto recordB = [&](int versionByte, bool full) {
        HandBytes h;
        h.Hex({0xE9, 0x03}).Hex({0, 0, 0xC8, 0x42, 0, 0, 0, 0, 0, 0, 0, 0}).Hex({0, 0, 0, versionByte});
        h.Hex({0, 0, 0, 0}).Hex({0, 0, 0, 0}).Hex({0}).Hex({0, 0}).Hex({0x8B, 0x18});
        if (full)
            h.Hex({0, 0, 0, 0}).Hex({0}).Hex({0}).Hex({0, 0, 0, 0}).Hex({0});
        h.Hex({1, 0, 0, 0});
        return h.b;
    };
    const Case cases[] = {{140, recordA(140, true), recordB(140, true)},
                          {61, recordA(10, false), recordB(10, false)}};
    for (const Case& c : cases) {
        CTrackDoc doc;
        CGleis* a = doc.AddElement(kStraight, 0, 0, 0, 0, 0, 0);
        CGleis* b = doc.AddElement(kStraight, 100, 0, 0, 0, 0, 0);
        a->m_arrEndLinks[1] = b;
        b->m_arrEndLinks[0] = a;
        const Bytes file = Store(doc, c.version);
        HandBytes expected;
        expected.Hex({0x00, 0x02, 0x00, 0xFF, 0xFF, 0x05, 0x00, 0x06, 0x00, 'C', 'G', 'l', 'e', 'i', 's'});
        expected.b.insert(expected.b.end(), c.recordA.begin(), c.recordA.end());
        expected.Hex({0x01, 0x80});
        expected.b.insert(expected.b.end(), c.recordB.begin(), c.recordB.end());
        // Settings block: marker, 99 layers, current layer 9, curve direction, item number mode,
        // automatic tracking, additional information, then layer 1 with its NUL-RGB name.
        expected.Hex({0xA0, 0x63, 0x09, 0x01, 0x01, 0x00, 0x01, 0x01, 27, 0, 0, 0, 0});
        for (char ch : std::string("Layer 1/Framework layer"))
            expected.Byte(ch);
        ASSERT_GE(file.size(), expected.b.size());
        EXPECT_EQ(Slice(file, 0, expected.b.size()), expected.b) << c.version;
        // Own-symbol block: no records, the 0 key, the trailer and the block's offset.
        const size_t n = file.size();
        EXPECT_EQ(Slice(file, n - 10, 10),
                  (HandBytes{}.Hex({0, 0, 0xB4, 0x71, 0xBC, 0x00}).Dword(static_cast<uint32_t>(n - 10)).b))
            << c.version;
    }
}

// The oldest files: records of version 49 (read as 50), an old settings header and no version
// tag, no own-symbol trailer.
TEST_F(PlanFileTest, ReadsAnUntaggedOldPlan) {
    AddDef(6022, "Signal", "S", "", "S", 1, 0, "Signal\n", "T0,5,", 0);
    AddDef(1181, "Gerade", "G1181", "", "G", 1, 100, "Straight\n", "L50,AL50,E", 2);
    app().RebuildSymbolMaps();
    HandBytes h;
    h.Byte(10); // system code 10: gauge class 0, migrates 1180 to 1181
    h.Word(4);
    h.Hex({0xFF, 0xFF, 0x05, 0x00}).Word(6);
    for (char c : std::string("CGleis"))
        h.Byte(c);
    auto record = [&h](int key, float x, int variant, int layer, int textAngle) {
        h.Word(key).Float(x).Float(0).Float(0).Byte(variant).Byte(layer).Byte(0).Byte(49);
        h.Word(-3 & 0xFFFF).Word(2000).Dword(0xFF00FF00).Text("").Word(0).Word(textAngle);
        h.Word(0).Word(0);
    };
    record(1180, 0, 0, 2, 6283);
    h.Word(0).Word(2); // end links of the straight: end 2 to element 2
    h.Hex({0x01, 0x80});
    record(1181, 100, 0, 2, 6283);
    h.Word(1).Word(0);
    h.Hex({0x01, 0x80});
    record(6000, 50, 0, 2, 6283); // followed by the next tag: renumbered
    h.Hex({0x01, 0x80});
    record(5106, 200, 0, 2, 6283);
    h.Word(0).Word(0);
    // Old header: 50 gives 8 layers and current layer 50.
    h.Byte(50).Byte(1).Byte(3).Byte(0).Byte(1);
    for (int i = 0; i < 8; ++i)
        h.Byte(1).Text(i == 0 ? std::string("Alpha")
                              : std::string("\0\x11\x22\x33"
                                            "Beta",
                                            8));
    h.Word(36).Dword(7).Dword(8).Text("");

    platform::MessageRecorder messages{platform::IDYES};
    CTrackDoc doc;
    doc.m_layerColour[0] = 0x00ABCDEF;
    ASSERT_TRUE(Load(doc, h.b));
    ASSERT_EQ(doc.GetElementCount(), 4);
    POSITION pos = doc.GetFirstElementPosition();
    CGleis* a = doc.GetNextElement(pos);
    CGleis* b = doc.GetNextElement(pos);
    CGleis* sig = doc.GetNextElement(pos);
    CGleis* c = doc.GetNextElement(pos);
    EXPECT_EQ(a->m_nKey, 1181);
    EXPECT_EQ(a->m_nHeight0, -3);
    EXPECT_EQ(a->m_nHeight1, 2000) << "two ends keep the second height";
    EXPECT_EQ(a->m_colour, 0x0000FF00u) << "top byte cleared";
    EXPECT_NEAR(a->m_fTextAngle, -0.0002f, 1e-4);
    EXPECT_EQ(a->m_nKindValue, 0);
    EXPECT_EQ(a->m_arrEndLinks[1], b);
    EXPECT_EQ(b->m_arrEndLinks[0], a);
    EXPECT_EQ(sig->m_nKey, 6022);
    EXPECT_EQ(sig->m_nHeight1, 2000) << "version 49 reads as 50: more than the height section";
    EXPECT_EQ(c->m_wFlags, kFlagBothRails | kFlagMiddleRail);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, kMsg301BothRails);
    EXPECT_EQ(doc.m_nCurrentLayer, 50);
    EXPECT_EQ(doc.m_nItemNumberMode, 3);
    EXPECT_EQ(doc.m_layerName[0], "Alpha");
    EXPECT_EQ(doc.m_layerColour[0], 0x00ABCDEFu) << "a name without NUL keeps the colour";
    EXPECT_EQ(doc.m_layerName[1], "Beta");
    EXPECT_EQ(doc.m_layerColour[1], 0x00332211u);
    EXPECT_EQ(doc.m_nStoredZoom, 35) << "no tag: only the old zoom slot";
    EXPECT_EQ(doc.m_storedScroll, (platform::Point{7, 8}));
    EXPECT_EQ(doc.GetAreaLimit(), 15000);
}

} // namespace
