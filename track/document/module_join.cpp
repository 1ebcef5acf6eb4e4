// Joining a module from its file, and the joint a module hangs at.

#include "platform/base/message_service.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_macro.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/string_ids.h"

#include <ctime>

// Looks for a transition piece of the module with a neighbour outside it and answers with the
// neighbour's end, numbered from 1, not with the module's own. Null comes back for module numbers
// below 1, without a transition symbol, or when nothing outside is attached.
const CVerbindPos* CTrackDoc::FindModuleJoint(int module) const {
    const uint16_t transition = TheTrackDocApp().GetModuleSymbolNumber();
    if (module < 1 || transition == 0)
        return nullptr;
    for (const auto& e : m_elements) {
        if (e->m_extraByte != module || e->m_nKey != transition)
            continue;
        for (std::size_t end = 0; end < 2 && end < e->m_arrEndLinks.size(); ++end) {
            const CGleis* neighbour = e->m_arrEndLinks[end];
            if (neighbour == nullptr || neighbour->m_extraByte == module)
                continue;
            const int back = neighbour->GetEndIndexTo(e.get());
            if (back >= 0)
                return FindEndPosition(const_cast<CGleis*>(neighbour), static_cast<uint8_t>(back + 1));
        }
    }
    return nullptr;
}

PlanPointF CTrackDoc::ClipboardOrigin() {
    const auto& clipboard = TheTrackDocApp().m_listClipboard;
    if (clipboard.empty())
        return {};
    return {clipboard.front()->m_x, clipboard.front()->m_y};
}

bool CTrackDoc::CanJoinModule() const {
    const uint16_t transition = TheTrackDocApp().GetModuleSymbolNumber();
    if (transition == 0 || !HasCurrentEnd() || !IsEndFree(&Current().end))
        return false;
    const CGleis* element = Current().end.m_pElement;
    return element != nullptr && element->m_nKey == transition;
}

// The steps that can be refused (a full table, no file chosen, No to joining again) come before
// the PlanEdit opens, so a refusal records no edit.
bool CTrackDoc::OnJoinModule(bool first, const PlanPointF* dropAt) {
    CheckModules();
    int slot = 0;
    while (slot < kModules && m_modules.IsUsed(slot))
        ++slot;
    if (slot == kModules) {
        platform::ShowMessage(IDS_MODULES_FULL, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    const std::string name = ChooseAndLoadMacro(this);
    if (name.empty())
        return false;
    // One question is enough however many slots hold the name.
    for (int i = 0; i < kModules; ++i) {
        if (m_modules[std::size_t(i)].name != name)
            continue;
        if (platform::ShowMessage(IDS_MODULE_JOIN_AGAIN, platform::MB_YESNO | platform::MB_ICONQUESTION) !=
            platform::IDYES)
            return false;
        break;
    }
    PlanEdit edit(*this, UndoAction::InsertModule);
    if (first)
        SetCurrentPos(nullptr);
    // Slot 0 becomes module 1 and slot 254 module 255, the highest number a uint8_t holds.
    const uint8_t module = static_cast<uint8_t>(slot + 1);
    // Read before the clipboard list is cleared below, after which there is no first item to take
    // the place from.
    const PlanPointF asInFile = ClipboardOrigin();
    const bool pasted = Paste(true, module);
    TheTrackDocApp().ClearClipboardList();
    if (!pasted)
        return false;
    if (IsPasteHanging())
        PutDownPastedItems(dropAt != nullptr ? dropAt : &asInFile);
    SelectModule(module);
    // Named only after the paste has succeeded, so a failed one leaves the slot free for the next
    // join.
    m_modules[std::size_t(slot)] = {name, uint32_t(std::time(nullptr))};
    edit.Changed();
    return edit.Commit(0);
}
