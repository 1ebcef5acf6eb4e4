#include "track/dialogs/create_module_dlg.h"

#include "platform/base/c_number.h"
#include "platform/base/string_table.h"
#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/form_helpers.h"
#include "track/library/string_ids.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

std::string ProfileDescription(const std::string& profile) {
    return profile.substr(0, profile.find(','));
}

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
    if (!dx.Saving() || dx.Failed())
        return;
    const int profiles = static_cast<int>(m_values.profiles.size());
    if (m_values.left < 0 || m_values.left >= profiles)
        return dx.Fail(kLeft, "Please choose a module intersection.");
    if (m_values.right < 0 || m_values.right >= profiles)
        return dx.Fail(kRight, "Please choose a module intersection.");
    if (m_values.shape < 0 || m_values.shape >= kShapeCount)
        return dx.Fail(kShapes, "Please choose a module shape.");
    if (m_values.length < kMinLength || m_values.length > kMaxLength)
        return dx.Fail(
            kLength, platform::FormatC("Please enter an integer between %d and %d.", kMinLength, kMaxLength));
    if (!(m_values.bendDeg >= 0.0f && m_values.bendDeg <= kMaxBend))
        return dx.Fail(kBend, "Please enter a number between 0 and 180.");
}

namespace {

using dialog_forms::Named;

void BuildCreateModuleForm(QDialog& form, CCreateModuleDlg& dlg) {
    using D = CCreateModuleDlg;
    form.setWindowTitle("Create module");
    auto* top = new QVBoxLayout(&form);
    auto* rows = new QFormLayout;
    top->addLayout(rows);
    auto profileList = [&](int id) {
        auto* combo = Named(new QComboBox(&form), id);
        for (const std::string& p : dlg.Start().profiles)
            combo->addItem(QString::fromStdString(ProfileDescription(p)));
        return combo;
    };
    rows->addRow("Left module intersection:", profileList(D::kLeft));
    rows->addRow("Right module intersection", profileList(D::kRight));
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
    enableBend();
    dialog_forms::AddOkCancel(form, *top);
}

} // namespace

void RegisterCreateModuleForm(platform::QtModalRunner& runner) {
    runner.RegisterForm(CCreateModuleDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        BuildCreateModuleForm(form, static_cast<CCreateModuleDlg&>(dialog));
    });
}
