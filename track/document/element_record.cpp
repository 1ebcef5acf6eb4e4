#include "track/document/element_record.h"

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/document/gleis.h"
#include "track/document/own_symbol_index.h"
#include "track/document/plan_articles.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/palette.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>
#include <vector>

namespace {

constexpr uint32_t kTrailerMagic = 12349876;
// Smallest record: class tag, key, position, variant, layer, flags and version byte.
constexpr size_t kMinRecordBytes = 2 + 2 + 12 + 4;

// Element records travel as CGleis objects of the archive; the object owns the element until
// the list takes it over.
class GleisRecord : public platform::ArchiveObject {
public:
    const platform::ArchiveClass& GetArchiveClass() const override { return GleisArchiveClass(); }
    void Store(platform::ArchiveWriter&) const override {}
    void Load(platform::ArchiveReader& ar) override {
        element = std::make_unique<CGleis>();
        CGleisLoadContext context;
        element->Load(ar, context);
    }
    std::unique_ptr<CGleis> element;
};

CGleisDef* FindDef(uint16_t key) {
    CGleisDef* def = nullptr;
    return TheTrackApp().GetGleisList().FindByKey(key, def) ? def : nullptr;
}

// Little-endian fields into bytes that the archive has made room for.
class FieldBytes {
public:
    explicit FieldBytes(uint8_t* at) : m_at(at) {}
    void Byte(uint8_t v) { *m_at++ = v; }
    void Word(uint16_t v) {
        Byte(static_cast<uint8_t>(v));
        Byte(static_cast<uint8_t>(v >> 8));
    }
    void Dword(uint32_t v) {
        Word(static_cast<uint16_t>(v));
        Word(static_cast<uint16_t>(v >> 16));
    }
    void Float(float v) { Dword(std::bit_cast<uint32_t>(v)); }
    // The archive's string field: its length prefix, then the characters.
    void String(const std::string& s) { m_at = platform::ArchiveWriter::PutString(m_at, s); }

private:
    uint8_t* m_at;
};

// A record's text into an element's string, which is nearly always empty and the text short
// or empty.
void SetRecordText(std::string& s, const uint8_t* text, size_t size) {
    if (!s.empty())
        s.clear();
    if (size != 0)
        s.append(reinterpret_cast<const char*>(text), size);
}

uint16_t NumberOf(POSITION pos) {
    return pos != nullptr ? pos->m_nNumber : 0;
}

// Heights, sizes and element numbers are 16-bit fields: larger values keep their low bits, as
// the file has always held them.
uint16_t Word(int v) {
    return static_cast<uint16_t>(v);
}

} // namespace

float TextAngleOfWord(uint16_t word) {
    return static_cast<float>(word) / 1000.0f - kTwoPi;
}

uint16_t TextAngleWord(float angle) {
    const float units = (angle + kTwoPi) * 1000.0f;
    // Out of the int range (and not a number) the cut has always given the low bits of the
    // smallest int, that is 0.
    if (!(units > -2147483648.0f && units < 2147483648.0f))
        return 0;
    const int cut = static_cast<int>(units);
    // An angle read from word n computes to a hair below n as often as not: it is written as n.
    if (cut >= -1 && cut < 65535 && TextAngleOfWord(static_cast<uint16_t>(cut + 1)) == angle)
        return static_cast<uint16_t>(cut + 1);
    return Word(cut);
}

const platform::ArchiveClass& GleisArchiveClass() {
    static const platform::ArchiveClass cls{"CGleis", 5, [] { return std::make_unique<GleisRecord>(); },
                                            false};
    return cls;
}

const platform::ArchiveClassRegistry& PlanClassRegistry() {
    static const platform::ArchiveClassRegistry registry = [] {
        platform::ArchiveClassRegistry r;
        r.Register(GleisArchiveClass());
        return r;
    }();
    return registry;
}

int RecordVersionBase(int fileVersion) {
    if (fileVersion >= 140)
        return 140;
    if (fileVersion >= 100)
        return 100;
    if (fileVersion >= 80)
        return 80;
    if (fileVersion >= 70)
        return 50;
    return 10;
}

CGleisKeyCache::Entry CGleisKeyCache::Lookup(uint16_t key) const {
    Entry entry;
    entry.def = FindDef(key);
    if (entry.def != nullptr) {
        entry.flex = entry.def->IsFlexTurnout();
        entry.sixSlots = CGleis::HasSixCircuitSlots(entry.def);
    }
    entry.moved = OldSymbolReplacement(key);
    return entry;
}

const CGleisKeyCache::Entry& CGleisKeyCache::Miss(uint16_t key) {
    if (CGleisDef::IsOwnNumber(key)) {
        m_uncached = Lookup(key);
        return m_uncached;
    }
    const size_t line = key % kLines;
    m_entries[line] = Lookup(key);
    m_keys[line] = uint32_t{key} + 1;
    return m_entries[line];
}

void CGleis::Store(platform::ArchiveWriter& ar, int v) const {
    CGleisKeyCache keys;
    Store(ar, v, keys);
}

void CGleis::Store(platform::ArchiveWriter& ar, int v, CGleisKeyCache& keys) const {
    const CGleisKeyCache::Entry& known = keys.Get(m_nKey);
    const CGleisDef* def = known.def;
    const int ends = def != nullptr ? std::max(0, def->m_nEndCount) : 0;
    uint16_t flags = m_wFlags;
    if (def != nullptr) {
        const int category = def->GetCategoryCode();
        flags =
            static_cast<uint16_t>(category == 255 ? flags | kFlagAlignToGrade : flags & ~kFlagAlignToGrade);
        flags =
            static_cast<uint16_t>(category == 253 ? flags | kFlagFrameElement : flags & ~kFlagFrameElement);
    }
    uint16_t key = m_nKey;
    if (v < 100 && key == 6022 && ends == 0)
        key = 6000;
    const bool flexFloat = v >= 140 && known.flex;
    const size_t middleSize = 4 + (v > 61 ? 4 : 0) + (v > 70 ? 1 : 0) + (v >= 100 ? 5 : 0);
    const size_t tailSize = (flexFloat ? 4 : 0) + 2 * static_cast<size_t>(ends);
    const size_t textSize = platform::ArchiveWriter::StringFieldSize(m_strText.size());
    const size_t text2Size = v >= 140 ? platform::ArchiveWriter::StringFieldSize(m_strText2.size()) : 0;
    // The whole record as one block of the archive.
    FieldBytes out(ar.Extend(26 + textSize + middleSize + text2Size + tailSize));
    out.Word(key);
    out.Float(m_x);
    out.Float(m_y);
    out.Float(m_angle);
    out.Byte(static_cast<uint8_t>(m_nVariant));
    out.Byte(static_cast<uint8_t>(m_nLayer));
    out.Byte(static_cast<uint8_t>(flags & 0xFF));
    // The kind value shares the byte with the record version: only 0 to 9 keep it readable.
    const int kind = (m_nKindValue >= 0 && m_nKindValue <= 9) ? m_nKindValue : 0;
    out.Byte(static_cast<uint8_t>(RecordVersionBase(v) + kind));
    out.Word(Word(m_nHeight0));
    out.Word(Word(v < 110 && ends == 0 && m_nHeight1 > 1000 ? 0 : m_nHeight1));
    out.Dword(m_colour);
    out.String(m_strText);
    out.Word(Word(RoundInt(m_fTextSize)));
    if (HasOwnDescription())
        out.Word(NearestPaletteIndex(m_colour2));
    else
        out.Word(TextAngleWord(m_fTextAngle));
    if (v > 61) {
        out.Word(NumberOf(m_pAnchor1));
        out.Word(NumberOf(m_pAnchor2));
    }
    if (v > 70)
        out.Byte(m_extraByte);
    if (v >= 100) {
        out.Byte(static_cast<uint8_t>(flags >> 8));
        for (uint8_t attr : m_endAttr)
            out.Byte(attr);
    }
    if (v >= 140)
        out.String(m_strText2);
    if (flexFloat)
        out.Float(m_fExtraFloat);
    for (int i = 0; i < ends; ++i)
        out.Word(i < static_cast<int>(m_arrEndLinks.size()) ? NumberOf(m_arrEndLinks[static_cast<size_t>(i)])
                                                            : 0);
}

void CGleis::Load(platform::ArchiveReader& ar, CGleisLoadContext& context) {
    if (context.app == nullptr) {
        context.app = &TheTrackDocApp();
        context.systemCode = NormalizePlanSystemCode(context.app->m_nPlanSystemCode);
        context.systemRenumbers = SystemCodeRenumbersArticles(context.systemCode);
    }
    CTrackDocApp& app = *context.app;
    CGleisList& library = app.GetGleisList();
    using Reader = platform::ArchiveReader;
    const size_t start = ar.Tell();
    const uint8_t* head = ar.Take(18, "an element record");
    uint16_t key = Reader::WordAt(head);
    const uint16_t keyAsRead = key;
    if (key <= 900 && library.m_bOwnRange != 0)
        key = static_cast<uint16_t>(key + kFirstOwnNumber);
    m_x = Reader::FloatAt(head + 2);
    m_y = Reader::FloatAt(head + 6);
    m_angle = Reader::FloatAt(head + 10);
    int variant = head[14];
    const int layer = head[15];
    uint16_t flags = head[16];
    // The record version decides which fields follow.
    int r = head[17];
    if (r < 80 && (r == 9 || r == 49 || r == 79))
        ++r;
    if (r >= 150) {
        ar.Seek(start);
        ar.Fail(platform::ArchiveError::Cause::BadFormat,
                platform::FormatC("element record version %i is unknown", r));
    }
    if (key == 7686 || context.systemRenumbers)
        key = MigrateArticleKey(key, context.systemCode);
    int ends = -1;
    if (CGleisDef::IsOwnNumber(key)) {
        if (!context.ownNumbers)
            context.ownNumbers = std::make_shared<OwnSymbolIndex>();
        // The key itself stays out of memory for the rest of the record.
        uint16_t ownKey = key;
        ends = app.AdjustOwnSymbolNumber(&ownKey, context.ownNumbers.get());
        key = ownKey;
    }
    if (key == 0) {
        platform::ShowMessage(app.m_bCompanionFileRead ? IDS_COMPANION_INCORRECT : IDS_COMPANION_MISSING,
                              platform::MB_OK | platform::MB_ICONERROR);
        throw PlanLoadReported("element without library definition");
    }
    const CGleisKeyCache::Entry known = context.keys.Get(key);
    const uint16_t knownKey = key;
    CGleisDef* def = known.def;
    if (def != nullptr)
        ends = def->m_nEndCount;

    uint16_t anchor1 = 0;
    uint16_t anchor2 = 0;
    // The fixed blocks of a record: heights and colour (8 bytes), text size and angle (4), and
    // anchors, extra byte, high flags and end attributes (10).
    auto heightsAndColour = [&](const uint8_t* p) {
        m_nHeight0 = static_cast<int16_t>(Reader::WordAt(p));
        m_nHeight1 = static_cast<int16_t>(Reader::WordAt(p + 2));
        m_colour = Reader::DwordAt(p + 4) & 0x00FFFFFF;
    };
    auto textSizeAndAngle = [&](const uint8_t* p) {
        m_fTextSize = static_cast<float>(static_cast<int16_t>(Reader::WordAt(p)));
        const uint16_t angleWord = Reader::WordAt(p + 2);
        if (key == kOwnDescriptionKey)
            m_colour2 = PaletteColor(angleWord);
        else
            m_fTextAngle = context.TextAngle(angleWord);
    };
    auto anchorBlock = [&](const uint8_t* p) {
        anchor1 = Reader::WordAt(p);
        anchor2 = Reader::WordAt(p + 2);
        m_extraByte = p[4];
        flags = static_cast<uint16_t>(flags | (p[5] << 8));
        std::copy_n(p + 6, m_endAttr.size(), m_endAttr.begin());
    };
    // The current record form: when every field up to the end links is there, they are decoded
    // from the bytes in place, with the lengths checked against what is left as they come. When
    // any is missing (or a text has a longer length form), nothing is taken and the fields are
    // read one by one below, which names the first one that is missing.
    auto readCurrentFields = [&]() -> bool {
        const std::span<const uint8_t> rest = ar.Rest();
        const uint8_t* const p = rest.data();
        const size_t left = rest.size();
        // Heights and colour, then the first text's length byte.
        if (left < 9)
            return false;
        const size_t textSize = p[8];
        // The text, its size and angle, the block of anchors to end attributes, the second
        // text's length byte.
        const size_t second = 9 + textSize + 14;
        if (textSize == 0xFF || left <= second)
            return false;
        const size_t text2Size = p[second];
        const size_t tail = second + 1 + text2Size;
        if (text2Size == 0xFF || left < tail + (known.flex ? 4 : 0))
            return false;
        heightsAndColour(p);
        SetRecordText(m_strText, p + 9, textSize);
        textSizeAndAngle(p + 9 + textSize);
        anchorBlock(p + 9 + textSize + 4);
        SetRecordText(m_strText2, p + second + 1, text2Size);
        size_t taken = tail;
        if (known.flex) {
            m_fExtraFloat = Reader::FloatAt(p + tail);
            taken += 4;
        }
        m_nKindValue = r - 140;
        ar.Take(taken, "an element record");
        return true;
    };
    if (!(r >= 140 && readCurrentFields())) {
        m_nHeight0 = m_nHeight1 = 0;
        m_colour = 0;
        m_nKindValue = 0;
        m_extraByte = 0;
        m_endAttr.fill(0);
        if (r >= 2) {
            heightsAndColour(ar.Take(8, "an element record"));
        } else if (r >= 1) {
            m_nHeight0 = ar.ReadShort();
            m_nHeight1 = ar.ReadShort();
        }
        if (r >= 1 && r < 10 && ends != 2)
            m_nHeight1 = 0;
        if (r >= 10) {
            ar.ReadString(m_strText);
            textSizeAndAngle(ar.Take(4, "an element record"));
        }
        if (r >= 100) {
            anchorBlock(ar.Take(10, "an element record"));
        } else {
            if (r >= 50) {
                anchor1 = ar.ReadWord();
                anchor2 = ar.ReadWord();
            }
            if (r >= 80)
                m_extraByte = ar.ReadByte();
        }
        if (r >= 140) {
            ar.ReadString(m_strText2);
            if (known.flex)
                m_fExtraFloat = ar.ReadFloat();
        }
        for (int threshold : {140, 100, 80, 50, 10}) {
            if (r >= threshold) {
                m_nKindValue = r - threshold;
                break;
            }
        }
    }
    if (r >= 80 && !(ends == 2 && (flags & kFlagBridge) != 0))
        flags &= static_cast<uint16_t>(~kFlagBridgeEndMarkers);
    if (r >= 100) {
        if (CGleisDef::IsOwnNumber(key) && def != nullptr) {
            if ((flags & kFlagAlignToGrade) != 0)
                def->m_nCategoryCode = 255;
            if ((flags & kFlagFrameElement) != 0)
                def->m_nCategoryCode = 253;
        }
        if (key == 21724 && variant > 1)
            variant -= 2;
        if (key == 21725)
            variant = 0;
        if (key == kOwnDescriptionKey)
            flags &= static_cast<uint16_t>(~kFlagTerminals);
    }
    // Layers index tables of 99 entries everywhere; a damaged byte must not reach them.
    m_nLayer = layer < CTrackDoc::kLayers ? layer : CTrackDoc::kLayers - 1;
    m_nVariant = variant;
    if (r < 100) {
        if (app.m_bBothRailsQuestionPending && IsBothRailsArticle(key)) {
            app.m_bBothRailsQuestionPending = false;
            app.m_bBothRailsChoice =
                platform::ShowMessage(IDS_BOTH_RAILS_CONNECTED,
                                      platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES;
        }
        flags = static_cast<uint16_t>(flags & ~(kFlagBothRails | kFlagMiddleRail));
        if (IsBothRailsArticle(key) && app.m_bBothRailsChoice)
            flags |= kFlagBothRails;
        const bool middle =
            IsMiddleRailArticle(key) ||
            (def != nullptr && CGleisDef::IsOwnNumber(key) && def->m_nEndCount == 2 &&
             def->m_fFirstNumber < 0.01f && IsMiddleRailDesignation(def->m_strDesignation.c_str()));
        if (middle)
            flags |= kFlagMiddleRail;
    }
    m_wFlags = flags;

    // Old symbol numbers move only on records without end links: the next word is then the
    // next element's class tag or the start of the settings block.
    const uint16_t moved = key == knownKey ? known.moved : OldSymbolReplacement(key);
    bool noLinksFollow = false;
    if (moved != 0 || ends < 0) {
        const std::optional<uint16_t> next = ar.PeekWord();
        noLinksFollow = next && (*next == 0x8001 || *next == 0x63A0);
    }
    if (moved != 0 && noLinksFollow) {
        key = moved;
        ends = app.GetSymbolStateCount(key);
    }
    if (ends < 0 && !noLinksFollow) {
        // Without a definition the number of link words is unknown; guessing would misread every
        // record after this one.
        platform::ShowMessage(
            platform::ActiveStringTable().Format(IDS_UNKNOWN_ARTICLE, static_cast<unsigned>(key)),
            platform::MB_OK | platform::MB_ICONERROR);
        throw PlanLoadReported("element without library definition");
    }
    m_nKey = key;
    if (key != keyAsRead || r < 140)
        context.recordsAsRead = false;
    // The anchors' numbers, then one per end link.
    const size_t links = ends > 0 ? static_cast<size_t>(ends) : 0;
    if (2 * links > ar.Remaining())
        ar.CheckCount(links, 2, "end links");
    const uint8_t* p = ar.Take(2 * links, "end links");
    uint16_t* names = context.numbers.Append(2 + links);
    names[0] = anchor1;
    names[1] = anchor2;
    for (size_t i = 0; i < links; ++i)
        names[2 + i] = Reader::WordAt(p + 2 * i);
    m_arrEndLinks.assign(links, nullptr);
    if (links > 0) {
        const bool sixSlots = key == knownKey ? known.sixSlots : context.keys.Get(key).sixSlots;
        m_arrCircuits.Reset(sixSlots ? 6 : 3);
    }
    m_bMarked = false;
}

bool StoreGleisList(CTrackDoc& doc, platform::ArchiveWriter& ar, int fileVersion) {
    const bool skipOwnDescriptions = fileVersion < 100;
    const auto& list = doc.Elements();
    uint64_t count = list.size();
    if (skipOwnDescriptions) {
        count = 0;
        for (const auto& e : list)
            count += e->HasOwnDescription() ? 0 : 1;
    }
    // Links past the last 16-bit number would name other elements: such a plan is not written.
    if (count > CTrackDoc::kMaxElements)
        throw platform::ArchiveError(platform::ArchiveError::Cause::WriteFailed,
                                     platform::FormatC(platform::LoadString(IDS_PLAN_TOO_LARGE),
                                                       static_cast<unsigned long long>(count)));
    // Links name elements by number, never by object: every element that is written gets its
    // number before the first record, and left-out ones 0.
    uint16_t number = 0;
    bool ownNumbers = false;
    for (const auto& e : list) {
        ownNumbers = ownNumbers || CGleisDef::IsOwnNumber(e->m_nKey);
        e->m_nNumber = skipOwnDescriptions && e->HasOwnDescription() ? 0 : ++number;
    }
    ar.WriteCount(count);
    // Records take some 50 bytes and their texts; a writer that was given room for the list
    // (an undo snapshot sized by the last one) keeps it.
    if (ar.Room() < static_cast<size_t>(count) * kMinRecordBytes)
        ar.Reserve(static_cast<size_t>(count) * 64);
    CGleisKeyCache keys;
    const platform::ArchiveClass& cls = GleisArchiveClass();
    for (const auto& e : list) {
        if (skipOwnDescriptions && e->HasOwnDescription())
            continue;
        // Each element is written once.
        ar.WriteUniqueObjectTag(cls);
        e->Store(ar, fileVersion, keys);
    }
    return ownNumbers;
}

bool LoadGleisList(CTrackDoc& doc, platform::ArchiveReader& ar, std::vector<POSITION>* accessoryAnchors) {
    const uint64_t n = ar.ReadCount();
    ar.CheckCount(n, kMinRecordBytes, "elements");
    if (n > CTrackDoc::kMaxElements)
        ar.Fail(
            platform::ArchiveError::Cause::BadFormat,
            platform::FormatC(platform::LoadString(IDS_PLAN_TOO_LARGE), static_cast<unsigned long long>(n)));
    // One element and one list node per record.
    const ReadSlots slots(static_cast<size_t>(n));
    // Element number -> element and where the numbers that its record names lie among those of
    // all records (in list order). Every entry is set as its record is read (number 0 stands for
    // none).
    struct Numbered {
        CGleis* element;
        uint32_t first;
        uint32_t end;
    };
    const auto table = std::make_unique_for_overwrite<Numbered[]>(static_cast<size_t>(n) + 1);
    table[0] = {nullptr, 0, 0};
    CGleisLoadContext context;
    LinkNumbers& numbers = context.numbers;
    numbers.Reserve(static_cast<size_t>(n) * 5);
    const platform::ArchiveClass& gleisClass = GleisArchiveClass();
    const bool repair = accessoryAnchors != nullptr;
    // Repairing, each element's links are set as it is read, while it and the elements it names
    // are at hand: a link to an element read before is kept when that element's record names
    // this one, and then that element's links to this one are set as well; links to elements
    // still to come are set when those are read. Anchors that name elements still to come, and
    // the few elements whose repair needs their anchor, wait for the end of the list.
    struct PendingAnchor {
        POSITION* anchor;
        uint16_t number;
    };
    std::vector<PendingAnchor> pendingAnchors;
    std::vector<CGleis*> anchorRepairs;
    auto readLinks = [&](uint16_t i) {
        CGleis* e = table[i].element;
        const uint16_t* names = numbers.data() + table[i].first;
        // Most elements are docked to nothing: their anchors stay null as made.
        if ((names[0] | names[1]) != 0) {
            for (int which = 0; which < 2; ++which) {
                POSITION& anchor = which == 0 ? e->m_pAnchor1 : e->m_pAnchor2;
                const uint16_t k = names[which];
                if (k <= i) {
                    anchor = table[k].element;
                } else {
                    anchor = nullptr;
                    if (k <= n)
                        pendingAnchors.push_back({&anchor, k});
                }
            }
        }
        names += 2;
        const size_t ends = e->m_arrEndLinks.size();
        POSITION* links = e->m_arrEndLinks.data();
        for (size_t end = 0; end < ends; ++end) {
            const uint16_t k = names[end];
            POSITION link = nullptr;
            if (k < i && table[k].element != nullptr) {
                // The other's record names as many elements as it has links.
                const Numbered& other = table[k];
                const uint16_t* theirs = numbers.data() + other.first + 2;
                POSITION* back = other.element->m_arrEndLinks.data();
                const uint32_t count = other.end - other.first - 2;
                for (uint32_t at = 0; at < count; ++at) {
                    if (theirs[at] == i) {
                        back[at] = e;
                        link = other.element;
                    }
                }
            }
            links[end] = link;
        }
        e->m_angle = NormWinkel(e->m_angle);
        if (e->m_nKey == 7549 || (e->m_nKey == 3510 && e->m_nVariant >= 250))
            anchorRepairs.push_back(e);
    };
    for (uint64_t i = 1; i <= n; ++i) {
        const platform::ArchiveClass* cls = ar.ReadUniqueObjectTag();
        if (cls == nullptr) {
            table[static_cast<size_t>(i)] = {nullptr, 0, 0};
            context.recordsAsRead = false;
            continue;
        }
        if (cls != &gleisClass)
            ar.Fail(platform::ArchiveError::Cause::BadClass, "element list entry is no element");
        auto element = std::make_unique<CGleis>();
        const size_t first = numbers.size();
        element->Load(ar, context);
        if (element->m_nKey == 0) {
            numbers.Truncate(first);
            table[static_cast<size_t>(i)] = {nullptr, 0, 0};
            context.recordsAsRead = false;
            continue;
        }
        CGleis* raw = doc.AppendElement(std::move(element));
        if (raw == nullptr)
            ar.Fail(platform::ArchiveError::Cause::BadFormat, "more elements than a plan holds");
        table[static_cast<size_t>(i)] = {raw, static_cast<uint32_t>(first),
                                         static_cast<uint32_t>(numbers.size())};
        if (repair)
            readLinks(static_cast<uint16_t>(i));
    }
    auto renumberKey = [&](CGleis* e) {
        if (e->m_nKey == 7549 && e->m_pAnchor1 != nullptr &&
            (e->m_pAnchor1->m_nKey == 2268 || e->m_pAnchor1->m_nKey == 2269)) {
            e->m_nKey = 17549;
            context.recordsAsRead = false;
        }
    };
    if (repair) {
        for (const PendingAnchor& pending : pendingAnchors)
            *pending.anchor = table[pending.number].element;
        for (CGleis* e : anchorRepairs) {
            renumberKey(e);
            if (e->m_nKey == 3510 && e->m_nVariant >= 250 && e->m_pAnchor1 != nullptr)
                accessoryAnchors->push_back(e->m_pAnchor1);
        }
        return context.recordsAsRead;
    }
    auto resolve = [&](uint16_t k) -> POSITION { return k <= n ? table[k].element : nullptr; };
    for (size_t i = 1; i <= n; ++i) {
        CGleis* e = table[i].element;
        if (e == nullptr)
            continue;
        const uint16_t* names = numbers.data() + table[i].first;
        e->m_pAnchor1 = resolve(names[0]);
        e->m_pAnchor2 = resolve(names[1]);
        names += 2;
        const size_t ends = e->m_arrEndLinks.size();
        for (size_t end = 0; end < ends; ++end)
            e->m_arrEndLinks[end] = resolve(names[end]);
        renumberKey(e);
    }
    return context.recordsAsRead;
}

void WriteOwnSymbolBlock(const CTrackDoc& doc, platform::ArchiveWriter& ar, bool ownNumbers) {
    const size_t start = ar.Tell();
    for (const auto& e : doc.Elements()) {
        if (!ownNumbers)
            break;
        if (!CGleisDef::IsOwnNumber(e->m_nKey))
            continue;
        const CGleisDef* def = FindDef(e->m_nKey);
        if (def == nullptr)
            continue;
        ar.WriteWord(def->m_nKey);
        ar.WriteString(def->m_strDesignation);
        ar.WriteString(def->m_strSecondName);
        ar.WriteString(def->m_strModelFile);
        ar.WriteString(def->m_strKind);
        ar.WriteFloat(def->m_fFirstNumber);
        ar.WriteFloat(def->m_fLength);
        ar.WriteFloat(def->m_fThirdNumber);
        ar.WriteString(def->m_strText);
        ar.WriteString(def->m_strDescription);
        ar.WriteByte(static_cast<uint8_t>(def->m_nEndCount));
    }
    ar.WriteWord(0);
    ar.WriteDword(kTrailerMagic);
    ar.WriteDword(static_cast<uint32_t>(start));
}

bool ReadOwnSymbolBlock(platform::ArchiveReader& ar) {
    const size_t noted = ar.Tell();
    if (ar.Size() < 8)
        return false;
    ar.Seek(ar.Size() - 8);
    if (ar.ReadDword() != kTrailerMagic) {
        ar.Seek(noted);
        return false;
    }
    const uint32_t offset = ar.ReadDword();
    if (offset > ar.Size() - 8)
        ar.Fail(platform::ArchiveError::Cause::BadFormat, "own-symbol block offset past its trailer");
    ar.Seek(offset);
    CGleisList& library = TheTrackApp().GetGleisList();
    int insertAt = library.GetSize();
    for (;;) {
        const uint16_t key = ar.ReadWord();
        if (key == 0)
            break;
        std::string designation = ar.ReadString();
        std::string secondName = ar.ReadString();
        std::string modelFile = ar.ReadString();
        std::string kind = ar.ReadString();
        const float first = ar.ReadFloat();
        const float length = ar.ReadFloat();
        const float third = ar.ReadFloat();
        std::string text = ar.ReadString();
        std::string description = ar.ReadString();
        const int ends = ar.ReadByte();
        if (description == "#\n")
            description = "A#\n";
        const int hashes = static_cast<int>(std::count(description.begin(), description.end(), '#'));
        const int variants = ends == 0 ? 0 : std::max(0, hashes - 1);
        auto def = std::make_unique<CGleisDef>(
            key, std::move(designation), std::move(secondName), std::move(modelFile), std::move(kind), first,
            length, third, std::move(text), std::move(description), ends, variants, 0, 0, 0);
        def->m_bSecondary = 1;
        library.InsertAt(insertAt++, std::move(def));
    }
    ar.Seek(noted);
    return true;
}
