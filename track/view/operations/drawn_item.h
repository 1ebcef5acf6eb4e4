#pragma once
// The drawn items whose points the mouse edits by their handles, shared by the view's handle
// hit test and the handle and picture-corner drags.

#include "track/document/gleis.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/library/element_flags.h"
#include "track/library/gleis_def.h"
#include "track/library/reserved_keys.h"

// A drawn item has at most this many points; a midpoint handle inserts one only below it.
inline constexpr int kMaxItemPoints = 80;

// How the points of an item are written back into its description when a handle was dragged.
enum class HandleItem { None, Polyline, GraphicLine, Platform, Cable, Picture, Plate, Rib };

// The items whose points the mouse edits: those that own their description (an own symbol used
// by this element alone, or a cable's own shape string). A library definition that other
// elements share is never rewritten.
inline HandleItem HandleItemOf(const CGleis& element, const CGleisDef& def) {
    if (element.m_nKey == kOwnDescriptionKey)
        return (element.m_wFlags & kFlagDeviceIds) ? HandleItem::None : HandleItem::Cable;
    if (!CGleisDef::IsOwnNumber(def.m_nKey))
        return HandleItem::None;
    // A framework side by its two corners, a rib by its two points.
    if (def.IsPlatte())
        return HandleItem::Plate;
    if (def.IsSpante())
        return HandleItem::Rib;
    if (def.IsImage())
        return HandleItem::Picture;
    if (def.IsPlatform())
        return HandleItem::Platform;
    if (def.IsGraphicLine())
        return HandleItem::GraphicLine;
    return def.IsFreehandLine() ? HandleItem::Polyline : HandleItem::None;
}

// The current element, its definition and how its handles edit it.
struct CurrentItem {
    CGleis* element = nullptr;
    CGleisDef* def = nullptr;
    HandleItem kind = HandleItem::None;
};

inline CurrentItem CurrentItemOf(const CTrackDoc& doc) {
    CurrentItem item;
    item.element = doc.GetCurrentPos();
    item.def = item.element != nullptr ? plan_edit::FindDef(item.element->m_nKey) : nullptr;
    if (item.def != nullptr)
        item.kind = HandleItemOf(*item.element, *item.def);
    return item;
}
