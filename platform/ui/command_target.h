#pragma once
// Command ids routed to handlers, with the update-UI pass that enables, checks and renames the
// menu entries and tool buttons bound to them.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

using CommandId = std::uint32_t;

// What the update-UI pass decided for one command. A handler leaves untouched what it does not
// decide; `text` holds cp1252 bytes like every model string.
struct CommandUi {
    CommandId id = 0;
    bool enabled = true;
    int checked = 0; // 0 clear, 1 set, 2 indeterminate
    std::optional<std::string> text;
    bool handled = false; // some update handler spoke for the command

    void Enable(bool on = true) { enabled = on, handled = true; }
    void SetCheck(int state = 1) { checked = state, handled = true; }
    void SetText(std::string value) { text = std::move(value), handled = true; }
};

// One receiver of commands: a document, a view, a frame or the application. Handlers are
// registered for single ids or for inclusive id ranges; a single id wins over a range.
class CommandTarget {
public:
    using Handler = std::function<void(CommandId)>;
    using UpdateHandler = std::function<void(CommandUi&)>;

    void On(CommandId id, std::function<void()> handler);
    void OnRange(CommandId first, CommandId last, Handler handler);
    void OnUpdate(CommandId id, UpdateHandler handler);
    void OnUpdateRange(CommandId first, CommandId last, UpdateHandler handler);

    // Runs the handler of the id; false when this target has none.
    bool Dispatch(CommandId id) const;
    // The command whose handler runs now (the innermost one), 0 outside every handler: what a
    // handler starts can remember the command that started it.
    static CommandId Running();
    bool HasHandler(CommandId id) const;
    // Runs the update handler of the id; false when this target has none.
    bool Update(CommandUi& ui) const;

private:
    struct Range {
        CommandId first;
        CommandId last;
        Handler handler;
    };
    struct UpdateRange {
        CommandId first;
        CommandId last;
        UpdateHandler handler;
    };
    const Handler* FindHandler(CommandId id) const;
    const UpdateHandler* FindUpdate(CommandId id) const;

    std::map<CommandId, Handler> m_handlers;
    std::vector<Range> m_ranges;
    std::map<CommandId, UpdateHandler> m_updates;
    std::vector<UpdateRange> m_updateRanges;
};

// The targets a command travels through, first to last (view, document, child frame, main frame,
// application). The first target with a handler takes the command; the first target with an update
// handler decides its state; a command that no target handles is shown disabled.
class CommandRoute {
public:
    CommandRoute() = default;
    explicit CommandRoute(std::vector<const CommandTarget*> targets) : m_targets(std::move(targets)) {}

    void Append(const CommandTarget* target);
    bool Dispatch(CommandId id) const;
    // The state of the command: decided by the first update handler on the route, and never
    // enabled while no target would run it (no entry that does nothing).
    CommandUi Update(CommandId id) const;
    // A status bar pane's state: only its update handler decides (a pane runs no command);
    // without one it shows nothing.
    CommandUi UpdateIndicator(CommandId id) const;
    bool HasHandler(CommandId id) const;

private:
    std::vector<const CommandTarget*> m_targets;
};

} // namespace platform
