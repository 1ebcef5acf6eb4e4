/*
 * Runs the form in which two profiles, a shape, a length and a bend angle are chosen. The values
 * live in m_values: DoDataExchange moves them to and from the controls and checks them when
 * saving, while Modify changes the profile list and the two sides directly, through a nested modal
 * dialog. After each Modify the form refills its two side boxes from Start(), so that they match
 * the edited list.
 */
#include "track/dialogs/create_module_dlg.h"

#include "platform/base/c_number.h"
#include "platform/base/string_table.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/form_helpers.h"
#include "track/dialogs/module_transition_dlg.h"
#include "track/library/string_ids.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

// Without a comma find gives npos, and the whole text comes back.
std::string ProfileDescription(const std::string& profile) {
    return profile.substr(0, profile.find(','));
}

// A name counts only when a semicolon ends it: "a; b;" gives "a" and "b", but "a; b" only "a". One
// leading blank is removed; an empty name still takes its place, so later indices hold.
std::vector<std::string> ModuleShapeNames() {
    std::vector<std::string> names;
    std::string text = platform::LoadString(IDS_MODULE_SHAPES);
    std::size_t start = 0;
    for (std::size_t semi; (semi = text.find(';', start)) != std::string::npos; start = semi + 1) {
        std::string name = text.substr(start, semi - start);
        if (!name.empty() && name[0] == ' ')
            name.erase(0, 1);
        names.push_back(name);
    }
    return names;
}

void CCreateModuleDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Int(kLeft, m_values.left);
    dx.Int(kRight, m_values.right);
    dx.Int(kShapes, m_values.shape);
    dx.Int(kLength, m_values.length);
    dx.Float(kBend, m_values.bendDeg);
    // The ranges are checked only for values just read; after a failed read they are skipped.
    if (!dx.Saving() || dx.Failed())
        return;
    const int profiles = static_cast<int>(m_values.profiles.size());
    // This refuses -1, a side without a profile, as well as an index past the list, which Modify
    // can have shortened.
    if (m_values.left < 0 || m_values.left >= profiles)
        return dx.Fail(kLeft, "Please choose a module intersection.");
    if (m_values.right < 0 || m_values.right >= profiles)
        return dx.Fail(kRight, "Please choose a module intersection.");
    if (m_values.shape < 0 || m_values.shape >= kShapeCount)
        return dx.Fail(kShapes, "Please choose a module shape.");
    if (m_values.length < kMinLength || m_values.length > kMaxLength)
        return dx.Fail(
            kLength, platform::FormatC("Please enter an integer between %d and %d.", kMinLength, kMaxLength));
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. It
    // applies to every shape, even while the bend field is disabled.
    if (!(m_values.bendDeg >= 0.0f && m_values.bendDeg <= kMaxBend))
        return dx.Fail(kBend, "Please enter a number between 0 and 180.");
}

bool CCreateModuleDlg::Modify(bool right) {
    int& side = right ? m_values.right : m_values.left;
    int& other = right ? m_values.left : m_values.right;
    // Tests against the list as it is at the call: the old one before the chooser runs, the edited
    // one after the assignment below.
    const auto valid = [this](int i) { return i >= 0 && i < static_cast<int>(m_values.profiles.size()); };
    // A copy of the text, because the index can mean another row once the list is replaced.
    const std::string otherProfile = valid(other) ? m_values.profiles[std::size_t(other)] : std::string();
    ModuleTransitionValues chooser;
    chooser.profiles = m_values.profiles;
    chooser.chosen = side;
    chooser.choose = true;
    CModuleTransitionDlg dlg(chooser);
    chooser = dlg.Values(dlg.Run());
    m_values.profiles = chooser.profiles;
    // Entries may have been deleted or added: the other side follows its profile text.
    const auto found = std::find(m_values.profiles.begin(), m_values.profiles.end(), otherProfile);
    // With equal texts the first match is taken. If row 0 of A, B is deleted, a side on B moves
    // from 1 to 0; if B is deleted, it becomes -1.
    other = otherProfile.empty() || found == m_values.profiles.end()
                ? -1
                : static_cast<int>(found - m_values.profiles.begin());
    const bool chosen = chooser.result == ModuleTransitionValues::Result::Insert && valid(chooser.chosen);
    if (chosen)
        side = chooser.chosen;
    else if (!valid(side))
        side = -1;
    return chosen;
}

namespace {

using dialog_forms::Named;

void BuildCreateModuleForm(QDialog& form, CCreateModuleDlg& dlg) {
    using D = CCreateModuleDlg;
    form.setWindowTitle("Create module");
    auto* top = new QVBoxLayout(&form);
    auto* rows = new QFormLayout;
    top->addLayout(rows);
    // The two sides show their profile's description; only Modify changes them.
    auto* left = Named(new QComboBox(&form), D::kLeft);
    auto* right = Named(new QComboBox(&form), D::kRight);
    // Holds the box pointers by value, since the click handlers keep copies of this lambda after
    // the builder has returned.
    auto showSides = [left, right, &dlg] {
        for (QComboBox* combo : {left, right}) {
            combo->clear();
            for (const std::string& p : dlg.Start().profiles)
                combo->addItem(dialog_forms::Qt8(ProfileDescription(p)));
            combo->setEnabled(false);
        }
        left->setCurrentIndex(dlg.Start().left);
        right->setCurrentIndex(dlg.Start().right);
    };
    showSides();
    auto side = [&](QComboBox* combo, const char* label, const char* modify, int id, bool isRight) {
        auto* row = new QHBoxLayout;
        row->addWidget(combo, 1);
        auto* button = Named(new QPushButton(modify, &form), id);
        // Keeps the button from becoming the default when it has the focus, so Enter does not open
        // the chooser.
        button->setAutoDefault(false);
        row->addWidget(button);
        rows->addRow(label, row);
        QObject::connect(button, &QPushButton::clicked, &form, [&dlg, showSides, isRight] {
            dlg.Modify(isRight);
            showSides();
        });
    };
    side(left, "Left module intersection:", "&Modify", D::kModifyLeft, false);
    side(right, "Right module intersection", "M&odify", D::kModifyRight, true);
    auto* shapes = Named(new QComboBox(&form), D::kShapes);
    for (const std::string& name : ModuleShapeNames())
        shapes->addItem(QString::fromStdString(name));
    rows->addRow("Module shape:", shapes);
    rows->addRow("a=", Named(new QLineEdit(&form), D::kLength));
    auto* bend = Named(new QLineEdit(&form), D::kBend);
    rows->addRow("Bend-angle=", bend);
    // The bend angle belongs to the angled and bowed shapes only.
    auto enableBend = [bend, shapes] { bend->setEnabled(shapes->currentIndex() > 2); };
    QObject::connect(shapes, &QComboBox::currentIndexChanged, bend, enableBend);
    // The signal comes only when the index changes, so the first state is set by hand; index 2
    // disables the field, 3 enables it.
    enableBend();
    dialog_forms::AddOkCancel(form, *top);
}

} // namespace

void RegisterCreateModuleForm(platform::QtModalRunner& runner) {
    // The cast relies on kId being used by CCreateModuleDlg alone.
    runner.RegisterForm(CCreateModuleDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        BuildCreateModuleForm(form, static_cast<CCreateModuleDlg&>(dialog));
    });
}
