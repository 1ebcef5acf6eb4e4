#include "track/dialogs/transition_curve_dlg.h"

#include "platform/base/c_number.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/form_helpers.h"

#include <QDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

CTransitionCurveDlg::CTransitionCurveDlg(const TransitionValues& values) : Dialog(kId) {
    m_nDirection = values.direction;
    m_nKind = values.type;
    m_fRadiusStart = values.radiusStart;
    m_fRadiusEnd = values.radiusEnd;
    m_fAngle = values.angle;
}

int CTransitionCurveDlg::Run() {
    OnInitDialog();
    return DoModal();
}

void CTransitionCurveDlg::KindChanged() {
    m_bRadiusStartEnabled = m_nKind != 0;
    m_bRadiusEndEnabled = m_nKind != 1;
}

TransitionValues CTransitionCurveDlg::Values() const {
    TransitionValues v;
    v.type = m_nKind;
    v.direction = m_nDirection;
    v.angle = m_fAngle;
    v.radiusStart = m_fRadiusStart;
    v.radiusEnd = m_fRadiusEnd;
    return v;
}

void CTransitionCurveDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Radio(kLeft, m_nDirection);
    dx.Radio(kCurve, m_nKind);
    struct Field {
        int id;
        float& value;
        float min, max;
    };
    const Field fields[] = {{kRadiusStart, m_fRadiusStart, kMinRadius, kMaxRadius},
                            {kRadiusEnd, m_fRadiusEnd, kMinRadius, kMaxRadius},
                            {kAngle, m_fAngle, kMinAngle, kMaxAngle}};
    for (const Field& f : fields) {
        dx.Float(f.id, f.value);
        if (dx.Failed())
            return;
        if (dx.Saving() && !(f.value >= f.min && f.value <= f.max)) {
            dx.Fail(f.id, platform::FormatC("Please enter a number between %g and %g.", f.min, f.max));
            return;
        }
    }
}

// ---- The window form -------------------------------------------------------------------

using dialog_forms::AddOkCancel;
using dialog_forms::Named;

namespace {

void BuildTransitionCurveForm(QDialog& form, CTransitionCurveDlg& dlg) {
    using D = CTransitionCurveDlg;
    form.setWindowTitle("Insert transition curve");
    auto* top = new QVBoxLayout(&form);

    auto* kinds = new QGroupBox(&form);
    auto* kindColumn = new QVBoxLayout(kinds);
    QRadioButton* kindButtons[] = {
        Named(new QRadioButton("&Curve", kinds), D::kCurve),
        Named(new QRadioButton("&Straight track", kinds), D::kStraight),
        Named(new QRadioButton("Between two curves with &different radii", kinds), D::kTwoRadii)};
    for (QRadioButton* b : kindButtons)
        kindColumn->addWidget(b);
    top->addWidget(kinds);

    auto* directions = new QGroupBox(&form);
    auto* directionRow = new QHBoxLayout(directions);
    directionRow->addWidget(Named(new QRadioButton("To the &left", directions), D::kLeft));
    directionRow->addWidget(Named(new QRadioButton("&To the right", directions), D::kRight));
    top->addWidget(directions);

    // Each edit and its spin buttons are one control here: the spin box carries the edit's id,
    // the spin's range and one decimal.
    auto* grid = new QGridLayout;
    struct Field {
        int id;
        const char* label;
        float min, max;
    };
    const Field fields[] = {
        {D::kRadiusStart, "&Radius at the beginning of the curve (mm):", D::kMinRadius, D::kMaxRadius},
        {D::kRadiusEnd, "&Radius at the end of curve (mm):", D::kMinRadius, D::kMaxRadius},
        {D::kAngle, "&Angle of bow (degree):", D::kMinAngle, D::kMaxAngle}};
    QDoubleSpinBox* spins[3] = {};
    int row = 0;
    for (const Field& f : fields) {
        auto* spin = Named(new QDoubleSpinBox(&form), f.id);
        spin->setDecimals(1);
        spin->setRange(f.min, f.max);
        auto* label = new QLabel(f.label, &form);
        label->setBuddy(spin);
        grid->addWidget(label, row, 0);
        grid->addWidget(spin, row, 1);
        spins[row++] = spin;
    }
    top->addLayout(grid);

    AddOkCancel(form, *top);

    QDoubleSpinBox* start = spins[0];
    QDoubleSpinBox* end = spins[1];
    auto show = [&dlg, start, end] {
        start->setEnabled(dlg.m_bRadiusStartEnabled);
        end->setEnabled(dlg.m_bRadiusEndEnabled);
    };
    for (int kind = 0; kind < 3; ++kind)
        QObject::connect(kindButtons[kind], &QRadioButton::toggled, &form, [&dlg, show, kind](bool on) {
            if (!on)
                return;
            dlg.m_nKind = kind;
            dlg.KindChanged();
            show();
        });
    show();
}

} // namespace

void RegisterTransitionCurveForm(platform::QtModalRunner& runner) {
    runner.RegisterForm(CTransitionCurveDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        BuildTransitionCurveForm(form, static_cast<CTransitionCurveDlg&>(dialog));
    });
}
