// Framework sides and ribs as generated symbols, and the clearance from the current end to the
// nearest framework side.

#include "track/document/framework.h"

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "track/document/edit_prompts.h"
#include "track/document/inserted_symbol.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <cmath>
#include <vector>

namespace {
// The shape language's degrees per radian, as the stored descriptions were written with it.
constexpr float kShapeDegPerRad = 57.2957763671875f;
constexpr float kShapeRadPerDeg = 0.01745329f;
constexpr float kShapePi = 3.14159265f;
// The side dialog loop ends after this many sides.
constexpr int kMaxDialogSides = 80;
} // namespace

std::string FrameworkDescription(FrameworkPiece piece, float dx, float dy, const char* label, float bendDeg) {
    const float length = std::hypot(dx, dy);
    const float h = length / 2.0f;
    const float a = std::atan2(dy, dx) * kShapeDegPerRad;
    if (piece == FrameworkPiece::Rib)
        return platform::FormatC("T%.4f,0,PTp,%.2f,D30,40,D-30,40,ZAL%.2f,D30,40,D-30,40,#\n", a, h, h);
    if (bendDeg == 0.0f) {
        const std::string text = label != nullptr
                                     ? std::string(label)
                                     : platform::FormatC("%i cm", static_cast<int>(std::lround(h * 0.2f)));
        return platform::FormatC("T%.4f,0,Dp,%.2f,APNTp+,9,Tp-,0,NS%s,ZL%.2f,#", a, h, text, h);
    }
    // The arc through both points: half the chord over the sine of half the bend.
    const float r = h / std::sin(std::fabs(bendDeg) * kShapeRadPerDeg * 0.5f);
    const std::string text =
        label != nullptr
            ? std::string(label)
            : platform::FormatC("r=%.0f cm/l=%.0f cm", r * 0.1f, r * kShapePi * std::fabs(bendDeg) / 1800.0f);
    return platform::FormatC("NT%.4f,%.2f,T%.4f,0,NTp,0,PR2,PK%.2f,%.2f,RZANTp-,9,Tp-,0,NS%s,#", a, h,
                             -bendDeg / 2.0f, bendDeg / 2.0f, r, text);
}

std::optional<std::string> FrameworkLabelText(const std::string& typed) {
    if (typed.find('#') != std::string::npos)
        return std::nullopt;
    std::string stored = typed;
    for (char& c : stored)
        if (c == ',')
            c = '\xA1';
    return stored;
}

CGleis* CTrackDoc::MakeFrameworkSymbol(float dx, float dy, float x0, float y0, const char* label,
                                       float bendDeg, FrameworkPiece piece) {
    if (label != nullptr && std::string_view(label).find('#') != std::string_view::npos)
        return nullptr;
    CTrackDocApp& app = TheTrackDocApp();
    GeneratedSymbol symbol;
    symbol.key = app.FindFreeOwnNumber();
    if (symbol.key == 0)
        return nullptr;
    const bool rib = piece == FrameworkPiece::Rib;
    symbol.designation = rib ? "Spante" : "Platte";
    symbol.text = rib ? "Rib\n" : "Plate\n";
    symbol.description = FrameworkDescription(piece, dx, dy, label, bendDeg);
    PlanEdit edit(*this, rib ? UndoAction::Ribs : UndoAction::Plate);
    CGleis* e = PlaceGeneratedSymbol(*this, edit, symbol, x0 + dx / 2.0f, y0 + dy / 2.0f, 0.0f,
                                     app.FrameworkLayer(), 2);
    if (e == nullptr)
        return nullptr;
    e->m_colour = app.FrameworkColour();
    e->m_nKindValue = app.FrameworkKindValue();
    return edit.Commit(2) ? e : nullptr;
}

std::string FrameworkSideAutoText(float extendX, float extendY, int angle) {
    const float length = std::hypot(extendX, extendY);
    if (angle == 0) {
        const int whole = static_cast<int>(std::lround(length));
        return static_cast<float>(whole) == length ? platform::FormatC("%i cm", whole)
                                                   : platform::FormatC("%.1f cm", length);
    }
    const double bend = std::abs(angle);
    const double r = 0.5 * length / std::sin(bend * kShapePi / 180.0 * 0.5);
    return platform::FormatC("r=%i cm/l=%i cm", static_cast<int>(r),
                             static_cast<int>(std::fabs(kShapePi * r * bend / 180.0)));
}

bool CTrackDoc::BeginFrameworkInput(FrameworkPiece piece) {
    if (TheTrackDocApp().FindFreeOwnNumber() == 0) {
        platform::ShowMessage(piece == FrameworkPiece::Rib ? IDS_RIB_MEMORY_FULL : IDS_PLATE_MEMORY_FULL);
        return false;
    }
    if (piece == FrameworkPiece::Side && !IsLayerNotHidden(TheTrackDocApp().FrameworkLayer())) {
        platform::ShowMessage(IDS_FRAMEWORK_LAYER_HIDDEN);
        return false;
    }
    CollectFrameworkEdges(0.0f);
    return true;
}

bool CTrackDoc::HasNumberForNextSide() {
    if (TheTrackDocApp().FindFreeOwnNumber() != 0)
        return true;
    platform::ShowMessage(IDS_PLATE_MEMORY_FULL);
    return false;
}

int CTrackDoc::PlaceFrameworkSidesByDialog(PlanPointF start) {
    CEditPrompts* prompts = CurrentEditPrompts();
    if (prompts == nullptr)
        return 0;
    PlanEdit edit(*this, UndoAction::Plate);
    CTrackDocApp& app = TheTrackDocApp();
    // This loop's sides with the points they start from: Delete takes back only these.
    std::vector<std::pair<CGleis*, PlanPointF>> placed;
    PlanPointF at = start;
    FrameworkSideValues values;
    while (static_cast<int>(placed.size()) < kMaxDialogSides) {
        values.canDelete = !placed.empty();
        const int result = prompts->RunFrameworkSideDialog(*this, values);
        if (result == CEditPrompts::kFrameworkSideDelete) {
            if (!placed.empty()) {
                const uint16_t key = placed.back().first->m_nKey;
                at = placed.back().second;
                RemoveElement(placed.back().first);
                app.GetGleisList().RemoveByKey(key, false);
                app.m_mapKeyToDef.erase(key);
                placed.pop_back();
                edit.Changed();
                UpdateAllViews(0);
            }
            continue;
        }
        if (result == CEditPrompts::kFrameworkSideCancel ||
            (values.extendX == 0.0f && values.extendY == 0.0f))
            break;
        const std::optional<std::string> label = FrameworkLabelText(values.text);
        if (!label) {
            Beep(); // the dialog refuses such a text; a side is not made with it
            continue;
        }
        const float dx = values.extendX * 10.0f;
        const float dy = values.extendY * 10.0f;
        CGleis* e =
            MakeFrameworkSymbol(dx, dy, at.x, at.y, label->c_str(), static_cast<float>(-values.angle));
        if (e == nullptr)
            break;
        placed.emplace_back(e, at);
        UpdateAllViews(2);
        if (result != CEditPrompts::kFrameworkSideNext)
            break;
        at = {at.x + dx, at.y + dy};
        if (!HasNumberForNextSide())
            break;
    }
    if (placed.empty())
        return 0;
    return edit.Commit(2) ? static_cast<int>(placed.size()) : 0;
}

std::optional<float> CTrackDoc::DistanceToFrameworkSide() {
    if (!HasCurrentEnd())
        return std::nullopt;
    const CVerbindPos& p = *GetCurrentEnd();
    std::optional<float> best;
    for (const auto& e : m_elements) {
        const CGleisDef* def = plan_edit::FindDef(e->m_nKey);
        float a = 0.0f;
        float h = 0.0f;
        if (def == nullptr || def->m_strDesignation != "Platte" || !IsLayerNotHidden(e->m_nLayer) ||
            platform::ScanC(def->m_strDescription, "T%f,0,Dp,%f,", &a, &h) != 2)
            continue;
        // The side runs through the element's point in the element's direction turned by its own.
        const float phi = e->m_angle + a * kShapeRadPerDeg;
        const float ex = e->m_x - p.m_x;
        const float ey = e->m_y - p.m_y;
        const float along = std::fabs(ex * std::cos(phi) + ey * std::sin(phi));
        if (along > h)
            continue;
        const float d = std::fabs(-ex * std::sin(phi) + ey * std::cos(phi));
        if (!best || d < *best)
            best = d;
    }
    return best;
}
