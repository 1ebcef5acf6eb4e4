// The save dialog of File/Export (CEditDialogs::AskExportFile).

#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/picture_file_dialog.h"

#include <QApplication>
#include <QFileDialog>

std::string CEditDialogs::AskExportFile(CTrackDoc& /*doc*/, const std::string& title,
                                        const std::string& filter, int& filterIndex) {
    const QStringList filters = PictureNameFilters(filter);
    QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(platform::Cp1252ToUtf8(title)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog.selectNameFilter(filters[filterIndex - 1]);
    const int result = dialog.exec();
    platform::UseCNumericLocale();
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const qsizetype chosen = filters.indexOf(dialog.selectedNameFilter());
    if (chosen >= 0)
        filterIndex = static_cast<int>(chosen) + 1;
    return dialog.selectedFiles().front().toStdString();
}
