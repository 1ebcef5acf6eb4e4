/*
 * Builds the about box from a rich-text label and an OK button that closes it.
 */
#include "raumblick/viewer/about_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace raumblick {

// The caller owns the dialog and must destroy it before `parent`, which deletes its remaining
// children itself. Label and buttons belong to the dialog.
std::unique_ptr<QDialog> MakeAboutDialog(QWidget* parent) {
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setWindowTitle(kAboutCaption);
    auto* layout = new QVBoxLayout(dialog.get());
    auto* text = new QLabel("<b>Raumblick</b><br>The 3D view of Brambel plans<br>Version " BRAMBEL_VERSION,
                            dialog.get());
    text->setObjectName("version");
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog.get());
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    layout->addWidget(buttons);
    return dialog;
}

} // namespace raumblick
