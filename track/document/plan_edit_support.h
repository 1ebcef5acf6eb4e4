#pragma once
// Small helpers shared by the editing commands of the plan document.

#include "track/document/gleis.h"
#include "track/library/element_flags.h"
#include "track/library/gleis_def.h"
#include "track/library/reserved_keys.h"
#include "track/library/track_app_base.h"

class CTrackDoc;

#include <cstddef>
#include <cstdint>
#include <vector>

namespace plan_edit {

// The flags a piece takes over from the piece it is attached to: all but the bridge markers,
// the protection and the terminals.
inline constexpr uint16_t kInheritedFlags =
    static_cast<uint16_t>(~(kFlagBridgeEndMarkers | kFlagFixed | kFlagTerminals));

inline CGleisDef* FindDef(uint16_t key) {
    CGleisDef* def = nullptr;
    return TheTrackApp().GetGleisList().FindByKey(key, def) ? def : nullptr;
}

// The end count of a key's definition, -1 when the library lacks it.
inline int EndCountOf(uint16_t key) {
    const CGleisDef* def = FindDef(key);
    return def != nullptr ? def->m_nEndCount : -1;
}

inline POSITION LinkAt(const CGleis* e, int slot) {
    if (e == nullptr || slot < 0 || static_cast<size_t>(slot) >= e->m_arrEndLinks.size())
        return nullptr;
    return e->m_arrEndLinks[static_cast<size_t>(slot)];
}

// Writes one side of a joint; the link array grows when an element has fewer slots than ends.
inline void SetLink(CGleis* e, int slot, POSITION other) {
    if (e == nullptr || slot < 0)
        return;
    if (static_cast<size_t>(slot) >= e->m_arrEndLinks.size())
        e->m_arrEndLinks.resize(static_cast<size_t>(slot) + 1, nullptr);
    e->m_arrEndLinks[static_cast<size_t>(slot)] = other;
}

inline void Join(CGleis* a, int slotA, CGleis* b, int slotB) {
    SetLink(a, slotA, b);
    SetLink(b, slotB, a);
}

// The two sides of a joint that is opened: the side that moves stays marked.
struct JointSides {
    CGleis* moving = nullptr;
    int movingSlot = -1;
    CGleis* fixed = nullptr;
    int fixedSlot = -1;
};

// Marks the smaller of the two sides of the joint between first's slot and second's slot (the
// second's side on a tie), asks which side moves (message 52) and confirms moving protected
// elements. 1: the moving side is marked; 0: cancelled, no marks; -1: the sides are joined
// elsewhere too (message 21), no marks.
int ChooseMovingSide(CTrackDoc& doc, CGleis* first, int firstSlot, CGleis* second, int secondSlot,
                     JointSides& out);

// Where the marked (or all) elements lie, to put them back exactly: turning or moving back
// would not undo the rounding.
class ElementPlacements {
public:
    ElementPlacements(const CTrackDoc& doc, bool all);
    // Puts each element back in its place and measures its ends and bounds again; with
    // onlyMoved, those still in place are passed over.
    void Restore(CTrackDoc& doc, bool onlyMoved) const;

private:
    struct Item {
        CGleis* element;
        float x, y, angle;
    };
    std::vector<Item> m_items;
};

// Whether the element is still one of the plan's (a running operation may hold it while the
// plan changes under it).
bool InPlan(const CTrackDoc& doc, const CGleis* element);

} // namespace plan_edit
