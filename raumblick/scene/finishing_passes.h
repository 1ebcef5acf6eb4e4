#pragma once
// Passes after the last record that mark what the records left in the document: the simulation
// start points and the rib panels.

#include <cstdint>

namespace raumblick {

class CRaumblickDoc;

// The tags of the groups that hold the start point markers and the rib panels.
inline constexpr int32_t kRibGroupTag = 1003, kStartPointGroupTag = 1004;

// A red-violet arrow and pole on the track at every start point whose height is known (on the
// track found there, else on the ground); each keeps the segment it stands on. Both bodies are
// tagged with the complement of the point's index, selectable, in the group doc.m_startPointGroup.
void AddStartPointMarkers(CRaumblickDoc& doc);

// An upright panel along every rib from below the lowest segment to above the highest ground,
// its colour node kept in the rib (half transparent when translucent), tagged with the
// complement of the rib's index and selectable, all in the group doc.m_ribGroup. Without ribs the
// ribs are not shown.
void AddRibPanels(CRaumblickDoc& doc, bool translucent);

// Colours every rib panel (0.8, 0.68, 0.3), the selected one red while markSelected, with alpha
// 0.5 when translucent, else 1.
void UpdateRibColors(CRaumblickDoc& doc, int selectedRib, bool markSelected, bool translucent);

} // namespace raumblick
