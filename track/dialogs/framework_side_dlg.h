#pragma once
// "Framework side": while framework sides are entered one after the other, the extents in X and
// Y (cm), the bend (degrees) and the label of the next one. Leaving an extent or the angle fills
// in the label (length, or radius and arc length). "&Next side" takes the values with their
// range checks; "&Exit" and "Delete &side" end at once with what the edits hold.

#include "platform/ui/dialog.h"
#include "track/document/edit_prompts.h"
#include "track/document/framework.h"

#include <string>

namespace platform {
class QtModalRunner;
}

class CFrameworkSideDlg : public platform::Dialog {
public:
    static constexpr int kId = 183;
    static constexpr int kText = 190, kAngle = 170, kExtendX = 196, kExtendY = 197, kHelp = 151;
    static constexpr int kNext = CEditPrompts::kFrameworkSideNext, kExit = CEditPrompts::kFrameworkSideExit,
                         kDelete = CEditPrompts::kFrameworkSideDelete;
    static constexpr int kMaxText = 20;
    static constexpr int kMaxAngle = 180;
    static constexpr float kMaxExtent = 5000.0f;

    CFrameworkSideDlg() : Dialog(kId) {}
    explicit CFrameworkSideDlg(const FrameworkSideValues& values);

    int Run() { return DoModal(); }
    FrameworkSideValues Values() const;
    void DoDataExchange(platform::DataExchange& dx) override;
    // The extents and the angle as the edits hold them, without range checks (clamped): what
    // leaving an edit, "&Exit" and "Delete &side" read.
    void TakeLeniently(const std::string& angle, const std::string& extendX, const std::string& extendY);
    // The label for the extents and angle; it is accepted even when longer than the typed limit.
    void FillInText();

    std::string m_strText;
    int m_nAngle = 0;
    float m_fExtendX = 0.0f;
    float m_fExtendY = 0.0f;
    bool m_bCanDelete = false;

private:
    std::string m_filledIn; // the last label filled in
};

void RegisterFrameworkSideForm(platform::QtModalRunner& runner);
