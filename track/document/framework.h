#pragma once
// The framework of a layout as generated symbols: each side of a base plate ("Platte") and each
// terrain rib ("Spante") is one definition under an own number with the element that uses it.

#include "track/document/track_doc.h"

#include <optional>
#include <string>

using FrameworkPiece = CTrackDoc::FrameworkPiece;

// The description of a framework piece from its start by (dx, dy) in mm. A side with a bend
// (degrees, 0 straight) is an arc through both points. label nullptr asks for the length label,
// an empty text for none; it is stored as given (see FrameworkLabelText).
std::string FrameworkDescription(FrameworkPiece piece, float dx, float dy, const char* label, float bendDeg);

// A user's text as a side's label: commas are stored as 0xA1 so that the description keeps its
// fields; nothing when the text holds '#', which would end the description.
std::optional<std::string> FrameworkLabelText(const std::string& typed);

// The framework side dialog's values: the side's extents (cm), its bend (degrees) and its label.
struct FrameworkSideValues {
    std::string text;  // at most 20 typed characters; the text the dialog fills in may be longer
    int angle = 0;     // -180 to 180
    float extendX = 0; // -5000 to 5000
    float extendY = 0;
    bool canDelete = false; // a side of this input can be taken back
};

// The label the side dialog fills in for the extents and angle: the length ("%i cm" when whole,
// else "%.1f cm"), or for a bend the radius and arc length "r=%i cm/l=%i cm".
std::string FrameworkSideAutoText(float extendX, float extendY, int angle);
