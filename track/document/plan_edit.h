#pragma once
// One edit of the plan as one undo step. Every document function that changes the plan opens a
// PlanEdit with the action it is recorded as, changes elements, and commits:
//
//     PlanEdit edit(*this, UndoAction::RotateTrack);
//     ... turn the piece, edit.Touch(piece) ...
//     return edit.Commit(0);
//
// The commit records the ends of every element touched afresh, asks about elements outside the
// planning square (where the views are told to draw everything or a new piece), marks the
// circuits for recomputation, sets the modified flag, updates the views and takes the
// checkpoint, exactly once. An edit that ends without a commit (refused,
// cancelled, an exception) after it changed the plan puts the plan back as the last step left
// it and takes no step. Edits nest: an edit opened while another runs on the same document
// (a command made of other commands) hands what it touched to the outer one, whose commit alone
// finishes the step.

#include "track/document/undo_action.h"

class CGleis;
class CTrackDoc;

class PlanEdit {
public:
    PlanEdit(CTrackDoc& doc, UndoAction action);
    ~PlanEdit();
    PlanEdit(const PlanEdit&) = delete;
    PlanEdit& operator=(const PlanEdit&) = delete;

    // The step's action, where the edit learns it on the way (a piece put between two joined
    // pieces is "Insert track", one at a free end "Add track").
    void SetAction(UndoAction action) { m_action = action; }
    UndoAction Action() const { return m_action; }
    // The element was placed, moved or turned: its end records are made afresh at the commit
    // (unless it was removed by then). Touching counts as a change.
    void Touch(CGleis* element);
    // Every marked element, as Touch.
    void TouchMarked();
    // The plan was changed in a way that touches no element's place (links, layers, flags).
    void Changed() { m_changed = true; }
    bool HasChanged() const { return m_changed; }
    // Finishes the step; hint tells the views what to redraw (0 everything, 2 the new piece, 4
    // the rectangle planRect in plan mm: left, top, right, bottom). False when the step was
    // dropped: the plan went back to the last step (the user kept elements outside the planning
    // square, or a nested edit was dropped).
    bool Commit(int hint = 0, const int* planRect = nullptr);
    bool IsCommitted() const { return m_committed; }
    // The innermost edit running on the document, nullptr when none.
    static PlanEdit* Running(const CTrackDoc& doc);

private:
    // Puts the plan back to its last step and tells the views.
    void RollBack();

    CTrackDoc& m_doc;
    PlanEdit* m_outer;
    UndoAction m_action;
    bool m_changed = false;
    bool m_committed = false;
    bool m_rolledBack = false;
};
