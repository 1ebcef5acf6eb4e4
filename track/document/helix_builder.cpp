// The helix: spirals of curves at the current end with an even grade and an exit track.

#include "track/document/helix_builder.h"

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "track/document/edit_prompts.h"
#include "track/document/height_profile.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/library/geometry.h"
#include "track/library/string_ids.h"

#include <cmath>

using namespace plan_edit;

namespace {

// A library curve whose half angle is below this would need endless copies.
constexpr float kMinHalfAngle = 1e-4f;

float TotalDegrees(int turns, int quarterTurns) {
    return static_cast<float>(turns) * 360.0f + static_cast<float>(quarterTurns) * 90.0f;
}

// Sets new elements at the head of the element list for as long as it lives.
class InsertAtHead {
public:
    InsertAtHead(CTrackDoc& doc, bool on) : m_doc(doc) { m_doc.m_bInsertAtHead = on; }
    ~InsertAtHead() { m_doc.m_bInsertAtHead = false; }
    InsertAtHead(const InsertAtHead&) = delete;
    InsertAtHead& operator=(const InsertAtHead&) = delete;

private:
    CTrackDoc& m_doc;
};

// Lays one spiral and its exit track; false when it stopped because no own number was free
// (message 36) or a piece did not go in, keeping what it laid.
class SpiralLayer {
public:
    SpiralLayer(CTrackDoc& doc, const HelixValues& values, float firstGrade)
        : m_doc(doc), m_values(values), m_firstGrade(firstGrade) {}

    bool Lay(bool second) {
        const uint16_t key = second ? m_values.secondSpiralKey : m_values.spiralKey;
        const float radius = second ? m_values.radius2 : m_values.radius1;
        const int variant = 1 - m_values.direction;
        m_first = m_last = nullptr;
        bool complete = true;
        if (key != 0) {
            const float halfAngle =
                std::fabs(second ? m_values.secondSpiralHalfAngle : m_values.spiralHalfAngle);
            const int copies = RoundInt(HelixTotalAngle(m_values) / halfAngle * 0.5f);
            for (int i = 0; i < copies && complete; ++i)
                complete = Placed(m_doc.InsertElementAtCurrentEnd(key, variant, m_values.level, false));
        } else {
            for (float sweep : HelixFlexSweeps(m_values.turns, m_values.quarterTurns)) {
                const uint16_t symbol = FreeNumber();
                complete = symbol != 0 && Placed(m_doc.MakeFlexSymbol(symbol, radius, sweep, variant,
                                                                      m_values.level, nullptr));
                if (!complete)
                    break;
            }
        }
        if (m_first == nullptr)
            return false;
        if (second) {
            m_first->m_nHeight0 = m_values.startHeight;
            m_first->m_nHeight1 = m_values.startHeight;
        }
        HeightProfile profile(&m_doc, m_first, m_last);
        profile.Build();
        const float grade = static_cast<float>(m_values.endHeight - m_values.startHeight) * 100.0f /
                            HelixSpiralLength(m_values, second);
        // The walk may run from the far end (a lone piece gives it no way to tell): the climb
        // starts at the spiral's start either way.
        const bool forward = !profile.points.empty() && profile.points.front().element == m_first &&
                             profile.points.front().direction != m_first->m_nVariant;
        profile.ApplyGrade(grade, !forward);
        profile.WriteHeights();
        return complete && LayExit();
    }

private:
    uint16_t FreeNumber() const {
        const uint16_t symbol = TheTrackApp().FindFreeOwnNumber();
        if (symbol == 0)
            platform::ShowMessage(IDS_FLEX_MEMORY_FULL, platform::MB_OK);
        return symbol;
    }

    bool Placed(int hint) {
        CGleis* e = hint < 0 ? nullptr : m_doc.GetLastInserted();
        if (e == nullptr)
            return false;
        if (m_values.tunnel)
            e->m_wFlags = static_cast<uint16_t>(e->m_wFlags | HeightProfile::kTunnel);
        else
            e->m_wFlags = static_cast<uint16_t>(e->m_wFlags & ~HeightProfile::kTunnel);
        if (m_first == nullptr)
            m_first = e;
        m_last = e;
        return true;
    }

    bool LayExit() {
        int hint = -1;
        if (m_values.exitKey != 0) {
            hint = m_doc.InsertElementAtCurrentEnd(m_values.exitKey, 0, m_values.level, false);
        } else {
            const uint16_t symbol = FreeNumber();
            if (symbol == 0)
                return false;
            hint = m_doc.MakeFlexSymbol(symbol, m_values.exitLength, 0.0f, 0, m_values.level, nullptr);
        }
        CGleis* exit = hint < 0 ? nullptr : m_doc.GetLastInserted();
        if (exit == nullptr)
            return false;
        if (m_firstGrade > 0.0f) // climbing out: the exit lies in the open
            exit->m_wFlags = static_cast<uint16_t>(exit->m_wFlags & ~HeightProfile::kTunnel);
        return true;
    }

    CTrackDoc& m_doc;
    const HelixValues& m_values;
    float m_firstGrade;
    CGleis* m_first = nullptr;
    CGleis* m_last = nullptr;
};

} // namespace

float HelixTotalAngle(const HelixValues& values) {
    return static_cast<float>(values.turns) * 6.2831855f +
           static_cast<float>(values.quarterTurns) * 1.5707963f;
}

float HelixSpiralLength(const HelixValues& values, bool second) {
    return TotalDegrees(values.turns, values.quarterTurns) * kPi / 180.0f *
           (second ? values.radius2 : values.radius1);
}

std::vector<float> HelixFlexSweeps(int turns, int quarterTurns) {
    std::vector<float> sweeps;
    float d = TotalDegrees(turns, quarterTurns);
    while (d > 0.0f) {
        if (d < 360.0f) {
            sweeps.push_back(d);
            d = 0.0f;
        } else {
            sweeps.push_back(345.0f);
            d -= 345.0f;
        }
    }
    return sweeps;
}

HelixValues& RememberedHelixValues() {
    static HelixValues values;
    return values;
}

HelixValues CTrackDoc::HelixPreset() const {
    HelixValues values = RememberedHelixValues();
    values.level = GetCurrentLayer();
    values.tunnel = true;
    values.hasParallelEnd = false;
    values.parallelEnd = CVerbindPos();
    values.startHeight = 0;
    if (HasCurrentEnd())
        values.startHeight = Current().end.m_pElement->EndHeight(*this, Current().end.m_nEnd - 1);
    return values;
}

bool CTrackDoc::InsertHelix(const HelixValues& values) {
    const bool freeEnd =
        HasCurrentEnd() && LinkAt(Current().end.m_pElement, Current().end.m_nEnd - 1) == nullptr;
    const bool turning =
        values.turns * 4 + values.quarterTurns > 0 && values.turns >= 0 && values.quarterTurns >= 0;
    auto usableCurve = [](uint16_t key, float halfAngle) {
        return key == 0 || std::fabs(halfAngle) >= kMinHalfAngle;
    };
    if (!freeEnd || !turning || !usableCurve(values.spiralKey, values.spiralHalfAngle) ||
        (values.parallel && !usableCurve(values.secondSpiralKey, values.secondSpiralHalfAngle)) ||
        values.radius1 <= 0.0f || (values.parallel && values.radius2 <= 0.0f)) {
        Beep(); // a helix starts at a free end and turns
        return false;
    }
    PlanEdit edit(*this, UndoAction::Helix);
    const int layerBefore = m_nCurrentLayer;
    m_nCurrentLayer = values.level;
    const float startDirection = Current().end.m_angle;
    const float firstGrade =
        static_cast<float>(values.endHeight - values.startHeight) * 100.0f / HelixSpiralLength(values, false);
    InsertAtHead head(*this, firstGrade < 0.0f);
    SpiralLayer spirals(*this, values, firstGrade);
    if (spirals.Lay(false) && values.parallel) {
        const CVerbindPos* end = values.hasParallelEnd ? LookupEndPosition(values.parallelEnd.m_pElement,
                                                                           values.parallelEnd.m_nEnd)
                                                       : nullptr;
        if (end != nullptr && IsEndFree(end)) {
            SetCurrentEnd(end);
        } else {
            SetCurrentPos(nullptr);
            m_insertPoint = {values.parallelStart.x, values.parallelStart.y, startDirection};
        }
        spirals.Lay(true);
    }
    if (!edit.HasChanged()) {
        m_nCurrentLayer = layerBefore; // nothing was laid: no step
        return false;
    }
    return edit.Commit(0);
}

bool CTrackDoc::OnInsertHelix() {
    if (!HasCurrentEnd() || LinkAt(Current().end.m_pElement, Current().end.m_nEnd - 1) != nullptr) {
        Beep(); // a helix starts at a free end
        return false;
    }
    HelixValues values = HelixPreset();
    CEditPrompts* prompts = CurrentEditPrompts();
    const bool ok = prompts != nullptr && prompts->RunHelixDialog(*this, values);
    platform::UseCNumericLocale();
    if (!ok)
        return false;
    HelixValues& remembered = RememberedHelixValues();
    remembered = values;
    remembered.hasParallelEnd = false; // the end belongs to this plan and this moment
    remembered.parallelEnd = CVerbindPos();
    return InsertHelix(values);
}
