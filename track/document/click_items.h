#pragma once
// Height markers, legends and structures placed by one click: the command's checks before the
// click is taken, and the item the properties sheet describes, made at the clicked point as a
// generated own symbol in one undo step.

#include "track/document/flex_page.h"
#include "track/document/undo_action.h"

#include <cstdint>
#include <string>

class CGleis;
class CTrackDoc;
class PropertySheetRunner;

enum class ClickItem { Elevation, Legend, Structure };

// The undo step each kind of item is recorded as.
UndoAction ClickItemAction(ClickItem item);

// Before the click: a free own number must be left (else the kind's message), and heights and
// legends must be shown by the display filter (asked; OK shows them, Cancel ends the command).
// False when the command ends here.
bool PrepareClickItem(CTrackDoc& doc, ClickItem item);

// The description of a height marker of `height` mm, sized by the plan's track-system index.
std::string HeightMarkerDescription(int gleisSystem, int height);

// The wall colour of the last structure made in this program run; the next one starts from it.
uint32_t& LastStructureColour();

// The item at (x, y) as the sheet describes it; nullptr when the sheet was cancelled, the
// answer makes no item (an empty legend, a legend text with '#', which is refused with a
// message), no own number is free or the plan takes no more elements. The new element becomes
// the current one.
CGleis* AddHeightMarker(CTrackDoc& doc, float x, float y, PropertySheetRunner& runner);
CGleis* AddLegend(CTrackDoc& doc, float x, float y, PropertySheetRunner& runner);
CGleis* AddStructure(CTrackDoc& doc, float x, float y, PropertySheetRunner& runner);
