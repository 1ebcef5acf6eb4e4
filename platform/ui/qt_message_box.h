#pragma once
// The message service's handler in the window program: a QMessageBox with the message's
// buttons, icon and default button.

#include "platform/base/message_service.h"

#include <functional>
#include <memory>

class QWidget;
class QMessageBox;

namespace platform {

// Builds the box for a message (without running it); the box's buttons carry the results.
std::unique_ptr<QMessageBox> MakeMessageBox(const Message& message, QWidget* parent);
// Maps the button the user pressed back to IDOK, IDYES, ...
int MessageBoxResult(const QMessageBox& box);

// Installs the Qt handler into the message service for the lifetime of this object. `parent`
// is asked for the window that owns the box each time (the main frame, once it exists).
class ScopedQtMessageHandler {
public:
    explicit ScopedQtMessageHandler(std::function<QWidget*()> parent = {});
    ~ScopedQtMessageHandler();
    ScopedQtMessageHandler(const ScopedQtMessageHandler&) = delete;
    ScopedQtMessageHandler& operator=(const ScopedQtMessageHandler&) = delete;

private:
    MessageHandler m_previous;
};

} // namespace platform
