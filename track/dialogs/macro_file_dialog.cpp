// The open and save dialogs of macro files (CEditDialogs::AskMacroFile).

#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/picture_file_dialog.h"

#include <QApplication>
#include <QFileDialog>

std::string CEditDialogs::AskMacroFile(CTrackDoc* /*doc*/, bool save, const std::string& title,
                                       const std::string& filter) {
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(platform::Cp1252ToUtf8(title)));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(PictureNameFilters(filter));
    dialog.setDefaultSuffix("tra");
    const int result = dialog.exec();
    platform::UseCNumericLocale();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front().toStdString();
}
