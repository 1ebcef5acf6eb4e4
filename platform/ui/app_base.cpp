#include "platform/ui/app_base.h"

#include "platform/ui/main_frame_base.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEvent>
#include <clocale>

namespace platform {

// Sees every event of the program and marks an idle pass as due for those that may change what
// the command states show. Events sent while an idle pass runs are its own doing.
class IdleWatch : public QObject {
public:
    explicit IdleWatch(AppBase& app) : m_app(app) {}
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!m_app.m_inIdle && Counts(event->type()))
            m_app.m_idlePending = true;
        return QObject::eventFilter(object, event);
    }

private:
    static bool Counts(QEvent::Type type) {
        switch (type) {
        case QEvent::Paint:
        case QEvent::UpdateRequest:
        case QEvent::UpdateLater:
        case QEvent::WindowTitleChange:
        case QEvent::ModifiedChange:
        case QEvent::WindowIconChange:
        case QEvent::ActionChanged:
        case QEvent::ActionAdded:
        case QEvent::ActionRemoved:
        case QEvent::StatusTip:
        case QEvent::ToolTipChange:
        case QEvent::DynamicPropertyChange:
            return false;
        default:
            return true;
        }
    }
    AppBase& m_app;
};

void RestoreNumericLocale() {
    std::setlocale(LC_NUMERIC, "C");
}

AppBase::AppBase() = default;

AppBase::~AppBase() {
    QObject::disconnect(m_idleConnection);
}

void AppBase::SetMainFrame(MainFrameBase* frame) {
    m_mainFrame = frame;
    if (frame)
        frame->SetApplicationTarget(&m_commands);
}

bool AppBase::OnIdle(int count) {
    if (count == 0 && m_mainFrame)
        m_mainFrame->UpdateCommandUi();
    return false;
}

void AppBase::RunIdle() {
    // A modal dialog opened by an idle step runs a loop of its own, which blocks again: no
    // second idle pass inside the first.
    if (m_inIdle)
        return;
    m_inIdle = true;
    m_idlePending = false;
    constexpr int kMaxSteps = 16;
    for (int count = 0; count < kMaxSteps && OnIdle(count); ++count) {
    }
    m_inIdle = false;
}

int AppBase::Run() {
    if (!InitInstance())
        return ExitInstance();
    m_idleWatch = std::make_unique<IdleWatch>(*this);
    QCoreApplication::instance()->installEventFilter(m_idleWatch.get());
    m_idlePending = true;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        m_idleConnection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] {
            if (m_idlePending)
                RunIdle();
        });
    m_exitCode = QApplication::exec();
    QObject::disconnect(m_idleConnection);
    m_idleWatch.reset();
    return ExitInstance();
}

} // namespace platform
