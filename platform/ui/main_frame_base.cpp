/*
 * Sends command ids to the handlers of the active child, the frame and the application, and keeps
 * the bound actions in step with them. A triggered action goes through ExecuteCommand, and the
 * idle pass asks the same route for each action's state. The route is built anew for every
 * dispatch and every pass, so a change of the active child takes effect at once.
 */
#include "platform/ui/main_frame_base.h"

#include "platform/base/cp1252.h"
#include "platform/ui/child_frame_base.h"

#include <QAction>
#include <QMdiArea>
#include <QStatusBar>

namespace platform {

MainFrameBase::MainFrameBase(QWidget* parent) : QMainWindow(parent), m_mdi(new QMdiArea(this)) {
    setCentralWidget(m_mdi);
    statusBar();
}

MainFrameBase::~MainFrameBase() = default;

QAction* MainFrameBase::CommandAction(CommandId id, const QString& text) {
    // An id has one action: asking again returns the same object, and an empty text leaves its
    // present text alone.
    if (QAction* existing = FindAction(id)) {
        if (!text.isEmpty())
            existing->setText(text);
        return existing;
    }
    auto* action = new QAction(text, this);
    action->setObjectName(QString::number(id));
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    m_actions[id] = action;
    return action;
}

QAction* MainFrameBase::FindAction(CommandId id) const {
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void MainFrameBase::AddChild(ChildFrameBase* child) {
    m_mdi->addSubWindow(child);
    child->show();
    m_mdi->setActiveSubWindow(child);
}

ChildFrameBase* MainFrameBase::ActiveChild() const {
    QMdiSubWindow* active = m_mdi->activeSubWindow();
    if (!active) {
        // An inactive main window (offscreen, or another program in front) has no active child;
        // the child shown last stands in for it, as it does for the user.
        const auto list = m_mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
        // The activation history lists the most recently active window last.
        active = list.isEmpty() ? nullptr : list.back();
    }
    return dynamic_cast<ChildFrameBase*>(active);
}

std::vector<ChildFrameBase*> MainFrameBase::Children() const {
    std::vector<ChildFrameBase*> result;
    for (QMdiSubWindow* w : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (auto* child = dynamic_cast<ChildFrameBase*>(w))
            result.push_back(child);
    return result;
}

CommandRoute MainFrameBase::Route() const {
    CommandRoute route;
    // The order of appending is the priority: an earlier target gets the command first.
    if (ChildFrameBase* child = ActiveChild())
        child->AppendTargets(route);
    route.Append(&m_commands);
    route.Append(m_appTarget);
    return route;
}

bool MainFrameBase::ExecuteCommand(CommandId id) {
    return Route().Dispatch(id);
}

void MainFrameBase::UpdateCommandUi() {
    const CommandRoute route = Route();
    for (auto& [id, action] : m_actions) {
        const CommandUi ui = route.Update(id);
        action->setEnabled(ui.enabled);
        // An action becomes checkable once a handler reports a check and stays so, which lets a
        // later 0 clear the mark. setChecked emits toggled but not triggered, so this pass does
        // not run the command.
        if (ui.checked != 0 && !action->isCheckable())
            action->setCheckable(true);
        if (action->isCheckable())
            action->setChecked(ui.checked != 0);
        // Handlers give their text in cp1252, so it is converted before Qt gets it.
        if (ui.text)
            action->setText(QString::fromStdString(Cp1252ToUtf8(*ui.text)));
    }
}

void MainFrameBase::SetStatusText(const QString& text) {
    statusBar()->showMessage(text);
}

} // namespace platform
