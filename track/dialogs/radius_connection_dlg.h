#pragma once
// The "Connection with specified radius" dialog: plans flex track between two free ends as one
// curve of the largest possible radius, one curve of a radius the user gives, or an S-shape
// (arc, straight, reversed arc, compensation straight) of which the user fixes three values and
// the dialog finds the other two. It works on copies of the two ends and hands back the pieces;
// the document lays them.

#include "platform/ui/dialog.h"
#include "track/document/radius_connection.h"

#include <string>

namespace platform {
class QtModalRunner;
}

class CRadiusConnectionDlg : public platform::Dialog {
public:
    static constexpr int kId = 390;
    // The three forms (radios) and the single curve's radius with its spin and largest value.
    static constexpr int kModeLargest = 807, kModeGiven = 687, kModeSShape = 808;
    static constexpr int kRadius = 174, kSpinRadius = 798, kMaxRadiusText = 688;
    // The S-shape's edits, each with its spin and its to-be-calculated toggle.
    static constexpr int kStraight = 794, kSpinStraight = 803, kCalcStraight = 795;
    static constexpr int kComp = 791, kSpinComp = 804, kCalcComp = 805;
    static constexpr int kRadius1 = 790, kSpinRadius1 = 796, kCalcRadius1 = 789;
    static constexpr int kRadius2 = 797, kSpinRadius2 = 802, kCalcRadius2 = 799;
    static constexpr int kAngle1 = 792, kSpinAngle1 = 335, kCalcAngle1 = 793;
    static constexpr int kAngle2 = 800; // the reversed arc's angle, shown only
    static constexpr int kSameRadius = 806, kMessage = 660, kSearch = 809;
    // The radius the single curve may have when the form is not "this specified radius".
    static constexpr float kRadiusLimit = 20000.0f;

    explicit CRadiusConnectionDlg(const RadiusConnectionValues& values);

    int Run();
    // Reads the geometry of the two ends, offers the single curve when the end lines cross
    // ahead of both, and solves the S-shape from the remembered radii.
    void OnInitDialog();
    // After any S-shape change: the minimum radius, exactly two values to find, the solve; the
    // message and OK follow. True when the S-shape reaches the target end.
    bool CheckAndSolve();
    // A change of an S-shape value or toggle: solve, and the form becomes the S-shape.
    void SShapeChanged();
    // Flips the to-be-calculated toggle with this id, then SShapeChanged.
    void ToggleCalculated(int toggleId);
    // "Same radius for arc": the reversed arc takes the first arc's radius and cannot be found.
    void SetSameRadius(bool on);
    // A click on one of the three form radios.
    void SetMode(int mode);
    // A change of the single curve's radius chooses "this specified radius".
    void SetRadius(float radius);
    // "Search": the largest radius of an S-shape of equal radii without compensation.
    void OnSearch();

    // An edit's text as the dialog writes it ("%.1f", angles "%.2f" in degrees, the user's
    // decimal separator); empty for a value still to be found.
    std::string TextOf(int id) const;
    // Takes an S-shape edit's text into its member; false with the message when it is no
    // number or out of range (the member is left).
    bool Take(int id, const std::string& text, std::string& error);
    // Whether the dialog writes the edit (its value is calculated) and whether the user may
    // change it.
    bool Writes(int id) const;
    bool Editable(int id) const;
    bool IsCalculated(int toggleId) const;

    // The pieces for the form chosen; false keeps the dialog open (no S-shape solved).
    bool OnOK() override;
    RadiusConnectionValues Values() const;
    void DoDataExchange(platform::DataExchange& dx) override;

    RadiusConnectionValues m_values; // the two ends are copies
    RadiusGeometry m_geometry;
    float m_fMaxRadius = 0.0f;
    float m_fRadius = 0.0f;
    int m_nMode = -1;
    bool m_bSingleCurve = false; // the first two forms can be chosen
    bool m_bCalcStraight = true;
    bool m_bCalcComp = true;
    bool m_bCalcRadius1 = true;
    bool m_bCalcRadius2 = true;
    bool m_bCalcAngle1 = true;
    bool m_bSameRadius = false;
    double m_dStraight = 0.0;
    double m_dComp = 0.0;
    double m_dRadius1 = 0.0;
    double m_dRadius2 = 0.0;
    double m_dAngle1 = 0.0; // radians, a magnitude
    double m_dAngle2 = 0.0; // radians, a magnitude
    bool m_bOkEnabled = false;
    std::string m_strMessage = "+++Additional information+++";
    RadiusSegments m_segments{};

private:
    SShapeValues Shape() const;
    void TakeShape(const SShapeValues& v);
};

// Registers the window form of the dialog.
void RegisterRadiusConnectionForm(platform::QtModalRunner& runner);
