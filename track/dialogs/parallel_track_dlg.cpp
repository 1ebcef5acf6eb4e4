#include "track/dialogs/parallel_track_dlg.h"

#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"
#include "platform/base/string_table.h"
#include "platform/ui/dialog_helpers.h"
#include "platform/ui/numeric_edit.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/form_helpers.h"
#include "track/library/string_ids.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

CParallelTrackDlg::CParallelTrackDlg(const ParallelTrackValues& values) : Dialog(kId), m_values(values) {
    m_nSide = values.side == 1 ? 1 : 0;
    m_fDistance = values.distance;
    m_bUseFlex = values.useFlex && FlexEnabled() ? 1 : 0;
    m_bWholeSection = values.wholeSection && !values.plate ? 1 : 0;
    m_bCurrentLayer = values.currentLayer || values.plate ? 1 : 0;
}

ParallelTrackValues CParallelTrackDlg::Values() const {
    ParallelTrackValues v = m_values;
    v.side = m_nSide;
    v.distance = m_fDistance;
    v.useFlex = m_bUseFlex != 0;
    v.wholeSection = m_bWholeSection != 0;
    v.currentLayer = m_bCurrentLayer != 0;
    return v;
}

std::string CParallelTrackDlg::SideText(int side) const {
    if (m_values.leftRight)
        return platform::LoadString(side == 0 ? IDS_PARALLEL_NEW_LEFT : IDS_PARALLEL_NEW_RIGHT);
    return side == 0 ? "New track &above" : "New track &below";
}

std::string CParallelTrackDlg::PresetText(int which) const {
    const float v = which == 0 ? m_values.preset1 : m_values.preset2;
    if (v == 0.0f || (which == 1 && m_values.preset1 == 0.0f))
        return {};
    return platform::FormatFloatFixed(v, 1) + " mm";
}

void CParallelTrackDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Radio(kAbove, m_nSide);
    if (!dx.Saving()) {
        int spin = static_cast<int>(std::trunc(m_fDistance));
        dx.Int(kSpin, spin);
    }
    std::string text = platform::FormatFloatFixed(m_fDistance, 1);
    dx.Text(kDistance, text);
    if (dx.Saving()) {
        float v = 0.0f;
        if (!platform::ParseWholeFloat(text, v) || v < -kMaxDistance || v > kMaxDistance) {
            dx.Fail(kDistance, "Please enter a number between -1000 and 1000.");
            return;
        }
        m_fDistance = v;
    }
    dx.Check(kUseFlex, m_bUseFlex);
    dx.Check(kWholeSection, m_bWholeSection);
    dx.Check(kCurrentLayer, m_bCurrentLayer);
}

namespace {

using dialog_forms::Named;
using dialog_forms::Qt8;

void BuildParallelTrackForm(QDialog& form, CParallelTrackDlg& dlg) {
    using D = CParallelTrackDlg;
    form.setWindowTitle("Parallel track");
    auto* top = new QVBoxLayout(&form);
    top->addWidget(Named(new QRadioButton(Qt8(dlg.SideText(0)), &form), D::kAbove));
    top->addWidget(Named(new QRadioButton(Qt8(dlg.SideText(1)), &form), D::kBelow));
    auto* row = new QHBoxLayout;
    auto* edit = Named(new platform::NumericEdit(&form), D::kDistance);
    auto* label = new QLabel("Center distance of track", &form);
    label->setBuddy(edit);
    auto* spin = Named(new QSpinBox(&form), D::kSpin);
    spin->setRange(-1000, 1000);
    row->addWidget(label);
    row->addWidget(edit);
    row->addWidget(spin);
    for (int which : {0, 1}) {
        const std::string text = dlg.PresetText(which);
        auto* button = Named(new QPushButton(Qt8(text), &form), which == 0 ? D::kPreset1 : D::kPreset2);
        button->setProperty(platform::kKeepsDialogOpen, true);
        button->setAutoDefault(false);
        button->setVisible(!text.empty());
        const float value = which == 0 ? dlg.Values().preset1 : dlg.Values().preset2;
        QObject::connect(button, &QPushButton::clicked, &form, [edit, spin, value] {
            const QSignalBlocker block(spin);
            spin->setValue(static_cast<int>(std::trunc(value)));
            edit->setText(QString::fromStdString(platform::FormatFloatFixed(value, 1)));
        });
        row->addWidget(button);
    }
    top->addLayout(row);
    auto* flex =
        Named(new QCheckBox("If there is no suitable standard track use flex track", &form), D::kUseFlex);
    auto* whole =
        Named(new QCheckBox("&Parallel track for the entire track section", &form), D::kWholeSection);
    auto* layer =
        Named(new QCheckBox("Tracks in actual layer (instead of some layer)", &form), D::kCurrentLayer);
    flex->setEnabled(dlg.FlexEnabled());
    whole->setEnabled(dlg.OptionsEnabled());
    layer->setEnabled(dlg.OptionsEnabled());
    top->addWidget(flex);
    top->addWidget(whole);
    top->addWidget(layer);
    dialog_forms::AddOkCancel(form, *top);
    QObject::connect(spin, &QSpinBox::valueChanged, edit, [edit](int v) {
        edit->setText(QString::fromStdString(platform::FormatFloatFixed(static_cast<float>(v), 1)));
    });
}

} // namespace

void RegisterParallelTrackForm(platform::QtModalRunner& runner) {
    runner.RegisterForm(CParallelTrackDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        BuildParallelTrackForm(form, static_cast<CParallelTrackDlg&>(dialog));
    });
}
