#pragma once
// The plan's editing commands on the view's command target: each command id runs its document
// operation, and its update-UI handler enables and checks the menu entries and keys bound to it.

namespace platform {
class CommandTarget;
}
class CTrackDoc;

void RegisterEditCommands(platform::CommandTarget& target, CTrackDoc* doc);
