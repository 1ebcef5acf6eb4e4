#pragma once
// The "Move symbols/track plan" dialog: how far to move and turn the marked group about the
// document's current end (the reference point), or to move the whole plan. With "Immediately
// adopt changes in the plan" the elements follow the values while the user types; the dialog
// always takes its own live changes back before it ends, so that the caller applies the final
// values once.

#include "platform/ui/dialog.h"

#include <string>

class CTrackDoc;

class CMoveDlg : public platform::Dialog {
public:
    static constexpr int kId = 152;
    // Control ids.
    static constexpr int kRelX = 196, kRelY = 197, kAbsX = 198, kAbsY = 199, kRelAngle = 170, kAbsAngle = 171;
    static constexpr int kImmediate = 581, kRelative = 406, kAlongSymbol = 407, kPreview = 815;
    static constexpr int kRotateBox = 595;

    // `immediate` and `relative` are the settings "VerschiebenInPlan" and "VerschiebenRelativ":
    // read when the dialog opens and written whenever the controls are read.
    CMoveDlg(CTrackDoc& doc, bool wholePlan, int* immediate, int* relative);
    ~CMoveDlg() override;
    CMoveDlg(const CMoveDlg&) = delete;
    CMoveDlg& operator=(const CMoveDlg&) = delete;

    // Opens the dialog (the reference point from the current end), runs it and takes the live
    // change back; returns the button result.
    int Run();

    void DoDataExchange(platform::DataExchange& dx) override;

    // What the controls report while the dialog is open (the members hold the new values).
    void OnInitDialog();
    void RelativeChanged();
    void AbsoluteChanged();
    void AngleButton(float degrees); // 0, 15, 30, 45, 60, 90, 180
    void NegateAngle();              // "+/-"
    void ModeChanged();              // check 406
    void AlongChanged();             // check 407
    void LiveChange();
    void TakeBack();
    // The direction the preview arrow points (radians, counter-clockwise from +x).
    float PreviewAngle() const;
    // The shape text of the preview arrow for its radius.
    static std::string PreviewShape(int radius);
    // A number as the user typed it, with a point or a comma as the decimal separator.
    static bool ParseNumber(std::string text, float& out);
    // Whether the window is open (the plan drawing keeps elements outside the area then).
    static bool IsOpen() { return s_open > 0; }

    float m_fRelX = 0.0f;
    float m_fRelY = 0.0f;
    float m_fAbsX = 0.0f;
    float m_fAbsY = 0.0f;
    float m_fRelAngle = 0.0f;
    float m_fAbsAngle = 0.0f;
    int m_bImmediate = 1;
    int m_bRelative = 1;
    int m_bAlongSymbol = 0;
    bool m_bWholePlan = false;
    float m_fAppliedX = 0.0f;
    float m_fAppliedY = 0.0f;
    float m_fAppliedAngle = 0.0f;
    float m_fRefX = 0.0f;
    float m_fRefY = 0.0f;
    float m_fRefAngle = 0.0f; // degrees
    float m_fAlongX = 0.0f;
    float m_fAlongY = 0.0f;
    bool m_bShowRel = true;
    bool m_bShowAbs = true;
    int m_nLimit = 0;
    // Set by the window form: the controls exist, so changes may act.
    bool m_bControlsExist = false;

private:
    void StoreSettings() const;
    CTrackDoc& m_doc;
    int* m_pImmediate;
    int* m_pRelative;
    static int s_open;
};
