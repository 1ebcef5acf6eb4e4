/*
 * Runs the settings dialog of the automatic connection search and builds its Qt form. The dialog
 * edits copies, m_settings and m_lines, which DoDataExchange moves to and from the controls. Store
 * hands them to the caller's settings and the track list, and OnOK calls it after the ranges have
 * been checked. The form keeps no values of its own; it finds out from m_bFirstShowing whether to
 * show the full or the short layout.
 */
#include "track/dialogs/auto_connect_dlg.h"

#include "platform/base/cp1252.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/form_helpers.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The settings are copied into m_settings for editing, while m_target and m_list stay references,
// so the caller's objects must outlive the dialog. Closing without Store leaves both as they were.
// FillList is called in the body because m_list is initialized after m_lines.
CAutoVerbindDlg::CAutoVerbindDlg(CGleisList& list, AutoConnectSettings& settings, bool firstShowing,
                                 bool previousEnabled, std::string status)
    : platform::Dialog(kId), m_settings(settings), m_bFirstShowing(firstShowing),
      m_bPreviousEnabled(previousEnabled), m_strStatus(std::move(status)), m_list(list), m_target(settings) {
    FillList();
}

void CAutoVerbindDlg::FillList() {
    m_lines = FillAutoConnectList(m_list);
}

void CAutoVerbindDlg::ReadList() {
    ReadAutoConnectList(m_list, m_lines);
}

bool CAutoVerbindDlg::Validate() const {
    return m_settings.nMinDistance >= 0 && m_settings.nMinDistance <= kLimit && m_settings.nMinRadius >= 0 &&
           m_settings.nMinRadius <= kLimit;
}

void CAutoVerbindDlg::Store() {
    m_target = m_settings;
    ReadList();
}

// Runs in both directions; dx.Saving() is true when the controls are read back. The ranges are
// checked just then, so a value out of range can still be loaded.
void CAutoVerbindDlg::DoDataExchange(platform::DataExchange& dx) {
    // The two radio buttons have consecutive ids, and the value is the offset from the first:
    // kAllowS gives 0, kAllowS + 1 gives 1. The track mode below works in the same way.
    dx.Radio(kAllowS, m_settings.nSCurveMode);
    dx.Check(kFollowEdge, m_settings.bFollowEdge);
    dx.Int(kMinDistance, m_settings.nMinDistance);
    if (dx.Saving() && (m_settings.nMinDistance < 0 || m_settings.nMinDistance > kLimit))
        dx.Fail(kMinDistance, "Please enter an integer between 0 and 10000.");
    dx.Radio(kChosenTracks, m_settings.nTrackMode);
    dx.Int(kMinRadius, m_settings.nMinRadius);
    if (dx.Saving() && (m_settings.nMinRadius < 0 || m_settings.nMinRadius > kLimit))
        dx.Fail(kMinRadius, "Please enter an integer between 0 and 10000.");
    // The exchange works on a plain vector of flags, so the flags are copied out of the lines and
    // back by index. Row i of the list must therefore stay line i of m_lines.
    std::vector<bool> selected;
    selected.reserve(m_lines.size());
    for (const AutoConnectLine& line : m_lines)
        selected.push_back(line.selected);
    dx.Selection(kList, selected);
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        m_lines[i].selected = selected[i];
}

// Nothing is stored when a value is out of range, so the caller's settings and the records never
// get only a part of the input.
bool CAutoVerbindDlg::OnOK() {
    if (!Validate())
        return false;
    Store();
    return true;
}

using dialog_forms::Named;
using dialog_forms::Qt8;

namespace {

void BuildAutoConnectForm(QDialog& form, CAutoVerbindDlg& dlg) {
    form.setWindowTitle("Connect tracks automatically");
    auto* top = new QVBoxLayout(&form);

    auto* buttons = new QGridLayout;
    // The object names carry the control ids, by which the controls are found again.
    auto* resume = Named(new QPushButton(Qt8(dlg.ResumeCaption()), &form), platform::IDOK);
    resume->setDefault(true);
    resume->setEnabled(!dlg.m_bFirstShowing);
    auto* cancel = Named(new QPushButton("&Cancel search", &form), platform::IDCANCEL);
    auto* next = Named(new QPushButton("C&ontinue search", &form), CAutoVerbindDlg::kContinue);
    auto* previous = Named(new QPushButton("&Previous connection", &form), CAutoVerbindDlg::kPrevious);
    previous->setEnabled(dlg.m_bPreviousEnabled);
    auto* tracks = Named(new QPushButton("&Tracks", &form), CAutoVerbindDlg::kTracks);
    tracks->setEnabled(!dlg.m_bFirstShowing);
    // Without this a QPushButton in a dialog becomes the default when it gets the focus, and Enter
    // would press it instead of the resume button.
    for (QPushButton* b : {next, previous, tracks})
        b->setAutoDefault(false);
    buttons->addWidget(resume, 0, 0);
    buttons->addWidget(cancel, 0, 1);
    buttons->addWidget(next, 1, 0);
    buttons->addWidget(previous, 1, 1);
    buttons->addWidget(tracks, 2, 0);
    top->addLayout(buttons);

    auto* sort = new QGroupBox("Sort of connection", &form);
    sort->setObjectName("469");
    auto* sortColumn = new QVBoxLayout(sort);
    auto* allowS = Named(new QRadioButton("&Allow form of an S", sort), CAutoVerbindDlg::kAllowS);
    auto* noS = Named(new QRadioButton("&No S-curve allowed", sort), CAutoVerbindDlg::kAllowS + 1);
    sortColumn->addWidget(allowS);
    sortColumn->addWidget(noS);
    auto* edgeRow = new QHBoxLayout;
    auto* follow = Named(new QCheckBox("&Follow the framework edge: Min. distance (mm):", sort),
                         CAutoVerbindDlg::kFollowEdge);
    auto* distance = Named(new QSpinBox(sort), CAutoVerbindDlg::kMinDistance);
    distance->setRange(0, CAutoVerbindDlg::kLimit);
    edgeRow->addWidget(follow);
    edgeRow->addWidget(distance);
    sortColumn->addLayout(edgeRow);
    top->addWidget(sort);

    // Below the sort of connection: the choice of pieces, shown on the first showing and after
    // "&Tracks".
    auto* choice = new QWidget(&form);
    auto* choiceColumn = new QVBoxLayout(choice);
    choiceColumn->setContentsMargins(0, 0, 0, 0);
    auto* chosen = Named(new QRadioButton("&Choose certain tracks:", choice), CAutoVerbindDlg::kChosenTracks);
    auto* byRadius = Named(new QRadioButton("All tracks with &minimum radius:", choice),
                           CAutoVerbindDlg::kChosenTracks + 1);
    choiceColumn->addWidget(chosen);
    auto* radiusRow = new QHBoxLayout;
    radiusRow->addWidget(byRadius);
    auto* radiusLabel = new QLabel("&Radius (mm):", choice);
    auto* radius = Named(new QSpinBox(choice), CAutoVerbindDlg::kMinRadius);
    radius->setRange(0, CAutoVerbindDlg::kLimit);
    radiusLabel->setBuddy(radius);
    radiusRow->addWidget(radiusLabel);
    radiusRow->addWidget(radius);
    choiceColumn->addLayout(radiusRow);
    auto* usable = new QGroupBox("Usable tracks", choice);
    auto* usableColumn = new QVBoxLayout(usable);
    auto* list = Named(new QListWidget(usable), CAutoVerbindDlg::kList);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    // One row for each line in the order of m_lines, as DoDataExchange matches them by index.
    // Sorting the widget would assign the selection to the wrong tracks.
    for (const AutoConnectLine& line : dlg.m_lines)
        new QListWidgetItem(Qt8(line.text), list);
    list->scrollToTop();
    usableColumn->addWidget(list);
    choiceColumn->addWidget(usable, 1);
    top->addWidget(choice, 1);
    // Hidden controls still exist in the short form, so the exchange can fill them and read them
    // back without a special case.
    choice->setVisible(dlg.m_bFirstShowing);

    // The list and the radius exclude each other: the chosen-tracks mode enables the list, the
    // other one the radius with its label.
    auto followMode = [chosen, list, radius, radiusLabel] {
        const bool byList = chosen->isChecked();
        list->setEnabled(byList);
        radius->setEnabled(!byList);
        radiusLabel->setEnabled(!byList);
    };
    // The controls get their values from the dialog's exchange after the form is built.
    QObject::connect(chosen, &QRadioButton::toggled, &form, followMode);
    QObject::connect(byRadius, &QRadioButton::toggled, &form, followMode);
    // Sets a consistent state at once. Neither radio button is checked yet, so the radius is
    // enabled until the loaded mode changes it through the toggled signals.
    followMode();
    // Works in one direction: the button turns itself off, and the choice stays open until the
    // form closes. The form must be resized because the shown part needs more room.
    QObject::connect(tracks, &QPushButton::clicked, &form, [&form, choice, tracks] {
        choice->setVisible(true);
        tracks->setEnabled(false);
        form.adjustSize();
    });
    // Read back and stored as "&Resume" is (TakesValues).
    QObject::connect(next, &QPushButton::clicked, &form, [&form] { form.done(CAutoVerbindDlg::kContinue); });
    // TakesValues is false for this result, so unlike with the two other search buttons, changes
    // made in the form are not meant to be kept.
    QObject::connect(previous, &QPushButton::clicked, &form,
                     [&form] { form.done(CAutoVerbindDlg::kPrevious); });
}

} // namespace

// The cast holds because the form is registered under kId, the id which the constructor of
// CAutoVerbindDlg passes to its base.
void RegisterAutoConnectForm(platform::QtModalRunner& runner) {
    runner.RegisterForm(CAutoVerbindDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        BuildAutoConnectForm(form, static_cast<CAutoVerbindDlg&>(dialog));
    });
}
