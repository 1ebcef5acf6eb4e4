#pragma once
// Which help topic belongs to the mouse operation that runs: the topic of the command that
// started it (65536 + the command's id), or of the dialog it stands for.

struct PendingOperation;

// The help context of the pending operation; 0 when none runs or none is known for it.
unsigned HelpContextOfOperation(const PendingOperation& pending);
