/*
 * Pairs a typed name with a slot picked from a list, leaving the document untouched: the caller
 * reads Name() and Number() once the dialog is accepted. The list row is the zero-based slot
 * index. Each change of name or row ends in UpdateOk, which copies the row into m_number and
 * decides whether OK is enabled, and accept relies on that state before it indexes the cameras.
 */
#include "raumblick/viewer/camera_positions_dlg.h"

#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"
#include "raumblick/scene/camera_positions.h"
#include "raumblick/scene/raumblick_strings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace raumblick {

namespace {

QString FromCp1252(const std::string& text) {
    return QString::fromStdString(platform::Cp1252ToUtf8(text));
}

} // namespace

CCameraPositionsDlg::CCameraPositionsDlg(const CRaumblickDoc& doc, const std::string& name, int number,
                                         bool editMode, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_editMode(editMode), m_number(number) {
    setWindowTitle("Camera position");
    m_nameEdit = new QLineEdit(FromCp1252(name), this);
    m_list = new QListWidget(this);
    for (const std::string& entry : CameraPosDialogEntries(doc))
        m_list->addItem(FromCp1252(entry));
    // A number outside the list, such as -1 when every slot is taken, leaves no row selected, so
    // OK waits for a choice.
    if (number >= 0 && number < m_list->count())
        m_list->setCurrentRow(number);
    else
        m_list->setCurrentRow(-1);
    m_list->setEnabled(!editMode);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* form = new QFormLayout;
    form->addRow("Name/&Description:", m_nameEdit);
    form->addRow("&No:", m_list);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Connected only after the first selection, so opening on a used slot with an empty name does
    // not pull in that slot's name. The closing UpdateOk sets the button instead, as no signal has
    // run yet.
    connect(m_nameEdit, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { NumberChanged(); });
    UpdateOk();
}

std::string CCameraPositionsDlg::Name() const {
    return platform::Utf8ToCp1252(m_nameEdit->text().toStdString());
}

bool CCameraPositionsDlg::OkEnabled() const {
    return m_buttons->button(QDialogButtonBox::Ok)->isEnabled();
}

void CCameraPositionsDlg::UpdateOk() {
    m_number = m_list->currentRow();
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(m_number >= 0 && !m_nameEdit->text().isEmpty());
}

void CCameraPositionsDlg::NumberChanged() {
    // Must come first: it refreshes m_number, which the test below reads.
    UpdateOk();
    // An empty name takes the chosen slot's.
    if (m_nameEdit->text().isEmpty() && m_number >= 0 && m_number < kUserCameraSlots) {
        const CameraPos& slot = m_doc.m_cameras[m_number];
        if (slot.used)
            m_nameEdit->setText(FromCp1252(slot.name));
        UpdateOk();
    }
}

void CCameraPositionsDlg::accept() {
    // Enter or a direct call can get here without the button. Returning early also keeps a row of
    // -1 from being used as an index below.
    if (!OkEnabled())
        return;
    // A slot in use is overwritten only after asking; No keeps the dialog open.
    if (!m_editMode && m_doc.m_cameras[m_number].used &&
        platform::ShowMessage(kTextPositionInUse, platform::MB_YESNO | platform::MB_ICONQUESTION) !=
            platform::IDYES)
        return;
    QDialog::accept();
}

} // namespace raumblick
