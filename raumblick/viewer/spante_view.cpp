/*
 * Draws the selected rib through a QPainter onto the window, a printer, an SVG generator or an
 * image. Each of these follows the same path: Context gathers document, options and client size,
 * DrawRibByIndex without a canvas measures the extent, a transform is built from that extent, and
 * DrawSelected draws through a PainterRibCanvas. Drawing units are tenths of a millimetre with y
 * growing upwards, so the transforms flip y. Saving as DXF takes only the context and the selected
 * index. That index is shared by the commands, with -1 for no rib.
 */
#include "raumblick/viewer/spante_view.h"

#include "platform/base/message_service.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/raumblick_strings.h"
#include "raumblick/scene/rib_dxf.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

namespace raumblick {

namespace {

// Red lies in the lowest byte and blue in the third: 0x00C08040 gives red 64, green 128, blue 192.
// The top byte is ignored.
QColor FromColorRef(uint32_t c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// The clipboard picture: two pixels per plan millimetre at 1:1.
constexpr double kCopyPixelsPerUnit = 0.2;

// Draws the grid (when on) and the selected rib: the view's OnDraw for every device.
void DrawSelected(const RibContext& ctx, RibCanvas& canvas, int index) {
    // The grid goes first, so that the rib's own fills and lines cover it.
    if (ctx.options.grid)
        DrawRibGrid(ctx, canvas, index);
    DrawRibByIndex(ctx, &canvas, index, true, nullptr);
}

} // namespace

// The painter is held by reference and must outlive the canvas. The map is applied here and not
// set on the painter, so pen widths and fonts stay in device pixels and the flipped y axis does
// not mirror the texts.
PainterRibCanvas::PainterRibCanvas(QPainter& painter, const QTransform& map, double pixelsPerUnit)
    : m_painter(painter), m_map(map), m_pixelsPerUnit(pixelsPerUnit) {}

void PainterRibCanvas::Begin(const RibFonts& fonts) {
    m_fonts = fonts;
}

// The position is stored already mapped, in device coordinates, so LineTo can draw from it
// directly.
void PainterRibCanvas::MoveTo(float x, float y) {
    m_pen = m_map.map(QPointF(x, y));
}

void PainterRibCanvas::LineTo(float x, float y, RibPen pen) {
    const QPointF to = m_map.map(QPointF(x, y));
    QPen p(Qt::black);
    switch (pen) {
    case RibPen::Solid:
        // Five units are half a millimetre on the plan, but the line keeps at least one pixel: at
        // 0.076 pixels per unit it would otherwise be 0.38 wide.
        p.setWidthF(std::max(1.0, 5 * m_pixelsPerUnit));
        break;
    case RibPen::Dotted:
        p.setStyle(Qt::DotLine);
        // Width 0 is Qt's cosmetic pen, one pixel wide at any scale.
        p.setWidth(0);
        break;
    case RibPen::DashDot:
        p.setStyle(Qt::DashDotLine);
        p.setWidth(0);
        break;
    case RibPen::Grid:
        p.setColor(QColor(192, 192, 192));
        p.setWidth(0);
        break;
    case RibPen::Thin:
        p.setWidth(0);
        break;
    }
    m_painter.setPen(p);
    m_painter.drawLine(m_pen, to);
    m_pen = to;
}

// Without an outline the pen has to be switched off, or the one left by the previous call would
// draw the edge. The brush is cleared at the end so that later shapes are not filled.
void PainterRibCanvas::Polygon(std::span<const RibPoint> points, uint32_t colour, bool outline) {
    QPolygonF polygon;
    for (const RibPoint& p : points)
        polygon << m_map.map(QPointF(p.x, p.y));
    m_painter.setBrush(FromColorRef(colour));
    if (outline) {
        QPen p(Qt::black);
        p.setWidthF(std::max(1.0, 5 * m_pixelsPerUnit));
        m_painter.setPen(p);
    } else {
        m_painter.setPen(Qt::NoPen);
    }
    m_painter.drawPolygon(polygon);
    m_painter.setBrush(Qt::NoBrush);
}

// Rotated text takes its size from nameHeight, other text from textUnits when that is positive,
// else from the point size. Sizes are held to at least 1 because Qt rejects zero.
void PainterRibCanvas::Text(float x, float y, const std::string& text, RibAlign align) {
    QFont font("Arial");
    if (align == RibAlign::LeftBaseRotated)
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(m_fonts.nameHeight * m_pixelsPerUnit))));
    else if (m_fonts.textUnits > 0)
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(m_fonts.textUnits * m_pixelsPerUnit))));
    else
        font.setPointSize(std::max(1, m_fonts.textPoints));
    m_painter.setFont(font);
    m_painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, m_painter.device());
    const QString s = QString::fromLatin1(text.c_str());
    const QPointF at = m_map.map(QPointF(x, y));
    const double width = metrics.horizontalAdvance(s);
    double dx = at.x(), dy = at.y();
    // drawText places the baseline, so top alignment moves down by the ascent and bottom alignment
    // up by the descent. CentreTop at (100, 50) with width 40 and ascent 12 is drawn from (80,
    // 62).
    switch (align) {
    case RibAlign::LeftTop:
        dy += metrics.ascent();
        break;
    case RibAlign::LeftBottom:
        dy -= metrics.descent();
        break;
    case RibAlign::CentreTop:
        dx -= width / 2, dy += metrics.ascent();
        break;
    case RibAlign::CentreBottom:
        dx -= width / 2, dy -= metrics.descent();
        break;
    case RibAlign::LeftBaseRotated: {
        // Runs downwards from its point, a quarter turn clockwise.
        m_painter.save();
        m_painter.translate(at);
        m_painter.rotate(90);
        m_painter.drawText(QPointF(0, 0), s);
        m_painter.restore();
        return;
    }
    }
    m_painter.drawText(QPointF(dx, dy), s);
}

// The box is in drawing units from the origin; mapRect yields an upright device rectangle although
// y is flipped.
void PainterRibCanvas::ClipTo(int width, int height) {
    m_painter.setClipRect(m_map.mapRect(QRectF(0, 0, width, height)));
}

void PainterRibCanvas::ClipToBox() {
    m_painter.setClipping(false);
}

// Answers in drawing units, so a height measured in pixels is divided by the scale: 15 pixels at
// 0.2 pixels per unit are 75 units.
float PainterRibCanvas::TextHeight() const {
    if (m_fonts.textUnits > 0)
        return static_cast<float>(m_fonts.textUnits);
    QFont font("Arial");
    font.setPointSize(std::max(1, m_fonts.textPoints));
    const QFontMetricsF metrics(font, m_painter.device());
    return static_cast<float>(metrics.height() / m_pixelsPerUnit);
}

// Print goes on with the same painter on the next page, so no clip may remain.
void PainterRibCanvas::End() {
    m_painter.setClipping(false);
}

QTransform RibScreenMapping(RibExtent e, int cw, int ch) {
    // An empty extent still maps, so a rib of no length shows its frame.
    const double wx = std::max(1.0, e.width * 21.0 / 20), wy = std::max(1.0, e.height * 11.0 / 10);
    // The smaller ratio fits the rib both ways. For 10000 by 500 units in 800 by 200 pixels,
    // 800/10500 is below 200/550 and wins.
    const double k = std::min(cw / wx, ch / wy);
    return QTransform(k, 0, 0, -k, cw / 40.0, ch * 19.0 / 20);
}

// Example: 5000 by 1000 units on 194 by 281 mm with offset 20 and index 5 give margin 20, a
// printable 1900 by 2770, scale 3 and a single page.
std::optional<RibPageLayout> RibPages(RibExtent e, double widthMm, double heightMm, double offsetX,
                                      int scaleIndex) {
    RibPageLayout l;
    l.margin = offsetX < 10 ? 150 : 20;
    l.printableWidth = static_cast<int>(widthMm * 10) - 2 * l.margin;
    l.printableHeight = static_cast<int>(heightMm * 10) - 2 * l.margin;
    if (l.printableWidth <= 0 || l.printableHeight <= 0)
        return std::nullopt;
    auto ceilDiv = [](double a, double b) { return static_cast<int>(std::ceil(a / b)); };
    // Index 5 fits the rib to the page with the smallest whole denominator. The floor of 1 keeps a
    // small rib from being enlarged and an empty one from causing a division by zero below.
    if (scaleIndex == 5)
        l.scale =
            std::max(1, std::max(ceilDiv(e.width, l.printableWidth), ceilDiv(e.height, l.printableHeight)));
    else
        l.scale = PrintScaleDenominator(scaleIndex, 1);
    l.across = ceilDiv(e.width / static_cast<double>(l.scale), l.printableWidth);
    l.down = ceilDiv((e.height + 50) / static_cast<double>(l.scale), l.printableHeight);
    // A rib of zero width needs 0 pages across; one is kept, since Print divides by this number to
    // find the row.
    if (l.across == 0 && l.down > 0)
        l.across = 1;
    if (l.down == 0 && l.across > 0)
        l.down = 1;
    return l;
}

QStringList RibDxfFilters() {
    return {"DXF-files (*.dxf)", "Alle Dateien (*.*)"};
}

CSpanteView::CSpanteView(std::shared_ptr<CRaumblickDoc> doc, const ViewerSettings& settings, QWidget* parent)
    : QWidget(parent), m_doc(std::move(doc)), m_settings(settings) {
    setObjectName("ribView");
    // Qt fills the pane white before paintEvent, which therefore leaves it blank when no rib is
    // selected.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    // The default chooser is a modal dialog; an empty string means cancelled. SetDxfFileChooser
    // can replace it.
    m_chooseDxfFile = [this] {
        QFileDialog dialog(this, "Save rib as DXF");
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix("dxf");
        dialog.setNameFilters(RibDxfFilters());
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().front()
                   : QString();
    };
}

// An index outside the document's ribs, or a view without a document, ends as -1, so the other
// methods need only test for a negative value.
void CSpanteView::SelectRib(int index) {
    m_selected = m_doc && index >= 0 && index < m_doc->m_ribCount ? index : -1;
    update();
}

// Options are read from the settings on every call, so a changed scale takes effect at the next
// paint or print.
RibContext CSpanteView::Context(RibOutput output) const {
    // Static, so that a context referring to this empty document stays valid after the return.
    static const CRaumblickDoc kNoDocument;
    const CRaumblickDoc& doc = m_doc ? *m_doc : kNoDocument;
    RibContext ctx{doc,
                   RibOptionsFromSettings(m_settings),
                   doc.GetSpantenUnterkante(m_settings.Used(&ViewerSettings::SpantePlus)),
                   {}};
    ctx.options.output = output;
    ctx.options.clientWidth = width();
    ctx.options.clientHeight = height();
    return ctx;
}

void CSpanteView::paintEvent(QPaintEvent*) {
    if (m_selected < 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const RibContext ctx = Context(RibOutput::Screen);
    // Without a canvas this call only measures; the mapping cannot be built before the extent is
    // known.
    const RibExtent e = DrawRibByIndex(ctx, nullptr, m_selected, false, nullptr);
    const QTransform map = RibScreenMapping(e, width(), height());
    PainterRibCanvas canvas(painter, map, map.m11());
    DrawSelected(ctx, canvas, m_selected);
}

bool CSpanteView::Print(QPrinter& printer) {
    if (m_selected < 0)
        return false;
    RibContext ctx = Context(RibOutput::Print);
    const QPageLayout page = printer.pageLayout();
    const int dpi = printer.resolution();
    const QRectF paintMm = page.paintRect(QPageLayout::Millimeter);
    const QRect paintPixels = page.paintRectPixels(dpi);
    RibExtent e = DrawRibByIndex(ctx, nullptr, m_selected, false, nullptr);
    const std::optional<RibPageLayout> layout =
        RibPages(e, paintMm.width(), paintMm.height(), paintPixels.left(), ctx.options.scaleIndex);
    if (!layout)
        return false;
    // The fitted scale is known only after the layout, so the extent is measured again with it
    // before the page origins use the height.
    if (ctx.options.scaleIndex == 5) {
        ctx.options.fitScale = layout->scale;
        e = DrawRibByIndex(ctx, nullptr, m_selected, false, nullptr);
    }
    const int pages = layout->across * layout->down;
    // With no page range set both numbers are 0 and all pages are printed; an end beyond the last
    // page is cut back.
    const int first = std::max(1, printer.fromPage());
    const int last = printer.toPage() > 0 ? std::min(printer.toPage(), pages) : pages;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double s = layout->scale;
    // An inch has 254 units: 1200 dpi at 1:4 gives 1200 / 254 / 4, about 1.18 pixels.
    const double k = dpi / 254.0 / s; // device pixels per drawing unit
    for (int n = first; n <= last; ++n) {
        if (n > first)
            printer.newPage();
        const int row = (n - 1) / layout->across, column = (n - 1) % layout->across;
        // ox and oy are the drawing coordinates of the page's top left corner. At 1:1 with margin
        // 150 and printable width 2670, column 1 starts at 2520, so x = 2670 falls exactly on its
        // inner margin.
        const double ox = (layout->printableWidth * column - layout->margin) * s;
        const double oy = (layout->margin + 50 - layout->printableHeight * row) * s + e.height;
        const QTransform map(k, 0, 0, -k, -ox * k, oy * k);
        PainterRibCanvas canvas(painter, map, k);
        // Crop strokes at the corners of the printable part of the page.
        const double left = ox, top = oy, right = ox + paintMm.width() * 10 * s,
                     bottom = oy - paintMm.height() * 10 * s, m = s * layout->margin;
        for (const QPointF corner : {QPointF(left + m, top - m), QPointF(right - m, top - m),
                                     QPointF(right - m, bottom + m), QPointF(left + m, bottom + m)}) {
            canvas.MoveTo(static_cast<float>(corner.x() - 50), static_cast<float>(corner.y()));
            canvas.LineTo(static_cast<float>(corner.x()), static_cast<float>(corner.y()), RibPen::Thin);
        }
        DrawSelected(ctx, canvas, m_selected);
    }
    painter.end();
    return true;
}

void CSpanteView::OnFilePrint() {
    if (m_selected < 0)
        return;
    QPrinter printer;
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        Print(printer);
}

void CSpanteView::OnFilePrintPreview() {
    if (m_selected < 0)
        return;
    QPrinter printer;
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, this);
    // The preview may ask for the pages repeatedly, for instance after a changed page setup, and
    // each request runs Print afresh on the printer it passes.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { Print(*p); });
    preview.exec();
}

std::unique_ptr<QMimeData> CSpanteView::CopyData() const {
    RibContext ctx = Context(RibOutput::Copy);
    // Changes only this call's context; the shared settings keep their scale.
    ctx.options.scaleIndex = 4;
    const RibExtent e = DrawRibByIndex(ctx, nullptr, m_selected, false, nullptr);
    if (m_selected < 0 || e.width > kRibCopyLimit)
        return nullptr;
    // The picture holds the rib with room below for the names of crossing ribs.
    const int below = 300;
    const QRectF units(0, 0, e.width, e.height + 100 + below);
    // With a height of 500 the box is 900 high: the rib's top lies at 100, its zero line at 600,
    // and 300 remain below.
    const QTransform svgMap(1, 0, 0, -1, 0, e.height + 100);

    QByteArray svg;
    QBuffer buffer(&svg);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setResolution(254); // one unit a tenth of a millimetre
    generator.setSize(units.size().toSize());
    generator.setViewBox(units);
    generator.setTitle("Rib");
    {
        // The generator completes the SVG when its painter ends, so this block must close before
        // the bytes are used.
        QPainter painter(&generator);
        PainterRibCanvas canvas(painter, svgMap, 1.0);
        DrawSelected(ctx, canvas, m_selected);
    }

    const double k = kCopyPixelsPerUnit;
    // At least one pixel each way, because a null image cannot be painted on.
    QImage image(std::max(1, static_cast<int>(units.width() * k)),
                 std::max(1, static_cast<int>(units.height() * k)), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PainterRibCanvas canvas(painter, QTransform(k, 0, 0, -k, 0, (e.height + 100) * k), k);
        DrawSelected(ctx, canvas, m_selected);
    }
    auto data = std::make_unique<QMimeData>();
    data->setData("image/svg+xml", svg);
    data->setImageData(image);
    return data;
}

bool CSpanteView::OnEditCopyRib() {
    if (m_selected < 0)
        return false;
    // The selection was checked above, so null can only mean that the rib is too long.
    std::unique_ptr<QMimeData> data = CopyData();
    if (!data) {
        platform::ShowMessage(kTextRibTooLongToCopy, platform::MB_OK | platform::MB_ICONSTOP);
        return false;
    }
    // The clipboard takes ownership of the data.
    QGuiApplication::clipboard()->setMimeData(data.release());
    return true;
}

bool CSpanteView::SaveRibAsDxfTo(const std::filesystem::path& path) const {
    return RibAsDxf(Context(RibOutput::Screen), m_selected).Save(path);
}

void CSpanteView::SaveRibAsDxf() {
    const QString file = m_chooseDxfFile ? m_chooseDxfFile() : QString();
    if (!file.isEmpty())
        SaveRibAsDxfTo(std::filesystem::path(file.toStdString()));
}

} // namespace raumblick
