#pragma once
// The Properties command of the plan view: the property sheet for the marked elements or the
// current element, opened beside the element (the view's double click runs it too).

class CGleis;
class CTrackDoc;
class CTrackView;

// Routes "&Edit/P&roperties..." to the view (enabled while there is something to edit).
void InstallPropertiesCommand(CTrackView& view);
// Runs the command; false when there was nothing to edit or the sheet was cancelled.
bool RunPropertiesCommand(CTrackView& view);
// The element drawn last whose bounds hold the plan point, among shown layers.
CGleis* ElementAtPoint(const CTrackDoc& doc, float x, float y);
