/*
 * Lets the user pick a pole or cantilever for one step of building a catenary, with its side and
 * its distance from the track. Run lists the parts that suit the step, restores the choices kept
 * from the last accepted dialog, shows the form and reports the outcome. The row, distance and
 * reach belong together: choosing another row resets the distance to that part's reach, and Values
 * hands back only the difference. The form's handlers change the dialog's members directly, and
 * DoDataExchange checks the distance again when the dialog saves. Kept values are shared by all
 * dialogs of the running program.
 */
#include "track/dialogs/catenary_dlg.h"

#include "platform/base/c_number.h"
#include "platform/base/message_service.h"
#include "platform/ui/dialog_helpers.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/symbol_dialogs.h"
#include "track/library/description_builder.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

// The generic poles, offered only along a track.
constexpr std::uint16_t kGenericPole = 37017, kGenericArm = 37320;
// Indexed by step. A part suits the step if its kind contains at least one of the letters, so step
// 1 takes kinds with O or with M.
constexpr const char* kStepKinds[4] = {"O", "OM", "U", "V"};

} // namespace

// One static object outlives the single dialogs, so the next pole starts from the last choices. It
// is held in memory only.
CCatenaryDlg::Kept& CCatenaryDlg::KeptValues() {
    static Kept kept;
    return kept;
}

CCatenaryDlg::CCatenaryDlg(const CatenaryDialogValues& values) : Dialog(kId), m_values(values) {
    const Kept& kept = KeptValues();
    m_nSide = kept.side;
    m_bShowAgain = kept.showAgain;
    m_bAllowLast = values.allowLast;
}

std::vector<const CGleisDef*> CCatenaryDlg::ListedParts(int step, int poleSystem, const std::string& filter) {
    std::vector<const CGleisDef*> rows;
    if (!HasTrackApp())
        return rows;
    // Clamping keeps an unexpected pole system or step inside its table.
    const int code = kCatenaryCategoryCodes[static_cast<std::size_t>(std::clamp(poleSystem, 0, 24))];
    const std::string_view letters = kStepKinds[std::clamp(step, 0, 3)];
    for (const auto& def : TheTrackApp().GetGleisList()) {
        if (def->GetCategoryCode() != code)
            continue;
        if (step != 0 && (def->m_nKey == kGenericPole || def->m_nKey == kGenericArm))
            continue;
        if (def->m_strKind.find_first_of(letters) == std::string::npos)
            continue;
        // The commas on both sides stop a key from matching part of a longer one: 370 is not found
        // in ",3701,". The filter therefore needs a comma before its first and after its last key.
        if (filter.find("," + std::to_string(def->m_nKey) + ",") != std::string::npos)
            continue;
        // The rows only borrow the definitions, which remain owned by the application's list.
        rows.push_back(def.get());
    }
    return rows;
}

int CCatenaryDlg::Run() {
    m_rows = ListedParts(m_values.step, m_values.poleSystem, m_values.filter);
    // With nothing to choose the form never opens, and the caller gets a result of its own,
    // distinct from Cancel.
    if (m_rows.empty()) {
        platform::ShowMessage(IDS_NO_POLE_TO_CHOOSE, platform::MB_ICONERROR);
        return kCatenaryNoPole;
    }
    // Must follow the filling of m_rows and precede DoModal, because the form shows the row and
    // distance set here.
    OnInitDialog();
    const int result = DoModal();
    if (result == kInsertLast)
        m_bLast = true;
    // Both insert buttons count as OK. Only m_bLast tells the caller which one it was.
    return result == platform::IDOK || result == kInsertLast ? kCatenaryDialogOk : kCatenaryDialogCancel;
}

void CCatenaryDlg::OnInitDialog() {
    Kept& kept = KeptValues();
    // Row and key must both match, since another step or filter can put a different part at the
    // same row.
    const bool keptRow = kept.row >= 0 && kept.row < static_cast<int>(m_rows.size()) &&
                         m_rows[static_cast<std::size_t>(kept.row)]->m_nKey == kept.key;
    if (keptRow) {
        m_nSel = kept.row;
    } else {
        m_nSel = 0;
        kept.distance = 0.0f; // the distance was that of another part
    }
    const CGleisDef* def = m_rows.empty() ? nullptr : m_rows[static_cast<std::size_t>(m_nSel)];
    m_fReach = def != nullptr ? GetPoleValue(*def, false) : 0.0f;
    // Zero stands for no kept distance, so the part's own reach is used.
    m_fDistance = kept.distance != 0.0f ? kept.distance : m_fReach;
}

void CCatenaryDlg::SelectRow(int row) {
    // Qt reports row -1 when a list has no current item. Such rows leave the selection as it is.
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return;
    m_nSel = row;
    m_fReach = GetPoleValue(*m_rows[static_cast<std::size_t>(row)], false);
    m_fDistance = m_fReach;
}

// Empty while the distance equals the reach. With a reach of 40 and a distance of 45 it reads "<->
// 40.0".
std::string CCatenaryDlg::ReachLabel() const {
    return m_fDistance != m_fReach ? platform::FormatC("<-> %.1f", m_fReach) : std::string();
}

std::string CCatenaryDlg::DistanceText() const {
    return platform::FormatFloatFixed(m_fDistance, 1);
}

// The distance changes only when the text is accepted, so a half-typed entry leaves the last valid
// one in place.
bool CCatenaryDlg::TakeDistance(const std::string& text, std::string& error) {
    float v = 0.0f;
    if (!platform::ParseWholeFloat(text, v)) {
        error = "Please enter a number.";
        return false;
    }
    // Written as a negated range test so that a NaN, which fails every comparison, is refused as
    // well.
    if (!(v >= 0.0f && v <= kMaxDistance)) {
        error = platform::FormatC("Please enter a number between %g and %g.", 0.0,
                                  static_cast<double>(kMaxDistance));
        return false;
    }
    m_fDistance = v;
    return true;
}

void CCatenaryDlg::DoDataExchange(platform::DataExchange& dx) {
    std::vector<bool> selected(m_rows.size(), false);
    if (!selected.empty())
        selected[static_cast<std::size_t>(m_nSel)] = true;
    dx.Selection(kList, selected);
    if (dx.Saving()) {
        const auto it = std::find(selected.begin(), selected.end(), true);
        // If no row is marked, the former selection stays.
        if (it != selected.end())
            m_nSel = static_cast<int>(it - selected.begin());
    }
    dx.Radio(kSideFirst, m_nSide);
    dx.Check(kShowAgain, m_bShowAgain);
    // The spin box is filled but never read back; the edit is what counts. It is filled before the
    // edit because its change handler writes a whole number there, so 45.5 would otherwise end up
    // as 45.
    if (!dx.Saving()) {
        int spin = static_cast<int>(std::trunc(m_fDistance));
        dx.Int(kSpin, spin);
    }
    std::string text = DistanceText();
    dx.Text(kDistance, text);
    std::string error;
    if (dx.Saving() && !TakeDistance(text, error)) {
        dx.Fail(kDistance, error);
        return;
    }
    if (!dx.Saving()) {
        std::string label = ReachLabel();
        dx.Text(kReachLabel, label);
    }
}

bool CCatenaryDlg::OnOK() {
    Kept& kept = KeptValues();
    kept.row = m_nSel;
    kept.key = m_rows.empty() ? 0 : m_rows[static_cast<std::size_t>(m_nSel)]->m_nKey;
    kept.side = m_nSide;
    kept.showAgain = m_bShowAgain;
    // Keeps the full distance, not the part beyond the reach, because OnInitDialog compares it
    // with the reach again.
    kept.distance = m_fDistance;
    return true;
}

// ---- embedded 3D previews ----
const CGleisDef* CCatenaryDlg::PreviewDefinition() const {
    constexpr std::uint16_t kNoPreviewKey = 35031;
    if (m_nSel < 0 || m_nSel >= static_cast<int>(m_rows.size()))
        return nullptr;
    const CGleisDef* def = m_rows[static_cast<std::size_t>(m_nSel)];
    return def->m_nKey == kNoPreviewKey ? nullptr : def;
}

CatenaryDialogValues CCatenaryDlg::Values() const {
    // Starting from the input returns the fields that the dialog does not edit unchanged.
    CatenaryDialogValues v = m_values;
    v.key = m_rows.empty() ? 0 : m_rows[static_cast<std::size_t>(m_nSel)]->m_nKey;
    v.side = m_nSide;
    // A reach of 40 and a distance of 45.5 give 5.5; a distance of 35 gives -5.
    v.distance = m_fDistance - m_fReach; // beyond the arm's reach
    v.showAgain = m_bShowAgain != 0;
    v.last = m_bLast;
    return v;
}

// ---- The window form -----------------------------------------------------------------------------

#include "platform/base/cp1252.h"
#include "platform/ui/numeric_edit.h"
#include "track/dialogs/form_helpers.h"
#include "track/dialogs/preview3d_panel.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

using dialog_forms::Named;

namespace {

void BuildCatenaryForm(QDialog& form, CCatenaryDlg& dlg) {
    using D = CCatenaryDlg;
    form.setWindowTitle("Catenary");
    // ---- embedded 3D previews ----
    // The controls at the left; the preview takes the room the dialog grows by at the right.
    auto* sideBySide = new QHBoxLayout(&form);
    auto* top = new QVBoxLayout;
    sideBySide->addLayout(top);
    auto* panel = new CPreview3dPanel(&form);
    panel->setObjectName("preview3d");
    panel->hide();
    sideBySide->addWidget(panel, 3);
    auto* listHead = new QHBoxLayout;
    listHead->addWidget(new QLabel("Poles and cantilevers:", &form));
    listHead->addStretch();
    auto* preview = Named(new QPushButton("3D", &form), D::kPreview);
    preview->setCheckable(true);
    // The button only toggles the preview, so a click on it must not end the dialog.
    preview->setProperty(platform::kKeepsDialogOpen, true);
    listHead->addWidget(preview);
    top->addLayout(listHead);
    auto* list = Named(new QListWidget(&form), D::kList);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Items follow the order of m_rows, so a list row serves directly as an index into it.
    for (const CGleisDef* def : dlg.m_rows)
        list->addItem(dialog_forms::Qt8(def->m_strDesignation));
    // Done before currentRowChanged is connected below. Otherwise SelectRow would run and replace
    // the kept distance with the reach.
    if (!dlg.m_rows.empty())
        list->setCurrentRow(dlg.m_nSel);
    top->addWidget(list);

    // At step 1 the two buttons choose where the dimension applies instead of a side of the track,
    // but they fill the same m_nSide.
    const bool lastPole = dlg.m_values.step == 1;
    auto* first =
        Named(new QRadioButton(lastPole ? "Dimension at &track" : "&Left of track", &form), D::kSideFirst);
    auto* second =
        Named(new QRadioButton(lastPole ? "At the last pole" : "&Right of track", &form), D::kSideSecond);
    auto* sides = new QHBoxLayout;
    sides->addWidget(first);
    sides->addWidget(second);
    top->addLayout(sides);

    auto* row = new QHBoxLayout;
    auto* edit = Named(new platform::NumericEdit(&form), D::kDistance);
    auto* label = new QLabel("&Distance pole - middle of the track (mm)", &form);
    label->setBuddy(edit);
    auto* spin = Named(new QSpinBox(&form), D::kSpin);
    spin->setRange(0, static_cast<int>(D::kMaxDistance));
    auto* reach = Named(new QLabel(&form), D::kReachLabel);
    row->addWidget(label);
    row->addWidget(edit);
    row->addWidget(spin);
    row->addWidget(reach);
    top->addLayout(row);
    // From step 2 on, side and distance are shown but cannot be changed.
    if (dlg.m_values.step >= 2)
        for (QWidget* w : std::initializer_list<QWidget*>{first, second, edit, spin})
            w->setEnabled(false);

    top->addWidget(Named(new QCheckBox("&Show dialogue again with next pole", &form), D::kShowAgain));
    auto* buttons = new QHBoxLayout;
    auto* ok = Named(new QPushButton("&Insert pole/arm (more to follow)", &form), platform::IDOK);
    ok->setDefault(true);
    auto* last = Named(new QPushButton("&Insert last pole/arm", &form), D::kInsertLast);
    last->setEnabled(dlg.m_bAllowLast);
    buttons->addWidget(ok);
    buttons->addWidget(last);
    buttons->addWidget(Named(new QPushButton("Cancel", &form), platform::IDCANCEL));
    top->addLayout(buttons);

    auto showReach = [reach, &dlg] {
        const std::string text = dlg.ReachLabel();
        reach->setText(dialog_forms::Qt8(text));
        reach->setVisible(!text.empty());
    };
    QObject::connect(spin, &QSpinBox::valueChanged, edit,
                     [edit](int v) { edit->setText(QString::number(v)); });
    QObject::connect(edit, &QLineEdit::textChanged, &form, [edit, &dlg, showReach] {
        std::string error;
        // While the user types, the error text is dropped. The message appears only when
        // DoDataExchange meets the same text on saving.
        if (dlg.TakeDistance(platform::Utf8ToCp1252(edit->text().toStdString()), error))
            showReach();
    });
    // ---- embedded 3D previews ----
    // Always without textures, embedded with digit 9, variant 0.
    auto restartPreview = [panel, &dlg] {
        // Preview off and a part without a preview both give null here, which stops the panel.
        const CGleisDef* def = dlg.m_bPreview ? dlg.PreviewDefinition() : nullptr;
        if (def)
            panel->ShowDefinition(def, CPreview3dPanel::Switches{});
        else
            panel->Stop();
    };
    // Shared because setPreview is copied into more than one handler, and all copies must use the
    // same base width.
    auto openingWidth = std::make_shared<int>(0);
    auto setPreview = [&form, &dlg, panel, preview, openingWidth, restartPreview](bool on) {
        // Taken at the first switch and then kept, so repeated toggling does not add up: 400
        // becomes 700 with the preview and 400 again without.
        if (*openingWidth == 0)
            *openingWidth = form.width();
        dlg.m_bPreview = on;
        // Kept at once, so unlike the other choices it survives Cancel.
        CCatenaryDlg::KeptValues().preview = on;
        // Brings the button in line with the member. setChecked does not emit clicked, so the
        // handler below is not entered again.
        preview->setChecked(on);
        panel->setVisible(on);
        form.resize(*openingWidth + (on ? *openingWidth * 3 / 4 : 0), form.height());
        restartPreview();
    };
    QObject::connect(preview, &QPushButton::clicked, &form,
                     [&dlg, setPreview] { setPreview(!dlg.m_bPreview); });
    QObject::connect(list, &QListWidget::currentRowChanged, &form,
                     [&dlg, edit, spin, showReach, restartPreview](int r) {
                         dlg.SelectRow(r);
                         // Unblocked, the spin box would write its whole number into the edit, and
                         // TakeDistance would cut 45.5 to 45 before the next lines use it.
                         const QSignalBlocker block(spin);
                         spin->setValue(static_cast<int>(std::trunc(dlg.m_fDistance)));
                         edit->setText(QString::fromStdString(dlg.DistanceText()));
                         // Needed here too, because the edit sends no signal when the new reach
                         // gives the same text as before.
                         showReach();
                         restartPreview();
                     });
    showReach();
    // Waits for the event loop so that the form has its real width when setPreview measures it.
    if (CCatenaryDlg::KeptValues().preview)
        QTimer::singleShot(0, panel, [setPreview] { setPreview(true); });
}

} // namespace

void RegisterCatenaryForm(platform::QtModalRunner& runner) {
    // The cast relies on kId being the id that CCatenaryDlg passes to its base class.
    runner.RegisterForm(CCatenaryDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        BuildCatenaryForm(form, static_cast<CCatenaryDlg&>(dialog));
    });
}
