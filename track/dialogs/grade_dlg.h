#pragma once
// The "Grade" calculator (track length, grade and gain of height, each computed from the other
// two) and the "Check grade" dialog (the largest tolerated grade of the document's check). Both
// hand back plain values; the document stores the settings and marks the pieces.

#include "platform/ui/dialog.h"
#include "track/document/edit_prompts.h"

#include <string>

namespace platform {
class QtModalRunner;
}

class CGradeDlg : public platform::Dialog {
public:
    static constexpr int kId = 199;
    // Controls: the three edits, the spins of height and grade, the Calculate buttons beside
    // length, grade and height.
    static constexpr int kHeight = 187, kLength = 293, kGrade = 294;
    static constexpr int kSpinHeight = 321, kSpinGrade = 329;
    static constexpr int kCalcLength = 3, kCalcGrade = 4, kCalcHeight = 5;
    static constexpr float kMaxHeight = 1000.0f, kMaxLength = 10000.0f, kMaxGrade = 100.0f;
    static constexpr int kSpinMax = 100;

    CGradeDlg() : Dialog(kId) {}
    // Presets length and grade.
    explicit CGradeDlg(const GradeValues& values);

    int Run();
    // With a length preset, the height follows from length and grade.
    void OnInitDialog();
    // The three Calculate buttons (the members read before, the controls written after).
    void CalculateLength();
    void CalculateGrade();
    void CalculateHeight();

    // A control's text as it is written ("%.1f", the user's decimal separator).
    std::string TextOf(int id) const;
    // Takes an edit's text into its member: false with the message when it is no number or out
    // of range (the member is left).
    bool Take(int id, const std::string& text, std::string& error);

    GradeValues Values() const { return {m_fLength, m_fGrade}; }
    void DoDataExchange(platform::DataExchange& dx) override;

    float m_fHeight = 0.0f; // cm
    float m_fLength = 0.0f; // cm
    float m_fGrade = 0.0f;  // percent
};

class CCheckGradeDlg : public platform::Dialog {
public:
    static constexpr int kId = 307;
    static constexpr int kMaxGradeEdit = 294, kSpinMaxGrade = 329, kShownLayersOnly = 786;
    static constexpr float kMaxGrade = 20.0f;

    CCheckGradeDlg() : Dialog(kId) {}
    explicit CCheckGradeDlg(const GradeCheckValues& values);

    int Run() { return DoModal(); }
    GradeCheckValues Values() const { return {m_fMaxGrade, m_bShownLayersOnly != 0}; }
    void DoDataExchange(platform::DataExchange& dx) override;

    float m_fMaxGrade = 0.0f; // percent
    int m_bShownLayersOnly = 0;
};

// Registers the window forms of both dialogs.
void RegisterGradeForms(platform::QtModalRunner& runner);
