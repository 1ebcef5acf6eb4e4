/*
 * Shows the backup folders in four line edits and starts a backup or a restore with the paths as
 * they stand there at the click. Outside the widgets the paths are code page 1252 strings; they
 * become Qt text on the way in and are turned back on the way out. Both actions close the dialog
 * only after success, so a cancelled folder choice or a failed run leaves it open with its edits
 * untouched. The data folder has no edit and passes through unchanged.
 */
#include "track/shell/restore_dlg.h"

#include "platform/base/cp1252.h"
#include "platform/base/folders.h"
#include "platform/base/string_table.h"
#include "track/dialogs/dialog_help.h"
#include "track/library/string_ids.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Utf8(const std::string& cp1252) {
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

// Blanks at both ends are dropped here, so a path pasted with a trailing space still names the
// folder.
std::string Cp1252(const QLineEdit* edit) {
    return platform::Utf8ToCp1252(edit->text().trimmed().toStdString());
}

QLineEdit* MakeEdit(int id, const std::string& text) {
    auto* edit = new QLineEdit(Utf8(text));
    // Edit() and Button() find their widgets by this name, so it must stay the plain decimal id,
    // such as "267" for kMaster.
    edit->setObjectName(QString::number(id));
    edit->setMinimumWidth(320);
    return edit;
}

QPushButton* MakeButton(int id, const char* text) {
    auto* button = new QPushButton(text);
    button->setObjectName(QString::number(id));
    // Push buttons in a QDialog are auto-default unless told otherwise; Enter in a line edit could
    // then press one and, say, start a backup.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CRestoreDlg::CRestoreDlg(const BackupFolders& folders, PickFolder pick, QWidget* parent)
    : QDialog(parent), m_data(folders.data), m_pick(std::move(pick)),
      m_master(MakeEdit(kMaster, folders.master)), m_plans(MakeEdit(kPlans, folders.plans)),
      m_models(MakeEdit(kModels, folders.models)), m_symbols(MakeEdit(kSymbols, folders.symbols)) {
    setWindowTitle("Restore");
    auto* grid = new QGridLayout;
    auto row = [grid](int at, const char* label, QLineEdit* edit, QPushButton* browse) {
        auto* text = new QLabel(label);
        text->setBuddy(edit);
        grid->addWidget(text, at, 0);
        grid->addWidget(edit, at, 1);
        if (browse)
            grid->addWidget(browse, at, 2);
    };
    QPushButton* browseMaster = MakeButton(kBrowseMaster, "...");
    QPushButton* browsePlans = MakeButton(kBrowsePlans, "...");
    row(0, "&Master folder:", m_master, browseMaster);
    row(1, "for &track plans:", m_plans, browsePlans);
    row(2, "for &3D-models:", m_models, nullptr);
    row(3, "For own symbol files (tre):", m_symbols, nullptr);

    QPushButton* save = MakeButton(kSave, "Save...");
    QPushButton* restore = MakeButton(kRestore, "Re&store...");
    QPushButton* close = MakeButton(kClose, "Close");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(save);
    buttons->addWidget(restore);
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(MakeHelpButton(*this, DialogHelpContext(kDialogId)));
    // The edits and buttons were made without a parent. Adding their layouts to the one installed
    // here makes the dialog their parent, which deletes them later and lets findChild reach them.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(browseMaster, &QPushButton::clicked, this, [this] { Browse(m_master); });
    connect(browsePlans, &QPushButton::clicked, this, [this] { Browse(m_plans); });
    connect(save, &QPushButton::clicked, this, &CRestoreDlg::OnSave);
    connect(restore, &QPushButton::clicked, this, &CRestoreDlg::OnRestore);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

BackupFolders CRestoreDlg::Values() const {
    return {m_data, Cp1252(m_master), Cp1252(m_plans), Cp1252(m_models), Cp1252(m_symbols)};
}

QLineEdit* CRestoreDlg::Edit(int id) const {
    return findChild<QLineEdit*>(QString::number(id));
}

QPushButton* CRestoreDlg::Button(int id) const {
    return findChild<QPushButton*>(QString::number(id));
}

void CRestoreDlg::Browse(QLineEdit* edit) {
    const std::filesystem::path chosen =
        m_pick(platform::LoadString(IDS_SELECT_FOLDER), platform::FromFileName(Cp1252(edit)));
    if (!chosen.empty())
        edit->setText(QString::fromStdString(chosen.string()));
}

void CRestoreDlg::OnSave() {
    if (RunBackup(Values(), now()))
        accept();
}

void CRestoreDlg::OnRestore() {
    const BackupFolders folders = Values();
    const std::filesystem::path backup =
        m_pick(platform::LoadString(IDS_SELECT_FOLDER), platform::FromFileName(folders.master));
    if (backup.empty())
        return;
    if (RunRestore(folders, backup)) {
        // OnSave ends in accept() as well, so the dialog's result cannot tell a restore from a
        // backup; this flag does.
        m_restored = true;
        accept();
    }
}
