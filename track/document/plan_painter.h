#pragma once
// Drawing the plan: the layer passes and the per-element drawing through the shape interpreter,
// onto any prepared device (the plan view's picture, the file's preview picture, printouts,
// pictures and measurements). No window is involved; the caller sets the device's mapping and
// says per pass what is drawn.

#include "platform/gdi/device.h"
#include "track/document/element_index.h"
#include "track/document/plan_point.h"
#include "track/document/verbind_pos.h"
#include "track/document/view_settings.h"
#include "track/library/interpreter_state.h"
#include "track/library/plan_pens.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CGleis;
class CGleisDef;
class CTrackDoc;
struct FloatBounds;
struct PlacedElement;

// Slots of the zoom table with a role beyond the screen's zoom: the print zoom that fits one page,
// the print zoom of the chosen scale, the preview picture and the marked items drawn alone.
enum ZoomSlot : int { kFitPageSlot = 6, kPrintScaleSlot = 7, kPreviewSlot = 8, kMarkedSlot = 9 };

// What one drawing of the plan is for.
struct PlanPaintPass {
    float zoom = 1.0f; // logical units per plan mm
    // Slot of the zoom table drawn at: below 7 the screen (only there the current position, the
    // marks of the pieces and the status text are drawn), 6 and 7 printouts, 8 the preview picture,
    // 9 the marked items alone. The grid is drawn below slot 8.
    int zoomSlot = 0;
    float numberZoom = 0.4f;          // the zoom from which the screen shows item numbers
    platform::Rect clip;              // what is to be drawn, logical units, normalised
    std::array<int, 4> printExtent{}; // min x, max x, min y, max y in plan mm: the grid of printouts
    int hint = 0;                     // the update that asked for it: 0 all, 2 an element added, 4 repaint
    bool currentView = true;          // the active view: only its pass may record the ends
    bool endsFresh = false;           // the document's end records are current: none recorded
    platform::ColorRef background = platform::Rgb(255, 255, 255); // of the screen; printouts are white
    const CGleis* lifted = nullptr; // carried on the mouse: left out, the view draws it where it goes
    // A DXF export's entities go here while the pass draws; the interpreter has no sink otherwise.
    DxfTextSink* dxfSink = nullptr;
    // The preview picture of plan files and the 3D export: cameras and pictures are left out of
    // it. Exported pictures of the whole plan draw at slot 8 too, with everything.
    bool previewPicture = false;
};

// The points by which the current element is reshaped, as its last drawing collected them; after
// the points of lines and cables come the midpoints between them.
struct PlanHandles {
    static constexpr int kMax = 160;
    int count = 0;
    std::array<PlanPointF, kMax> points{};
    int extra = 0; // midpoints after the points
};

// Watches the layer passes draw the single steps of elements (track bed, body, isolation marks)
// and may leave steps out: what draws a picture again only where the plan changed.
class ElementDrawHook {
public:
    enum class Step : uint8_t { Bed, Item, Isolation };
    virtual ~ElementDrawHook() = default;
    // Before a step; false leaves it out.
    virtual bool Begin(CGleis& element, Step step) = 0;
    // After a step that was drawn.
    virtual void End(CGleis& element, Step step) = 0;
    // For an element whose body step was left out: whether its isolation marks follow.
    virtual bool IsolationFollows(const CGleis& element) = 0;
};

class CPlanPainter {
public:
    explicit CPlanPainter(CTrackDoc* doc = nullptr);
    ~CPlanPainter();
    CPlanPainter(const CPlanPainter&) = delete;
    CPlanPainter& operator=(const CPlanPainter&) = delete;

    CTrackDoc* Document() const { return m_pDoc; }
    // Settings the drawing reads; the painter's own defaults when none is set.
    void SetSettings(const ViewSettings* settings) { m_pSettings = settings ? settings : &m_ownSettings; }
    const ViewSettings& Settings() const { return *m_pSettings; }
    // The interpreter state drawn with; the application's unless one is set.
    void SetInterpreterState(InterpreterState* state) { m_pState = state; }

    // Draws the plan into dc, whose mapping is set, for the pass.
    void Paint(platform::Device& dc, const PlanPaintPass& pass);
    // Draws the whole plan for the preview picture: zoom 1, no grid, marks or current position.
    void PaintPreview(platform::Device& dc);
    // The hook the layer passes report their element steps to; null for none.
    void SetElementHook(ElementDrawHook* hook) { m_hook = hook; }
    // Draws only these elements (in list order) instead of the whole plan, leaving the plan's
    // layer counts as they are; null draws the plan.
    void SetOnlyElements(const std::vector<CGleis*>* only) { m_only = only; }
    // The order in which the layer passes draw the layers: the document's, or 0..98 when that
    // is broken (an entry out of range or repeated).
    static std::array<int, 99> LayerDrawOrder(const CTrackDoc& doc);
    // The grid of the pass (the layer passes draw it in front of its layer).
    void DrawGrid(platform::Device& dc, const PlanPaintPass& pass);

    // Draws one element through the shape interpreter: mode is the detail level or a special
    // mode (10 track bed, 11 bridge, 12 circuits, 13 own colour fill, 14 measuring); without
    // draw only its ends are recorded (into recordEnds when given).
    using ElementPainter = std::function<void(platform::Device& dc, int mode, bool draw, CGleis& element,
                                              const CGleisDef& def, CTrackDoc* recordEnds, float zoom)>;
    void SetElementPainter(ElementPainter painter) { m_painter = std::move(painter); }

    // The candidate that the pointer rests on in the candidate menu: drawn highlighted (its end
    // marked when the candidate is an end) until set to none.
    void SetHoverHighlight(CGleis* element, const CVerbindPos* end);

    // Parts of a pass, for the callers that draw single elements (a pass must be under way or
    // have been drawn: they use its zoom, slot and clip).
    bool IsItemInClip(const CGleis& element) const;
    void DrawItem(CGleis& element, platform::Device& dc, CTrackDoc* recordEnds, bool showNumbers);
    void PaintTrackBed(CGleis& element, platform::Device& dc);
    void DrawIsolationMarks(CGleis& element, platform::Device& dc);
    void DrawPrintCoordinates(CGleis& element, platform::Device& dc);
    // Colour of an element from its layer, height, own colour and tunnel flag.
    platform::ColorRef ItemColour(const CGleis& element, const CGleisDef& def) const;

    // Whether a drawing of part of the plan on the screen asks the element index for what may lie
    // in it (on) or tests every element (off); both draw the same.
    void SetUseIndex(bool use) { m_useIndex = use; }

    // What the last pass found.
    int DrawnItemCount() const { return m_drawnItems; } // elements handed to the interpreter
    // The elements the index offered the layer passes, -1 when every element was tested.
    int IndexCandidates() const { return m_indexCandidates; }
    // The height range the pieces were coloured by (with height colouring on).
    int HeightMin() const { return m_heightMin; }
    int HeightMax() const { return m_heightMax; }
    // The additional-information box of the current element as last drawn (plan mm), for dragging.
    struct InfoBox {
        float x = 0.0f;
        float y = 0.0f;
        float direction = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        CGleis* element = nullptr;
    };
    const InfoBox& GetInfoBox() const { return m_infoBox; }
    // Status text of the current position (cp1252), empty when the pass drew none.
    const std::string& StatusText() const { return m_statusText; }
    // The current element or end whose information the pass showed.
    CGleis* InfoElement() const { return m_infoElement; }
    const CVerbindPos* InfoEnd() const { return m_hasInfoEnd ? &m_infoEnd : nullptr; }
    // The current element's handles; HandlesCollected says whether the last pass renewed them.
    const PlanHandles& Handles() const { return m_handles; }
    bool HandlesCollected() const { return m_handlesCollected; }

    // Shape of the current end's marker.
    std::array<char, 20> m_endMarkerShape{};

private:
    void DrawLayers(platform::Device& dc, CTrackDoc* recordEnds, bool showNumbers);
    void InterpreterPainter(platform::Device& dc, int mode, bool draw, CGleis& element, const CGleisDef& def,
                            CTrackDoc* recordEnds, float zoom);
    void StoreBounds(CGleis& element, const FloatBounds& bounds);
    void DrawShapeAt(platform::Device& dc, const char* description, float x, float y, float angle);
    void DrawCurrentPosition(platform::Device& dc);
    void DrawPointHandles(platform::Device& dc, CGleis& element);
    void DrawLabel(CGleis& element, const CGleisDef& def, platform::Device& dc, float marker,
                   bool showNumbers);
    // Width of a label character per unit of its height in the label face, on this device.
    float TextWidthFactor(platform::Device& dc);
    void DrawHeights(CGleis& element, const CGleisDef& def, platform::Device& dc);
    void DrawAdditionalInfo(CGleis& element, platform::Device& dc);
    void DrawItemMarks(CGleis& element, const CGleisDef& def, platform::Device& dc, float marker);
    // With the electric test on, the element's rails in the colours of their circuits
    // (circuit_lines.cpp).
    void DrawElementCircuits(CGleis& element, const CGleisDef& def, platform::Device& dc);
    // Sets the interpreter's track pen for the element's body; returns its marker size.
    float PrepareBodyPen(const CGleis& element, const CGleisDef& def);
    float Zoom() const { return m_pass.zoom; }

    CTrackDoc* m_pDoc = nullptr;
    ViewSettings m_ownSettings;
    const ViewSettings* m_pSettings = &m_ownSettings;
    InterpreterState* m_pState = nullptr;
    ElementPainter m_painter;
    ElementDrawHook* m_hook = nullptr;
    const std::vector<CGleis*>* m_only = nullptr;
    CPlanPens m_pens;
    PlanPaintPass m_pass;
    platform::Rect m_planClipRect; // plan mm, normalised
    const platform::Rect* m_planClip = nullptr;
    std::array<std::vector<CGleis*>, 99> m_layerBuckets; // reused between passes
    ElementIndex m_index;
    bool m_useIndex = true;
    std::vector<CGleis*> m_candidates;
    int m_indexCandidates = -1;
    std::vector<CGleis*> m_isolationPending;
    std::vector<int> m_gridColumns, m_gridRows; // of the grid's dots, logical units
    int m_drawnItems = 0;
    bool m_heightColouring = false;
    int m_heightMax = 0;
    int m_heightMin = 0;
    float m_textWidthFactor = 0.0f;   // of the label face, per character and unit of height
    bool m_textWidthMeasured = false; // in this pass
    std::unique_ptr<PlacedElement> m_placedStore;
    // What the interpreter reads of the painter while it draws: the handle list of the current
    // element and the flags of the picture passes.
    DrawingView m_drawingView;
    std::unique_ptr<CGleisDef> m_shapeDef; // carries one-off descriptions (marks, end marker)
    CGleis* m_infoElement = nullptr;
    CVerbindPos m_infoEnd;
    bool m_hasInfoEnd = false;
    InfoBox m_infoBox;
    std::string m_statusText;
    PlanHandles m_handles;
    bool m_handlesCollected = false;
    CGleis* m_hoverHighlightElement = nullptr;
    CVerbindPos m_hoverHighlightEnd;
    bool m_hasHoverHighlightEnd = false;
};
