#pragma once
// The cut of a rib as a side elevation: terrain profile, frame and zero level, road bodies under
// the ground, marks of the tracks and roads that cross the cut, crossing ribs, grid and title.
// One drawing routine serves every output: a RibCanvas (the screen, the printer, the clipboard
// picture) and the DXF writer. Drawing units are tenths of a plan millimetre, x along the rib from
// its first point, y the height growing upwards; height h lies at y = h x 10 + D, D the depth of
// the profile below height zero.

#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/viewer_settings.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace raumblick {

class RibDxfWriter;

struct RibPoint {
    float x = 0, y = 0;
};

struct RibExtent {
    int width = 0, height = 0;
    bool operator==(const RibExtent&) const = default;
};

// Solid black of width 5 (profile, frame, marks), dotted and dash-dotted of width 1 (crossing
// ribs), the thin light grey of the grid and a thin black (the crop strokes of a printout).
enum class RibPen { Solid, Dotted, DashDot, Grid, Thin };

// Where a text stands against its point.
enum class RibAlign { LeftTop, LeftBottom, CentreTop, CentreBottom, LeftBaseRotated };

// Which device the drawing goes to: it sets the fonts and the label allowance.
enum class RibOutput { Screen, Print, Copy };

// The fonts of one drawing: the rotated name font in drawing units, the text font in points
// (screen and printer) or drawing units (the clipboard picture).
struct RibFonts {
    int nameHeight = 0;
    int textPoints = 0;
    int textUnits = 0;
};

// A device the rib is drawn on.
class RibCanvas {
public:
    virtual ~RibCanvas() = default;
    virtual void Begin(const RibFonts& fonts) = 0;
    virtual void MoveTo(float x, float y) = 0;
    virtual void LineTo(float x, float y, RibPen pen) = 0;
    // A filled polygon, outlined with the solid pen when `outline` is set; colour 0x00BBGGRR.
    virtual void Polygon(std::span<const RibPoint> points, uint32_t colour, bool outline) = 0;
    virtual void Text(float x, float y, const std::string& text, RibAlign align) = 0;
    // Clips to the rib (0, 0)-(width, height); ClipToBox goes back to the device's own box.
    virtual void ClipTo(int width, int height) = 0;
    virtual void ClipToBox() = 0;
    // The height of the text font in drawing units.
    virtual float TextHeight() const = 0;
    virtual void End() = 0;
};

struct RibDrawOptions {
    bool grid = false;      // `SpanteRaster`
    bool ownColour = false; // `GleisFarbe`
    bool dimensions = true; // `SpanteMass`
    int labelLayout = 0;    // `SpanteMassUnten`
    int scaleIndex = 0;     // `Masstab`: 0-3, 4 the clipboard copy, 5 fit to page
    int fitScale = 1;       // the denominator found for fit to page
    int fontLarge = 11;     // `Schrift12`
    int fontSmall = 8;      // `Schrift5`
    RibOutput output = RibOutput::Screen;
    int clientWidth = 0, clientHeight = 0; // the view's size, for the screen's label allowance

    int ScaleDenominator() const { return PrintScaleDenominator(scaleIndex, fitScale); }
};

// The options from the settings as they are used.
RibDrawOptions RibOptionsFromSettings(const ViewerSettings& settings);

struct RibContext {
    const CRaumblickDoc& doc;
    RibDrawOptions options;
    int depth = 0; // D, see CRaumblickDoc::GetSpantenUnterkante
    // The terrain height at a relative plan point, kUnknownHeight where unknown; none: the
    // document's GetHoehe.
    std::function<float(float x, float y)> ground;

    float Ground(float x, float y) const;
};

// A track or road crossing the cut.
struct RibMark {
    int distance = 0; // along the rib, plan millimetres
    int height = 0;   // plan millimetres
    uint32_t colour = 0;
};

// Draws one cut (with `draw` on the canvas, with `dxf` into the writer, with neither only the
// extent). A parallel cut of a thick rib draws only its road bodies and takes `hmax` in; a main
// cut gives its highest terrain height out through `hmax`.
RibExtent DrawRib(const RibContext& ctx, RibCanvas* canvas, const RibDef& rib, bool draw, RibDxfWriter* dxf,
                  bool parallel = false, float* hmax = nullptr);
// The rib of slot `index` and, drawn first when the rib is thicker than 0.1, its two parallel
// cuts; {0, 0} and nothing drawn for no rib.
RibExtent DrawRibByIndex(const RibContext& ctx, RibCanvas* canvas, int index, bool draw, RibDxfWriter* dxf);
// The background grid: thin lines every 10 mm, thick ones every 100 mm, height 0 among them.
void DrawRibGrid(const RibContext& ctx, RibCanvas& canvas, int index);

// Titles: with a name "Rib: %s / Position: ..." else "Position: ..."; plan coordinates.
std::string RibTitle(const CRaumblickDoc& doc, const RibDef& rib, int scaleDenominator);
// The title without its scale part, as the screen and the clipboard show it.
std::string ShortRibTitle(const std::string& title);
// The two label texts of a mark (side, upper) for a label layout.
struct RibLabels {
    std::string side, upper;
};
RibLabels MarkLabels(int layout, int distance, int height);

// The selected rib as a DXF drawing (header, grid when on, the rib, closing text).
RibDxfWriter RibAsDxf(const RibContext& ctx, int index);

// Ribs wider than this (drawing units) are not copied to the clipboard.
inline constexpr int kRibCopyLimit = 32700;

} // namespace raumblick
