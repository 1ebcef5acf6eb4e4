#pragma once
// Drawing one symbol cell of the symbol bar's grid or of a symbol list row: background in the
// stock colours, the kind icon, the definition's shape scaled into the image area, the stock
// difference, the title and the article number.

#include "platform/gdi/gdi_types.h"

#include <string>

class CGleisDef;
class QPainter;
class QPalette;
class QRect;

struct SymbolCellOptions {
    bool selected = false;
    bool focus = false;
    int imageHeight = 0;    // pixels; 0 draws no symbol
    int sizeMode = 0;       // 0 fit, 1 to scale, 2 to scale for pieces with ends
    int stockMode = 0;      // 0 none, 1 used definitions green, 2 ("SmartListe") by the stock left
    int tabPosition = 0;    // > 0: article number, tab and title on the top line
    int titleFontSize = 0;  // tenths of a point; 0 draws no title
    bool restStock = false; // "RestBestand": the stock left as "(%+i)"
    bool altColour = false; // "AltFarbe": titles in the window text colour
    int symbolSize = 10;    // "GroesseSymbole" (to scale)
    int stock = 0;          // pieces in stock of the article
};

// The kind icons: by the type letter, the catenary parts, own and general symbols, the second
// symbol group and flexible turnouts; 0 for none.
int SymbolKindIcon(const CGleisDef& def);
// Draws the kind icon of that number with its top-left corner at (x, y); 12 x 12 pixels.
void DrawSymbolKindIcon(QPainter& painter, int icon, int x, int y);

// The background colour of a cell (0x00BBGGRR), from the palette and the stock rules.
platform::ColorRef SymbolCellBackground(const CGleisDef& def, const SymbolCellOptions& options,
                                        const QPalette& palette);

// Draws the cell; returns the symbol's origin in pixels within the cell ((0, 0) without symbol).
platform::Point DrawSymbolCell(QPainter& painter, const CGleisDef& def, const QRect& cell,
                               const SymbolCellOptions& options, const QPalette& palette);
