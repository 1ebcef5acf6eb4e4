#include "platform/ui/command_target.h"

namespace platform {

void CommandTarget::On(CommandId id, std::function<void()> handler) {
    m_handlers[id] = [h = std::move(handler)](CommandId) { h(); };
}

void CommandTarget::OnRange(CommandId first, CommandId last, Handler handler) {
    m_ranges.push_back({first, last, std::move(handler)});
}

void CommandTarget::OnUpdate(CommandId id, UpdateHandler handler) {
    m_updates[id] = std::move(handler);
}

void CommandTarget::OnUpdateRange(CommandId first, CommandId last, UpdateHandler handler) {
    m_updateRanges.push_back({first, last, std::move(handler)});
}

const CommandTarget::Handler* CommandTarget::FindHandler(CommandId id) const {
    if (auto it = m_handlers.find(id); it != m_handlers.end())
        return &it->second;
    for (const Range& r : m_ranges)
        if (id >= r.first && id <= r.last)
            return &r.handler;
    return nullptr;
}

const CommandTarget::UpdateHandler* CommandTarget::FindUpdate(CommandId id) const {
    if (auto it = m_updates.find(id); it != m_updates.end())
        return &it->second;
    for (const UpdateRange& r : m_updateRanges)
        if (id >= r.first && id <= r.last)
            return &r.handler;
    return nullptr;
}

namespace {
CommandId g_runningCommand = 0;
}

CommandId CommandTarget::Running() {
    return g_runningCommand;
}

bool CommandTarget::Dispatch(CommandId id) const {
    const Handler* h = FindHandler(id);
    if (!h)
        return false;
    // A command run from inside another's handler is the running one until it returns.
    struct Running {
        CommandId previous = g_runningCommand;
        ~Running() { g_runningCommand = previous; }
    } running;
    g_runningCommand = id;
    (*h)(id);
    return true;
}

bool CommandTarget::HasHandler(CommandId id) const {
    return FindHandler(id) != nullptr;
}

bool CommandTarget::Update(CommandUi& ui) const {
    const UpdateHandler* h = FindUpdate(ui.id);
    if (!h)
        return false;
    (*h)(ui);
    return true;
}

void CommandRoute::Append(const CommandTarget* target) {
    if (target)
        m_targets.push_back(target);
}

bool CommandRoute::Dispatch(CommandId id) const {
    for (const CommandTarget* t : m_targets)
        if (t->Dispatch(id))
            return true;
    return false;
}

bool CommandRoute::HasHandler(CommandId id) const {
    for (const CommandTarget* t : m_targets)
        if (t->HasHandler(id))
            return true;
    return false;
}

CommandUi CommandRoute::UpdateIndicator(CommandId id) const {
    CommandUi ui;
    ui.id = id;
    for (const CommandTarget* t : m_targets)
        if (t->Update(ui))
            return ui;
    ui.enabled = false;
    return ui;
}

CommandUi CommandRoute::Update(CommandId id) const {
    CommandUi ui;
    ui.id = id;
    bool updated = false;
    for (const CommandTarget* t : m_targets)
        if (t->Update(ui)) {
            updated = true;
            break;
        }
    // Without an update handler a command is available exactly when somebody handles it; with
    // one, only then too.
    if (!updated || ui.enabled)
        ui.enabled = HasHandler(id);
    return ui;
}

} // namespace platform
