#pragma once
// Drawn items that the user gives with the mouse (dimension lines, pictures, camera positions,
// freehand lines, heights, legends, structures, platforms, framework sides) become generated
// symbols: a definition under a reserved own number whose description the input wrote, and the
// one element that uses it.

#include "track/document/element_properties.h"

#include <cstdint>
#include <string>

class CGleis;
class CTrackDoc;
class PlanEdit;

// The places of the plan's standard layers: the layer that new items of a kind go on.
enum class StandardLayer { Legend = 0, Elevation = 1, Structure = 2, Freehand = 3, Cable = 4 };
// The layer the plan keeps for the kind (stored plus one, 0 for none), else the current layer.
int RememberedLayer(const CTrackDoc& doc, StandardLayer kind);

struct GeneratedSymbol {
    uint16_t key = 0;        // the reserved own number
    std::string designation; // "Freihand", "Bild", "Platte", ...
    std::string text;        // the title line, ending in a line end
    std::string description; // the shape the input wrote
    std::string secondName;  // the user's description of a structure, else empty
};

// Adds the definition (kind "F", no ends) to the library and places its element inside the
// running edit; the element is touched. nullptr when the plan takes no more elements: then no
// definition is left behind either.
CGleis* PlaceGeneratedSymbol(CTrackDoc& doc, PlanEdit& edit, const GeneratedSymbol& symbol, float x, float y,
                             float angle, int layer, uint16_t flags);

// The sheet's appearance choices go to a new element: colour, line thickness, additional
// information and file link; "Fixed" adds the fixed flag, "Use in 3D view" (freehand lines) the
// bridge flag. The marks go and the element becomes the current one.
void FinishInsertedSymbol(CTrackDoc& doc, CGleis& element, const GeneralValues* general, bool use3d = false);
