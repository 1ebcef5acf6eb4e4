// The open-file dialog of Insert/Image.

#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"
#include "track/dialogs/edit_dialogs.h"

#include <QApplication>
#include <QFileDialog>

std::string CEditDialogs::AskPictureFile(CTrackDoc& /*doc*/, const std::string& title,
                                         const std::string& filter) {
    // "Name|pattern|Name|pattern||" becomes the dialog's "Name" filters: each name holds its pattern.
    const QStringList parts = QString::fromStdString(platform::Cp1252ToUtf8(filter)).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].isEmpty())
            filters << parts[i];
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(platform::Cp1252ToUtf8(title)));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    const int result = dialog.exec();
    platform::UseCNumericLocale();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front().toStdString();
}
