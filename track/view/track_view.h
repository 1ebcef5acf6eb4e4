#pragma once

#include "platform/gdi/device.h"
#include "platform/ui/command_target.h"
#include "track/document/plan_painter.h"
#include "track/document/track_doc.h"
#include "track/document/verbind_pos.h"
#include "track/document/view_settings.h"
#include "track/view/page_layout.h"
#include "track/view/pending_operation.h"
#include "track/view/view_mapping.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QRect>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CTrackDoc;
class CGleis;
class CGleisDef;
class QPaintEvent;
class QResizeEvent;
class QWheelEvent;
class QShowEvent;
class QMouseEvent;
class QFocusEvent;
class QContextMenuEvent;
class QKeyEvent;
class QPainter;
class QMimeData;
class QPrinter;

// Font request of the plan texts; an identical request keeps the font already made.
struct TextFontRequest {
    float angle = 0.0f; // radians
    float size = 0.0f;
    int weight = 0;
    bool italic = false;
    bool valid = false;
    bool operator==(const TextFontRequest&) const = default;
};

// The scrolling view of one plan document inside a plan child window. It maps plan millimetres to
// the screen (ViewMapping), zooms and scrolls, and draws the plan layer by layer through the shape
// interpreter. Inverting feedback of the mouse operations is drawn over a cached picture of the plan.
class CTrackView : public QAbstractScrollArea, public CPlanViewLink {
    Q_OBJECT
    // The operations' window onto the view (operations/mouse_operation.h).
    friend class MouseOperation;

public:
    explicit CTrackView(CTrackDoc* pDoc, QWidget* parent = nullptr);
    ~CTrackView() override;

    CTrackDoc* GetDocument() const { return m_pDoc; }
    ViewMapping& Mapping() { return m_map; }
    const ViewMapping& Mapping() const { return m_map; }

    // Coordinates, zoom and scroll.
    float GetZoom() const override { return m_map.GetZoom(); }
    // Scroll position as the plan file stores it (logical units, y negative downwards).
    platform::Point GetScrollPosition() const override;
    // The settings the preview picture of the plan file is drawn with: those of this view.
    const ViewSettings& DrawingSettings() const override { return Settings(); }
    bool IsInPlanArea(int lx, int ly) const { return m_map.IsInPlanArea(lx, ly); }
    LogicalPoint GetPointLogical(int i) const;
    LogicalPoint GetPlanOrigin() const { return m_map.GetPlanOrigin(); }
    int GetTotalSize() const { return m_map.GetTotalSize(); }
    void ZoomBy(float factor);
    void CenterOn(float x, float y, bool force);
    // Scrolls to a scroll position as GetScrollPosition gives it (clamped).
    void ScrollToLogical(platform::Point pos);
    void OnInitialUpdate();

    // View commands.
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomOutCutout();
    void OnZoomFullscreen();
    void OnDrawNew();
    void OnTracking();
    bool CanTrack() const;
    void OnPageLayout();

    // The view's commands and their update-UI state, for the command route of the frame.
    platform::CommandTarget& Commands() { return m_commands; }
    // A double click in the plan goes to this handler first; it answers whether it took it.
    void SetDoubleClickHandler(std::function<bool(QMouseEvent&)> handler) {
        m_doubleClick = std::move(handler);
    }
    const platform::CommandTarget& Commands() const { return m_commands; }

    // Called after each drawing on the screen: the client rectangle in logical units and the zoom
    // (for the rulers), and the status text of the current position.
    void SetRulerSink(std::function<void(const platform::Rect&, float)> sink) {
        m_rulerSink = std::move(sink);
    }
    void SetStatusSink(std::function<void(const std::string&)> sink) { m_statusSink = std::move(sink); }
    // Hides a floating symbol bar when a command arms a mouse operation, and shows it again when
    // the operation ends (each call toggles it).
    void SetSymbolBarSink(std::function<void()> toggle) { m_symbolBarSink = std::move(toggle); }
    // The pointer's plan point on every mouse move (the rulers' marker).
    void SetPointerSink(std::function<void(float x, float y)> sink) { m_pointerSink = std::move(sink); }
    // Opens the context menu at a client point (right button, the menu key); the window that
    // holds the view builds the menu from the main menu's commands.
    // A letter or digit typed into the plan goes on to the symbol bar's search field.
    void SetTypingSink(std::function<void(const QKeyEvent&)> sink) { m_typingSink = std::move(sink); }
    void SetContextMenuSink(std::function<void(const QPoint& client)> sink) {
        m_contextMenuSink = std::move(sink);
    }

    // Document updates: hint 0/4 repaint (rect in plan mm or none), 1/2 overlays.
    void OnUpdate(int hint, const int* planRect = nullptr) override;

    // Plan point under a client pixel.
    PlanPointF ClientToPlan(int px, int py) const;

    // Settings the drawing reads; the application's, or the view's own defaults when none is set.
    void SetSettings(const ViewSettings* settings) { m_planPainter.SetSettings(settings); }
    const ViewSettings& Settings() const { return m_planPainter.Settings(); }
    // The painter that draws the plan for this view.
    CPlanPainter& Painter() { return m_planPainter; }
    const CPlanPainter& Painter() const { return m_planPainter; }
    // How the plan's picture is drawn: the drawing is kept and then drawn in bands on up to this
    // many threads (0: by the machine and the size of the drawing), or with a negative number
    // straight into the picture as it is drawn. All give the same picture.
    void SetDrawingThreads(int threads) { m_drawingThreads = threads; }
    // The bands the last picture of the plan was drawn in (0 when drawn straight into it).
    int DrawingBands() const { return m_drawingBands; }
    // The painting pass of the view's current mapping and state for a device prepared by OnPrepareDC.
    PlanPaintPass MakePass(const platform::Device& dc) const;

    // Screen mapping of a device context: metric 0.1 mm units, y up, origin at the plan square's
    // upper left corner, shifted by the scroll position.
    void OnPrepareDC(platform::Device& dc) const;
    // The device's clip rectangle, or the client area, in logical units (normalised).
    platform::Rect GetClipBox(const platform::Device& dc) const;

    // Drawing aids.
    void DrawGrid(platform::Device& dc);
    void DrawGuideLine(platform::Device& dc, float x, float y, float angle, bool oneSided);
    void SelectTextFont(platform::Device& dc, float angle, float size, int weight, bool italic);
    void RestoreTextFont(platform::Device& dc);
    // Floating info box in client pixels; an empty text removes it. It is drawn as an overlay.
    void DrawInfoBox(const std::string& text, int x, int y, int width, int height);
    // Client rectangle the box of that text takes (left, top, right, bottom in pixels).
    QRect InfoBoxRect(const std::string& text, int x, int y, int width, int height) const;
    const QRect& GetInfoBoxRect() const { return m_infoRect; }
    // Crosshair through a client pixel, drawn inverted over the plan; none erases it.
    void DrawCrosshair(const DevicePoint* point);

    // The print extent: the plan's (or the marked items') extent widened by 10 mm.
    void SetPlanExtent(bool markedOnly);
    // Hangs an element on the mouse for moving (symbol bar drags, new elements placed by mouse).
    void BeginMoveElement(CGleis* element, float offsetX, float offsetY);
    // Plan pass statistics of the last drawing (elements handed to the interpreter).
    int DrawnItemCount() const { return m_planPainter.DrawnItemCount(); }
    // The additional-information box of the current element as last drawn (plan mm), for dragging.
    using InfoBox = CPlanPainter::InfoBox;
    const InfoBox& GetInfoBox() const { return m_planPainter.GetInfoBox(); }
    // Status text of the current position after the last drawing (cp1252).
    const std::string& GetStatusText() const { return m_statusText; }
    // Whether this is the active view of the program: only it shows the current position and
    // follows the current end.
    void SetCurrentView(bool current) { m_isCurrentView = current; }

    // Renders the plan and the overlays as the screen shows them into an image of the client size.
    QImage RenderToImage();
    // Draws the plan into any prepared device (printing, pictures, measuring).
    void DrawInto(platform::Device& dc) { OnDraw(dc); }
    // Feedback that the mouse operations draw with an inverting raster operation: drawn at each
    // repaint over the cached picture of the plan, in the view's mapping; none removes it.
    void SetOverlayPainter(std::function<void(platform::Device&)> painter) {
        m_overlay = std::move(painter);
        viewport()->update();
    }
    // Bends the current element, a flexible turnout, by wheel notches (120 per notch, 0.1 degree
    // each) within the bends its definition allows; false when the current element is none.
    bool BendFlexTurnout(int delta);
    // The candidate that the pointer rests on in the candidate menu: drawn highlighted (its end
    // marked when the candidate is an end) until set to none.
    void SetHoverHighlight(CGleis* element, const CVerbindPos* end);
    // Drops the cached picture of the plan: the next paint draws it anew.
    void InvalidatePlan() { m_cacheValid = false; }

    // Mouse operations (mouse_operations.cpp). The handlers take the key state as a flag word
    // (kMouseLeft, kMouseShift, kMouseCtrl) and the client pixel.
    static constexpr unsigned kMouseLeft = 0x1;
    static constexpr unsigned kMouseShift = 0x4;
    static constexpr unsigned kMouseCtrl = 0x8;
    void OnLButtonDown(unsigned flags, DevicePoint point);
    void OnMouseMove(unsigned flags, DevicePoint point);
    void OnLButtonUp(unsigned flags, DevicePoint point);
    void OnRButtonDown(unsigned flags, DevicePoint point);
    // Ends whatever operation this view holds, leaving the plan as the operation found it unless
    // the operation has already changed it for good; then the idle status text, capture released.
    void CancelPendingOperation();
    // Whether this view holds the capture of a pending operation or a drag.
    bool HoldsCapture() const { return ThePendingOperation().IsArmedBy(this); }
    MouseSettings& GetMouseSettings() { return m_mouseSettings; }
    // Where the settings come from: read again at every button-down, so that a changed option
    // applies to the next operation.
    void SetMouseSettingsSource(std::function<MouseSettings()> source) { m_mouseSource = std::move(source); }
    // Scrolls by a step when the client point lies at the border of the window, once the pointer
    // has been away from the border since the operation was armed; the step is taken off the point
    // and returned (0, 0 when nothing scrolled).
    DevicePoint AutoScroll(DevicePoint& point);
    const MouseFeedback& Feedback() const { return m_feedback; }
    // Plan point snapped to the catch grid (nothing changes with Ctrl held).
    PlanPointF SnapPoint(float x, float y, bool ctrlHeld) const;
    // Keys of the plan (view_keys.cpp). Esc cancels the pending operation. Without one, Page Up
    // and Down scroll a page; the arrows move a loose current piece by "VerschiebenDelta" (Shift
    // with Left and Right turns it by "DrehenDelta"), one undo step each, or else scroll a line.
    // True when the key was taken.
    bool OnKeyDown(const QKeyEvent& event);
    // While a placement by two clicks has its first point, Up and Down are wheel notches of +120
    // and -120, Page Up and Down ten of them (as with the middle button held); Delete during
    // point entry takes back the last point entered. True when the key was taken.
    bool OnOperationKey(const QKeyEvent& event);
    // The shape text of the open polyline through the points (modes 0, 1, 2), each chord turned
    // from the one before, starting from the direction `start` (radians).
    static std::string MakePolylineText(std::span<const PlanPointF> points, int mode, float start);
    // Point handles of the current drawn item, or with `corners` the corners of the current
    // picture: the last one under a logical point (-1 none).
    int HitTestHandles(LogicalPoint logical, bool corners = false) const;
    // The handles the last drawing collected for the current item (or the corners of a picture,
    // or the points a handle drag is editing): point i, the number of points, and the midpoint
    // handles that follow them.
    const PlanPointF& HandlePoint(std::size_t i) const { return m_points[i]; }
    int HandleCount() const { return m_pointCount; }
    int ExtraHandles() const { return m_extraHandles; }
    // The arc angle (degrees) of the segment the running two-click placement draws; its command
    // sets it.
    void SetArcAngle(float degrees);
    // The "New origin" dialog for a piece placed by the mouse: the values it hands back, none on
    // Cancel.
    std::optional<CTrackDoc::PlacedPieceValues> AskPlacedPiece(const CGleis& element);
    // A turnout just placed by the mouse: the accessories sheet when the application asks for it.
    void OfferTurnoutAccessories();
    bool CrosshairShown() const { return m_crosshairShown != 0; }
    // The distance pane's text: the distance between the last two plain clicks.
    const std::string& DistanceText() const { return m_distanceText; }
    // The hint of the last update of the plan, 4 once it has been drawn.
    int LastHint() const { return m_lastHint; }

    // Click operations and their services (mouse_clicks.cpp).
    // Modes 1 and 2 first try the framework edges (2: only within an edge's length); where none
    // took the point, it goes to the catch grid. Nothing changes with Ctrl held.
    PlanPointF SnapPoint(float x, float y, int mode, bool ctrlHeld) const;
    // The logical point as a plan point, snapped, and written back as a logical point.
    PlanPointF SnapDevicePoint(LogicalPoint& point, int mode, bool ctrlHeld) const;
    // Puts the dialog 5 pixels beside the plan rectangle (mm) on the side of the main window with
    // more room, centred on it, and within the main window; its size stays.
    void PlaceDialogBeside(QWidget& dialog, float left, float top, float right, float bottom) const;
    // The rule above on screen rectangles.
    static QRect PlaceBeside(const QRect& dialog, const QRect& target, const QRect& window);
    // The open polyline through plan points, into a device prepared by OnPrepareDC.
    void DrawPlanPolyline(platform::Device& dc, std::span<const PlanPointF> points) const;
    // A polyline shown over the plan until replaced (an empty list removes it).
    void ShowPlanPolyline(std::vector<PlanPointF> points);
    // The measure of a rubber segment (style 0 line, 1 circle, 2 arc of arcAngle degrees).
    static std::string SegmentMeasure(PlanPointF from, PlanPointF to, int style, float arcAngle);
    // Arm the placements that their commands define.
    void ArmTwoClickPlacement(TwoClickPlacement placement);
    void ArmSingleClickPlacement(SingleClickPlacement placement);
    void ShowStatusText(const std::string& text);
    // The crosshair at the pointer, when the setting asks for it.
    void RequestCrosshair(DevicePoint point);
    void OnMButtonDown(unsigned flags, DevicePoint point);

    // ---- flex page ----
    // Insert/Flex symbol/Straight/Curve (Ctrl+R): the flex page and its piece at the current end,
    // or, without one, the piece at the mouse hung on it (flex_page_command.cpp). True when a
    // piece was laid or hung.
    bool InsertFlexSymbol();
    // ---- flex input and change ----
    // Insert/Flex symbol/Input via mouse: a flex piece drawn through points from the free
    // current end (message 36 when no own number is free, a beep when the end is not in sight).
    void OnFlexInputByMouse();
    // Change flex symbol: the points of the current flex piece follow the mouse again.
    void OnChangeFlexSymbol();
    // The length (mm) of the flex piece the mouse input last showed.
    float FlexLengthValue() const { return m_flexLength; }
    void SetFlexLengthValue(float length) { m_flexLength = length; }

    // ---- rail isolation, cable junctions ----
    // The pick of a click: `hit` (the end record HitTestEnd found, or nullptr), or the reference
    // record of an own-description polyline (a cable) lying nearer to the point and within 10.
    CVerbindPos* PickNearerPolyline(PlanPointF plan, CVerbindPos* hit) const;
    // ---- cables ----
    // With the electric test on, a click at a terminal end of the current cable turns the side
    // the cable leaves it on; true when the click was taken.
    bool FlipCableEndAt(PlanPointF plan);
    // The end (1 or 2) of the current cable whose terminal lies at the point, with the electric
    // test on; 0 for none. The pointer over one shows that a click turns it.
    int CurrentCableEndAt(PlanPointF plan) const;
    // Insert/Connection: the next click inside the planning square places a connection point
    // through the properties sheet (message 33 when no own number is free).
    void ArmConnectionPlacement();
    // ---- catenary ----
    // Insert/Catenary: the pole placement with the mouse, a run of poles along a track (mode 0)
    // or single poles and arms (mode 1); the message when the system has no contact wires.
    void StartCatenary(int mode);

    // ---- plan file commands ----

    // ---- printing ----
    // File/Print, Print preview, Print sector, View/Page layout and Zoom in (cutout)
    // (print_commands.cpp, operations/print_sector.cpp). The grid of pages over the print extent
    // for the setting; the print zoom slots 6 and 7 follow it.
    PageGrid CalcPageLayout(const PrintSetting& setting);
    // The numbered page grid over the plan (View/Page layout), in grey.
    void DrawPageGrid(platform::Device& dc);
    bool IsPageLayoutShown() const { return m_pageLayout != 0; }
    // Draws page `page` (0-based, row by row from the top left) of the grid onto a painter whose
    // device has `dpi` dots per inch and its origin at the paper's corner, with the header line
    // and cut marks the setting asks for. `count` is the page count the header names.
    void PrintPage(QPainter& painter, double dpi, const PrintSetting& setting, const PageGrid& grid,
                   int page);
    // Prints the pages of the list onto the printer (empty list: every page of the grid). False,
    // after a message, when there was nothing to print.
    bool PrintPlan(QPrinter& printer, const PrintSetting& setting, const std::vector<PageRange>& pages);
    // File/Print: the print dialog (with the free page list), then the printout of the plan, or
    // of the print sector when one was chosen. An empty plan prints nothing and says so.
    void OnFilePrint();
    void OnFilePrintPreview();
    // File/Print sector: a rectangle of whole pages dragged over the plan, then printed at its scale.
    void OnFilePrintSector();
    // View/Zoom in (cutout): the rectangle dragged over the plan fills the window.
    void OnZoomCutout();
    // Prints the rectangle (plan mm) at 1:scale, as the print sector's release does.
    void PrintSector(const std::array<int, 4>& extent, float scale);
    const std::array<int, 4>& PrintExtent() const { return m_printExtent; }

    // ---- settings sheets ----

    // ---- library and layers sheets ----

    // ---- parts list ----

    // ---- conversion and mirroring ----
    // ---- create and separate symbols ----
    // ---- command availability ----
    // ---- modules ----
    // Modules/Module transition/Create module... (module_transition.cpp): the transition dialog;
    // an Insert without a free current end arms the two-click placement of its profile.
    void OnModuleTransition();
    // A module transition line of the profile from the first click towards the second, one
    // step "Insert module intersection"; message 125 when no own number is free.
    void ArmModuleTransition(const std::string& profile);
    // ---- new-track wizard ----
    // ---- plan exports ----
    // File/Export, DXF, EMF, clipboard
    // File/Export (plan_exports.cpp): the save dialog "Export track plan" from the filter last
    // chosen ("ExportFilterIndex"); a name without ending gets the filter's, the ending decides
    // the kind, and any other ending shows message 389 and the dialog again. With marks only the
    // marked elements are exported. Every failure is reported, and the old file then stays.
    void OnFileExport();
    // The plan, or the marked elements when there are marks, as a DXF drawing or an enhanced
    // metafile, written atomically; false, after a message, when nothing was written.
    bool ExportDxf(const std::filesystem::path& path);
    bool ExportEmf(const std::filesystem::path& path);
    // The marked elements (the current one when none is marked, as Copy takes it) as an
    // enhanced metafile ("image/emf") and a PNG picture ("image/png"); null when there is none.
    // Edit/Copy puts them on the system clipboard.
    std::unique_ptr<QMimeData> CopiedElementsMimeData();
    // Pictures
    // The plan as a BMP (jpeg false) or JPEG picture (picture_export.cpp): the plan, or with
    // marks only the marked elements, drawn by the view's drawing into a picture of the size the
    // image size dialog gives (message 133 and the dialog again when it cannot be made), written
    // as a BMP of 8 bits (24 when chosen) or a JPEG of quality 100. An empty plan and a failed
    // write are reported; false then and on Cancel.
    bool ExportPicture(const std::filesystem::path& path, bool jpeg);
    // ---- framework ----
    // Insert/Framework side, Insert/Rib and Extras/Distance to framework side
    // (framework_commands.cpp).
    void OnInsertFrameworkSide();
    void OnInsertRib();
    void OnDistanceToFrameworkSide();
    // ---- framework insert and modules ----
    // The document's inserts of a whole framework or module end showing the whole plan.
    void ZoomToWholePlan() override { OnZoomFullscreen(); }
    // ---- dimensions, pictures, camera ----
    // Insert/Dimensioning, Insert/Image and Insert/Camera position: two clicks for a dimension
    // line, one for a picture, two points for a camera (messages 266, 238 and 401 when no own
    // number is free).
    void ArmDimensioning();
    void ArmImagePlacement();
    void ArmCameraPosition();
    // ---- freehand lines by mouse ----
    // Insert/Freehand line/ Contour line: the points of a freehand item are clicked in, once the
    // document has a number for it and shows freehand lines (freehand_entry.cpp).
    void OnInsertFreehandLine();
    // The properties sheet for the entered points (kind 0 line, 1 circle, 2 arc of arcAngle
    // degrees) beside them and, on OK, the item under the reserved key; false when none was made.
    bool FinishFreehandLine(std::span<const PlanPointF> points, int kind, float arcAngle, uint16_t key);
    // The bounds of the points (plan mm), each side rounded.
    static platform::Rect GetPointsBounds(std::span<const PlanPointF> points);
    // ---- heights, legends, structures by mouse ----
    // Insert/Elevation, Insert/Legend, Insert/Structure: the next click inside the planning square
    // places the item through the properties sheet (the kind's message when no own number is free).
    void ArmHeightMarker();
    void ArmLegend();
    void ArmStructure();
    // The item at the clicked plan point; true when one was made.
    bool PlaceHeightMarker(int x, int y);
    bool PlaceLegend(int x, int y);
    bool PlaceStructure(int x, int y);
    // ---- platforms by mouse ----
    // Insert/Platform/ Sidewalk: message 45 when no own number is free, else the point entry of
    // a platform (platform_entry.cpp).
    void StartPlatformInput();
    // ---- double-click, lasso, polyline points ----
    // A double click while no operation runs, at a client pixel (double_click.cpp): with Ctrl,
    // after a Shift-click on an end, one more of the piece that was current before it at the
    // free current end; else at a current end the piece repeated; else, with no current element
    // and two marked pieces, the profile of the run between them; else, without Ctrl, the
    // properties of the element under the pointer. During cable input it ends the input. True
    // when the click was taken.
    bool OnPlanDoubleClick(unsigned flags, DevicePoint point);
    // The piece of the free current end once more (one step), then its turnout accessories
    // offered; false when nothing was laid.
    bool RepeatPieceAtCurrentEnd();
    // The point of the current drawn item under a client pixel becomes the one Delete point
    // removes (the context menu asks first); false, and none kept, when no point lies there.
    bool TakeHotPoint(QPoint client);
    int HotPoint() const { return m_hotPoint; }
    // Whether Delete point applies: the point taken is still the item's, an inner one of a
    // cable, and the item has more than two points.
    bool CanDeletePolylinePoint() const;
    // Freehand line/Delete point: the point leaves the item and the others are written back as
    // a handle drag writes them, one step; a line keeps two points and a platform three (a beep).
    void OnDeletePolylinePoint();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;
    // Keeps the coordinate panes' texts at the pointer's plan position.
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Tab and Shift+Tab step through the ends of the current piece instead of moving the focus.
    bool focusNextPrevChild(bool next) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The keys of the plan (view_keys.cpp).
    void keyPressEvent(QKeyEvent* event) override;
    // Keys that a running operation takes before the menus' keys do (view_keys.cpp).
    bool event(QEvent* event) override;

protected:
    // Draws the plan into dc (prepared by OnPrepareDC); the document's drawing is added here.
    virtual void OnDraw(platform::Device& dc);
    // Inverting feedback and floating boxes over the finished picture.
    void DrawOverlays(platform::Device& dc, QPainter& painter);
    // Whether anything is drawn over the picture of the plan (DrawOverlays).
    bool HasOverlays() const;

private:
    void SyncScrollBars();
    void UpdateClientSize();
    // After an update of the plan: with automatic tracking, a current end outside the middle two
    // thirds of the window is brought to its middle.
    void FollowCurrentEnd();
    void RenderPlan(QImage& target, bool full);
    void ComposeFrame(QImage& frame);

    CTrackDoc* m_pDoc = nullptr;
    ViewMapping m_map; // m_areaLimit, m_zoom, m_zoomSlot, m_savedZoomSlot, m_lastCentre, zoom limits
    CPlanPainter m_planPainter;
    QImage m_planCache;
    bool m_cacheValid = false;
    int m_drawingThreads = 0;
    int m_drawingBands = 0;
    struct DrawingSize {
        std::size_t primitives = 0;
        std::size_t clipBound = 0;
    } m_lastDrawing; // of the last picture of the plan
    platform::Font m_oldFont;
    bool m_textFontSelected = false;
    platform::Font m_textFontMade;
    std::string m_infoText;
    QRect m_infoRect;
    bool m_isCurrentView = true;
    bool m_initialUpdateDone = false;
    // The current position that the cached picture shows highlighted.
    struct CurrentPositionKey {
        CGleis* element = nullptr;
        bool endFlag = false;
        CGleis* endElement = nullptr;
        int end = 0;
        float x = 0.0f;
        float y = 0.0f;
        bool operator==(const CurrentPositionKey&) const = default;
    };
    CurrentPositionKey m_drawnCurrent;
    CurrentPositionKey CurrentKey() const; // the last update recorded the ends; its drawing need not again
    std::string m_statusText;
    platform::CommandTarget m_commands;
    std::function<bool(QMouseEvent&)> m_doubleClick;
    std::function<void(const platform::Rect&, float)> m_rulerSink;
    std::function<void(const std::string&)> m_statusSink;
    std::function<void(float, float)> m_pointerSink;
    std::function<void(const QPoint&)> m_contextMenuSink;
    std::function<void(const QKeyEvent&)> m_typingSink;
    std::function<void()> m_symbolBarSink;
    std::function<void(platform::Device&)> m_overlay;
    void RegisterCommands();
    // Mouse operations (mouse_operations.cpp).
    void RegisterMouseCommands();
    void Capture();
    void ReleaseCapture();
    void ShowStatus(const std::string& text);
    // Ends whatever operation is pending, with auto-scroll not armed for the next one.
    void BeginNewOperation();
    // Makes the operation the pending one of this view (fromCommand: the symbol bar is hidden
    // until it ends).
    void Arm(std::unique_ptr<MouseOperation> operation, bool fromCommand);
    // Commands that join something to the current end: offered while it is free; without a free
    // end the command beeps, else it arms its operation as a command's.
    bool CurrentEndIsFree() const;
    void ArmAtFreeEnd(std::unique_ptr<MouseOperation> operation);
    // Runs a handler of this view's operation; an operation that ends in it is deleted afterwards.
    void RunOperation(const std::function<void(MouseOperation&)>& handler);
    void ClickPick(unsigned flags, DevicePoint point, PlanPointF plan, LogicalPoint logical);
    // "Marked length:" with the track length of the marked pieces (CTrackDoc::GetTrackLength).
    void ShowMarkedLength();
    void DrawMouseFeedback(platform::Device& dc);
    // The commands that arm the click operations, and the other buttons (mouse_clicks.cpp).
    void RegisterClickCommands();
    // Capture for an operation that a command arms: the symbol bar is hidden until it ends.
    void ArmFromCommand();
    void ShowSymbolBarAgain();
    void DrawClickFeedback(platform::Device& dc);
    void ButtonAction(DevicePoint point);
    // How the drags begin (mouse_drags.cpp): moving along the alignment, the new point 0/0 from a
    // ruler, the label, point handles and picture corners.
    void RegisterDragCommands();
    // The element becomes the current one, alone, and the drag starts from its place.
    void HoldForDrag(CGleis* element);
    // ---- flex page (a piece on the mouse) ----
    // The new flex piece follows the mouse; cancelled, it goes again with its definition.
    void BeginMoveFlexPiece(CGleis* piece);
    // ---- flex input and change ----
    float m_flexLength = 0.0f;
    // ---- flex divide, combine, turnout bend ----
    // ---- double-click, lasso, polyline points ----
    void RegisterDoubleClick();
    // Enter: at a current end the piece repeated; while a flex turnout is bent, the bend kept.
    bool OnEnterKey(const QKeyEvent& event);
    void changeEvent(QEvent* event) override;
    // The piece that was current before the last Shift-click on an end, for a Ctrl double click
    // to lay one like it; none after other clicks.
    struct HoverPiece {
        uint16_t key = 0;
        int variant = 0;
    };
    std::optional<HoverPiece> m_hoverEnd;
    // The point Delete point removes: its index among the handles, its item and its place.
    int m_hotPoint = -1;
    const CGleis* m_hotElement = nullptr;
    PlanPointF m_hotAt;
    // ---- plan file commands ----

    // ---- printing ----
    void RegisterPrintCommands();
    // The setting of the print that runs (the application's, or the print sector's scale).
    bool m_printSectorChosen = false;
    float m_printSectorScale = 10.0f;
    // Set while the print dialog runs: the drawing keeps the extent it was given.
    bool m_printDialogOpen = false;

    // ---- settings sheets ----

    // ---- library and layers sheets ----

    // ---- parts list ----

    // ---- conversion and mirroring ----
    // ---- create and separate symbols ----
    // ---- command availability ----
    // ---- modules ----
    // ---- new-track wizard ----
    // ---- plan exports ----
    // File/Export, DXF, EMF, clipboard
    // What an export draws: the extent (min x, max x, min y, max y in plan mm, widened by 10),
    // the output target (the picture slot, or the marked-items slot) and, when not empty, the
    // only elements drawn.
    struct ExportSubject {
        std::array<int, 4> extent{};
        int slot = kPreviewSlot;
        std::vector<CGleis*> only;
    };
    // The marked elements when there are marks, else the whole plan (forCopy: the current
    // element); none when that is empty.
    std::optional<ExportSubject> ExportSubjectOf(bool forCopy);
    // Draws the subject into dc, whose mapping is set, with the entities going to dxf when one
    // is given; the view's output target and print extent are restored on every path out.
    void DrawExport(platform::Device& dc, const ExportSubject& subject, DxfTextSink* dxf);
    std::string EmfBytes(const ExportSubject& subject);
    // Pictures
    // Draws into dc, whose mapping the export has set, the whole plan (slot 8) or the marked
    // elements alone (slot 9); the zoom slot, hint and status text of the screen stay as they were.
    void DrawExportPicture(platform::Device& dc, bool markedOnly);
    bool ArmNewOrigin(DevicePoint point);
    bool BeginLabelDrag(PlanPointF plan, LogicalPoint logical, const CVerbindPos* hit);
    void DrawDragFeedback(platform::Device& dc);
    bool HoverHandles(LogicalPoint logical);
    bool BeginHandleDrag(LogicalPoint logical);
    bool BeginCornerDrag(LogicalPoint logical);
    MouseSettings m_mouseSettings;
    std::function<MouseSettings()> m_mouseSource;
    MouseFeedback m_feedback;
    bool m_clickSeen = false; // a plain click has set m_lastClick

    // State of the view shared by its drawing and its mouse code; the handles are those the last
    // drawing collected for the current item.
    std::array<char, 10> m_xText{};
    std::array<char, 10> m_yText{};
    int m_changed = 0;
    int m_lastHint = 0;
    int m_pageLayout = 0;
    std::array<int, 4> m_printExtent{};
    LogicalPoint m_lastClick;
    std::string m_distanceText;
    TextFontRequest m_textFont;
    int m_pointCount = 0;
    std::array<PlanPointF, 160> m_points{};
    int m_extraHandles = 0;
    QImage m_infoBitmap; // 300 x 200: the floating info box is an overlay, this holds its picture
    int m_crosshairShown = 0;
    DevicePoint m_crosshairPoint;
};
