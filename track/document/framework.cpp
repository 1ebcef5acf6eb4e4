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

#include <array>
#include <cmath>
#include <vector>

namespace {
// The shape language's radians per degree and pi, as the stored descriptions were written with them.
constexpr float kShapeRadPerDeg = 0.01745329f;
constexpr float kShapePi = 3.14159265f;
// The side dialog loop ends after this many sides.
constexpr int kMaxDialogSides = 80;
} // namespace

std::string FrameworkDescription(FrameworkPiece piece, float dx, float dy, const char* label, float bendDeg) {
    return CGleisDef::FrameworkShape(piece == FrameworkPiece::Rib, dx, dy, label, bendDeg);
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

std::optional<std::array<PlanPointF, 2>> CTrackDoc::FrameworkPieceEnds(const CGleis& piece) const {
    const CGleisDef* def = plan_edit::FindDef(piece.m_nKey);
    float a = 0.0f;
    float h = 0.0f;
    if (def == nullptr || !def->FrameworkChord(a, h))
        return std::nullopt;
    const float phi = piece.m_angle + a * kShapeRadPerDeg;
    const float ux = h * std::cos(phi);
    const float uy = h * std::sin(phi);
    return std::array<PlanPointF, 2>{PlanPointF{piece.m_x - ux, piece.m_y - uy},
                                     PlanPointF{piece.m_x + ux, piece.m_y + uy}};
}

namespace {

// Fits the piece between the points (plan mm) inside the edit: its definition is written for the
// chord in the element's frame, the element stands at the middle.
bool FitPiece(PlanEdit& edit, CGleis& piece, PlanPointF from, PlanPointF to) {
    CGleisDef* def = plan_edit::FindDef(piece.m_nKey);
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float c = std::cos(-piece.m_angle);
    const float s = std::sin(-piece.m_angle);
    if (def == nullptr || !def->FitBetweenPoints(dx * c - dy * s, dx * s + dy * c))
        return false;
    piece.m_x = (from.x + to.x) / 2.0f;
    piece.m_y = (from.y + to.y) / 2.0f;
    piece.CalcBounds(def);
    edit.Touch(&piece);
    return true;
}

} // namespace

bool CTrackDoc::MoveFrameworkCorner(CGleis& side, int corner, PlanPointF to, bool keepNeighbours) {
    const auto ends = FrameworkPieceEnds(side);
    if (!ends || corner < 0 || corner > 1)
        return false;
    const PlanPointF at = (*ends)[static_cast<size_t>(corner)];
    if (std::hypot(to.x - at.x, to.y - at.y) < 0.01f)
        return false;
    PlanEdit edit(*this, UndoAction::ChangeFrameworkSides);
    // The sides recorded for the corner: the dragged one and, unless the neighbours stay, every
    // other plate side on a layer not hidden with a corner within 1 mm of it, so that an outline
    // joined there stays joined.
    std::vector<std::pair<CGleis*, int>> sides{{&side, corner}};
    if (!keepNeighbours) {
        for (const auto& e : m_elements) {
            const CGleisDef* def = plan_edit::FindDef(e->m_nKey);
            if (e.get() == &side || def == nullptr || def->m_strDesignation != "Platte" ||
                !IsLayerNotHidden(e->m_nLayer))
                continue;
            const auto other = FrameworkPieceEnds(*e);
            if (!other)
                continue;
            for (int k = 0; k < 2; ++k) {
                const PlanPointF& p = (*other)[static_cast<size_t>(k)];
                if (std::hypot(p.x - at.x, p.y - at.y) <= 1.0f) {
                    sides.emplace_back(e.get(), k);
                    break;
                }
            }
        }
    }
    for (const auto& [piece, k] : sides) {
        const auto pieceEnds = FrameworkPieceEnds(*piece);
        const PlanPointF fixed = (*pieceEnds)[static_cast<size_t>(1 - k)];
        if (std::hypot(to.x - fixed.x, to.y - fixed.y) < 1.0f)
            return false; // a side of no length: the plan stays as it was
        const bool fitted = k == 0 ? FitPiece(edit, *piece, to, fixed) : FitPiece(edit, *piece, fixed, to);
        if (!fitted)
            return false;
    }
    return edit.Commit(0);
}

bool CTrackDoc::MoveRibPoint(CGleis& rib, int point, PlanPointF to) {
    const auto ends = FrameworkPieceEnds(rib);
    const CGleisDef* def = plan_edit::FindDef(rib.m_nKey);
    if (!ends || def == nullptr || !def->IsSpante() || point < 0 || point > 1)
        return false;
    const PlanPointF fixed = (*ends)[static_cast<size_t>(1 - point)];
    if (std::hypot(to.x - fixed.x, to.y - fixed.y) < 1.0f)
        return false;
    PlanEdit edit(*this, UndoAction::Ribs);
    const bool fitted = point == 0 ? FitPiece(edit, rib, to, fixed) : FitPiece(edit, rib, fixed, to);
    return fitted && edit.Commit(0);
}
