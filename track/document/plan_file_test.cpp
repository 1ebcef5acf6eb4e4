#include "platform/base/archive.h"
#include "platform/base/atomic_file.h"
#include "platform/base/string_table.h"
#include "track/document/element_record.h"
#include "track/document/plan_file.h"
#include "track/document/plan_preview.h"
#include "track/document/plan_test_fixture.h"
#include "track/document/preview_block.h"
#include "track/document/verbind_pos.h"
#include "track/library/geometry.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace {

using Bytes = platform::ByteBuffer;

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

constexpr std::size_t kPreviewBlockSize = 5003;

// One record of a plan laid out for the link repair: a null class tag (key 0), or an element
// whose anchor and end-link words hold the given numbers (anchor 1, anchor 2, one per end),
// whether or not they name a record.
struct RawRecord {
    uint16_t key = 0;
    std::vector<uint16_t> names;
    int variant = 0;
    float angle = 0.0f;
};

class PlanFileTest : public PlanTest {
protected:
    // The plan as the file writer stores it in the given format, without preview.
    Bytes Store(CTrackDoc& doc, int version, bool h02l = false) {
        platform::ArchiveWriter ar;
        doc.WritePlanFile(ar, version, h02l);
        return WithoutPreview(ar.TakeBytes());
    }

    // A plan file as it is without its preview block (0xC8, width, height and 5000 bytes of
    // pixels in front): the offset of the own-symbol block in the trailer moves with it.
    static Bytes WithoutPreview(Bytes bytes) {
        EXPECT_GT(bytes.size(), kPreviewBlockSize);
        EXPECT_EQ(bytes[0], 0xC8);
        bytes.erase(bytes.begin(),
                    bytes.begin() + static_cast<long>(std::min(bytes.size(), kPreviewBlockSize)));
        const std::size_t n = bytes.size();
        if (n >= 10 && bytes[n - 8] == 0xB4 && bytes[n - 7] == 0x71 && bytes[n - 6] == 0xBC &&
            bytes[n - 5] == 0) {
            uint32_t offset = 0;
            std::memcpy(&offset, &bytes[n - 4], 4);
            offset -= static_cast<uint32_t>(kPreviewBlockSize);
            std::memcpy(&bytes[n - 4], &offset, 4);
        }
        return bytes;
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
        doc.Layers()[3].name = "Tracks";
        doc.Layers()[3].colour = 0x00C08040;
        doc.Layers()[4].visibility = 2;
        doc.Layers()[5].fixed = 1;
        doc.SavedViews()[1].used = 1;
        doc.SavedViews()[1].name = "North";
        doc.Modules()[2].name = "Module";
        doc.m_strProfilePath = "profile.prf";
        doc.Settings3d().cameraNames[0] = "Cam";
    }

    // The file of records in the current format: the writer lays the elements out, then their
    // numbers are put in and the null tags inserted, and the count word and the own-symbol
    // block's offset follow.
    Bytes LaidOut(const std::vector<RawRecord>& records) {
        CTrackDoc doc;
        for (size_t r = 0; r < records.size(); ++r) {
            if (records[r].key == 0)
                continue;
            CGleis* e = doc.AddElement(records[r].key, 0, 0, records[r].angle, records[r].variant, 1, 0);
            EXPECT_EQ(e->m_arrEndLinks.size() + 2, records[r].names.size()) << "record " << r;
            // Text 2 ends just before the end links, 10 bytes after the anchors and 41 after the
            // key (the first text is empty): it marks where the record lies.
            e->m_strText2 = "@" + std::to_string(1000 + r);
        }
        Bytes file = Store(doc, 140);
        const size_t elements = static_cast<size_t>(doc.GetElementCount());
        EXPECT_EQ(file[1] | file[2] << 8, static_cast<int>(elements));
        auto put = [&file](size_t at, uint16_t v) {
            file[at] = static_cast<uint8_t>(v);
            file[at + 1] = static_cast<uint8_t>(v >> 8);
        };
        // Where each record's class tag starts, and where the list ends.
        std::vector<size_t> tagAt(records.size() + 1, 0);
        size_t listEnd = 3;
        bool first = true;
        for (size_t r = 0; r < records.size(); ++r) {
            if (records[r].key == 0)
                continue;
            const std::string mark = "\x05@" + std::to_string(1000 + r);
            const auto found = std::search(file.begin(), file.end(), mark.begin(), mark.end());
            EXPECT_NE(found, file.end()) << "record " << r;
            if (found == file.end())
                return {};
            const size_t text2 = static_cast<size_t>(found - file.begin());
            put(text2 - 10, records[r].names[0]);
            put(text2 - 8, records[r].names[1]);
            for (size_t k = 2; k < records[r].names.size(); ++k)
                put(text2 + mark.size() + 2 * (k - 2), records[r].names[k]);
            tagAt[r] = text2 - 41 - (first ? 12 : 2);
            EXPECT_EQ(file[tagAt[r]], first ? 0xFF : 0x01) << "record " << r;
            listEnd = text2 + mark.size() + 2 * (records[r].names.size() - 2);
            first = false;
        }
        // A null tag goes in front of the next element's tag, or at the end of the list.
        size_t nulls = 0;
        size_t insertAt = listEnd;
        for (size_t r = records.size(); r-- > 0;) {
            if (records[r].key != 0) {
                insertAt = tagAt[r];
                continue;
            }
            file.insert(file.begin() + static_cast<long>(insertAt), {0x00, 0x00});
            ++nulls;
        }
        put(1, static_cast<uint16_t>(elements + nulls));
        uint32_t offset = 0;
        std::memcpy(&offset, &file[file.size() - 4], 4);
        offset += static_cast<uint32_t>(2 * nulls);
        std::memcpy(&file[file.size() - 4], &offset, 4);
        return file;
    }
};

// The links and anchors of a plan's elements as list places (-1 none), counted after the first
// skip elements (-2 names one of those).
struct Linked {
    int anchor1 = -1;
    int anchor2 = -1;
    std::vector<int> links;
    bool operator==(const Linked&) const = default;
};

void PrintTo(const Linked& l, std::ostream* out) {
    *out << "anchors " << l.anchor1 << ' ' << l.anchor2 << " links";
    for (int link : l.links)
        *out << ' ' << link;
}

std::vector<Linked> LinksOf(const CTrackDoc& doc, int skip) {
    std::unordered_map<const CGleis*, int> place;
    for (const auto& e : doc.Elements())
        place.emplace(e.get(), static_cast<int>(place.size()) - skip);
    auto at = [&place](const CGleis* p) { return p == nullptr ? -1 : std::max(place.at(p), -2); };
    std::vector<Linked> out;
    for (const auto& e : doc.Elements()) {
        if (place.at(e.get()) < 0)
            continue;
        Linked l{at(e->m_pAnchor1), at(e->m_pAnchor2), {}};
        for (const CGleis* link : e->m_arrEndLinks)
            l.links.push_back(at(link));
        out.push_back(std::move(l));
    }
    return out;
}

// What the repair has always made of records: a number names the element of that record, if
// any; a link stays when it names another element whose record names this one among its links.
std::vector<Linked> RepairedFromTheRecords(const std::vector<RawRecord>& records) {
    std::vector<int> place(records.size() + 1, -1);
    int elements = 0;
    for (size_t r = 0; r < records.size(); ++r)
        if (records[r].key != 0)
            place[r + 1] = elements++;
    auto named = [&](uint16_t k) { return k >= 1 && k <= records.size() ? place[k] : -1; };
    std::vector<Linked> out;
    for (size_t r = 0; r < records.size(); ++r) {
        if (records[r].key == 0)
            continue;
        const std::vector<uint16_t>& names = records[r].names;
        Linked l{named(names[0]), named(names[1]), {}};
        for (size_t end = 2; end < names.size(); ++end) {
            const uint16_t k = names[end];
            bool returned = false;
            if (k != r + 1 && named(k) >= 0) {
                const std::vector<uint16_t>& back = records[k - 1].names;
                returned =
                    std::find(back.begin() + 2, back.end(), static_cast<uint16_t>(r + 1)) != back.end();
            }
            l.links.push_back(returned ? named(k) : -1);
        }
        out.push_back(std::move(l));
    }
    return out;
}

TEST_F(PlanFileTest, EveryFormatRoundTripsByteForByte) {
    for (int version : {140, 110, 100, 90, 80, 70, 61}) {
        CTrackDoc doc;
        BuildSample(doc);
        // Older formats drop what they cannot hold, and the layer counters that the preview's
        // drawing keeps follow: start from what the format holds.
        CTrackDoc held;
        ASSERT_TRUE(Load(held, Store(doc, version))) << version;
        const Bytes first = Store(held, version);
        CTrackDoc reread;
        ASSERT_TRUE(Load(reread, first)) << version;
        EXPECT_EQ(Store(reread, version), first) << version;
    }
}

// Both texts of a record read back in every form of their length prefix (one byte, a word
// after 0xFF, a dword after 0xFF 0xFFFF) and as 16-bit characters (0xFF 0xFFFE), with the
// record after them intact.
TEST_F(PlanFileTest, RecordTextsReadBackInEveryPrefixForm) {
    for (size_t n : {size_t{0}, size_t{1}, size_t{254}, size_t{255}, size_t{256}, size_t{65534},
                     size_t{65535}, size_t{70000}}) {
        CTrackDoc doc;
        CGleis* t = doc.AddElement(kTurnout, 300, 0, 1.5f, 1, 5, 0);
        t->m_strText = std::string(n, 'x');
        t->m_strText2 = std::string(n / 2, 'y') + "z";
        doc.AddElement(kStraight, 0, 0, 0, 0, 3, 0)->m_strText = "after";
        CTrackDoc back;
        ASSERT_TRUE(Load(back, Store(doc, 140))) << n;
        ASSERT_EQ(back.GetElementCount(), 2) << n;
        EXPECT_EQ(back.Elements().front()->m_strText, t->m_strText) << n;
        EXPECT_EQ(back.Elements().front()->m_strText2, t->m_strText2) << n;
        EXPECT_EQ(back.Elements().back()->m_strText, "after") << n;
    }
    CTrackDoc doc;
    doc.AddElement(kStraight, 0, 0, 0, 0, 3, 0)->m_strText = "Wax";
    Bytes file = Store(doc, 140);
    const Bytes narrow = {3, 'W', 'a', 'x'};
    const Bytes wide = {0xFF, 0xFE, 0xFF, 3, 'W', 0, 'a', 0, 0xE4, 0};
    auto at = std::search(file.begin(), file.end(), narrow.begin(), narrow.end());
    ASSERT_NE(at, file.end());
    at = file.erase(at, at + static_cast<long>(narrow.size()));
    file.insert(at, wide.begin(), wide.end());
    // The own-symbol block moved with the longer text.
    uint32_t offset = 0;
    std::memcpy(&offset, &file[file.size() - 4], 4);
    offset += static_cast<uint32_t>(wide.size() - narrow.size());
    std::memcpy(&file[file.size() - 4], &offset, 4);
    CTrackDoc back;
    ASSERT_TRUE(Load(back, file));
    EXPECT_EQ(back.Elements().front()->m_strText, "Wa\xE4") << "a-umlaut as cp1252";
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
    doc.Layers()[0].colour = 0x00ABCDEF;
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
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_BOTH_RAILS_CONNECTED));
    EXPECT_EQ(doc.m_nCurrentLayer, 50);
    EXPECT_EQ(doc.m_nItemNumberMode, 3);
    EXPECT_EQ(doc.Layers()[0].name, "Alpha");
    EXPECT_EQ(doc.Layers()[0].colour, 0x00ABCDEFu) << "a name without NUL keeps the colour";
    EXPECT_EQ(doc.Layers()[1].name, "Beta");
    EXPECT_EQ(doc.Layers()[1].colour, 0x00332211u);
    EXPECT_EQ(doc.m_nStoredZoom, 35) << "no tag: only the old zoom slot";
    EXPECT_EQ(doc.m_storedScroll, (platform::Point{7, 8}));
    EXPECT_EQ(doc.GetAreaLimit(), 15000);
}

TEST_F(PlanFileTest, OlderFormatsKeepWhatTheyCanHold) {
    struct Case {
        int version;
        int elements; // the cable is left out below 100
        bool secondText, flagsHigh, extraByte, anchors, cameraNames, profile, modules;
    } cases[] = {
        {140, 5, true, true, true, true, true, true, true},
        {110, 5, false, true, true, true, true, true, true},
        {100, 5, false, true, true, true, true, true, true},
        {90, 4, false, false, true, true, true, true, true},
        {80, 4, false, false, true, true, false, false, true},
        {70, 4, false, false, false, true, false, false, false},
        {61, 4, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        CTrackDoc doc;
        BuildSample(doc);
        CTrackDoc back;
        ASSERT_TRUE(Load(back, Store(doc, c.version)));
        ASSERT_EQ(back.GetElementCount(), c.elements);
        std::vector<CGleis*> e;
        for (POSITION pos = back.GetFirstElementPosition(); pos != nullptr;)
            e.push_back(back.GetNextElement(pos));
        CGleis* t = e[c.elements == 5 ? 3 : 2];
        CGleis* s = e.back();
        ASSERT_EQ(t->m_nKey, kTurnout);
        EXPECT_EQ(e[0]->m_arrEndLinks[1], e[1]) << "links survive the renumbering";
        EXPECT_EQ(e[1]->m_arrEndLinks[0], e[0]);
        EXPECT_EQ(t->m_strText, "W1\\Left");
        EXPECT_EQ(t->m_nHeight0, -12);
        EXPECT_EQ(t->m_colour, 0x00123456u);
        EXPECT_EQ(t->m_nKindValue, 3);
        EXPECT_NEAR(t->m_fTextAngle, 0.5f, 1e-3);
        EXPECT_EQ(t->m_strText2, c.secondText ? "second" : "");
        EXPECT_EQ(t->m_wFlags, c.flagsHigh ? 0x2402 : 0x0002);
        EXPECT_EQ(t->m_endAttr[3], c.flagsHigh ? 8 : 0);
        EXPECT_EQ(t->m_extraByte, c.extraByte ? 7 : 0);
        EXPECT_EQ(s->m_pAnchor1, c.anchors ? t : nullptr);
        EXPECT_EQ(back.Settings3d().cameraNames[0], c.cameraNames ? "Cam" : "");
        EXPECT_EQ(back.m_strProfilePath, c.profile ? "profile.prf" : "");
        EXPECT_EQ(back.Modules()[2].name, c.modules ? "Module" : "");
        EXPECT_EQ(back.GetAreaLimit(), c.modules ? 60000 : 15000);
        EXPECT_EQ(back.Layers()[4].visibility, c.version <= 80 ? 1 : 2);
        EXPECT_EQ(back.Layers()[5].fixed, c.version <= 80 ? 0 : 1);
        EXPECT_EQ(back.Layers()[3].name, "Tracks");
        EXPECT_EQ(back.Layers()[3].colour, 0x00C08040u);
        EXPECT_EQ(back.m_strVersionTag, VersionTagOf(c.version));
        if (c.elements == 5) {
            EXPECT_EQ(e[2]->m_colour2, 0x0000FFu) << "palette index of the cable colour";
        }
    }
}

TEST_F(PlanFileTest, GaugeClassByteAndPreview) {
    CTrackDoc doc;
    doc.AddElement(kStraight, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Store(doc, 80, true)[0], 3);
    EXPECT_EQ(Store(doc, 140)[0], 0);
    CTrackDoc back;
    ASSERT_TRUE(Load(back, Store(doc, 80, true)));
    EXPECT_EQ(back.GetGleisSystem(), 0) << "3 reads back as gauge class 0";

    CPreviewOnlyView view;
    doc.SetTrackView(&view);
    platform::MessageRecorder none;
    platform::ArchiveWriter ar;
    doc.Serialize(ar);
    const Bytes file = ar.TakeBytes();
    EXPECT_EQ(none.Count(), 0u);
    ASSERT_GT(file.size(), 5003u);
    EXPECT_EQ(file[0], 0xC8);
    EXPECT_EQ(file[1], 200) << "wider than high";
    const double w = doc.PlanExtents()[1] - doc.PlanExtents()[0] + 20;
    const double h = doc.PlanExtents()[3] - doc.PlanExtents()[2] + 20;
    EXPECT_EQ(file[2], std::max(1, static_cast<int>(h / w * 200)));
    EXPECT_EQ(file[5003], 0) << "gauge class after the preview";
    int black = 0;
    for (size_t i = 3; i < 5003; ++i)
        black += __builtin_popcount(file[i]);
    EXPECT_GT(black, 100) << "the straight is drawn";
    CTrackDoc reread;
    ASSERT_TRUE(Load(reread, file));
    EXPECT_EQ(reread.GetElementCount(), 1);
    EXPECT_EQ(reread.m_nStoredZoom, 100) << "zoom 1.0 writes 101";
}

TEST_F(PlanFileTest, EmptyPlanPreviewIsAllWhite) {
    CTrackDoc doc;
    CPreviewOnlyView view;
    platform::ArchiveWriter ar;
    WritePreviewBitmap(doc, view.DrawingSettings(), ar);
    const Bytes& b = ar.Bytes();
    ASSERT_EQ(b.size(), 5003u);
    EXPECT_EQ(b[0], 0xC8);
    EXPECT_EQ(std::count(b.begin() + 3, b.end(), 0), 5000);
}

TEST_F(PlanFileTest, UndoSnapshotIsTheCurrentFormatAndKeepsTheTag) {
    CTrackDoc doc;
    BuildSample(doc);
    CPreviewOnlyView view;
    doc.SetTrackView(&view);
    doc.m_strVersionTag = "9.0";
    doc.m_nStoredZoom = 34;
    doc.m_storedScroll = {120, 80};
    doc.CheckPoint(UndoAction::NewPlan);
    doc.AddElement(kStraight, 500, 0, 0, 0, 0, 0);
    doc.CheckPoint(UndoAction::AddTrack);
    doc.Undo();
    EXPECT_EQ(doc.GetElementCount(), 5) << "the cable is in the snapshot";
    EXPECT_EQ(doc.m_strVersionTag, "9.0");
    EXPECT_EQ(doc.m_nStoredZoom, 34) << "the snapshot's zoom word 21 is not taken";
    EXPECT_EQ(doc.m_storedScroll, (platform::Point{120, 80}));
}

TEST_F(PlanFileTest, RibCutOutsOfZeroReadAsDefaults) {
    CTrackDoc doc;
    doc.Settings3d().ribCutTracks = 77;
    doc.Settings3d().ribCutRoads = 0;
    doc.Settings3d().ribCutSpecial = 0;
    doc.m_wDisplayFilter = 0x0001;
    doc.m_nStoredZoom = 34;
    CTrackDoc back;
    ASSERT_TRUE(Load(back, Store(doc, 61)));
    EXPECT_EQ(back.Settings3d().ribCutRoads, 60);
    EXPECT_EQ(back.Settings3d().ribCutSpecial, 77);
    EXPECT_EQ(back.m_wDisplayFilter, 0x0081) << "tags below \"7.0\" show streets";
    EXPECT_EQ(back.m_nStoredZoom, 34);
    EXPECT_EQ(back.GetAreaLimit(), 15000);
}

TEST_F(PlanFileTest, TagsCompareAsByteStrings) {
    EXPECT_TRUE(VersionTagBelow("9.0", "A.0"));
    EXPECT_TRUE(VersionTagBelow("7.0", "7.1"));
    EXPECT_TRUE(VersionTagBelow("", "5.1"));
    EXPECT_FALSE(VersionTagBelow("B.0", "A.0"));
    EXPECT_FALSE(VersionTagBelow("6.1", "6.1"));
}

TEST_F(PlanFileTest, FilterIndexChoosesTheFormat) {
    struct Case {
        int index, version;
        bool h02l;
    } cases[] = {{1, 140, false}, {2, 110, false}, {3, 100, false}, {4, 90, false},
                 {5, 80, false},  {6, 80, true},   {7, 70, false},  {8, 70, true},
                 {9, 61, false},  {10, 61, true},  {11, 140, false}};
    for (const Case& c : cases) {
        bool h02l = !c.h02l;
        EXPECT_EQ(FileVersionOfFilterIndex(c.index, &h02l), c.version) << c.index;
        EXPECT_EQ(h02l, c.h02l) << c.index;
    }
    platform::MessageRecorder answers{platform::IDNO, platform::IDYES};
    EXPECT_TRUE(ConfirmOlderFormat(140));
    EXPECT_FALSE(ConfirmOlderFormat(90));
    EXPECT_TRUE(ConfirmOlderFormat(90));
    EXPECT_EQ(answers.Count(), 2u);
    EXPECT_EQ(answers.Last().text, platform::LoadString(IDS_SAVE_OLDER_FORMAT));
}

TEST_F(PlanFileTest, TruncatedFilesFailCleanly) {
    CTrackDoc doc;
    BuildSample(doc);
    const Bytes file = Store(doc, 140);
    // Up to the end of the settings block every cut fails; without the own-symbol block and
    // trailer the plan reads like an old one that has none.
    const size_t settingsEnd = file.size() - 10;
    for (size_t n = 0; n <= file.size(); ++n) {
        CTrackDoc back;
        platform::MessageRecorder quiet;
        EXPECT_EQ(Load(back, Bytes(file.begin(), file.begin() + static_cast<long>(n))), n >= settingsEnd)
            << n;
    }
}

// A record cut at any of its bytes is refused naming the field that is missing and the byte
// where that field starts: the heights, both texts (their length byte, their characters), the
// fixed blocks between them, the flexible turnout's float and the end links.
TEST_F(PlanFileTest, RecordCutAtEachByteNamesTheMissingField) {
    CTrackDoc doc;
    doc.AddElement(kStraight, 0, 0, 0, 0, 3, 0);
    CGleis* flex = doc.AddElement(kFlexTurnout, 10, 20, 0.5f, 0, 3, 0);
    flex->m_strText = "ab";
    flex->m_strText2 = "c";
    const Bytes file = Store(doc, 140);
    // Gauge and count, the first tag (12 bytes) and record (46 bytes), the repeated class tag.
    const size_t s = 3 + 12 + 46 + 2;
    ASSERT_EQ(file[s], 1004 & 0xFF);
    ASSERT_EQ(file[s + 26], 2) << "first text's length";
    ASSERT_EQ(file[s + 43], 1) << "second text's length";
    const std::string eof = ": unexpected end of file reading ";
    struct Field {
        size_t from, to; // cuts at s + from up to s + to - 1
        size_t at;       // byte the error names, from s
        std::string text;
    } fields[] = {{0, 18, 0, eof + "an element record"},
                  {18, 26, 18, eof + "an element record"},
                  {26, 27, 26, eof + "a byte"},
                  {27, 29, 27, ": string of 2 characters runs past the end"},
                  {29, 33, 29, eof + "an element record"},
                  {33, 43, 33, eof + "an element record"},
                  {43, 44, 43, eof + "a byte"},
                  {44, 45, 44, ": string of 1 characters runs past the end"},
                  {45, 49, 45, eof + "a dword"},
                  {49, 55, 49, ""}};
    for (const Field& f : fields) {
        for (size_t cut = f.from; cut < f.to; ++cut) {
            const Bytes bytes = Slice(file, 0, s + cut);
            std::string text = f.text;
            if (text.empty())
                text = ": count 3 of end links exceeds the " + std::to_string(cut - 49) + " bytes left";
            CTrackDoc back;
            platform::MessageRecorder quiet;
            try {
                platform::ArchiveReader ar(std::span<const uint8_t>(bytes), &PlanClassRegistry());
                back.Serialize(ar);
                ADD_FAILURE() << "cut at " << cut << " was read";
            } catch (const platform::ArchiveError& error) {
                EXPECT_EQ(error.what(), "archive byte " + std::to_string(s + f.at) + text) << cut;
            }
        }
    }
    CTrackDoc whole;
    ASSERT_TRUE(Load(whole, file));
    EXPECT_EQ(whole.Elements().back()->m_strText, "ab");
    EXPECT_EQ(whole.Elements().back()->m_strText2, "c");
}

TEST_F(PlanFileTest, HostileFilesAreRefused) {
    CTrackDoc doc;
    doc.AddElement(kStraight, 0, 0, 0, 0, 0, 0);
    const Bytes good = Store(doc, 140);
    // Offsets: 0 gauge, 1 count, 3 class tag (WORD 0xFFFF, schema at 5, name length at 7, name
    // at 9), record at 15: key 15, position 17, variant 29, layer 30, flags 31, version 32,
    // heights 33, colour 37, text 41.
    struct Case {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"huge element count",
         [](Bytes& b) {
             b[1] = 0xFF;
             b[2] = 0xFF;
             const uint8_t big[4] = {0xFF, 0xFF, 0xFF, 0x7F};
             b.insert(b.begin() + 3, big, big + 4);
         }},
        {"unknown class", [](Bytes& b) { b[9] = 'X'; }},
        {"schema mismatch", [](Bytes& b) { b[5] = 4; }},
        {"record version from the future", [](Bytes& b) { b[32] = 200; }},
        {"text longer than the file",
         [](Bytes& b) {
             const uint8_t length[3] = {0xFF, 0xFD, 0xFF};
             b[41] = 0x00;
             b.insert(b.begin() + 41, length, length + 3);
         }},
        {"unknown article with links",
         [](Bytes& b) {
             b[15] = 0x39;
             b[16] = 0x30;
         }},
        {"own-symbol offset past the trailer", [](Bytes& b) { b[b.size() - 1] = 0x7F; }},
        {"newer version tag",
         [](Bytes& b) {
             const std::string tag = "E.0";
             auto it = std::search(b.begin(), b.end(), tag.begin(), tag.end());
             *it = 'F';
         }},
    };
    for (const Case& c : cases) {
        Bytes bad = good;
        c.damage(bad);
        CTrackDoc back;
        platform::MessageRecorder quiet;
        EXPECT_FALSE(Load(back, bad)) << c.what;
    }
    CTrackDoc back;
    EXPECT_TRUE(Load(back, good));
}

TEST_F(PlanFileTest, OpenAndSaveThroughFiles) {
    CTrackDoc doc;
    BuildSample(doc);
    CPreviewOnlyView view;
    doc.SetTrackView(&view);
    const auto path = Root() / "plan.tra";
    platform::MessageRecorder messages;
    ASSERT_TRUE(doc.DoSave(path));
    EXPECT_TRUE(app().m_bSavedSinceStart);
    EXPECT_EQ(messages.Count(), 0u);
    const auto size = std::filesystem::file_size(path);

    // A failed save names the problem and leaves the old file alone.
    std::filesystem::create_directories(Root() / "dir.tra");
    EXPECT_FALSE(doc.DoSave(Root() / "dir.tra"));
    EXPECT_FALSE(doc.DoSave(Root() / "missing" / "x.tra"));
    EXPECT_EQ(messages.Count(), 2u);
    EXPECT_EQ(std::filesystem::file_size(path), size);
    EXPECT_FALSE(doc.DoSave(Root() / "plan.txt"));
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_NEED_TRA_EXTENSION));
    messages.Clear();

    CTrackDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(path));
    EXPECT_EQ(messages.Count(), 0u);
    EXPECT_EQ(opened.GetElementCount(), 5);
    EXPECT_FALSE(opened.CanUndo());
    EXPECT_EQ(opened.GetUndoAction(), UndoAction::NewPlan);

    CTrackDoc wrong;
    EXPECT_FALSE(wrong.OnOpenDocument(Root() / "plan.dat"));
    EXPECT_EQ(messages.Last().flags, platform::MB_OK | platform::MB_ICONERROR);
    EXPECT_FALSE(wrong.OnOpenDocument(Root() / "absent.tra"));
    EXPECT_EQ(messages.Count(), 2u);
}

// A save writes the format it is given, "H0 2L" only where the format offers it, and leaves
// nothing behind for the next store, which is the current format again.
TEST_F(PlanFileTest, SaveWritesTheFormatItIsGiven) {
    CTrackDoc doc;
    BuildSample(doc);
    struct Case {
        int version;
        bool h02l;
        int written;
        bool writtenH02l;
    };
    const Case cases[] = {
        {140, false, 140, false}, {110, true, 110, false}, {90, false, 90, false},
        {80, true, 80, true},     {61, true, 61, true},    {55, true, 140, false},
    };
    const auto path = Root() / "format.tra";
    for (const Case& c : cases) {
        ASSERT_TRUE(doc.DoSave(path, c.version, c.h02l)) << c.version;
        std::ifstream in(path, std::ios::binary);
        const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const Bytes body = WithoutPreview(file);
        EXPECT_EQ(body, Store(doc, c.written, c.writtenH02l)) << c.version;
        EXPECT_EQ(body[0], c.writtenH02l ? 3 : doc.GetGleisSystem()) << c.version;
        platform::ArchiveWriter next;
        doc.Serialize(next);
        EXPECT_EQ(WithoutPreview(next.TakeBytes()), Store(doc, 140)) << c.version;
    }
}

// Files that are no plan are refused with a message that says what is wrong; none of them
// blocks (a pipe) or opens as an empty plan (zero bytes left by a crash).
TEST_F(PlanFileTest, HostileFilesAreRefusedWithAClearMessage) {
    std::filesystem::create_directories(Root() / "folder.tra");
    ASSERT_EQ(::mkfifo((Root() / "pipe.tra").c_str(), 0600), 0);
    ASSERT_EQ(platform::WriteFileAtomic(Root() / "zeros.tra", std::string(64, '\0')), "");
    ASSERT_EQ(platform::WriteFileAtomic(Root() / "few_zeros.tra", std::string(8, '\0')), "");
    struct Case {
        const char* file;
        const char* says;
    } cases[] = {
        {"folder.tra", "not a file"},
        {"pipe.tra", "not a regular file"},
        {"zeros.tra", "damaged"},
        {"few_zeros.tra", "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        platform::MessageRecorder messages;
        CTrackDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(Root() / c.file));
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_NE(messages.Last().text.find(c.says), std::string::npos) << messages.Last().text;
        EXPECT_EQ(doc.GetElementCount(), 0);
    }
}

TEST_F(PlanFileTest, GeneratedDefinitionsTravelInThePlan) {
    AddDef(kOwn, "Flex", "F100", "", "F", 1, 100, "Flex\n", "L50,AL50,E", 2);
    app().RebuildSymbolMaps();
    const int librarySize = app().GetGleisList().GetSize();
    Bytes file;
    {
        CTrackDoc doc;
        doc.AddElement(kOwn, 0, 0, 0, 0, 0, 0);
        app().FindGleisDef(kOwn)->m_nCategoryCode = 255;
        file = Store(doc, 140);
    }
    EXPECT_EQ(app().GetGleisList().GetSize(), librarySize - 1) << "the element took its definition along";
    CTrackDoc back;
    ASSERT_TRUE(Load(back, file));
    CGleis* e = back.GetElement(back.GetFirstElementPosition());
    const CGleisDef* def = app().FindGleisDef(e->m_nKey);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_strSecondName, "F100");
    EXPECT_EQ(def->m_bSecondary, 0) << "adopted";
    EXPECT_EQ(def->GetCategoryCode(), 255) << "the element's flag 0x1000 gives it back";
    EXPECT_TRUE(e->m_wFlags & kFlagAlignToGrade);
    EXPECT_EQ(Store(back, 140), file);
}

TEST_F(PlanFileTest, MissingOwnSymbolNamesTheCompanionFile) {
    CTrackDoc doc;
    doc.AddElement(kStraight, 0, 0, 0, 0, 0, 0);
    Bytes file = Store(doc, 140);
    file[15] = 0xD8; // key 55000: an own symbol that the plan does not carry
    file[16] = 0xD6;
    for (bool companion : {false, true}) {
        app().m_bCompanionFileRead = companion;
        CTrackDoc back;
        platform::MessageRecorder messages;
        EXPECT_FALSE(Load(back, file));
        ASSERT_EQ(messages.Count(), 1u);
        EXPECT_EQ(messages.Last().text,
                  platform::LoadString(companion ? IDS_COMPANION_INCORRECT : IDS_COMPANION_MISSING));
    }
}

} // namespace

namespace {

// An older plan without own-symbol block brings its symbols in a companion ".trs" library file
// whose keys below 901 move into the own range; the elements follow them.
TEST_F(PlanFileTest, CompanionFileSuppliesTheSymbolsOfOlderPlans) {
    CTrackDoc doc;
    doc.AddElement(kSymbol, 10, 20, 0, 0, 0, 0);
    Bytes file = Store(doc, 90);
    file.resize(file.size() - 10); // no own-symbol block, no trailer
    file[3 + 12] = 5;              // the element refers to symbol 5 of the companion file
    file[3 + 13] = 0;
    const auto plan = Root() / "old.tra";
    ScopedTrackApp<CTrackDocApp>::WriteFile(plan, std::string(file.begin(), file.end()));
    ScopedTrackApp<CTrackDocApp>::WriteFile(Root() / "old.trs",
                                            "Symbole\r\n\r\n5\r\nHaus,H5,,F\r\n1.0,0.0,0,0,0\r\n"
                                            "House\r\nT0,20,T90,20,\r\n0");
    platform::MessageRecorder messages;
    CTrackDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(plan)) << (messages.Count() ? messages.Last().text : "");
    EXPECT_TRUE(app().m_bCompanionFileRead);
    CGleis* e = opened.GetElement(opened.GetFirstElementPosition());
    EXPECT_TRUE(CGleisDef::IsOwnNumber(e->m_nKey));
    const CGleisDef* def = app().FindGleisDef(e->m_nKey);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->m_strSecondName, "H5");

    // Without the companion file the key stays an article that the library lacks; with no end
    // links after it the element is kept as it is, so that saving keeps it too.
    std::filesystem::remove(Root() / "old.trs");
    messages.Clear();
    CTrackDoc missing;
    EXPECT_TRUE(missing.OnOpenDocument(plan));
    EXPECT_FALSE(app().m_bCompanionFileRead);
    EXPECT_EQ(missing.GetElement(missing.GetFirstElementPosition())->m_nKey, 5);
    EXPECT_EQ(messages.Count(), 0u);
}

TEST_F(PlanFileTest, MonoDeviceDrawsWhatThePreviewPacks) {
    MonoBitmapDevice dc(200);
    dc.SelectPen(platform::Pen::Solid(1, 0));
    dc.MoveTo(0, 0);
    dc.LineTo(15, 0);
    dc.SelectBrush(platform::Brush::SolidBrush(0));
    dc.Rectangle({2, 4, 6, 8});
    dc.SelectPen(platform::Pen::Solid(1, 0xFFFFFF));
    dc.MoveTo(0, 15);
    dc.LineTo(15, 15);
    EXPECT_TRUE(dc.Pixel(0, 0));
    EXPECT_TRUE(dc.Pixel(15, 0));
    EXPECT_TRUE(dc.Pixel(4, 6)) << "filled";
    EXPECT_FALSE(dc.Pixel(10, 6));
    EXPECT_FALSE(dc.Pixel(3, 15)) << "white lines leave white";
    EXPECT_EQ(dc.Bits()[0], 0xFF);
    platform::ArchiveWriter ar;
    WriteSmallPreviewBlock(ar, dc.Bits(), 200, 16, 9);
    EXPECT_EQ(std::vector<uint8_t>(ar.Bytes().begin() + 3, ar.Bytes().end()), dc.Bits()) << "packed as drawn";
    EXPECT_EQ(ar.Bytes()[2], 9);
    // Coordinates far outside cost nothing and draw only what falls inside.
    dc.SelectPen(platform::Pen::Solid(1, 0));
    dc.MoveTo(-2000000000, 10);
    dc.LineTo(2000000000, 10);
    EXPECT_TRUE(dc.Pixel(8, 10));
}

// Reading into an empty plan repairs the links and angles as it reads; into a plan that holds
// elements already the repair runs over the whole list afterwards. Both give what the records
// say: links of every kind (returned, one-sided, to the element itself, to a piece that is not
// there) in a plan as the writer numbers it, and numbers the writer never gives.
TEST_F(PlanFileTest, LinksAreRepairedAlikeWhileReadingAndAfterwards) {
    auto expectRepaired = [&](const Bytes& file, const std::vector<Linked>& expected, const char* what) {
        CTrackDoc whileReading;
        ASSERT_TRUE(Load(whileReading, file)) << what;
        CTrackDoc afterwards;
        afterwards.AddElement(kSymbol, 0, 0, 0, 0, 0, 0);
        ASSERT_TRUE(Load(afterwards, file)) << what;
        EXPECT_EQ(LinksOf(whileReading, 0), expected) << what;
        EXPECT_EQ(LinksOf(afterwards, 1), expected) << what;
        ASSERT_EQ(whileReading.GetElementCount() + 1, afterwards.GetElementCount()) << what;
        auto b = std::next(afterwards.Elements().begin());
        for (const auto& a : whileReading.Elements()) {
            EXPECT_EQ(std::bit_cast<uint32_t>(a->m_angle), std::bit_cast<uint32_t>((*b++)->m_angle)) << what;
            EXPECT_LE(std::fabs(a->m_angle), kPi + 1e-5f) << what;
        }
    };

    std::mt19937 rng(11);
    CTrackDoc doc;
    std::vector<CGleis*> e;
    for (int i = 0; i < 80; ++i) {
        const uint16_t key = i % 7 == 3 ? kSymbol : (i % 3 == 0 ? kTurnout : kStraight);
        e.push_back(doc.AddElement(key, static_cast<float>(i) * 10.0f, 0,
                                   static_cast<float>(rng() % 1200) / 100.0f - 6.0f, 0, 1, 0));
    }
    for (CGleis* x : e)
        for (POSITION& link : x->m_arrEndLinks) {
            const unsigned pick = rng() % 10;
            link = pick < 2 ? nullptr : (pick == 2 ? x : e[rng() % e.size()]);
        }
    // Anchors before, after and on the element itself.
    for (CGleis* x : e) {
        if (rng() % 3 == 0)
            x->m_pAnchor1 = e[rng() % e.size()];
        if (rng() % 5 == 0)
            x->m_pAnchor2 = e[rng() % e.size()];
    }
    e[5]->m_pAnchor1 = e[5];
    e[6]->m_pAnchor2 = e[70];
    // Some links returned as well.
    for (CGleis* x : e)
        for (POSITION link : x->m_arrEndLinks)
            if (link != nullptr && link != x && !link->m_arrEndLinks.empty() && rng() % 2 == 0)
                link->m_arrEndLinks[rng() % link->m_arrEndLinks.size()] = x;
    // The records as the writer numbers the elements: their places from 1.
    auto number = [&e](POSITION p) {
        return static_cast<uint16_t>(p == nullptr ? 0 : std::find(e.begin(), e.end(), p) - e.begin() + 1);
    };
    std::vector<RawRecord> written;
    for (CGleis* x : e) {
        RawRecord r{x->m_nKey, {number(x->m_pAnchor1), number(x->m_pAnchor2)}};
        for (POSITION link : x->m_arrEndLinks)
            r.names.push_back(number(link));
        written.push_back(std::move(r));
    }
    const std::vector<Linked> expected = RepairedFromTheRecords(written);
    expectRepaired(Store(doc, 140), expected, "as written");
    int kept = 0, dropped = 0, anchors = 0;
    for (size_t i = 0; i < e.size(); ++i) {
        anchors += expected[i].anchor1 >= 0 ? 1 : 0;
        for (size_t k = 0; k < expected[i].links.size(); ++k) {
            kept += expected[i].links[k] >= 0 ? 1 : 0;
            dropped += expected[i].links[k] < 0 && e[i]->m_arrEndLinks[k] != nullptr ? 1 : 0;
        }
    }
    EXPECT_GT(kept, 20) << "returned links stay";
    EXPECT_GT(dropped, 40) << "one-sided links and links to oneself go";
    EXPECT_GT(anchors, 15);

    // Records patched by hand: numbers past the count, 0 and 0xFFFF, links to the element
    // itself, links and anchors to elements read later, null tags that take a number.
    const RawRecord N{};
    auto S = [](uint16_t a1, uint16_t a2, uint16_t l1, uint16_t l2) {
        return RawRecord{kStraight, {a1, a2, l1, l2}};
    };
    auto T = [](uint16_t a1, uint16_t a2, uint16_t l1, uint16_t l2, uint16_t l3) {
        return RawRecord{kTurnout, {a1, a2, l1, l2, l3}};
    };
    auto Y = [](uint16_t a1, uint16_t a2) { return RawRecord{kSymbol, {a1, a2}}; };
    struct Case {
        const char* name;
        std::vector<RawRecord> records;
    };
    const Case cases[] = {
        {"numbers past the count", {S(5, 3, 2, 9), S(0, 0, 1, 3), Y(4, 2)}},
        {"0 and 0xFFFF", {S(0xFFFF, 0, 0xFFFF, 2), T(0, 0xFFFF, 1, 0, 0xFFFF)}},
        {"links to the element itself", {S(1, 2, 1, 2), T(2, 0, 1, 2, 2)}},
        {"links and anchors to later elements",
         {T(3, 2, 2, 3, 3), S(4, 0, 0, 1), T(0, 0, 1, 0, 2), S(1, 3, 3, 0)}},
        {"a link named twice and returned once",
         {S(0, 0, 2, 2), T(0, 0, 0, 1, 0), T(0, 0, 4, 4, 0), S(0, 0, 3, 0)}},
        {"null tags before, among and after the elements", {N, S(5, 0, 3, 5), N, N, S(2, 3, 2, 1), N}},
        {"a null tag in front of what the writer numbered", {N, S(0, 0, 0, 2), S(0, 0, 1, 3), S(2, 0, 2, 0)}},
        {"only null tags", {N, N}},
    };
    for (const Case& c : cases)
        expectRepaired(LaidOut(c.records), RepairedFromTheRecords(c.records), c.name);
}

// Two repairs need an element's anchor, which the file may hold before or after the element: a
// tick symbol (7549) docked to one of the turnouts 2268 and 2269 becomes 17549, and the anchor of
// a docked accessory (3510, variant 250 and up) has its end records, at its wrapped angle, once the
// plan is opened or read into a plan that holds elements already.
TEST_F(PlanFileTest, RepairsThatNeedTheAnchorFindItBeforeOrAfter) {
    constexpr uint16_t kTick = 7549, kTickTurnoutA = 2268, kTickTurnoutB = 2269, kAccessory = 3510;
    AddDef(kTick, "Zubehoer", "Z1", "", "S", 1, 0, "Tick\n", "T0,5,", 0);
    AddDef(kAccessory, "Zubehoer", "Z2", "", "S", 1, 0, "Accessory\n", "T0,5,", 0);
    for (uint16_t key : {kTickTurnoutA, kTickTurnoutB})
        AddDef(key, "Weiche", "W" + std::to_string(key), "", "W", 1, 100, "Turnout\n", "PAL100,EZT15,100,E",
               3);
    app().RebuildSymbolMaps();
    const RawRecord N{};
    auto Turnout = [](uint16_t key) { return RawRecord{key, {0, 0, 0, 0, 0}, 0, 7.0f}; };
    auto Tick = [](uint16_t anchor1, uint16_t anchor2 = 0) { return RawRecord{kTick, {anchor1, anchor2}}; };
    auto Accessory = [](int variant, uint16_t anchor1) {
        return RawRecord{kAccessory, {anchor1, 0}, variant};
    };
    struct Case {
        const char* name;
        std::vector<RawRecord> records;
        int docked;      // list place of the docked element
        uint16_t key;    // its key after reading
        int turnout;     // list place of the turnout
        bool endRecords; // whether the turnout has end records after reading
    };
    const Case cases[] = {
        {"tick before its turnout", {Tick(2), Turnout(kTickTurnoutA)}, 0, 17549, 1, false},
        {"tick after its turnout", {Turnout(kTickTurnoutB), Tick(1)}, 1, 17549, 0, false},
        {"tick behind a null tag", {N, Tick(3), Turnout(kTickTurnoutA)}, 0, 17549, 1, false},
        {"tick on another turnout", {Tick(2), Turnout(kTurnout)}, 0, kTick, 1, false},
        {"tick on its second anchor", {Tick(0, 2), Turnout(kTickTurnoutA)}, 0, kTick, 1, false},
        {"tick on a number past the count", {Tick(3), Turnout(kTickTurnoutA)}, 0, kTick, 1, false},
        {"accessory before its anchor", {Accessory(250, 2), Turnout(kTurnout)}, 0, kAccessory, 1, true},
        {"accessory after its anchor", {Turnout(kTurnout), Accessory(255, 1)}, 1, kAccessory, 0, true},
        {"accessory of a lower variant", {Accessory(249, 2), Turnout(kTurnout)}, 0, kAccessory, 1, false},
    };
    auto endRecordsOf = [](const CTrackDoc& doc, CGleis* element) {
        std::vector<CVerbindPos> records;
        for (uint8_t end = 0; end <= 3; ++end)
            if (const CVerbindPos* p = doc.FindEndPosition(element, end))
                records.push_back(*p);
        return records;
    };
    const auto path = Root() / "docked.tra";
    platform::MessageRecorder messages;
    for (const Case& c : cases) {
        const Bytes file = LaidOut(c.records);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        CTrackDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(path)) << c.name;
        CTrackDoc afterwards;
        afterwards.AddElement(kSymbol, 0, 0, 0, 0, 0, 0);
        ASSERT_TRUE(Load(afterwards, file)) << c.name;
        EXPECT_EQ(messages.Count(), 0u) << c.name;
        for (CTrackDoc* doc : {&opened, &afterwards}) {
            const int skip = doc == &opened ? 0 : 1;
            const std::string what = std::string(c.name) + (skip == 0 ? ", opened" : ", read into a plan");
            ASSERT_EQ(doc->GetElementCount(), skip + 2) << what;
            auto place = [&](int i) { return std::next(doc->Elements().begin(), skip + i)->get(); };
            EXPECT_EQ(place(c.docked)->m_nKey, c.key) << what;
            CGleis* turnout = place(c.turnout);
            const std::vector<CVerbindPos> records = endRecordsOf(*doc, turnout);
            if (doc == &opened) {
                // Opening a plan records every end once the plan is read.
                EXPECT_EQ(records.size(), 4u) << what;
                continue;
            }
            if (!c.endRecords) {
                EXPECT_TRUE(records.empty()) << what;
                continue;
            }
            // The records are those of the turnout as it was read.
            EXPECT_EQ(records.size(), 4u) << what;
            doc->RemoveEndPositions(turnout);
            doc->RecalcElementEnds(turnout);
            EXPECT_EQ(records, endRecordsOf(*doc, turnout)) << what;
        }
    }
}

TEST_F(PlanFileTest, DamagedLayerBytesStayInsideTheLayerTable) {
    CTrackDoc doc;
    doc.AddElement(kSymbol, 0, 0, 0, 0, 0, 0);
    Bytes file = Store(doc, 140);
    file[30] = 200;
    CTrackDoc back;
    ASSERT_TRUE(Load(back, file));
    EXPECT_EQ(back.GetElement(back.GetFirstElementPosition())->m_nLayer, 98);
}

// Records which profile file an opened plan asked for.
class ProfileApp : public CTrackDocApp {
public:
    using CTrackDocApp::CTrackDocApp;
    bool LoadProfileFile(const std::filesystem::path& path) override {
        loaded.push_back(path);
        return true;
    }
    std::vector<std::filesystem::path> loaded;
};

TEST(PlanProfile, OpenedPlanLoadsItsProfileFromItsPathOrTheDataFolder) {
    ScopedTrackApp<ProfileApp> app;
    app->GetGleisList().Add(
        std::make_unique<CGleisDef>(999, "H", "", "", "G", 0.0f, 0.0f, 0.0f, "", "", 0, 0, 0, 0, -1));
    app->RebuildSymbolMaps();
    platform::MessageRecorder quiet;
    const auto profile = ScopedTrackApp<ProfileApp>::WriteFile(app.Root() / "elsewhere" / "mine.prf", "x");
    struct Case {
        std::string stored;
        std::filesystem::path expected; // empty: nothing loaded
    } cases[] = {
        {profile.string(), profile},
        {"C:\\old\\gone.prf", {}},
        {"", {}},
    };
    ScopedTrackApp<ProfileApp>::WriteFile(app.DataDir() / "data.prf", "x");
    for (const Case& c : cases) {
        CTrackDoc doc;
        doc.m_strProfilePath = c.stored;
        ASSERT_TRUE(doc.DoSave(app.Root() / "p.tra"));
        app->loaded.clear();
        CTrackDoc opened;
        ASSERT_TRUE(opened.OnOpenDocument(app.Root() / "p.tra"));
        if (c.expected.empty())
            EXPECT_TRUE(app->loaded.empty()) << c.stored;
        else
            EXPECT_EQ(app->loaded, std::vector<std::filesystem::path>{c.expected}) << c.stored;
    }
    CTrackDoc doc;
    doc.m_strProfilePath = "D:\\moved\\data.prf";
    ASSERT_TRUE(doc.DoSave(app.Root() / "p.tra"));
    app->loaded.clear();
    CTrackDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(app.Root() / "p.tra"));
    ASSERT_EQ(app->loaded.size(), 1u);
    EXPECT_EQ(app->loaded[0].filename(), "data.prf") << "found by its name in the data folder";
}

// An application on a system of the older kind: large planning areas are cut back on reading.
class OldSystemApp : public CTrackDocApp {
public:
    using CTrackDocApp::CTrackDocApp;
    bool IsWinNT4OrLater() const override { return false; }
};

TEST(PlanAreaLimit, OlderSystemsCutLargeAreasBack) {
    ScopedTrackApp<OldSystemApp> app;
    app->GetGleisList().Add(
        std::make_unique<CGleisDef>(999, "H", "", "", "G", 0.0f, 0.0f, 0.0f, "", "", 0, 0, 0, 0, -1));
    app->RebuildSymbolMaps();
    CTrackDoc doc;
    EXPECT_EQ(doc.GetAreaLimit(), 15000) << "the default of such a system";
    doc.m_nAreaLimit = 60000;
    platform::MessageRecorder messages;
    platform::ArchiveWriter ar;
    doc.Serialize(ar);
    messages.Clear();
    CTrackDoc back;
    platform::ArchiveReader in(ar.TakeBytes(), &PlanClassRegistry());
    back.Serialize(in);
    ASSERT_EQ(messages.Count(), 1u);
    EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_PLAN_FROM_NEWER_WINDOWS));
    EXPECT_EQ(messages.Last().flags, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    EXPECT_EQ(back.GetAreaLimit(), 15000);
}

TEST_F(PlanFileTest, KindValuesOutsideTheVersionByteAreNotWritten) {
    CTrackDoc doc;
    doc.AddElement(kSymbol, 0, 0, 0, 0, 0, 0)->m_nKindValue = 12;
    const Bytes file = Store(doc, 100);
    EXPECT_EQ(file[32], 100) << "a kind of 12 would read back as another record version";
    CTrackDoc back;
    ASSERT_TRUE(Load(back, file));
    EXPECT_EQ(back.GetElement(back.GetFirstElementPosition())->m_nKindValue, 0);
}

} // namespace

// Element numbers are 16-bit: a plan of exactly 65,535 elements keeps every link through a file
// and an undo snapshot, one more element is refused, and a file that claims more is refused.
TEST_F(PlanFileTest, PlansStopAtTheLastElementNumber) {
    CTrackDoc doc;
    CGleis* first = nullptr;
    CGleis* previous = nullptr;
    for (int i = 0; i < CTrackDoc::kMaxElements; ++i) {
        CGleis* e = doc.AddElement(kStraight, static_cast<float>(i % 100) * 100, static_cast<float>(i / 100),
                                   0, 0, 3, 0);
        ASSERT_NE(e, nullptr) << i;
        if (previous != nullptr) {
            previous->m_arrEndLinks[1] = e;
            e->m_arrEndLinks[0] = previous;
        }
        first = first != nullptr ? first : e;
        previous = e;
    }
    CGleis* last = previous;
    last->m_arrEndLinks[1] = first;
    first->m_arrEndLinks[0] = last;
    first->m_pAnchor1 = last;

    {
        platform::MessageRecorder messages;
        EXPECT_EQ(doc.AddElement(kStraight, 0, 0, 0, 0, 3, 0), nullptr);
        EXPECT_EQ(doc.AppendElement(std::make_unique<CGleis>()), nullptr);
        ASSERT_EQ(messages.Count(), 2u);
        EXPECT_EQ(messages.Last().text, platform::LoadString(IDS_PLAN_FULL));
        EXPECT_FALSE(doc.CanAddElements(1, false));
        EXPECT_TRUE(doc.CanAddElements(0, false));
        EXPECT_EQ(messages.Count(), 2u) << "asked quietly, nothing is shown";
    }
    EXPECT_EQ(doc.GetElementCount(), CTrackDoc::kMaxElements);

    // The ring's closing links name the last number, 65,535.
    auto expectRing = [](const CTrackDoc& d, const char* where) {
        const CGleis* head = d.Elements().front().get();
        const CGleis* tail = d.Elements().back().get();
        EXPECT_EQ(head->m_arrEndLinks[0], tail) << where;
        EXPECT_EQ(tail->m_arrEndLinks[1], head) << where;
        EXPECT_EQ(head->m_pAnchor1, tail) << where;
        EXPECT_EQ(tail->m_arrEndLinks[0], std::next(d.Elements().rbegin())->get()) << where;
    };
    const Bytes file = Store(doc, 140);
    CTrackDoc reread;
    ASSERT_TRUE(Load(reread, file));
    EXPECT_EQ(reread.GetElementCount(), CTrackDoc::kMaxElements);
    expectRing(reread, "file");

    platform::MessageRecorder quiet;
    doc.CheckPoint(UndoAction::AddTrack);
    doc.Elements().back()->m_arrEndLinks[1] = nullptr;
    doc.RestoreCurrent();
    expectRing(doc, "undo snapshot");

    // The count is 0xFFFF and a DWORD from offset 1 on; one more is refused with the reason.
    Bytes claimsMore = file;
    ASSERT_EQ(claimsMore[1], 0xFF);
    ASSERT_EQ(claimsMore[2], 0xFF);
    claimsMore[3] = 0x00;
    claimsMore[4] = 0x00;
    claimsMore[5] = 0x01;
    claimsMore[6] = 0x00;
    CTrackDoc refused;
    try {
        platform::ArchiveReader ar(std::span<const uint8_t>(claimsMore), &PlanClassRegistry());
        refused.Serialize(ar);
        ADD_FAILURE() << "a plan of 65,536 elements was read";
    } catch (const platform::ArchiveError& error) {
        EXPECT_NE(std::string(error.what()).find("65536 tracks and symbols"), std::string::npos)
            << error.what();
    }
}

// The bytes of a plan with every kind of record, in three formats and as an undo snapshot, as
// files of this format have always been written (fixtures in testdata/).
TEST_F(PlanFileTest, WriterKeepsTheBytesOfTheFixtures) {
    AddDef(kOwn, "Flex", "F100", "", "F", 1, 100, "Flex\n", "L50,AL50,E", 2);
    app().RebuildSymbolMaps();
    CTrackDoc doc;
    BuildSample(doc);
    CGleis* flex = doc.AddElement(kFlexTurnout, 500, 50, -0.25f, 2, 6, 0);
    flex->m_fExtraFloat = 12.75f;
    flex->m_strText = std::string(300, 'L'); // a text with the longer length prefix
    CGleis* own = doc.AddElement(kOwn, -200, 40, 3.0f, 0, 7, kFlagFixed);
    own->m_arrEndLinks[0] = flex;
    flex->m_arrEndLinks[2] = own;
    const std::filesystem::path dir = std::filesystem::path(BRAMBEL_SOURCE_DIR) / "track/document/testdata";
    auto fixture = [&dir](const char* name) {
        std::ifstream in(dir / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    struct Case {
        const char* name;
        int version;
    } cases[] = {{"sample_140.tra", 140}, {"sample_100.tra", 100}, {"sample_61.tra", 61}};
    for (const Case& c : cases) {
        const Bytes expected = fixture(c.name);
        ASSERT_FALSE(expected.empty()) << c.name;
        EXPECT_EQ(Store(doc, c.version), expected) << c.name;
    }
    CUndoHistory::Snapshot snapshot;
    doc.SaveSnapshot(snapshot);
    EXPECT_EQ(snapshot, fixture("sample_snapshot.bin"));
}

// A second save of an unchanged plan writes the picture of the first without drawing it; any
// change of the plan, its drawing settings or its format gives the picture a fresh document draws.
TEST_F(PlanFileTest, PreviewOfAnUnchangedPlanIsWrittenAgainAsItWas) {
    AddDef(kOwn, "Flex", "F100", "", "F", 1, 100, "Flex\n", "L50,AL50,E", 2);
    app().RebuildSymbolMaps();
    struct SettingsView : CPlanViewLink {
        float GetZoom() const override { return 1.0f; }
        platform::Point GetScrollPosition() const override { return {}; }
        const ViewSettings& DrawingSettings() const override { return settings; }
        ViewSettings settings;
    };
    auto build = [](CTrackDoc& doc, uint16_t key, float x) {
        CGleis* a = doc.AddElement(kStraight, 0, 0, 0, 0, 3, 0);
        CGleis* b = doc.AddElement(key, x, 0, 0, 0, 3, 0);
        a->m_arrEndLinks[1] = b;
        b->m_arrEndLinks[0] = a;
        doc.AddElement(kSymbol, 50, 300, 0.5f, 0, 4, 0);
    };
    auto save = [this](CTrackDoc& doc, int version = 140) {
        platform::ArchiveWriter ar;
        doc.WritePlanFile(ar, version);
        return ar.TakeBytes();
    };
    SettingsView view;

    // The own-symbol block is found through its offset after the reused picture.
    Bytes again;
    {
        CTrackDoc doc;
        build(doc, kOwn, 100);
        doc.SetTrackView(&view);
        const Bytes first = save(doc);
        ASSERT_EQ(first[0], 0xC8);
        again = save(doc);
        EXPECT_EQ(again, first);
        doc.SetTrackView(nullptr);
    }
    CTrackDoc back;
    ASSERT_TRUE(Load(back, again));
    const CGleis* own = std::next(back.Elements().begin())->get();
    ASSERT_NE(app().FindGleisDef(own->m_nKey), nullptr);
    EXPECT_EQ(app().FindGleisDef(own->m_nKey)->m_strSecondName, "F100");

    // What a document that never saved before writes for the same plan and settings.
    auto fresh = [&](float x, const ViewSettings& settings, int version = 140) {
        CTrackDoc doc;
        build(doc, kTurnout, x);
        SettingsView other;
        other.settings = settings;
        doc.SetTrackView(&other);
        Bytes bytes = save(doc, version);
        doc.SetTrackView(nullptr);
        return bytes;
    };
    CTrackDoc doc;
    build(doc, kTurnout, 100);
    doc.SetTrackView(&view);
    const Bytes first = save(doc);
    EXPECT_EQ(save(doc), first);
    EXPECT_EQ(first, fresh(100, view.settings));

    CGleis* turnout = std::next(doc.Elements().begin())->get();
    turnout->m_x = 2000;
    turnout->m_rcBounds = {}; // computed again when next needed
    const Bytes moved = save(doc);
    EXPECT_EQ(moved, fresh(2000, view.settings));
    EXPECT_NE(Bytes(moved.begin(), moved.begin() + kPreviewBlockSize),
              Bytes(first.begin(), first.begin() + kPreviewBlockSize));

    view.settings.trackBed = 2;
    view.settings.lineWidth = 9;
    EXPECT_EQ(save(doc), fresh(2000, view.settings));
    EXPECT_EQ(save(doc, 90), fresh(2000, view.settings, 90));
    EXPECT_EQ(save(doc), fresh(2000, view.settings));

    // A definition edited in place, the library's size the same: the picture is drawn again.
    const Bytes before = save(doc);
    app().FindGleisDef(kTurnout)->m_strDescription = "PAL400,EZT15,100,E";
    turnout->m_rcBounds = {}; // as the editor of a definition leaves its pieces
    const Bytes edited = save(doc);
    EXPECT_EQ(edited, fresh(2000, view.settings));
    EXPECT_NE(Bytes(edited.begin(), edited.begin() + kPreviewBlockSize),
              Bytes(before.begin(), before.begin() + kPreviewBlockSize));
    doc.SetTrackView(nullptr);
}

// Stepping back to the first state of an opened plan gives the plan as it was opened, exactly:
// the first undo step is the file itself where reading it again repeats the load, else a snapshot.
// The current format is read again as it stands; older formats, a plan whose generated numbers are
// given anew and a label angle whose stored word decodes to a hair below it cover the cases on
// either side.
TEST_F(PlanFileTest, UndoToTheOpenedPlanRestoresItExactly) {
    const std::filesystem::path dir = std::filesystem::path(BRAMBEL_SOURCE_DIR) / "track/document/testdata";
    // A current plan whose label angle (stored in thousandths above -2 pi) reads back to a hair
    // below its word, which a plain cut would write one thousandth lower.
    const std::filesystem::path angled = Root() / "angled.tra";
    {
        CTrackDoc doc;
        BuildSample(doc);
        for (const auto& e : doc.Elements())
            e->m_fTextAngle = 0.0015f - kTwoPi;
        ASSERT_TRUE(doc.OnSaveDocument(angled));
    }
    struct Case {
        const char* name;
        std::filesystem::path file;
        bool ownNumberTaken;
        bool repeatable;
    } cases[] = {
        {"current format", dir / "sample_140.tra", false, true},
        {"label angles", angled, false, true},
        {"generated number taken", dir / "sample_140.tra", true, false},
        {"format 100", dir / "sample_100.tra", false, false},
        {"format 61", dir / "sample_61.tra", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::MessageRecorder messages;
        CGleisDef* taken = nullptr;
        if (c.ownNumberTaken) {
            taken = AddDef(kOwn, "Other", "O1", "", "F", 1, 100, "Other\n", "L50,AL50,E", 2);
            app().RebuildSymbolMaps();
        }
        {
            CTrackDoc doc;
            doc.SetLevelLimit(4);
            ASSERT_TRUE(doc.OnOpenDocument(c.file));
            EXPECT_EQ(doc.LoadIsRepeatable(), c.repeatable);
            const std::string opened = PlanState(doc);
            const int count = doc.GetElementCount();
            CUndoHistory::Snapshot before;
            doc.SaveSnapshot(before);
            doc.AddElement(kStraight, 900, 900, 0, 0, 2, 0);
            doc.CheckPoint(UndoAction::AddTrack);
            CUndoHistory::Snapshot changed;
            doc.SaveSnapshot(changed);
            doc.Undo();
            EXPECT_EQ(PlanState(doc), opened);
            CUndoHistory::Snapshot after;
            doc.SaveSnapshot(after);
            EXPECT_TRUE(after == before) << "the snapshot of the restored plan differs";
            doc.OnEditRedo();
            EXPECT_EQ(doc.GetElementCount(), count + 1);
            CUndoHistory::Snapshot redone;
            doc.SaveSnapshot(redone);
            EXPECT_TRUE(redone == changed) << "the snapshot of the redone plan differs";
        }
        if (taken != nullptr) {
            app().GetGleisList().RemoveByKey(kOwn, true);
            app().RebuildSymbolMaps();
        }
    }
    std::filesystem::remove(angled);
}

// Label angles are stored cut to thousandths above -2 pi. Every stored word must come back as
// itself, or each open and save (and each undo snapshot) would turn labels by a thousandth;
// an angle that no word gives keeps the cut.
TEST(TextAngleWordTest, EveryStoredAngleIsWrittenBackAsItWasRead) {
    int moved = 0;
    for (int w = 0; w <= 65535; ++w)
        moved += TextAngleWord(TextAngleOfWord(static_cast<uint16_t>(w))) != w;
    EXPECT_EQ(moved, 0);
    const struct {
        float angle;
        uint16_t word;
    } cut[] = {{0.0f, 6283}, {0.5f, 6783}, {kPi / 2, 7853}, {-kTwoPi, 0}, {0.0015f - kTwoPi, 1}};
    for (const auto& c : cut)
        EXPECT_EQ(TextAngleWord(c.angle), c.word) << c.angle;
    EXPECT_EQ(TextAngleWord(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(TextAngleWord(1e30f), 0);
}
