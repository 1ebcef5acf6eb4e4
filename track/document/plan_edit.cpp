#include "track/document/plan_edit.h"

#include "track/document/track_doc.h"

#include <algorithm>
#include <unordered_set>

PlanEdit::PlanEdit(CTrackDoc& doc, UndoAction action) : m_doc(doc), m_outer(doc.m_pEdit), m_action(action) {
    m_doc.EnsureEnds();
    m_doc.m_pEdit = this;
}

PlanEdit::~PlanEdit() {
    m_doc.m_pEdit = m_outer;
    if (m_committed || !m_changed || m_rolledBack)
        return;
    try {
        RollBack();
    } catch (...) {
        // A destructor may run while an exception travels: the plan stays as the edit left it
        // rather than the program ending here.
    }
}

PlanEdit* PlanEdit::Running(const CTrackDoc& doc) {
    return doc.m_pEdit;
}

void PlanEdit::Touch(CGleis* element) {
    if (element == nullptr)
        return;
    m_changed = true;
    // Repeats are dropped once, at the commit: touching stays constant time per element.
    m_doc.m_editTouched.push_back(element);
}

void PlanEdit::TouchMarked() {
    for (const auto& e : m_doc.Elements())
        if (e->m_bMarked)
            Touch(e.get());
}

void PlanEdit::RollBack() {
    // Dropping a nested edit drops the whole step: the history holds no state in between.
    for (PlanEdit* e = this; e != nullptr; e = e->m_outer)
        e->m_rolledBack = true;
    m_doc.m_editTouched.clear();
    m_doc.RestoreLastStep();
}

bool PlanEdit::Commit(int hint, const int* planRect) {
    if (m_committed)
        return !m_rolledBack;
    m_committed = true;
    if (m_rolledBack)
        return false;
    if (m_outer != nullptr) {
        // The outer edit finishes the step.
        m_outer->m_changed = m_outer->m_changed || m_changed;
        return true;
    }
    std::vector<CGleis*> touched;
    touched.swap(m_doc.m_editTouched);
    std::unordered_set<const CGleis*> recorded;
    recorded.reserve(touched.size());
    for (CGleis* element : touched)
        if (recorded.insert(element).second)
            m_doc.RecalcElementEnds(element);
    // Pieces come, go or move where the views are told to draw anew (everything, or a new piece),
    // and only then is the planning square checked, as drawing anew always checked it.
    const bool redrawn = hint == 0 || (hint & 2) != 0;
    switch (redrawn ? m_doc.AskAboutElementsOutsideArea() : CTrackDoc::AreaAnswer::Inside) {
    case CTrackDoc::AreaAnswer::Keep:
        m_changed = true;
        RollBack();
        return false;
    case CTrackDoc::AreaAnswer::Deleted:
        hint = 0;
        planRect = nullptr;
        break;
    case CTrackDoc::AreaAnswer::Inside:
        break;
    }
    m_doc.SetCircuitsDirty();
    m_doc.SetModifiedFlag();
    m_doc.UpdateAllViews(hint, planRect);
    m_doc.CheckPoint(m_action);
    return true;
}
