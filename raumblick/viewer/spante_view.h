#pragma once
// CSpanteView: the rib view, the lower pane of the 3D view's window. It shows the cut of the
// selected rib (raumblick/scene/rib_drawing.h) and prints it at a scale or fitted to the page over
// as many pages as it needs, copies it to the clipboard (SVG and PNG) and saves it as DXF.

#include "raumblick/scene/rib_drawing.h"
#include "raumblick/scene/viewer_settings.h"

#include <QStringList>
#include <QTransform>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QMimeData;
class QPainter;
class QPrinter;

namespace raumblick {

class CRaumblickDoc;

// The rib drawn through a QPainter: drawing units are mapped to device pixels by `map`, and the
// texts are set upright in device space.
class PainterRibCanvas : public RibCanvas {
public:
    // unitsPerPixel: drawing units per device pixel (for pen widths and the copy's text font).
    PainterRibCanvas(QPainter& painter, const QTransform& map, double pixelsPerUnit);

    void Begin(const RibFonts& fonts) override;
    void MoveTo(float x, float y) override;
    void LineTo(float x, float y, RibPen pen) override;
    void Polygon(std::span<const RibPoint> points, uint32_t colour, bool outline) override;
    void Text(float x, float y, const std::string& text, RibAlign align) override;
    void ClipTo(int width, int height) override;
    void ClipToBox() override;
    float TextHeight() const override;
    void End() override;

private:
    QPainter& m_painter;
    QTransform m_map;
    double m_pixelsPerUnit;
    QPointF m_pen;
    RibFonts m_fonts;
};

// The screen mapping: the rib with a twentieth to spare across and a tenth upwards, height
// growing upwards, one scale for both axes.
QTransform RibScreenMapping(RibExtent extent, int clientWidth, int clientHeight);

// How a rib lies on paper: margins and printable size in tenths of a millimetre, the scale
// denominator and the pages across and down.
struct RibPageLayout {
    int margin = 20;
    int printableWidth = 0, printableHeight = 0;
    int scale = 1;
    int across = 0, down = 0;
};
// None when the page leaves no printable size.
std::optional<RibPageLayout> RibPages(RibExtent extent, double printableWidthMm, double printableHeightMm,
                                      double physicalOffsetX, int scaleIndex);

// The filters of the DXF save dialog.
QStringList RibDxfFilters();

class CSpanteView : public QWidget {
public:
    // `settings` stays the window's: the scale commands change it while the view lives.
    CSpanteView(std::shared_ptr<CRaumblickDoc> doc, const ViewerSettings& settings,
                QWidget* parent = nullptr);

    // The rib the view shows, -1 none.
    void SelectRib(int index);
    int SelectedRib() const { return m_selected; }

    // The drawing context of an output, with the view's settings and the document's depth.
    RibContext Context(RibOutput output) const;

    // Prints every page the printer asks for; false when nothing can be printed.
    bool Print(QPrinter& printer);
    void OnFilePrint();
    void OnFilePrintPreview();
    // "Copy &rib": the rib as SVG and PNG; too long a rib gets message 32780 and nothing.
    bool OnEditCopyRib();
    // The clipboard's contents for the selected rib; null when it is too long.
    std::unique_ptr<QMimeData> CopyData() const;
    // "Save rib as D&XF...": the file dialog, then SaveRibAsDxfTo.
    void SaveRibAsDxf();
    bool SaveRibAsDxfTo(const std::filesystem::path& path) const;
    // Where the save dialog comes from; tests answer it themselves.
    void SetDxfFileChooser(std::function<QString()> chooser) { m_chooseDxfFile = std::move(chooser); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<CRaumblickDoc> m_doc;
    const ViewerSettings& m_settings;
    int m_selected = -1;
    std::function<QString()> m_chooseDxfFile;
};

} // namespace raumblick
