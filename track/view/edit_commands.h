#pragma once
// The plan's editing commands on the view's command target: each command id runs its document
// operation, and its update-UI handler enables and checks the menu entries and keys bound to it.

#include "track/document/plan_point.h"

#include <functional>

namespace platform {
class CommandTarget;
}
class CTrackDoc;

// `centre` tells the plan point in the middle of the window, where pasted pieces that would hang
// on the mouse are put down.
void RegisterEditCommands(platform::CommandTarget& target, CTrackDoc* doc,
                          std::function<PlanPointF()> centre);
