// Bending a run about a joint, measuring and marking a track section, and a grade laid along a
// drawn path.

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "track/document/edit_prompts.h"
#include "track/document/element_properties.h"
#include "track/document/height_profile.h"
#include "track/document/parallel_track.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/library/geometry.h"
#include "track/library/string_ids.h"

#include <cmath>

using namespace plan_edit;

namespace {

int FirstJoined(const CGleis& e, int ends) {
    for (int i = 0; i < ends; ++i)
        if (LinkAt(&e, i) != nullptr)
            return i;
    return -1;
}

} // namespace

void CTrackDoc::RotateMarked(float angleDeg, const CVerbindPos& pivot) {
    const CVerbindPos target(pivot.m_x, pivot.m_y, pivot.m_angle + angleDeg * 0.01745329f, pivot.m_nEnd,
                             pivot.m_pElement);
    AlignElementsToEnd(pivot.m_x, pivot.m_y, pivot.m_angle, &target, false);
    RecalcMarkedEnds();
    UpdateAllViews(0);
}

bool CTrackDoc::OnBendTrack() {
    if (!HasCurrentEnd()) {
        Beep(); // a bend turns about an end
        return false;
    }
    CGleis* s = Current().end.m_pElement;
    int j = Current().end.m_nEnd - 1;
    const int ends = EndCountOf(s->m_nKey);
    if (ends <= 0) {
        Beep();
        return false;
    }
    const int joined = LinkAt(s, j) != nullptr ? j : FirstJoined(*s, ends);
    ClearMarks();
    CVerbindPos pivot;
    if (joined < 0) {
        const CVerbindPos* first = LookupEndPosition(s, 1);
        if (first == nullptr) {
            Beep();
            return false;
        }
        pivot = *first;
        MarkElement(s, true);
    } else {
        j = joined;
        const CVerbindPos* at = LookupEndPosition(s, j + 1);
        if (at == nullptr) {
            Beep();
            return false;
        }
        pivot = *at;
        CGleis* t = LinkAt(s, j);
        const int tj = t->GetEndIndexTo(s);
        MarkGroup(s, j);
        if (t->m_bMarked) {
            ClearMarks();
            platform::ShowMessage(IDS_CONNECTED_ELSEWHERE, platform::MB_OK | platform::MB_ICONWARNING);
            UpdateAllViews(0);
            return false;
        }
        const int ownSide = CountMarked();
        ClearMarks();
        MarkGroup(t, tj);
        const int otherSide = CountMarked();
        if (ownSide < otherSide) { // the smaller side turns; on a tie the neighbour's
            ClearMarks();
            MarkGroup(s, j);
        }
    }
    UpdateAllViews(4);

    bool bent = false;
    if (ConfirmMoveMarked()) {
        SetCurrentPos(nullptr);
        BendValues values;
        values.pivot = pivot;
        const ElementPlacements before(*this, false);
        auto preview = [this, &before, pivot](float angleDeg) {
            before.Restore(*this, true);
            if (angleDeg != 0.0f)
                RotateMarked(angleDeg, pivot);
            else
                UpdateAllViews(0);
        };
        CEditPrompts* prompts = CurrentEditPrompts();
        const bool ok = prompts != nullptr && prompts->RunBendDialog(*this, values, preview);
        platform::UseCNumericLocale();
        before.Restore(*this, true);
        if (ok && values.angle != 0.0f && std::isfinite(values.angle)) {
            PlanEdit edit(*this, UndoAction::Bend);
            RotateMarked(values.angle, pivot);
            DeleteLooseWires();
            edit.TouchMarked();
            InvalidateWiring();
            bent = edit.Commit(0);
        }
    }
    ClearMarks();
    RecalcElementEnds(s);
    if (const CVerbindPos* end = LookupEndPosition(s, j + 1))
        SetCurrentEnd(end);
    UpdateAllViews(0);
    return bent;
}

float CTrackDoc::OnTrackSectionLength() {
    CGleis* start = HasCurrentEnd() ? Current().end.m_pElement : Current().element;
    if (start == nullptr) {
        Beep(); // no piece to start the section from
        return -1.0f;
    }
    HeightProfile profile(this, start);
    profile.Build();
    if (profile.points.empty()) {
        Beep(); // a section is a run of two-ended pieces
        return -1.0f;
    }
    ClearMarks();
    for (const ProfilePoint& p : profile.points)
        p.element->m_bMarked = true;
    float length = profile.points.back().runLength;
    // Buffer stops at either end of the run belong to it.
    for (CGleis* e : {profile.points.back().element, profile.points.front().element}) {
        for (int slot = 0; slot < 2; ++slot) {
            CGleis* n = LinkAt(e, slot);
            const CGleisDef* def = n != nullptr ? FindDef(n->m_nKey) : nullptr;
            if (def == nullptr || def->m_nEndCount != 1 || n->m_bMarked)
                continue;
            n->m_bMarked = true;
            length += def->m_fLength;
        }
    }
    CountMarked();
    SetCurrentPos(nullptr);
    UpdateAllViews(0);
    return length;
}

std::string CTrackDoc::SectionLengthText(float lengthMm) {
    return platform::FormatC("Marked length:  %.2f m", lengthMm / 1000.0f);
}

bool CTrackDoc::ApplyComplexSlope(std::vector<PlanPointF> path) {
    if (path.size() < 2 || CountMarked() == 0) {
        Beep();
        return false;
    }
    SmoothPath(path);
    std::vector<float> run(path.size(), 0.0f);
    for (size_t i = 1; i < path.size(); ++i)
        run[i] = run[i - 1] + std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y);
    auto heightNear = [this](const PlanPointF& p, int fallback) {
        const CVerbindPos* end = HitTestMarkedEnd(p.x, p.y);
        return end != nullptr ? end->m_pElement->EndHeight(*this, end->m_nEnd - 1) : fallback;
    };
    ComplexSlopeValues values;
    values.startHeight = heightNear(path.front(), 0);
    values.endHeight = heightNear(path.back(), values.startHeight);
    values.length = run.back();
    if (values.length > 0.0f)
        values.grade = static_cast<float>(values.endHeight - values.startHeight) * 100.0f / values.length;
    CEditPrompts* prompts = CurrentEditPrompts();
    const bool ok = prompts != nullptr && prompts->RunComplexSlopeDialog(*this, values);
    platform::UseCNumericLocale();
    if (!ok || !std::isfinite(values.grade))
        return false;
    const float grade = std::clamp(values.grade, -100.0f, 100.0f);

    // The height at a plan point: its distance along the path segment nearest to it.
    const size_t last = path.size() - 1;
    auto along = [&](const CVerbindPos& e, float* direction) {
        size_t j = 0;
        float best = -1.0f;
        for (size_t i = 0; i < path.size(); ++i) {
            const float d = std::hypot(e.m_x - path[i].x, e.m_y - path[i].y);
            if (best < 0.0f || d < best)
                best = d, j = i;
        }
        size_t k = j + 1;
        if (j == last) {
            j = last - 1, k = last;
        } else if (j > 0) {
            const float before = std::hypot(e.m_x - path[j - 1].x, e.m_y - path[j - 1].y);
            const float after = std::hypot(e.m_x - path[j + 1].x, e.m_y - path[j + 1].y);
            if (before < after)
                k = j, j = j - 1;
        }
        const float alpha = std::atan2(path[k].y - path[j].y, path[k].x - path[j].x);
        *direction = alpha;
        return run[j] + (e.m_x - path[j].x) * std::cos(alpha) + (e.m_y - path[j].y) * std::sin(alpha);
    };
    PlanEdit edit(*this, UndoAction::InclinedPlane);
    const uint16_t modulePiece = TheTrackApp().GetModuleSymbolNumber();
    std::vector<CGleis*> marked;
    for (const auto& e : m_elements)
        if (e->m_bMarked)
            marked.push_back(e.get());
    for (CGleis* e : marked) {
        if (modulePiece != 0 && e->m_nKey == modulePiece)
            continue;
        const int ends = EndCountOf(e->m_nKey);
        for (int i = 0; i < ends && i < 2; ++i) {
            const CVerbindPos* end = LookupEndPosition(e, i + 1);
            if (end == nullptr)
                continue;
            float alpha = 0.0f;
            const float s = along(*end, &alpha);
            const int height = RoundInt(static_cast<float>(values.startHeight) + s * grade * 0.01f);
            if (ends == 2) {
                (i == 0 ? e->m_nHeight0 : e->m_nHeight1) = height;
            } else if (i == 0) {
                e->m_nHeight0 = height;
                if (ends == 3 || ends == 4) // the grade along the piece, in tenths of a percent
                    e->m_nHeight1 = RoundInt(grade * 10.0f * std::cos(alpha - end->m_angle + kPi));
                break;
            }
        }
        edit.Changed();
    }
    for (CGleis* e : marked) {
        const int ends = EndCountOf(e->m_nKey);
        for (int i = 0; i < ends; ++i)
            PropagateHeight(e, i, e->EndHeight(*this, i));
    }
    return edit.Commit(0);
}

bool CTrackDoc::ShowSectionProfile(PropertySheetRunner& runner) {
    // Shift-clicks that mark the two pieces leave no current element: the run then starts
    // from the first of them.
    CGleis* current = Current().element != nullptr ? Current().element : FindOtherMarkedElement(nullptr);
    CGleis* other = current != nullptr ? FindOtherMarkedElement(current) : nullptr;
    const CGleisDef* currentDef = current != nullptr ? FindDef(current->m_nKey) : nullptr;
    const CGleisDef* otherDef = other != nullptr ? FindDef(other->m_nKey) : nullptr;
    bool written = false;
    PropertyRequest request;
    if (currentDef != nullptr && otherDef != nullptr && otherDef->m_nEndCount == 2 &&
        currentDef->m_nEndCount >= 1) {
        request.caption = IDS_PROPERTIES_CAPTION;
        request.pages = {kPageProfile};
        request.placeBeside = other;
        request.profile = HeightProfile(this, current, other);
        request.profile.Build();
    }
    if (request.profile.points.empty() || request.profile.points.back().element != other) {
        Beep(); // the two pieces do not bound a run
    } else {
        SetCurrentPos(other);
        const bool ok = runner.Run(*this, request);
        platform::UseCNumericLocale();
        if (ok) {
            PlanEdit edit(*this, UndoAction::Properties);
            request.profile.WriteHeights();
            edit.Changed();
            written = edit.Commit(0);
        }
    }
    ClearMarks();
    UpdateAllViews(0);
    return written;
}
