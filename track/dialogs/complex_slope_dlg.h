#pragma once
// The "Create complex slope" dialog: the heights at the first and second reference point of a
// drawn path and the grade between them. Each height change gives the grade over the path's
// length, a grade change gives the second height. It hands back the values; the document sets
// the heights of the marked pieces along the path.

#include "platform/ui/dialog.h"
#include "track/document/parallel_track.h"

#include <string>

namespace platform {
class QtModalRunner;
}

class CComplexSlopeDlg : public platform::Dialog {
public:
    static constexpr int kId = 372;
    static constexpr int kHeight1 = 187, kGrade = 294, kHeight2 = 188;
    static constexpr int kSpinHeight1 = 272, kSpinGrade = 297, kSpinHeight2 = 273;
    static constexpr int kMinHeight = -1000, kMaxHeight = 5000;
    static constexpr float kMaxGrade = 100.0f;
    // The grade's spin covers only the grades a layout uses.
    static constexpr int kSpinMaxGrade = 20;

    explicit CComplexSlopeDlg(const ComplexSlopeValues& values);

    // Shows the grade that the heights give, then runs the dialog; returns the button result.
    int Run();
    // A height changed (the members hold the new values): the grade follows. A path without
    // length has no grade; it shows 0.
    void HeightChanged();
    // The grade changed: the second height follows.
    void GradeChanged();

    // The edits' texts: the heights as integers, the grade "%.2f" in the user's notation.
    std::string TextOf(int id) const;
    // Takes an edit's text into its member: false with the message when it is no number of the
    // edit's kind or out of range (the member is left).
    bool Take(int id, const std::string& text, std::string& error);

    ComplexSlopeValues Values() const { return {m_nHeight1, m_nHeight2, m_fLength, m_fGrade}; }
    void DoDataExchange(platform::DataExchange& dx) override;

    int m_nHeight1 = 0;
    float m_fGrade = 0.0f;
    int m_nHeight2 = 0;
    float m_fLength = 0.0f; // mm
    // Set while the dialog writes into an edit itself, so that the write does not act again.
    bool m_bUpdating = false;
    // Set by the window form: the controls exist, so changes may act.
    bool m_bControlsExist = false;
};

// Registers the window form of the dialog.
void RegisterComplexSlopeForm(platform::QtModalRunner& runner);
