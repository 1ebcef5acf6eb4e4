#pragma once
// Passes after the last record that mark what the records left in the document: the simulation
// start points and the rib panels.

namespace raumblick {

class CRaumblickDoc;

// A red-violet arrow and pole on the track at every start point whose height is known (on the
// track found there, else on the ground); each keeps the segment it stands on. Both bodies are
// tagged with the complement of the point's index.
void AddStartPointMarkers(CRaumblickDoc& doc);

// An upright panel along every rib from below the lowest segment to above the highest ground,
// its colour node kept in the rib (half transparent when translucent), tagged with the
// complement of the rib's index. Without ribs the ribs are not shown.
void AddRibPanels(CRaumblickDoc& doc, bool translucent);

} // namespace raumblick
