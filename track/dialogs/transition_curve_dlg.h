#pragma once
// The "Insert transition curve" dialog: the kind of the curve (from straight into a curve, from
// a curve into straight, or between two radii), its direction, the angle it turns by and the
// radii at its beginning and end. Only the radii the kind uses can be edited. It hands back
// TransitionValues; the document lays the piece.

#include "platform/ui/dialog.h"
#include "track/document/transition_curve.h"

namespace platform {
class QtModalRunner;
}

class CTransitionCurveDlg : public platform::Dialog {
public:
    static constexpr int kId = 305;
    // Controls: the direction and kind radios, the three edits, their spin buttons.
    static constexpr int kLeft = 175, kRight = 176;
    static constexpr int kCurve = 469, kStraight = 470, kTwoRadii = 471;
    static constexpr int kRadiusStart = 174, kRadiusEnd = 177, kAngle = 170;
    static constexpr int kSpinRadiusStart = 513, kSpinRadiusEnd = 514, kSpinAngle = 331;
    // The ranges the values are tested against.
    static constexpr float kMinRadius = 10.0f, kMaxRadius = 9999.0f;
    static constexpr float kMinAngle = 5.0f, kMaxAngle = 45.0f;

    CTransitionCurveDlg() : Dialog(kId) {}
    // Presets the members from the values.
    explicit CTransitionCurveDlg(const TransitionValues& values);

    // Opens the dialog and runs it; returns the button result.
    int Run();
    // Sets which radii can be edited, as the dialog opens.
    void OnInitDialog() { KindChanged(); }
    // After a click on a kind: the radius at the beginning is open unless the curve starts
    // straight, the radius at the end unless it ends straight.
    void KindChanged();

    // The values for CTrackDoc::InsertTransitionCurve.
    TransitionValues Values() const;

    void DoDataExchange(platform::DataExchange& dx) override;

    int m_nDirection = 0; // 0 to the left, 1 to the right
    int m_nKind = 0;      // 0 into a curve, 1 into straight, 2 between two radii
    float m_fRadiusStart = 0.0f;
    float m_fRadiusEnd = 0.0f;
    float m_fAngle = 0.0f;
    // What the form shows enabled.
    bool m_bRadiusStartEnabled = false;
    bool m_bRadiusEndEnabled = false;
};

// Registers the window form of the dialog.
void RegisterTransitionCurveForm(platform::QtModalRunner& runner);
