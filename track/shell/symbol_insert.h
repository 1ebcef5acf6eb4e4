#pragma once
// Putting a definition chosen in the symbol bar into a plan: accessories at the current end,
// pieces joined at the current end (or replacing the current element), each as one undo step.

class CGleisDef;
class CTrackApp;
class CTrackDoc;

enum class InsertOutcome {
    Inserted,
    Refused,   // nothing changed; the user heard a beep
    Cancelled, // the user declined a question; nothing changed
};

// Inserts the definition into the plan as the symbol bar's double click and Enter do.
InsertOutcome InsertDefinition(CTrackApp& app, CTrackDoc& doc, const CGleisDef& def);
