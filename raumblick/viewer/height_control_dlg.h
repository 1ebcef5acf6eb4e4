/*
 * Carries height check settings into a dialog at construction and hands the edited set back
 * through Values().
 */
#pragma once
// "Height control": the clearances to check and how.

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace raumblick {

// The test fills this by position, so the field order matters: {60, 45, 30, false, true, false}
// sets tracksOnly and leaves contour off.
struct HeightControlValues {
    int trackClearance = 0, roadClearance = 0, contourWidth = 0;
    bool showDistance = false; // `Abstandswert`
    bool tracksOnly = false;   // `NurGleise`
    bool contour = false;
};

class CHoehenkontrolleDlg : public QDialog {
public:
    explicit CHoehenkontrolleDlg(const HeightControlValues& values, QWidget* parent = nullptr);
    HeightControlValues Values() const;
    QCheckBox* Contour() const { return m_contour; }
    QSpinBox* ContourWidth() const { return m_width; }

private:
    QSpinBox *m_track = nullptr, *m_road = nullptr, *m_width = nullptr;
    QCheckBox *m_distance = nullptr, *m_tracksOnly = nullptr, *m_contour = nullptr;
};

} // namespace raumblick
