// The open-file dialog of Insert/Image.

#include "track/dialogs/picture_file_dialog.h"

#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"
#include "track/dialogs/edit_dialogs.h"

#include <QApplication>
#include <QFileDialog>

QStringList PictureNameFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(platform::Cp1252ToUtf8(filter)).split('|');
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            continue;
        const QString& pattern = parts[i + 1];
        const qsizetype open = parts[i].indexOf('(');
        const QString name = (open >= 0 ? parts[i].left(open) : parts[i] + ' ');
        filters << name + '(' + pattern + ' ' + pattern.toUpper() + ')';
    }
    return filters;
}

std::string CEditDialogs::AskPictureFile(CTrackDoc& /*doc*/, const std::string& title,
                                         const std::string& filter) {
    const QStringList filters = PictureNameFilters(filter);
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
