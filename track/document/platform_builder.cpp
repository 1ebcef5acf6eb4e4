#include "track/document/platform_builder.h"

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "track/document/catenary_helper.h"
#include "track/document/element_properties.h"
#include "track/document/freehand_symbol.h"
#include "track/document/inserted_symbol.h"
#include "track/document/plan_edit.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/description_builder.h"
#include "track/library/geometry.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// The controls of the appearance page a platform offers.
constexpr uint32_t kPlatformControls = 0x1002E1;
constexpr float kWalkStep = 3.0f;      // mm between the points the walk looks from
constexpr std::size_t kMaxWalk = 1000; // edge points along one side
constexpr float kStraight = 0.05f * kDegToRad;
constexpr float kKeptTurn = 2.0f * kDegToRad;
constexpr float kKeptDistance = 100.0f; // mm of edge without a point at most
constexpr float kCloseToNext = 4.5f;    // mm: a point this near its successor may go
constexpr int kLongStraight = 10;       // skipped straight points before a bend keeps the last

struct EdgePoint {
    PlanPointF at;
    float direction; // across the track, away from it
};

float Distance(PlanPointF a, PlanPointF b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

platform::Rect Around(float x, float y, int reach) {
    return platform::Rect{static_cast<int>(std::floor(x)) - reach, static_cast<int>(std::floor(y)) - reach,
                          static_cast<int>(std::ceil(x)) + reach, static_cast<int>(std::ceil(y)) + reach};
}

PlanPointF Beside(const CCatenaryHelper& helper, float distance) {
    PlanPointF p;
    helper.GetPointBesideWire(distance, p.x, p.y);
    return p;
}

// The ring of edge points (the near edge forward, the far edge back) thinned to the outline:
// straight runs keep a point every 100 mm, bends one every 2 degrees of turn, and the corners
// where the ring turns round.
std::vector<PlanPointF> ThinRing(const std::vector<EdgePoint>& ring, std::size_t frontCount) {
    // The last ring point and the closing one follow the thinned points.
    constexpr std::size_t kMaxThinned = kMaxPlatformPoints - 2;
    std::vector<PlanPointF> out;
    if (ring.empty())
        return out;
    out.push_back(ring.front().at);
    float reference = ring.front().direction;
    int skippedStraight = 0;
    auto keep = [&](std::size_t i, float nextReference) {
        out.push_back(ring[i].at);
        reference = nextReference;
        skippedStraight = 0;
    };
    const std::size_t last = ring.size() - 1;
    for (std::size_t j = 1; j < last && out.size() < kMaxThinned; ++j) {
        const float turn = std::fabs(WinkelDiff(ring[j].direction, reference));
        const bool straight = turn < kStraight;
        if (!straight && skippedStraight > kLongStraight) {
            // A bend after a long straight run: the run ends at its last point.
            keep(j - 1, ring[j - 1].direction);
            continue;
        }
        if (j + 1 == frontCount || Distance(ring[j].at, out.back()) > kKeptDistance ||
            (!straight && turn > kKeptTurn)) {
            keep(j, ring[j].direction);
            continue;
        }
        if (Distance(ring[j].at, ring[j + 1].at) <= kCloseToNext) {
            skippedStraight = straight ? skippedStraight + 1 : 0;
            continue;
        }
        keep(j, NormWinkel(ring[j].direction + kHalfPi));
    }
    if (last > 0)
        out.push_back(ring[last].at);
    out.push_back(out.front());
    return out;
}

} // namespace

PlatformOutline BuildPlatformOutline(CTrackDoc& doc, std::span<const PlanPointF> entered, float distance,
                                     float width, float secondary) {
    PlatformOutline outline;
    CCatenaryHelper& helper = TheCatenaryHelper();
    CTrackAppBase& app = TheTrackApp();
    const int reach = std::max(1, RoundInt(app.GetScaleRatio() * 300.0f));
    const int refillEvery = std::max(1, reach / 6);
    std::vector<EdgePoint> front, back;
    front.reserve(kMaxWalk);
    back.reserve(kMaxWalk);
    float halfTrack = 0.0f;
    float previous = FLT_MAX; // no side chosen yet
    int steps = 0;
    for (std::size_t i = 0; i + 1 < entered.size() && !outline.walkCutShort; ++i) {
        const PlanPointF from = entered[i], to = entered[i + 1];
        const float length = Distance(from, to);
        if (!(length > 0.0f))
            continue;
        const float ux = (to.x - from.x) / length, uy = (to.y - from.y) / length;
        for (int k = 0; static_cast<float>(k) * kWalkStep < length; ++k, ++steps) {
            if (front.size() >= kMaxWalk) {
                outline.walkCutShort = true;
                break;
            }
            const float s = static_cast<float>(k) * kWalkStep;
            const float x = from.x + ux * s, y = from.y + uy * s;
            if (steps % refillEvery == 0)
                helper.CollectWires(doc, Around(x, y, reach), 2);
            // Once a side is known the walk stays on it: a track behind the point is not taken.
            if (!helper.FindNearestWire(x, y, previous))
                continue;
            if (outline.track == nullptr) {
                const CGleis* element = helper.WireElement();
                outline.track = element == nullptr ? nullptr : app.FindGleisDef(element->m_nKey);
                if (outline.track == nullptr)
                    continue;
                halfTrack = GetTrackWidth(*outline.track) / 2.0f;
            }
            const float across = helper.PerpendicularAngle();
            const PlanPointF nearEdge = Beside(helper, distance + halfTrack);
            EdgePoint farEdge{Beside(helper, width + distance + halfTrack), NormWinkel(across + kPi)};
            front.push_back({nearEdge, across});
            previous = across;
            // A track on the other side closer than the width bounds the platform.
            if (helper.FindNearestWire(x, y, NormWinkel(across + kPi))) {
                const PlanPointF other = Beside(helper, secondary + halfTrack);
                if (!(width < static_cast<float>(RoundInt(Distance(nearEdge, other)))))
                    farEdge = {other, helper.PerpendicularAngle()};
            }
            back.push_back(farEdge);
        }
    }
    std::vector<EdgePoint> ring = front;
    ring.insert(ring.end(), back.rbegin(), back.rend());
    outline.points = ThinRing(ring, front.size());
    return outline;
}

std::string PlatformDescription(const PlatformValues& v, bool besideGeneratedTrack,
                                std::span<const PlanPointF> outline) {
    const int edge = (v.edgeStone ? 128 : 0) + v.edgeTexture;
    std::string text =
        platform::FormatC("NSbahnsteig,S%i,S%i,S%i;%i;%i;%li,N", v.height, besideGeneratedTrack ? 1 : 0,
                          v.distance, v.width, edge, long(v.surfaceCode));
    // Each edge is a chord turned from the one before, the first from direction 0.
    text += PolylineShapeText(outline, 0, 0.0f);
    return text + platform::FormatC("I%li,", long(v.surfaceCode)) + "#\n";
}

bool MayInsertPlatform() {
    if (TheTrackApp().FindFreeOwnNumber() != 0)
        return true;
    platform::ShowMessage(IDS_STRUCTURE_MEMORY_FULL, platform::MB_OK);
    return false;
}

CGleis* AddPlatform(CTrackDoc& doc, std::span<const PlanPointF> entered, PropertySheetRunner& runner) {
    if (entered.size() < 2 || !MayInsertPlatform())
        return nullptr;
    CTrackDocApp& app = TheTrackDocApp();
    const uint16_t number = app.FindFreeOwnNumber();
    PropertyRequest r;
    r.mask = kPlatformControls;
    r.general.mask = kPlatformControls;
    r.general.name = "Platform";
    r.general.layer = doc.GetCurrentLayer();
    r.targetCount = 1;
    r.pages = {kPagePlatform, kPageGeneral};
    const CTrackDocApp::PlatformSetting remembered = app.PlatformSettings();
    r.platform.distance = remembered.distance;
    r.platform.secondaryDistance = remembered.distance;
    r.platform.height = remembered.height;
    r.platform.width = remembered.width;
    r.platform.edgeTexture = remembered.edgeTexture;
    r.platform.surfaceCode = remembered.surfaceCode;
    r.platform.surfaceIndex = PlatformValues::SurfacePositionOf(remembered.surfaceCode);
    if (!runner.Run(doc, r))
        return nullptr;
    const PlatformValues& v = r.platform;
    app.SetPlatformSettings({v.distance, v.height, v.width, v.edgeTexture, v.surfaceCode});

    const PlatformOutline outline =
        BuildPlatformOutline(doc, entered, static_cast<float>(v.distance), static_cast<float>(v.width),
                             static_cast<float>(v.secondaryDistance));
    // The wires of the walk belong to no later placement.
    TheCatenaryHelper().Clear();
    if (outline.track == nullptr || !outline.IsUsable()) {
        platform::ShowMessage(IDS_PLATFORM_NO_TRACK, platform::MB_OK | platform::MB_ICONERROR);
        return nullptr;
    }
    // An outline cut short would leave out part of the platform: it is better inserted in parts.
    if (outline.RanOutOfPoints()) {
        platform::ShowMessage(IDS_PLATFORM_TOO_MANY_POINTS, platform::MB_OK | platform::MB_ICONWARNING);
        return nullptr;
    }
    GeneratedSymbol symbol;
    symbol.key = number;
    symbol.designation = "Bahnsteig";
    symbol.text = "Platform\n";
    symbol.description = PlatformDescription(v, outline.track->IsGeneratedTrack(), outline.points);
    PlanEdit edit(doc, UndoAction::InsertPlatform);
    const int layer = r.general.layer >= 0 ? r.general.layer : doc.GetCurrentLayer();
    const PlanPointF at = outline.points.front();
    CGleis* e = PlaceGeneratedSymbol(doc, edit, symbol, at.x, at.y, 0.0f, layer, 0);
    if (e == nullptr)
        return nullptr;
    FinishInsertedSymbol(doc, *e, &r.general);
    return edit.Commit(2) ? e : nullptr;
}
