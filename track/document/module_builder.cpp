// Module transitions and modules built from transition profiles: the transition line (its
// framework side, terrain points and track points), a transition at the current end, and a whole
// module of two transitions and the plate sides between them.

#include "platform/base/message_service.h"
#include "track/document/inserted_symbol.h"
#include "track/document/module_profile.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/element_flags.h"
#include "track/library/geometry.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using plan_edit::Join;
using plan_edit::LinkAt;

// A plate side of a module: a label of its length (nullptr) or none ("").
struct ModuleSide {
    float x0, y0, dx, dy;
    const char* label;
    float bendDeg;
};

} // namespace

bool CTrackDoc::AddFreehandLine(int side, const std::string& text, float x, float y, float angle) {
    const TransitionProfile profile = ParseTransitionProfile(text);
    if (profile.points.empty())
        return true;
    const float width = profile.length;
    // A plate of no width gives no transition to place the points on.
    if (!(width > 0.0f) || !std::isfinite(width) || !std::isfinite(x) || !std::isfinite(y) ||
        !std::isfinite(angle))
        return false;
    const bool hasGround = std::any_of(profile.points.begin(), profile.points.end(),
                                       [](const TransitionPoint& p) { return !p.track; });
    if (side == 0 && hasGround) {
        const int answer =
            platform::ShowMessage(IDS_MODULE_WHICH_END, platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
        if (answer == platform::IDCANCEL)
            return false;
        side = answer == platform::IDYES ? 1 : 2;
    }
    CTrackDocApp& app = TheTrackDocApp();
    PlanEdit edit(*this, UndoAction::InsertModuleIntersection);
    const float c = std::cos(angle), s = std::sin(angle);
    if (MakeFrameworkSymbol(c * width, s * width, x, y, nullptr, 0.0f) == nullptr)
        return false;
    const int layer = GetCurrentLayer();
    // Terrain points keep clear of the plate's ends; on a plate too narrow for that, its middle.
    const float margin = 10.0f * app.GetScaleRatio();
    const float groundAngle = NormWinkel(side == 1 ? angle - kHalfPi : angle + kHalfPi);
    bool descending = false;
    float previous = -std::numeric_limits<float>::infinity();
    for (const TransitionPoint& p : profile.points) {
        if (p.position > width)
            continue;
        // Once the positions run backwards the rest of the profile is a second pass over the
        // plate: its tracks are marked, its terrain is not placed again.
        if (p.position < previous)
            descending = true;
        previous = p.position;
        const int height = static_cast<int>(std::lround(p.height));
        if (!p.track) {
            if (descending)
                continue;
            const uint16_t key = app.FindFreeOwnNumber();
            if (key == 0) {
                platform::ShowMessage(IDS_FREEHAND_MEMORY_FULL);
                break;
            }
            const float at =
                width < 2.0f * margin ? width / 2.0f : std::clamp(p.position, margin, width - margin);
            const GeneratedSymbol symbol{key, "Freihand", "Freehand line\n", "IT0,50,A#\n", ""};
            CGleis* e = PlaceGeneratedSymbol(*this, edit, symbol, x + at * c, y + at * s, groundAngle, layer,
                                             kFlagItemNumber);
            if (e == nullptr)
                break;
            e->m_nHeight0 = height;
            e->m_nHeight1 = 0;
            e->m_wFlags |= kFlagBridge;
        } else {
            // A gauge without a transition piece (key 0) or a library without it places no track.
            const uint16_t key = app.GetModuleSymbolNumber();
            if (key == 0 || app.FindGleisDef(key) == nullptr)
                continue;
            CGleis* e = AddElement(key, x + p.position * c, y + p.position * s, NormWinkel(angle + kHalfPi),
                                   0, layer, kFlagItemNumber);
            if (e == nullptr)
                break;
            edit.Touch(e);
            e->m_nHeight0 = height;
            e->m_nHeight1 = height;
            e->m_wFlags |= kFlagFixed | (descending ? kFlagTunnel : 0);
        }
    }
    SetCurrentEnd(nullptr);
    return edit.Commit(0);
}

bool CTrackDoc::InsertModuleTransition(const std::string& profile) {
    if (!HasCurrentEnd() || !IsEndFree(GetCurrentEnd())) {
        Beep();
        return false;
    }
    // The transition's framework side needs an own number.
    if (TheTrackDocApp().FindFreeOwnNumber() == 0) {
        platform::ShowMessage(IDS_MODULE_PLATES_FULL);
        return false;
    }
    const CVerbindPos target = *GetCurrentEnd();
    const int side = std::fabs(NormWinkel(target.m_angle)) > kHalfPi ? 1 : 2;
    const std::size_t before = m_elements.size();
    PlanEdit edit(*this, UndoAction::InsertModuleIntersection);
    if (!AddFreehandLine(side, profile, 0.0f, 0.0f, 0.0f) || m_elements.size() == before)
        return false;
    std::vector<CGleis*> added;
    for (auto it = std::next(m_elements.begin(), static_cast<std::ptrdiff_t>(before)); it != m_elements.end();
         ++it)
        added.push_back(it->get());
    // The transition is built at the origin and moved straight onto the current end, as a paste
    // there would put it, without going through either clipboard: the first free end of its
    // pieces faces the current end (without one, the line's start, its tracks running on).
    CVerbindPos joint;
    joint.m_angle = -kHalfPi;
    for (CGleis* e : added) {
        RecalcElementEnds(e);
        if (joint.m_pElement != nullptr)
            continue;
        for (int end = 1; end <= static_cast<int>(e->m_arrEndLinks.size()); ++end)
            if (const CVerbindPos* p = LookupEndPosition(e, end);
                p != nullptr && LinkAt(e, end - 1) == nullptr) {
                joint = *p;
                break;
            }
    }
    const float turn = NormWinkel(joint.m_angle - kPi) - target.m_angle;
    const float c = std::cos(turn), s = std::sin(turn);
    for (CGleis* e : added) {
        const float dx = e->m_x - joint.m_x, dy = e->m_y - joint.m_y;
        e->m_x = dx * c + dy * s + target.m_x;
        e->m_y = target.m_y - dx * s + dy * c;
        e->m_angle = NormWinkel(e->m_angle - turn);
        edit.Touch(e);
        RecalcElementEnds(e);
    }
    if (CGleis* piece = joint.m_pElement) {
        CGleis* r = target.m_pElement;
        const int slot = target.m_nEnd - 1;
        Join(piece, joint.m_nEnd - 1, r, slot);
        PropagateHeight(r, slot, r->EndHeight(*this, slot));
        // Building goes on from the joined piece's other end.
        for (int end = 1; end <= static_cast<int>(piece->m_arrEndLinks.size()); ++end)
            if (LinkAt(piece, end - 1) == nullptr)
                if (const CVerbindPos* p = LookupEndPosition(piece, end)) {
                    SetCurrentEnd(p);
                    break;
                }
    }
    edit.Changed();
    return edit.Commit(0);
}

bool CTrackDoc::CreateModule(const std::string& profile1, const std::string& profile2, float length,
                             float bendDeg, int shape) {
    const TransitionProfile left = ParseTransitionProfile(profile1);
    const TransitionProfile right = ParseTransitionProfile(profile2);
    // Profiles that do not read, an unknown shape or no length build nothing and take no step.
    if (left.fields < 2 || right.fields < 2 || shape < 0 || shape > 5 || !(length > 0.0f) ||
        !std::isfinite(length) || !std::isfinite(bendDeg)) {
        Beep();
        return false;
    }
    CTrackDocApp& app = TheTrackDocApp();
    const float w1 = left.length, w2 = right.length, L = length;
    const float alpha = bendDeg * kDegToRad;
    PlanEdit edit(*this, UndoAction::CreateModule);
    // Each transition needs its framework side: without a number for either nothing is built.
    auto transition = [&](int side, const std::string& profile, float x, float y, float angle) {
        if (app.FindFreeOwnNumber() == 0) {
            platform::ShowMessage(IDS_MODULE_PLATES_FULL);
            return false;
        }
        return AddFreehandLine(side, profile, x, y, angle);
    };
    if (!transition(1, profile1, 0.0f, 0.0f, kHalfPi))
        return false;
    const float sa = std::sin(alpha), ca = std::cos(alpha);
    const float cx = std::cos(alpha / 2.0f) * L, cy = -std::sin(alpha / 2.0f) * L;
    float rx = L, ry = 0.0f, rAngle = kHalfPi;
    ModuleSide sides[2]{};
    switch (shape) {
    case 0:
        sides[0] = {0, 0, L, 0, nullptr, 0};
        sides[1] = {0, w1, L, w2 - w1, "", 0};
        break;
    case 1:
        ry = w1 - w2;
        sides[0] = {0, 0, L, w1 - w2, "", 0};
        sides[1] = {0, w1, L, 0, nullptr, 0};
        break;
    case 2:
        ry = (w1 - w2) / 2.0f;
        sides[0] = {0, 0, L, (w1 - w2) / 2.0f, "", 0};
        sides[1] = {0, w1, L, (w2 - w1) / 2.0f, nullptr, 0};
        break;
    case 3:
        rx = cx, ry = cy, rAngle = kHalfPi - alpha;
        sides[0] = {0, 0, cx, cy, nullptr, 0};
        sides[1] = {0, w1, cx + sa * w2, cy + ca * w2 - w1, "", 0};
        break;
    case 4:
        rx = cx - sa * w2, ry = w1 + cy - ca * w2, rAngle = kHalfPi - alpha;
        sides[0] = {0, w1, cx, cy, nullptr, 0};
        sides[1] = {0, 0, cx - sa * w2, w1 + cy - ca * w2, "", 0};
        break;
    default:
        rx = cx, ry = cy, rAngle = kHalfPi - alpha;
        sides[0] = {0, 0, cx, cy, "", bendDeg};
        sides[1] = {0, w1, cx + sa * w2, cy + ca * w2 - w1, nullptr, w1 == w2 ? bendDeg : 0.0f};
        break;
    }
    if (!transition(2, profile2, rx, ry, rAngle))
        return false;
    // A plate side without a number left is skipped.
    for (const ModuleSide& m : sides)
        if (app.FindFreeOwnNumber() != 0)
            MakeFrameworkSymbol(m.dx, m.dy, m.x0, m.y0, m.label, m.bendDeg);
    return FinishFrameworkRun(edit);
}
