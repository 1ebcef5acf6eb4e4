#pragma once

// The values the shape interpreter keeps between calls, and the settings and shared pens it
// reads. One instance lives in the application object; tests make their own.

#include "platform/gdi/gdi_types.h"
#include "track/library/geometry.h"

#include <cfloat>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class DxfTextSink;

// Profile settings ("Settings" section) the drawing code reads, with their defaults.
struct DrawSettings {
    int immerAusfuellen = 1;  // "ImmerAusfuellen": fill generated tracks and polygons in outline modes
    int tunnelFarbIntens = 2; // "TunnelFarbIntens": 0 hides the track body of tunnel elements
    int symbolverbinder = 1;  // "Symbolverbinder": connector strokes of generated tracks
    int showAnschluesse = 1;  // "ShowAnschluesse": draw electrical terminals
    std::string artikelFont = "Arial";    // "ArtikelFont"
    int trasseDraw = 0;                   // "TrasseDraw": 2 fills the bed of style 10
    int brueckeXXX = 1;                   // "BrueckeXXX": closed outline in style 11
    int indiFarbFuellIntens = 3;          // "IndiFarbFuellIntens"
    int wasserMitTextur = 1;              // "WasserMitTextur"
    int wasserTextur = 1;                 // "WasserTextur"
    int trasse = 70;                      // "Trasse": track-bed width at H0
    int flexRadius = 300;                 // "FlexRadius": minimum smooth-curve radius at H0
    int flexgleisWinkelRunden = 0;        // "FlexgleisWinkelRunden"
    platform::ColorRef markerColor = 255; // third value of "Farben"
    // Default text attributes of description texts without font field.
    int textSize = 3;
    int textWeight = 400;
    bool textItalic = false;
};

// Pens and brushes the application creates and the interpreter selects.
struct SharedPens {
    platform::Pen trackPen = platform::Pen::Solid(1, 0x000000);
    platform::Pen mastPen = platform::Pen::Solid(1, 255);
    platform::Pen bedPen = platform::Pen::Solid(1, 0x808080);
    platform::Brush bedBrush = platform::Brush::SolidBrush(0xC0C0C0);
    platform::Pen blackPen = platform::Pen::Solid(1, 0x000000);
};

class IElectricalLines;
class ITerminalSink;
class ICableTerminals;

// What the plan view publishes while it draws: its edit-handle list and flags.
struct DrawingView {
    static constexpr int kMaxHandles = 80;
    std::vector<CFloatPoint> handles; // plan points by which the current element is reshaped
    float pictureRotation = 0.0f;     // rotation value of the picture ('G') whose corners are the handles
    int outlineState = 0;             // 1 suppresses polygon fills
    bool drawingPreviewBitmap = false;
    bool redrawingMarked = false;
    bool suppressMarkers = false;
    bool movingElements = false;
    // Smooth-curve data of the current element: points in device units, end direction, tension.
    std::vector<CFloatPoint> curvePoints;
    float curveEndDirection = 0.0f;
    float curveTension = 3.0f;
    // Line lists of the electrical view (style 12); null when the view shows none.
    IElectricalLines* electricalLines = nullptr;
    // The document's circuit model, which draws the terminal markers; null when none.
    ITerminalSink* circuitModel = nullptr;
    // The same model's terminal lookups for drawing cables; null when none.
    ICableTerminals* cableTerminals = nullptr;
    // Distance probe of style 14: the smallest distance of the track bodies from the probe point,
    // or, with probeAlongLine, from the line through it in the direction probeAngle (radians).
    CFloatPoint probePoint;
    float probeMinDistance = FLT_MAX;
    bool probeAlongLine = false;
    float probeAngle = 0.0f;
};

// Results and inputs of the smooth-curve routines that outlive one curve.
struct SmoothCurveState {
    int targetX = 0; // picking target, device units
    int targetY = 0;
    float nearestDistance = FLT_MAX;
    int nearestSegment = -1;
    CFloatPoint nearestPoint;
    float nearestDirection = 0.0f;
    float distanceAlong = 0.0f;
    float targetLength = 0.0f; // the point at this length along the curve is recorded
    CFloatPoint pointAtLength;
    float directionAtLength = 0.0f;
    float smallestRadius = 100000000.0f;
    float curveLength = 0.0f;
};

struct RefPoint {
    float x = 0.0f;
    float y = 0.0f;
    float angle = 0.0f;
};

struct InterpreterState {
    float CurrentTrackWidth = 0.0f;
    float HalfTrackWidth = 0.0f;
    float SecondTrackWidth = 0.0f;
    RefPoint SymbolRefPoint;
    int RouteCounter = 0;
    // Open while a DXF export runs; not owned.
    DxfTextSink* DxfSink = nullptr;
    // Sleeper phase of the track painter; negative until first use.
    float sleeperPhase = -1.0f;
    // Layer and dashed flag of the last element the DXF writers were given.
    int lastDxfLayer = 0;
    bool lastDxfDashed = false;

    // Painting work left for the current element (chords, sleepers, samples): a broken
    // description stops drawing when it runs out instead of stalling the repaint. Negative
    // while no interpretation runs: no limit for direct callers of the painters.
    long paintBudget = -1;

    DrawSettings settings;
    SharedPens pens;
    SmoothCurveState curve;
    // Set by the plan view around its drawing; null otherwise.
    DrawingView* drawingView = nullptr;
    // Loads a picture file for 'G' (path as written, cp1252); an empty image when it cannot.
    std::function<platform::Image(const std::string&)> loadPicture;
    // Folder of the active document's file (with separator), tried for pictures not found.
    std::string documentFolder;
    // Plain straights drawn in one stroke: the rewritten description by the library text, so a
    // redraw does not build it again for every element.
    std::unordered_map<std::string, std::string> straightRewrites;
    // Definitions' descriptions are walked from their parsed form (CGleisDef::Shape); off, every
    // walk reads the characters again.
    bool readAhead = true;
    // Sines and cosines of the directions the interpreter and the track painters stepped in
    // lately: headings kept over several commands and pieces placed at the same angle.
    TrigCache trig;
};
