#pragma once

#include "platform/gdi/gdi_types.h"

#include <array>
#include <string>

// The settings that drawing the plan reads, one member per key (or per field of a composite key),
// with the defaults that apply when a key is missing. The application object owns one and fills
// it from its profile; every view of the program draws with it.
struct ViewSettings {
    using ColorRef = platform::ColorRef;

    int detail = 3;    // "Detail" 0-4
    int lineWidth = 2; // "Strichdicke"
    int trackBed = 0;  // "TrasseDraw": 0 hidden, 1 line, 2 filled
    int gridLayer = 0; // "RasterEbene": the grid is drawn in front of this layer

    // "Farben"
    ColorRef lineColour = platform::Rgb(0, 0, 0);        // field 1
    ColorRef markColour = platform::Rgb(0, 0, 255);      // field 2
    ColorRef selectionColour = platform::Rgb(255, 0, 0); // field 3 (the current colour)
    ColorRef openEndColour = platform::Rgb(255, 255, 0); // field 7
    ColorRef routeColour = platform::Rgb(230, 199, 96);  // field 8

    // "Raster50"
    bool gridOn = true;
    int gridEvery = 10;
    ColorRef gridColour = platform::Rgb(128, 128, 128);
    int gridSizeIndex = 1; // 5, 10, 20, 50, 100 mm
    int gridStyle = 0;     // 0/2 dotted lines, else solid; 0/1 also grid points
    int gridCatch = 1;

    bool showConnections = true;   // "ShowAnschluesse"
    bool isolationsInside = false; // "IsolInnen"
    bool printCoordinates = false; // "Koordinaten"
    int coordinateSize = 5;        // "KoordSize"

    // "Hoehen"
    int heightsMode = 0;
    int heightsFontHeight = -12;
    ColorRef heightsColour = platform::Rgb(0, 128, 128);

    int individualFill = 3;                 // "IndiFarbFuellIntens" 0-10
    int tunnelIntensity = 2;                // "TunnelFarbIntens" 0-10
    bool tunnelOutlineInLayerColour = true; // "Linienfarbe12"
    bool tunnelDashed = true;               // "Gestrichelt"
    bool showFixed = true;                  // "Fixiert"
    bool showAnchors = true;                // "Anfasser"
    bool showImpreciseJoins = false;        // "NichtPassendeVerbindungen"
    bool lengthOnFlex = false;              // "LaengeFlex"
    bool lengthOnCatenary = false;          // "LaengeOL"
    bool groundAsLightning = true;          // "MasseBlitz"

    // "ArtikelNummer"
    int itemNumberBackdrop = 1;
    int itemNumberAlignment = 1;
    ColorRef itemNumberColour = platform::Rgb(0, 128, 64);
    int itemNumberAutoSize = 0;

    // "ZI"
    ColorRef infoColour = platform::Rgb(0, 128, 192);
    bool infoLeader = true;
    bool infoFrame = true;

    std::string fontFace = "Arial";       // "FontDefault"
    std::string itemNumberFace = "Arial"; // "ArtikelFont"
    // "ArtikelFont0".."ArtikelFont5": 0 item numbers, 1 print labels, 2 labels, 3 heights,
    // 4 legends, 5 additional information.
    struct FontRecord {
        int height = -13;
        int weight = 400;
        bool italic = false;
        bool operator==(const FontRecord&) const = default;
    };
    std::array<FontRecord, 6> fonts{};

    int smartList = 1;      // "SmartListe"
    bool restStock = false; // "RestBestand"

    bool operator==(const ViewSettings&) const = default;
};
