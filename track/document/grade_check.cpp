// Grades: the length of the marked track, the grade calculator and the check for pieces steeper
// than a limit.

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/document/edit_prompts.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <cmath>
#include <cstdlib>

using namespace plan_edit;

float CTrackDoc::GetTrackLength(bool all) const {
    float length = 0.0f;
    for (const auto& e : m_elements) {
        const CGleisDef* def = FindDef(e->m_nKey);
        if (def == nullptr || (all ? def->IsGeneratedTrack() : !e->m_bMarked))
            continue;
        length += def->m_fLength * (def->GetStateCount() > 2 ? 0.5f : 1.0f);
    }
    return length;
}

int CTrackDoc::MarkSteeperPieces(float maxGrade, bool shownLayersOnly) {
    const float limit = maxGrade / 100.0f;
    int count = 0;
    for (auto& e : m_elements) {
        if (shownLayersOnly && !IsLayerNotHidden(e->m_nLayer))
            continue;
        const CGleisDef* def = FindDef(e->m_nKey);
        if (def == nullptr || def->IsGeneratedTrack())
            continue;
        float grade = 0.0f;
        if (def->GetStateCount() == 2 && def->m_fLength > 1.0f)
            // Half a millimetre of rise is within what a piece's heights round to.
            grade = (static_cast<float>(std::abs(e->m_nHeight1 - e->m_nHeight0)) - 0.5f) / def->m_fLength;
        else if (def->GetStateCount() > 2)
            grade = std::fabs(static_cast<float>(e->m_nHeight1) * 0.001f); // tenths of a percent
        if (!(grade > limit))
            continue;
        if (count == 0)
            ClearMarks();
        e->m_bMarked = true;
        ++m_nMarkedCount;
        ++count;
    }
    if (count > 0)
        SetCurrentPos(nullptr);
    return count;
}

void CTrackDoc::OnCalculateGrade() {
    GradeValues values;
    values.length = GetTrackLength(false) / 10.0f;
    values.grade = TheTrackDocApp().GradeSetting();
    CEditPrompts* prompts = CurrentEditPrompts();
    const bool ok = prompts != nullptr && prompts->RunGradeDialog(*this, values);
    platform::UseCNumericLocale();
    if (ok && values.grade > 0.01f)
        TheTrackDocApp().SetGradeSetting(values.grade);
}

int CTrackDoc::OnCheckGrade() {
    CTrackDocApp& app = TheTrackDocApp();
    GradeCheckValues values;
    values.maxGrade = app.GradeSetting();
    values.shownLayersOnly = app.GradeCheckShownLayersOnly();
    CEditPrompts* prompts = CurrentEditPrompts();
    const bool ok = prompts != nullptr && prompts->RunCheckGradeDialog(*this, values);
    platform::UseCNumericLocale();
    if (!ok)
        return -1;
    app.SetGradeSetting(values.maxGrade);
    app.SetGradeCheckShownLayersOnly(values.shownLayersOnly);
    const int count = MarkSteeperPieces(values.maxGrade, values.shownLayersOnly);
    platform::ShowMessage(platform::FormatC(platform::LoadString(IDS_GRADE_CHECK_RESULT).c_str(), count,
                                            static_cast<double>(values.maxGrade)),
                          platform::MB_OK);
    if (count > 0)
        UpdateAllViews(0);
    return count;
}
