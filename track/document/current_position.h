#pragma once
// Where the user is working in the plan: the current element and end, and the last element and
// end record an edit made. It is not stored in the plan file.

#include "track/document/verbind_pos.h"

struct CurrentPosition {
    // The current element; nullptr for none.
    POSITION element = nullptr;
    // A copy of the current end's record; it counts only while endSet is true.
    CVerbindPos end;
    // A second end beside the current one; cleared when its element goes.
    CVerbindPos secondEnd;
    // The end record that the document recorded last (it lives in the end map).
    CVerbindPos* lastRecordedEnd = nullptr;
    CGleis* lastInserted = nullptr;
    bool endSet = false;

    // A current end that names an element.
    bool HasEnd() const { return endSet && end.m_pElement != nullptr; }
};
