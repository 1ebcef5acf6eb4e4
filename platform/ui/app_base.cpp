#include "platform/ui/app_base.h"

#include "platform/ui/main_frame_base.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <clocale>

namespace platform {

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
    constexpr int kMaxSteps = 16;
    for (int count = 0; count < kMaxSteps && OnIdle(count); ++count) {
    }
    m_inIdle = false;
}

int AppBase::Run() {
    if (!InitInstance())
        return ExitInstance();
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        m_idleConnection =
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] { RunIdle(); });
    m_exitCode = QApplication::exec();
    QObject::disconnect(m_idleConnection);
    return ExitInstance();
}

} // namespace platform
