#pragma once
// Dimension lines, pictures and camera positions: generated symbols that the plan view places
// after its clicks. Each is one edit step; a refusal or a Cancel leaves the plan as it was.

#include "track/document/element_properties.h"

#include <filesystem>
#include <string>

class CGleis;
class CTrackDoc;

// The shape of a dimension line over (dx, dy): straight for bendDeg 0, else an arc of bendDeg
// degrees. A negative bend is the positive one measured from the other end.
std::string DimensionDescription(float dx, float dy, float bendDeg);
// Places a dimension line from (x0, y0) to (x0 + dx, y0 + dy) under a free own number ("Insert
// dimensioning"); false, with message 266, when no number is free.
bool AddDimensioning(CTrackDoc& doc, float dx, float dy, float x0, float y0, float bendDeg);

// What a picture file gives for its insertion: its size in mm at the resolution its header
// states (1000 pixels a metre when it states none), and the pixel aspect.
struct PictureMeasure {
    int width = 0;  // mm
    int height = 0; // mm
    float ratio = 1.0f;
};
// false, with *error saying why, when the file does not read as a picture.
bool MeasurePicture(const std::filesystem::path& file, PictureMeasure& out, std::string* error);
// The picture path as a description holds it: cp1252 bytes with every ',' as 0xA1.
std::string PicturePathText(const std::filesystem::path& file);

// Asks for a picture file, then for its size and look in the Properties sheet, and places it at
// (x, y) ("Insert image"). nullptr when cancelled, when the file cannot be read (the user is
// told) or when no own number is free (message 238).
CGleis* AddImage(CTrackDoc& doc, int x, int y, PropertySheetRunner& runner);

// A camera at (x1, y1) looking towards (x2, y2), through the Properties sheet's camera page
// ("Insert camera position"); the sheet starts from the angle and zoom confirmed last. nullptr
// when cancelled, when both points are one, or when no own number is free (message 401).
CGleis* AddCameraPosition(CTrackDoc& doc, float x1, float y1, float x2, float y2,
                          PropertySheetRunner& runner);
// The camera values confirmed last in this program run (angle 20, zoom 45 at the start).
CameraValues& LastCameraValues();
