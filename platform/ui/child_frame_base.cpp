#include "platform/ui/child_frame_base.h"

#include <QCloseEvent>

namespace platform {

ChildFrameBase::ChildFrameBase(QWidget* parent) : QMdiSubWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
}

void ChildFrameBase::AppendTargets(CommandRoute& route) const {
    route.Append(&m_commands);
}

void ChildFrameBase::closeEvent(QCloseEvent* event) {
    if (!CanClose()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}

} // namespace platform
