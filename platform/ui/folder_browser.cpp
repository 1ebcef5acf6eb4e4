/*
 * Lets the user pick an existing folder, if wanted only at or below a root folder. Browse checks
 * the root, runs the dialog through the installed modal runner and then checks the answer, since
 * the path can also be typed. The Qt form links a directory tree to a path edit, and that edit
 * alone carries the result. The form must be registered with the Qt runner before Browse is called
 * there.
 */
#include "platform/ui/folder_browser.h"

#include "platform/base/cp1252.h"
#include "platform/ui/qt_modal_runner.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

namespace platform {

namespace fs = std::filesystem;

namespace {
QString ToQt(const std::string& cp1252) {
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

// Whether `folder` is `root` or lies below it (both existing).
bool IsBelow(const fs::path& folder, const fs::path& root) {
    std::error_code error;
    // canonical resolves links and ".." so that both paths compare in one spelling; it fails for a
    // path that does not exist, which counts as not below.
    const fs::path a = fs::canonical(folder, error);
    if (error)
        return false;
    const fs::path b = fs::canonical(root, error);
    if (error)
        return false;
    // Compares whole components, not characters: with root /data/maps, both /data/maps/north and
    // the root itself pass, but /data/maps2 does not.
    auto mismatch = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return mismatch.first == b.end();
}
} // namespace

void FolderBrowserDialog::DoDataExchange(DataExchange& dx) {
    // A copy, so that reading the controls back can't change the browser's title.
    std::string title = m_browser.title;
    dx.Text(CFolderBrowser::kTitleControl, title);
    dx.Text(CFolderBrowser::kPathControl, path);
}

bool CFolderBrowser::Browse(QWidget* /*owner*/) {
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (!rootFolder.empty() && !fs::is_directory(fs::path(Cp1252ToUtf8(rootFolder)), error))
        return false;
    FolderBrowserDialog dialog(*this);
    dialog.path = startFolder;
    if (dialog.DoModal() != IDOK)
        return false;
    const fs::path chosen(Cp1252ToUtf8(dialog.path));
    if (dialog.path.empty() || !fs::is_directory(chosen, error))
        return false;
    if (!rootFolder.empty() && !IsBelow(chosen, fs::path(Cp1252ToUtf8(rootFolder))))
        return false;
    // Written only after the checks, so a cancelled or refused choice leaves the earlier value.
    chosenPath = dialog.path;
    return true;
}

void RegisterFolderBrowserForm(QtModalRunner& runner) {
    runner.RegisterForm(CFolderBrowser::kDialogId, [](QDialog& form, Dialog& dialog) {
        // For another dialog type the cast gives null, and the form is built with an empty title,
        // root and start folder.
        const auto* picker = dynamic_cast<FolderBrowserDialog*>(&dialog);
        const QString root = picker ? ToQt(picker->Browser().rootFolder) : QString();
        const QString start = picker ? ToQt(picker->path) : QString();
        form.setWindowTitle(picker ? ToQt(picker->Browser().title) : QString());
        auto* layout = new QVBoxLayout(&form);
        auto* title = new QLabel(&form);
        title->setObjectName(QString::number(CFolderBrowser::kTitleControl));
        layout->addWidget(title);
        auto* model = new QFileSystemModel(&form);
        model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
        model->setRootPath(root.isEmpty() ? QString() : root);
        auto* tree = new QTreeView(&form);
        tree->setModel(model);
        for (int column = 1; column < model->columnCount(); ++column)
            tree->hideColumn(column);
        tree->setHeaderHidden(true);
        if (!root.isEmpty())
            tree->setRootIndex(model->index(root));
        tree->setMinimumSize(320, 300);
        layout->addWidget(tree);
        auto* path = new QLineEdit(&form);
        path->setObjectName(QString::number(CFolderBrowser::kPathControl));
        layout->addWidget(path);
        // Connected after setModel, which gives the tree a new selection model, and before the
        // start folder is selected below, so that this selection also fills the path edit.
        QObject::connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, path,
                         [model, path](const QModelIndex& current) {
                             if (current.isValid())
                                 path->setText(model->filePath(current));
                         });
        if (!start.isEmpty()) {
            const QModelIndex at = model->index(start);
            if (at.isValid()) {
                tree->setCurrentIndex(at);
                tree->scrollTo(at);
            }
        }
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &form);
        // Each button carries its result as its object name, just as the label and the edit carry
        // their control ids.
        buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(IDOK));
        buttons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(IDCANCEL));
        layout->addWidget(buttons);
    });
}

} // namespace platform
