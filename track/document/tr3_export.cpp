#include "track/document/tr3_export.h"

#include "platform/base/archive.h"
#include "platform/base/atomic_file.h"
#include "platform/base/c_number.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/image/dib.h"
#include "platform/image/preview_bitmap.h"
#include "track/document/catenary_helper.h"
#include "track/document/plan_edit_support.h"
#include "track/document/plan_preview.h"
#include "track/document/preview_update.h"
#include "track/document/shape_runner.h"
#include "track/document/tr3_sink.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/description_builder.h"
#include "track/library/draw_mode.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/placed_element.h"
#include "track/library/smooth_curve.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

enum : std::uint8_t {
    kTagElement = 0x00,
    kTagChord = 0x01,
    kTagPlateKind = 0x03,
    kTagMarker = 0x04,
    kTagBuilding = 0x05,
    kTagRib = 0x06,
    kTagEndPiece = 0x08,
    kTagEndPiece190 = 0x09,
    kTagBackdrop = 0x0C,
    kTagBridge = 0x0D,
    kTagPlatform = 0x0E,
    kTagCamera = 0x10,
    kTagWire = 0xF9,
    kTagBuiltInModel = 0xFA,
    kTagModel = 0xFB,
    kTagPassEnd = 0xFF, // minus the pass number
};

constexpr std::uint8_t kKindTrack = 1;
constexpr std::uint8_t kKindTunnel = 2;
constexpr std::uint8_t kKindBridge = 3;
constexpr std::uint8_t kKindPlate = 4;
constexpr std::uint8_t kKindLine = 5;

bool StartsWith(std::string_view s, std::string_view p) {
    return s.substr(0, p.size()) == p;
}
bool EndsWith(std::string_view s, std::string_view p) {
    return s.size() >= p.size() && s.substr(s.size() - p.size()) == p;
}
bool Contains(std::string_view s, std::string_view p) {
    return s.find(p) != std::string_view::npos;
}

bool InTunnel(const CGleis& e) {
    return (e.m_wFlags & kFlagTunnel) != 0;
}

// The "no height" sentinel, negative for elements running in a tunnel.
float NoHeight(bool tunnel) {
    return tunnel ? -FLT_MAX : FLT_MAX;
}

float CarrierHeight(const CGleis& e, bool tunnel) {
    const CGleis* carrier = CarrierTrackOf(e);
    return carrier != nullptr ? static_cast<float>(carrier->m_nHeight0) : NoHeight(tunnel);
}

class Tr3Writer {
public:
    Tr3Writer(CTrackDoc& doc, platform::ArchiveWriter& ar, int variant, bool oneSymbol)
        : m_doc(doc), m_ar(ar), m_sink(ar), m_variant(variant), m_oneSymbol(oneSymbol),
          m_settings(TheTrackDocApp().Tr3ExportSettings()) {}

    void Write() {
        WriteHeader();
        for (int pass = 0; pass < 4; ++pass) {
            for (const auto& e : m_doc.Elements()) {
                CGleis& element = *e;
                const CGleisDef* def = Selected(element);
                if (def == nullptr)
                    continue;
                switch (pass) {
                case 0:
                    TracksAndPlates(element, *def);
                    break;
                case 1:
                    BridgesAndTunnels(element, *def);
                    break;
                case 2:
                    FreehandLines(element, *def);
                    break;
                default:
                    ModelsAndSymbols(element, *def);
                    break;
                }
            }
            m_ar.WriteByte(static_cast<std::uint8_t>(kTagPassEnd - pass));
        }
    }

private:
    void WriteHeader();
    const CGleisDef* Selected(const CGleis& e) const;
    void TracksAndPlates(CGleis& e, const CGleisDef& def);
    void TrackHeader(const CGleis& e, const CGleisDef& def, int n);
    void Plate(const CGleis& e, const CGleisDef& def);
    void Backdrops(const std::vector<BackdropRecord>& list, int k9, int k10, bool curved, float cx, float cy,
                   float radius, float startDeg, float sweepDeg);
    void BridgesAndTunnels(const CGleis& e, const CGleisDef& def);
    void Tunnel(const CGleis& e, const CGleisDef& def);
    void FreehandLines(const CGleis& e, const CGleisDef& def);
    void ModelsAndSymbols(CGleis& e, const CGleisDef& def);
    void Model(CGleis& e, const CGleisDef& def, int n);
    void Wire(const CGleis& e);
    void BuiltInModel(const CGleis& e, const CGleisDef& def, int n);

    void Draw(const CGleisDef& def, const CGleis& e, float rise) {
        FillPlacedElement(e, m_placed);
        def.Draw(nullptr, kDrawOutlines, false, m_placed, nullptr, 1.0f, &m_sink, rise);
    }
    void Floats(std::initializer_list<float> values) {
        for (float v : values)
            m_ar.WriteFloat(v);
    }
    void Segment(std::uint8_t tag, float x1, float y1, float x2, float y2) {
        m_ar.WriteByte(tag);
        Floats({x1, y1, x2, y2, 0.0f, 0.0f, 0.0f});
    }
    // The element's end 1 as recorded, its direction turned to point into the piece.
    bool EndOne(const CGleis& e, float& x, float& y, float& angle) const {
        const CVerbindPos* end = m_doc.FindEndPosition(const_cast<CGleis*>(&e), 1);
        if (end == nullptr)
            return false;
        x = end->m_x;
        y = end->m_y;
        angle = NormWinkel(end->m_angle + kPi);
        return true;
    }

    CTrackDoc& m_doc;
    platform::ArchiveWriter& m_ar;
    Tr3ByteSink m_sink;
    int m_variant;
    bool m_oneSymbol;
    Tr3Settings m_settings;
    PlacedElement m_placed;
};

// The drawing settings of the plan's view, or the defaults without one.
const ViewSettings& PreviewSettings(const CTrackDoc& doc) {
    static const ViewSettings kDefaultSettings;
    return doc.GetTrackView() != nullptr ? doc.GetTrackView()->DrawingSettings() : kDefaultSettings;
}

void Tr3Writer::WriteHeader() {
    if (m_oneSymbol)
        m_ar.WriteByte(platform::kPreviewMark);
    else
        WriteLargePreviewBitmap(m_doc, PreviewSettings(m_doc), m_ar);
    const Plan3dSettings& s3 = m_doc.Settings3d();
    const Tr3Settings& s = m_settings;
    m_ar.WriteString(platform::ToFileName(m_doc.GetPathName()));
    m_ar.WriteString(s.modelFolder);
    m_ar.WriteFloat(TheTrackApp().GetGaugeRatio());
    m_ar.WriteFloat(TheTrackApp().GetScaleRatio());
    m_ar.WriteInt(s3.terrain);
    m_ar.WriteInt(m_variant);
    m_ar.WriteByte(s3.createBridges);
    m_ar.WriteBool(s.reportMissingModel);
    m_ar.WriteInt(s.routeWidth);
    m_ar.WriteInt(m_doc.m_nFrameThickness);
    m_ar.WriteInt(s3.ribCutTracks);
    m_ar.WriteInt(s3.ribCutRoads);
    m_ar.WriteInt(s3.ribCutSpecial);
    m_ar.WriteBool(s.ribsAtOnce);
    m_ar.WriteBool(s.text3d);
    m_ar.WriteBool(s.cameraDialog);
    m_ar.WriteBool(s.realisticWires);
    m_ar.WriteInt(s.resolution);
    m_ar.WriteBool(s.bedding);
    m_ar.WriteBool(s.escCloses);
    m_ar.WriteBool(s.floor);
    m_ar.WriteBool(s.rocksOnly);
    m_ar.WriteInt(s3.ballastDistance);
    const std::array<int, 4>& ext = m_doc.PlanExtents();
    for (int v : ext)
        m_ar.WriteInt(v);
    m_ar.WriteInt(s3.referenceHeight);
    m_ar.WriteFloat(static_cast<float>(s3.originX - ext[0]));
    m_ar.WriteFloat(static_cast<float>(ext[2] - s3.originY));
    m_ar.WriteBytes(s3.cameraRecords);
    for (const std::string& name : s3.cameraNames)
        m_ar.WriteString(name);
    m_ar.WriteBytes(s3.lightValues);
    m_ar.WriteBytes(s3.currentViewRecord);
}

const CGleisDef* Tr3Writer::Selected(const CGleis& e) const {
    const LayerTable& layers = m_doc.Layers();
    if (!LayerTable::Valid(e.m_nLayer) || layers[static_cast<std::size_t>(e.m_nLayer)].in3d == 0)
        return nullptr;
    if (m_variant == kTr3Quick && !layers.IsNotHidden(e.m_nLayer))
        return nullptr;
    return plan_edit::FindDef(e.m_nKey);
}

// Pass 0 ---------------------------------------------------------------------------------------

void Tr3Writer::TracksAndPlates(CGleis& e, const CGleisDef& def) {
    const int n = def.GetStateCount();
    if ((n > 0 && m_variant != kTr3FromFrame) || (m_variant < kTr3FromFrame && def.HasI67Mark())) {
        TrackHeader(e, def, n);
        const float rise = def.m_fLength > 1.0f && n == 2
                               ? static_cast<float>(e.m_nHeight1 - e.m_nHeight0) / def.m_fLength
                               : static_cast<float>(e.m_nHeight1) * 0.001f;
        Draw(def, e, rise);
        const uint16_t key = def.m_nKey;
        if (n == 1 && !def.IsGeneratedTrack() && key != 24001 && key != 3961 &&
            !EndsWith(def.m_strModelFile, ".fwk") && !(m_variant == kTr3NoTunnelLines && InTunnel(e))) {
            m_ar.WriteByte(key == 6527 || key == 1442 ? kTagEndPiece190 : kTagEndPiece);
            Floats({e.m_x + def.m_fLength * std::cos(e.m_angle), e.m_y + def.m_fLength * std::sin(e.m_angle),
                    e.m_angle});
        }
        return;
    }
    if (def.m_strDesignation == "Platte") {
        Plate(e, def);
        return;
    }
    float angleDeg = 0.0f, half = 0.0f;
    if (def.m_strDesignation == "Spante" && m_variant < kTr3FromFrame &&
        GetMeasureLength(def, angleDeg, half)) {
        const float a = angleDeg * kDegToRad + e.m_angle;
        m_ar.WriteByte(kTagRib);
        Floats({e.m_x + half * std::cos(a), e.m_y + half * std::sin(a), e.m_x - half * std::cos(a),
                e.m_y - half * std::sin(a)});
        m_ar.WriteString(e.GetTextHead());
    }
}

void Tr3Writer::TrackHeader(const CGleis& e, const CGleisDef& def, int n) {
    const std::string& model = def.m_strModelFile;
    const bool water = StartsWith(model, "18xw");
    const bool path = StartsWith(model, "18xg");
    const bool ownColour = m_settings.waterColour && e.m_colour != 0;
    int surface = 0;
    if (water)
        surface = ownColour ? static_cast<int>(e.m_colour) : -m_settings.waterTexture;
    else if (path)
        surface = ownColour ? static_cast<int>(e.m_colour) : -2;
    else if (StartsWith(model, "18x"))
        surface = FlexIndexFromName(model);
    else if (model == "bto")
        surface = 1;
    else if (model == "sta")
        surface = 2;
    uint32_t colour = e.m_colour;
    if (colour == 0 && LayerTable::Valid(e.m_nLayer))
        colour = m_doc.Layers()[static_cast<std::size_t>(e.m_nLayer)].colour;
    if (e.m_wFlags & kFlagFrameCutout)
        colour |= 0x01000000u;
    int width = 0;
    if (StartsWith(model, "lun"))
        width = 1;
    else if (def.IsGeneratedTrack())
        width = static_cast<int>(GetTrackWidth(def)) + (water || path ? 10000 : 0);
    std::uint8_t kind = kKindTrack;
    if (InTunnel(e))
        kind = kKindTunnel;
    else if ((e.m_wFlags & kFlagBridge) ||
             (def.m_fLength > 0.0f && Contains(def.m_strDescription, "NSbruecke,N")))
        kind = kKindBridge;
    m_ar.WriteByte(kTagElement);
    m_ar.WriteInt(e.m_nHeight0);
    m_ar.WriteInt(surface);
    m_ar.WriteInt(static_cast<int32_t>(colour));
    m_ar.WriteWord(static_cast<uint16_t>(width));
    m_ar.WriteByte(kind);
    m_ar.WriteByte(n == 2 || def.m_nKey == 22130 || def.m_nKey == 21930 ? 1 : 0);
}

void Tr3Writer::Plate(const CGleis& e, const CGleisDef& def) {
    std::vector<BackdropRecord> backdrops;
    int k9 = 0, k10 = 0;
    ParseBackdrops(def, backdrops, k9, k10);
    const std::string& d = def.m_strDescription;
    const bool withBackdrops = m_settings.backdrops && m_variant <= kTr3NoTunnelLines;
    const std::uint8_t edgeKind = InTunnel(e) ? 0 : kKindPlate;
    float angle = 0.0f, length = 0.0f, turn = 0.0f;
    if (platform::ScanC(d, "T%f,0,Dp,%f,", &angle, &length) == 2) {
        const float a = angle * kDegToRad + e.m_angle;
        m_ar.WriteByte(kTagPlateKind);
        m_ar.WriteByte(edgeKind);
        Segment(kTagChord, e.m_x + length * std::cos(a), e.m_y + length * std::sin(a),
                e.m_x - length * std::cos(a), e.m_y - length * std::sin(a));
        if (withBackdrops)
            Backdrops(backdrops, k9, k10, false, 0, 0, 0, 0, 0);
    } else if (platform::ScanC(d, "T%f,%f,", &angle, &length) == 2) {
        const float a = angle * kDegToRad + e.m_angle;
        m_ar.WriteByte(kTagPlateKind);
        m_ar.WriteByte(kKindPlate);
        Segment(kTagChord, e.m_x, e.m_y, e.m_x + 2.0f * length * std::cos(a),
                e.m_y + 2.0f * length * std::sin(a));
    } else if (platform::ScanC(d, "NT%f,%f,T%f,", &angle, &length, &turn) == 3) {
        m_ar.WriteByte(kTagPlateKind);
        m_ar.WriteByte(edgeKind);
        // The edge's arc comes out as segment records when its first 'P' and 'Z' read as 'B'; a
        // copy of the definition takes the change, the library's stays as it is.
        std::string arc = d;
        for (char c : {'P', 'Z'})
            if (const std::size_t at = arc.find(c); at != std::string::npos)
                arc[at] = 'B';
        const CGleisDef copy(def.m_nKey, def.m_strDesignation, def.m_strSecondName, def.m_strModelFile,
                             def.m_strKind, def.m_fFirstNumber, def.m_fLength, def.m_fThirdNumber,
                             def.m_strText, arc, def.m_nEndCount, def.m_nVariantCount, def.m_nCategoryCode,
                             def.m_nSystemCode, def.m_nCategoryIndex);
        Draw(copy, e, 0.0f);
        const float A = angle * kDegToRad + e.m_angle;
        const float B = -turn * kDegToRad;
        // A straight "curve" has no centre: its backdrops stay out.
        if (withBackdrops && std::sin(B) != 0.0f) {
            const float R = length / std::sin(B);
            Backdrops(backdrops, k9, k10, true, e.m_x + std::cos(A - kPi / 2) * std::cos(B) * R,
                      e.m_y + std::sin(A - kPi / 2) * std::cos(B) * R, R, A * kRadToDeg,
                      2.0f * B * kRadToDeg);
        }
    }
}

void Tr3Writer::Backdrops(const std::vector<BackdropRecord>& list, int k9, int k10, bool curved, float cx,
                          float cy, float radius, float startDeg, float sweepDeg) {
    for (const BackdropRecord& b : list) {
        const auto& k = b.m_nValues; // k1 .. k8
        if (k[0] <= 0 || k[2] <= 0)
            continue;
        m_ar.WriteByte(kTagBackdrop);
        for (int i : {5, 1, 3, 4, 0, 2})
            m_ar.WriteInt(k[static_cast<std::size_t>(i)]);
        m_ar.WriteString(b.m_strPicture);
        m_ar.WriteByte(curved ? 1 : 0);
        if (curved) {
            Floats({cx, cy, radius, startDeg, sweepDeg});
        } else {
            m_ar.WriteInt(k9);
            m_ar.WriteInt(k10);
        }
    }
}

// Pass 1 ---------------------------------------------------------------------------------------

void Tr3Writer::BridgesAndTunnels(const CGleis& e, const CGleisDef& def) {
    if (m_variant >= kTr3FromFrame)
        return;
    if (def.IsBridge()) {
        const std::string_view d = def.m_strDescription;
        float first = 0.0f, second = 0.0f;
        int third = 0;
        const int read = platform::ScanC(d.substr(d.find("NSbruecke,S")), "NSbruecke,S%f,S%f,S%i,N", &first,
                                         &second, &third);
        if (read == 1) {
            second = first;
            third = 0;
        } else if (read != 3) {
            return;
        }
        m_ar.WriteByte(kTagBridge);
        m_ar.WriteWord(def.m_nKey);
        Floats({e.m_x, e.m_y, e.m_angle, first, second});
        m_ar.WriteByte(static_cast<std::uint8_t>(third));
        m_ar.WriteFloat(CarrierHeight(e, false));
    } else if (def.IsTunnel()) {
        Tunnel(e, def);
    }
}

void Tr3Writer::Tunnel(const CGleis& e, const CGleisDef& def) {
    const std::string& d = def.m_strDescription;
    std::string_view rest = std::string_view(d).substr(d.find("NStunnel:") + 9);
    std::size_t used = 0;
    const int q = static_cast<int>(platform::StrToLong(rest, 10, &used));
    rest.remove_prefix(std::min(rest.size(), used + 2));
    const float z = static_cast<float>(platform::StrToDouble(rest, &used));
    rest.remove_prefix(used);
    std::vector<std::pair<float, float>> steps;
    while (steps.size() < 4 && !rest.empty() && rest.front() == ',') {
        rest.remove_prefix(1);
        if (rest.empty() || rest.front() == 'Z')
            break;
        std::size_t a = 0, l = 0;
        const float angle = static_cast<float>(platform::StrToDouble(rest, &a));
        if (a == 0 || a >= rest.size() || rest[a] != ',')
            break;
        const std::string_view after = rest.substr(a + 1);
        const float length = static_cast<float>(platform::StrToDouble(after, &l));
        if (l == 0)
            break;
        steps.emplace_back(angle, length);
        rest = after.substr(l);
    }
    m_ar.WriteByte(kTagModel);
    m_ar.WriteWord(def.m_nKey);
    m_ar.WriteByte(static_cast<std::uint8_t>(q + 120));
    m_ar.WriteString(def.m_strModelFile);
    m_ar.WriteFloat(0.0f);
    m_ar.WriteByte(0);
    m_ar.WriteByte(1);
    Floats({e.m_x, e.m_y, e.m_angle});
    m_ar.WriteInt(e.m_nHeight1);
    m_ar.WriteFloat(FLT_MAX);
    m_ar.WriteFloat(steps.empty() ? 0.0f : std::cos(steps[0].first * kDegToRad) * steps[0].second);
    if (steps.empty())
        return;
    steps.emplace_back(0.0f, 10.0f);
    m_ar.WriteByte(kTagElement);
    m_ar.WriteInt(static_cast<int32_t>(z));
    m_ar.WriteInt(0);
    m_ar.WriteInt(0);
    m_ar.WriteWord(0);
    m_ar.WriteByte(kKindLine);
    m_ar.WriteByte(0);
    std::vector<CFloatPoint> outline;
    float x = e.m_x, y = e.m_y, a = e.m_angle;
    for (const auto& [turnDeg, length] : steps) {
        a += turnDeg * kDegToRad;
        x += length * std::cos(a);
        y += length * std::sin(a);
        outline.emplace_back(x, y);
    }
    m_sink.PointsRecord(-66, outline);
}

// Pass 2 ---------------------------------------------------------------------------------------

void Tr3Writer::FreehandLines(const CGleis& e, const CGleisDef& def) {
    if (m_variant >= kTr3FromFrame || !def.IsFreehandLine() || (e.m_wFlags & kFlagBridge) == 0)
        return;
    m_ar.WriteByte(kTagElement);
    m_ar.WriteInt(e.m_nHeight0);
    m_ar.WriteInt(e.m_nHeight1);
    m_ar.WriteInt(0);
    m_ar.WriteWord(static_cast<uint16_t>(e.m_wFlags & kFlagItemNumberAbove));
    m_ar.WriteByte(kKindLine);
    m_ar.WriteByte(0);
    Draw(def, e, 0.0f);
}

// Pass 3 ---------------------------------------------------------------------------------------

void Tr3Writer::ModelsAndSymbols(CGleis& e, const CGleisDef& def) {
    if (def.IsTunnel() || m_variant == kTr3Quick)
        return;
    if ((m_variant == kTr3FromShell || m_variant == kTr3FromFrame) && !def.IsCatenaryPart())
        return;
    const int n = def.GetStateCount();
    const std::string_view d = def.m_strDescription;
    int v[6] = {};
    if (def.m_strModelFile.find(".fwk", 1) != std::string::npos) {
        if (def.m_nKey != 35031)
            Model(e, def, n);
    } else if (def.m_strKind == "D") {
        Wire(e);
    } else if (def.IsTag4Symbol()) {
        m_ar.WriteByte(kTagMarker);
        Floats({e.m_x, e.m_y, e.m_angle});
    } else if (def.m_strKind == "A" || def.m_strKind == "S") {
        BuiltInModel(e, def, n);
    } else if (def.m_fFirstNumber == 0.0f &&
               platform::ScanC(d, "I%i,I%i,I%li,IL%i,ITp+,%i,", &v[0], &v[1], &v[2], &v[3], &v[4]) == 5) {
        m_ar.WriteByte(kTagBuilding);
        m_ar.WriteByte(static_cast<std::uint8_t>(v[0]));
        Floats({e.m_x, e.m_y, e.m_angle});
        for (int i : {2, 3, 4, 1})
            m_ar.WriteInt(v[i]);
        m_ar.WriteInt(e.m_nHeight1);
    }

    if (n == 2 && (e.m_wFlags & kFlagBridgeEndMarkers)) {
        for (uint8_t end : {1, 2}) {
            if (const CVerbindPos* p = m_doc.FindEndPosition(&e, end)) {
                m_ar.WriteByte(kTagMarker);
                Floats({p->m_x, p->m_y, p->m_angle});
            }
        }
    } else if (def.IsPlatform()) {
        if (platform::ScanC(d.substr(d.find("NSbahnsteig")), "NSbahnsteig,S%i,S%i,S%i;%i;%i;%li,N", &v[0],
                            &v[1], &v[2], &v[3], &v[4], &v[5]) == 6) {
            m_ar.WriteByte(kTagPlatform);
            m_ar.WriteFloat(static_cast<float>(v[0]));
            m_ar.WriteByte(static_cast<std::uint8_t>(v[1]));
            m_ar.WriteInt(v[4]);
            Draw(def, e, 0.0f);
        }
    } else if (def.IsCamera()) {
        if (platform::ScanC(d.substr(d.find("NSkamera;")), "NSkamera;%i;%i;%i,N", &v[0], &v[1], &v[2]) == 3) {
            m_ar.WriteByte(kTagCamera);
            Floats({e.m_x, e.m_y, e.m_angle, static_cast<float>(v[0]), static_cast<float>(v[1]),
                    10.0f * static_cast<float>(v[2])});
            m_ar.WriteString(e.GetTextHead());
            m_ar.WriteInt(e.m_nHeight1);
        }
    }
}

void Tr3Writer::Model(CGleis& e, const CGleisDef& def, int n) {
    const bool tunnel = InTunnel(e);
    m_ar.WriteByte(kTagModel);
    m_ar.WriteWord(def.m_nKey);
    m_ar.WriteByte(tunnel ? 1 : 0);
    m_ar.WriteString(def.m_strModelFile);
    m_ar.WriteFloat(e.GetBoundsRadius());
    m_ar.WriteByte(n > 0 ? 0xFE : static_cast<std::uint8_t>(def.GetCategoryCode()));
    const int sim =
        LayerTable::Valid(e.m_nLayer) ? m_doc.Layers()[static_cast<std::size_t>(e.m_nLayer)].sim : 0;
    m_ar.WriteByte(static_cast<std::uint8_t>(sim & 0xFF));
    float x = 0.0f, y = 0.0f, a = 0.0f;
    if (n > 0 && !m_oneSymbol && EndOne(e, x, y, a)) {
        Floats({x, y, a});
        m_ar.WriteInt(0);
        m_ar.WriteFloat(static_cast<float>(e.m_nHeight0));
    } else {
        Floats({e.m_x, e.m_y, e.m_angle});
        m_ar.WriteInt(e.m_nHeight1);
        m_ar.WriteFloat(CarrierHeight(e, tunnel));
    }
    m_ar.WriteFloat(0.0f);
}

void Tr3Writer::BuiltInModel(const CGleis& e, const CGleisDef& def, int n) {
    m_ar.WriteByte(kTagBuiltInModel);
    m_ar.WriteWord(def.m_nKey);
    float x = e.m_x, y = e.m_y, a = e.m_angle;
    if (!(n > 0 && !m_oneSymbol && EndOne(e, x, y, a))) {
        x = e.m_x;
        y = e.m_y;
        a = e.m_angle;
    }
    Floats({x, y, a});
    const CGleis* dock = e.m_pAnchor1;
    m_ar.WriteFloat(dock != nullptr && plan_edit::EndCountOf(dock->m_nKey) > 0
                        ? static_cast<float>(dock->m_nHeight0)
                        : NoHeight(InTunnel(e)));
}

// A catenary wire: both ends snapped to the arms of the poles it is anchored at. The poles' lines
// go into a helper of this wire's own, so nothing of the program's catenary input is touched.
void Tr3Writer::Wire(const CGleis& e) {
    CCatenaryHelper helper;
    helper.SetActive(false);
    const CGleis* poles[2] = {e.m_pAnchor1, e.m_pAnchor2};
    std::vector<const CGleis*> lineOwner;
    for (const CGleis* pole : poles) {
        if (pole == nullptr)
            continue;
        if (const CGleisDef* def = plan_edit::FindDef(pole->m_nKey)) {
            FillPlacedElement(*pole, m_placed);
            def->Draw(nullptr, kDrawOutlines, false, m_placed, nullptr, 1.0f, nullptr, 1.0f, &helper,
                      nullptr);
        }
        lineOwner.resize(helper.Lines().size(), pole);
    }
    const float length = e.m_fExtraFloat;
    const float ends[2][2] = {{e.m_x, e.m_y},
                              {e.m_x + length * std::cos(e.m_angle), e.m_y + length * std::sin(e.m_angle)}};
    m_ar.WriteByte(kTagWire);
    for (int i = 0; i < 2; ++i) {
        const float x = ends[i][0], y = ends[i][1];
        Floats({x, y});
        float sx = x, sy = y;
        int height = 0;
        if (helper.SnapToLine(sx, sy).has_value()) {
            float px = 0.0f, py = 0.0f, angle = 0.0f;
            const int kind = helper.GetSelectedLinePoint(px, py, angle);
            // The line SnapToLine took: the first nearest one, found the same way.
            const std::vector<CatenaryLine>& lines = helper.Lines();
            std::size_t nearest = 0;
            float best = FLT_MAX;
            for (std::size_t k = 0; k < lines.size(); ++k) {
                const CatenaryLine& l = lines[k];
                const float dx = l.x2 - l.x1, dy = l.y2 - l.y1;
                const float len = std::hypot(dx, dy);
                if (!(len > 0.01f))
                    continue;
                const float t = std::clamp(((x - l.x1) * dx + (y - l.y1) * dy) / (len * len), 0.0f, 1.0f);
                const float dist = std::hypot(x - (l.x1 + t * dx), y - (l.y1 + t * dy));
                if (dist < best) {
                    best = dist;
                    nearest = k;
                }
            }
            const CGleis* owner = nearest < lineOwner.size() ? lineOwner[nearest] : nullptr;
            m_ar.WriteByte(static_cast<std::uint8_t>(kind));
            Floats({sx, sy, angle});
            Floats({owner ? owner->m_x : x, owner ? owner->m_y : y});
            height = owner ? owner->m_nHeight1 : 0;
        } else {
            m_ar.WriteByte(0);
            Floats({x, y, 0.0f, x, y});
        }
        const CGleis* pole = poles[i];
        m_ar.WriteFloat(pole != nullptr ? CarrierHeight(*pole, InTunnel(*pole)) : FLT_MAX);
        m_ar.WriteInt(height);
    }
}

} // namespace

const CGleis* CarrierTrackOf(const CGleis& element) {
    std::vector<const CGleis*> seen{&element};
    for (const CGleis* e = element.m_pAnchor1; e != nullptr; e = e->m_pAnchor1) {
        if (std::find(seen.begin(), seen.end(), e) != seen.end())
            return nullptr;
        if (plan_edit::EndCountOf(e->m_nKey) >= 1)
            return e;
        seen.push_back(e);
    }
    return nullptr;
}

void WriteTr3Records(CTrackDoc& doc, platform::ArchiveWriter& ar, int variant, bool oneSymbol) {
    Tr3Writer(doc, ar, variant, oneSymbol).Write();
}

bool CTrackDoc::WriteTr3File(int variant, const std::filesystem::path& path, bool oneSymbol) {
    RecalcExtents();
    // A minimum x of 0 goes out as -1, in the document too; the 3D origin, once fixed, keeps the
    // camera positions in place while the plan grows. Both change the plan, so it is modified.
    bool changed = false;
    EnsureEnds();
    if (m_planExtents[0] == 0) {
        m_planExtents[0] = -1;
        changed = true;
    }
    if (m_settings3d.originX == 0 && m_settings3d.originY == 0) {
        m_settings3d.originX = m_planExtents[0];
        m_settings3d.originY = m_planExtents[2];
        changed = changed || m_settings3d.originX != 0 || m_settings3d.originY != 0;
    }
    if (changed)
        SetModifiedFlag(true);

    platform::ArchiveWriter ar;
    WriteTr3Records(*this, ar, variant, oneSymbol);
    errno = 0;
    platform::AtomicFileWriter file;
    std::string error;
    if (!file.Open(path) || !file.Write(ar.Bytes().data(), ar.Bytes().size()))
        error = file.Error();
    else
        error = file.Commit();
    if (error.empty())
        return true;
    const int cause = errno != 0 ? errno : 1;
    file.Abandon();
    char text[80];
    std::snprintf(text, sizeof text, kTr3WriteFailed, cause);
    platform::ShowMessage(text, platform::MB_OK | platform::MB_ICONSTOP);
    return false;
}
