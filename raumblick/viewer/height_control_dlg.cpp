/*
 * Shows the limits and switches of the height check for editing and returns them as a new set
 * through Values; OK and Cancel only close the dialog, so the caller decides by the result whether
 * to use them.
 */
#include "raumblick/viewer/height_control_dlg.h"

#include "raumblick/viewer/viewer_help.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace raumblick {

CHoehenkontrolleDlg::CHoehenkontrolleDlg(const HeightControlValues& v, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Height control");
    auto spin = [this](int value) {
        auto* s = new QSpinBox(this);
        // The range comes before the value: a fresh QSpinBox ends at 99 and would cut 150 down to
        // 99. Values outside 0 to 10000 are moved to the nearer end.
        s->setRange(0, 10000);
        s->setValue(value);
        return s;
    };
    m_track = spin(v.trackClearance);
    m_road = spin(v.roadClearance);
    m_width = spin(v.contourWidth);
    m_distance = new QCheckBox("&Show actual distance", this);
    m_distance->setChecked(v.showDistance);
    m_tracksOnly = new QCheckBox("Check only clearance between &Tracks", this);
    m_tracksOnly->setChecked(v.tracksOnly);
    m_contour = new QCheckBox("&Control width of  contour, width in mm:", this);
    m_contour->setChecked(v.contour);
    // The toggled signal reports changes only and is connected after the box was set, so the first
    // state is set by hand.
    m_width->setEnabled(v.contour);
    connect(m_contour, &QCheckBox::toggled, m_width, &QWidget::setEnabled);
    auto* form = new QFormLayout;
    form->addRow("&Minimum distance allowed above a track (in mm):", m_track);
    form->addRow("&Minimum distance allowed above a roadway (in mm):", m_road);
    form->addRow(m_distance);
    form->addRow(m_tracksOnly);
    form->addRow(m_contour, m_width);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    AddHelpButton(*buttons, kHeightControlHelpContext);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

HeightControlValues CHoehenkontrolleDlg::Values() const {
    // The list is filled by position, so its order has to follow the fields of
    // HeightControlValues. The width is returned even while its field is disabled.
    return {m_track->value(),        m_road->value(),           m_width->value(),
            m_distance->isChecked(), m_tracksOnly->isChecked(), m_contour->isChecked()};
}

} // namespace raumblick
