#include "platform/ui/qt_message_box.h"

#include "platform/base/cp1252.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>

namespace platform {

namespace {

QMessageBox::StandardButton ButtonFor(int result) {
    switch (result) {
    case IDOK:
        return QMessageBox::Ok;
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDABORT:
        return QMessageBox::Abort;
    case IDRETRY:
        return QMessageBox::Retry;
    case IDIGNORE:
        return QMessageBox::Ignore;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    default:
        return QMessageBox::NoButton;
    }
}

QMessageBox::Icon IconFor(unsigned flags) {
    switch (flags & MB_ICONMASK) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// Keeps a box centred on its owner's window: the box takes its final size only while it is
// shown, after the dialog placed it by its first size.
class CentreOnOwner : public QObject {
public:
    CentreOnOwner(QWidget* box, QWidget* owner) : QObject(box), m_box(box), m_owner(owner->window()) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_box && (event->type() == QEvent::Resize || event->type() == QEvent::Show) &&
            m_owner && m_owner->isVisible()) {
            // move() places the window frame, as frameGeometry() measures it.
            const QRect frame = m_box->frameGeometry();
            m_box->move(m_owner->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
        }
        return false;
    }

private:
    QWidget* m_box;
    QPointer<QWidget> m_owner;
};

} // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(const Message& message, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    if (parent)
        box->installEventFilter(new CentreOnOwner(box.get(), parent));
    QString caption = QString::fromStdString(Cp1252ToUtf8(message.caption));
    box->setWindowTitle(caption.isEmpty() ? QCoreApplication::applicationName() : caption);
    box->setText(QString::fromStdString(Cp1252ToUtf8(message.text)));
    box->setIcon(IconFor(message.flags));
    for (int result : ButtonsOf(message.flags))
        box->addButton(ButtonFor(result));
    box->setDefaultButton(ButtonFor(DefaultResult(message.flags)));
    // The escape key answers as the window's close box would: Cancel, else No, else the only button.
    const auto buttons = ButtonsOf(message.flags);
    for (int preferred : {IDCANCEL, IDNO, IDOK})
        if (std::find(buttons.begin(), buttons.end(), preferred) != buttons.end()) {
            box->setEscapeButton(ButtonFor(preferred));
            break;
        }
    return box;
}

int MessageBoxResult(const QMessageBox& box) {
    const QAbstractButton* pressed = box.clickedButton();
    for (int result : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO})
        if (pressed && box.button(ButtonFor(result)) == pressed)
            return result;
    return IDCANCEL;
}

ScopedQtMessageHandler::ScopedQtMessageHandler(std::function<QWidget*()> parent) {
    m_previous = SetMessageHandler([parent = std::move(parent)](const Message& message) {
        auto box = MakeMessageBox(message, parent ? parent() : nullptr);
        box->exec();
        return MessageBoxResult(*box);
    });
}

ScopedQtMessageHandler::~ScopedQtMessageHandler() {
    SetMessageHandler(std::move(m_previous));
}

} // namespace platform
