// Printing the plan: the grid of pages over the print extent, each page drawn by the view's own
// drawing at the print scale with its header line and cut marks, the print dialog with the free
// page list, the preview, and the page grid shown over the plan on the screen.

#include "track/view/print_commands.h"

#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/gdi/qpainter_device.h"
#include "track/dialogs/help_link.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/command_ids.h"
#include "track/library/string_ids.h"
#include "track/view/track_view.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The print dialog's help topic.
constexpr unsigned kPrintDialogHelp = 159752;
constexpr platform::ColorRef kGridGrey = platform::Rgb(100, 100, 100);

// Texts of the string table are in code page 1252 while QString::fromStdString expects UTF-8, so
// without the conversion a character beyond ASCII would come out garbled.
QString Utf8(const std::string& cp1252) {
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

// "name (n pages, M1:scale)" as the print dialog names what it prints.
std::string PagesCaption(const std::string& caption, const PrintDialogRequest& request) {
    // Zoom counts units of 0.1 mm on paper per plan mm, so the scale is 10 / zoom, rounded here to
    // one decimal: zoom 10 gives 1.0, zoom 0.8 gives 125 x 0.1 = 12.5. The lower bound of 1e-6
    // avoids a division by zero when the grid is empty.
    const double scale = std::floor(100.0 / std::max(request.zoom, 1e-6f) + 0.5) * 0.1;
    return platform::ActiveStringTable().Format(request.pageCount == 1 ? IDS_PRINT_ONE_PAGE : IDS_PRINT_PAGES,
                                                caption.c_str(), static_cast<int>(request.pageCount), scale);
}

// The print dialog that stays open while its page list cannot be printed.
class PageListPrintDialog : public QPrintDialog {
public:
    PageListPrintDialog(QPrinter& printer, long long pageCount)
        : QPrintDialog(&printer), m_pageCount(pageCount) {}
    QLineEdit* pageList = nullptr;
    // QDialog sends both OK and Cancel through done(), so the check sits here. Returning without
    // calling the base leaves the dialog open with its text; Cancel passes unchecked.
    void done(int result) override {
        if (result == QDialog::Accepted && pageList != nullptr) {
            const std::string text = pageList->text().trimmed().toStdString();
            // The leading :: is needed, since QAbstractPrintDialog has an enumerator PageRange
            // that hides the global type inside this class.
            std::vector<::PageRange> pages;
            // ParsePageList reports an empty text as a syntax error, but here it means all pages,
            // so it must not reach the parser. Page numbers are int, hence the cap on the count.
            const PageListCheck check =
                text.empty()
                    ? PageListCheck::Valid
                    : ParsePageList(text, static_cast<int>(std::min<long long>(m_pageCount, INT_MAX)), pages);
            if (check != PageListCheck::Valid) {
                platform::ShowMessage(check == PageListCheck::TooLarge ? IDS_PAGE_NUMBER_TOO_LARGE
                                                                       : IDS_PAGE_LIST_HINT,
                                      platform::MB_OK | platform::MB_ICONERROR);
                pageList->setFocus();
                return;
            }
        }
        QPrintDialog::done(result);
    }

private:
    long long m_pageCount;
};

// The standard print dialog with a tab of its own for the free page list.
bool RunStandardPrintDialog(QPrinter& printer, PrintDialogRequest& request) {
    PageListPrintDialog dialog(printer, request.pageCount);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    auto* tab = new QWidget;
    tab->setWindowTitle(Utf8(platform::LoadString(IDS_PRINT_PAGES_TAB)));
    auto* layout = new QVBoxLayout(tab);
    const std::string what = request.sector ? "Print sector" : "Whole plan";
    layout->addWidget(new QLabel(Utf8(PagesCaption(what, request)), tab));
    layout->addWidget(new QLabel(Utf8(platform::LoadString(IDS_PAGE_LIST_HINT)), tab));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(Utf8(platform::LoadString(IDS_PRINT_PAGES_LABEL)), tab));
    auto* edit = new QLineEdit(tab);
    edit->setObjectName(QStringLiteral("pageList"));
    edit->setMaxLength(50);
    // After a refused list OnFilePrint runs the dialog again with the same request, so the text
    // typed before stands here to be corrected.
    edit->setText(QString::fromStdString(request.pageText));
    edit->setToolTip(Utf8(platform::LoadString(IDS_PAGE_LIST_HINT)));
    row->addWidget(edit, 1);
    layout->addLayout(row);
    dialog.pageList = edit;
    auto* help = new QPushButton(QStringLiteral("&Help"), tab);
    QObject::connect(help, &QPushButton::clicked, [] { ShowHelpContext(kPrintDialogHelp); });
    layout->addWidget(help, 0, Qt::AlignLeft);
    layout->addStretch(1);
    dialog.setOptionTabs({tab});
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Reached only after OK, so Cancel leaves the request as it was. Trimming makes a field of
    // blanks count as empty, which prints all pages.
    request.pageText = edit->text().trimmed().toStdString();
    return true;
}

// Puts the view's state of the screen back after a page was drawn for the printer.
struct ScreenState {
    // Keeps the index of the active slot alone; zoom values that CalcPageGrid writes into
    // m_map.m_zoom are not put back.
    explicit ScreenState(ViewMapping& map) : map(map), slot(map.m_zoomSlot) {}
    ~ScreenState() { map.m_zoomSlot = slot; }
    ScreenState(const ScreenState&) = delete;
    ScreenState& operator=(const ScreenState&) = delete;
    ViewMapping& map;
    int slot;
};

} // namespace

QPrinter& ThePlanPrinter() {
    // Kept to the very end of the program: the printer may outlive the application object.
    static QPrinter* printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

// Hands out the static itself, so a caller can assign another runner. An empty one is allowed:
// OnFilePrint then falls back to RunStandardPrintDialog.
PrintDialogRunner& ThePrintDialogRunner() {
    static PrintDialogRunner runner = RunStandardPrintDialog;
    return runner;
}

PrintPreviewRunner& ThePrintPreviewRunner() {
    static PrintPreviewRunner runner = [](QPrintPreviewDialog& dialog) { dialog.exec(); };
    return runner;
}

// Width and height stay as passed in when the layout reports no size, so the caller's paper from
// the settings remains in force.
void PaperSizeOf(const QPrinter& printer, float& width, float& height) {
    const QRectF r = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    if (r.width() > 0.0 && r.height() > 0.0) {
        width = static_cast<float>(r.width());
        height = static_cast<float>(r.height());
    }
}

void CTrackView::RegisterPrintCommands() {
    m_commands.On(ID_FILE_PRINT, [this] { OnFilePrint(); });
    m_commands.On(ID_FILE_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    m_commands.On(ID_FILE_PRINT_SECTOR, [this] { OnFilePrintSector(); });
    m_commands.OnUpdate(ID_FILE_PRINT_SECTOR, [this](platform::CommandUi& ui) {
        ui.Enable(m_pDoc != nullptr && m_pDoc->GetElementCount() > 0);
    });
    m_commands.On(ID_VIEW_ZOOM_CUTOUT, [this] { OnZoomCutout(); });
    m_commands.OnUpdate(ID_VIEW_ZOOM_CUTOUT,
                        [this](platform::CommandUi& ui) { ui.Enable(m_map.CanZoomIn()); });
}

// Has a side effect: m_map.m_zoom goes in by reference and receives the computed zoom when the
// plan is fitted to one page (slot 6). m_printExtent must be set before, by SetPlanExtent or
// PrintSector.
PageGrid CTrackView::CalcPageLayout(const PrintSetting& setting) {
    return CalcPageGrid(m_printExtent, setting, m_map.m_zoom);
}

void CTrackView::DrawPageGrid(platform::Device& dc) {
    if (!m_pageLayout || dc.IsPrinting() || m_map.m_zoomSlot >= kPrintScaleSlot || m_pDoc == nullptr)
        return;
    // The grid shows what File/Print would print: the whole plan, unless the print dialog or a
    // print sector holds an extent of its own.
    if (!m_printDialogOpen && !m_printSectorChosen) {
        m_pDoc->RecalcExtents(); // a deleted element no longer widens it
        SetPlanExtent(false);
    }
    const PrintSetting setting = TheTrackDocApp().PrintSettings();
    const ScreenState screen(m_map);
    const PageGrid grid = CalcPageLayout(setting);
    if (grid.Count() <= 0 || grid.zoom <= 0.0f)
        return;
    const float z = GetZoom();
    const double f = 1.0 / grid.zoom;
    // Plan length covered by one page: 190 mm of paper are 190 plan mm at zoom 10 (1:1) and 1900
    // at zoom 1 (1:10).
    const double pageW = f * 10.0 * grid.pageWidth;  // plan mm
    const double pageH = f * 10.0 * grid.pageHeight; // plan mm
    // The extent is ordered min x, max x, min y, max y. Columns run right from the smallest x,
    // rows down from the largest y.
    const double minX = m_printExtent[0];
    const double maxY = m_printExtent[3];

    const platform::PenGuard pen(dc, platform::Pen::Solid(0, kGridGrey));
    const platform::BrushGuard brush(dc, platform::Brush::NullBrush());
    // Unlike pen, brush and font, these three have no guard; the old values are put back by hand
    // at the end, so a return in between would leave them changed on the device.
    const platform::ColorRef oldText = dc.SetTextColor(kGridGrey);
    const int oldMode = dc.SetBkMode(platform::TRANSPARENT);
    const unsigned oldAlign = dc.SetTextAlign(platform::TA_CENTER | platform::TA_BASELINE);
    platform::Font font;
    font.face = "Arial";
    // z x 25 x f x the shorter page side in tenths of a point, in the logical 0.1 mm units.
    const double tenthsOfPoint = z * 25.0 * f * std::min(grid.pageWidth, grid.pageHeight);
    // Example at 1:1 with a 190 mm page and z = 10: 10 x 25 x 0.1 x 190 = 4750 tenths, or 475
    // points, which is 1676 units or 168 mm. The sign asks for character height rather than cell
    // height, and at least 1 is kept because 0 would mean a default size.
    font.height = -std::max(1, ViewMapping::RoundToInt(tenthsOfPoint * 0.1 * 254.0 / 72.0));
    const platform::FontGuard fontGuard(dc, font);

    // Only the pages that reach into what is drawn.
    const platform::Rect clip = GetClipBox(dc);
    // Clamped before the cast, since converting a double outside the range of int is undefined. -1
    // is kept for a place before the grid, so that a clip lying wholly left of it or above it
    // gives an end index of -1 and the loops do not run.
    auto index = [](double v) { return static_cast<int>(std::clamp(v, -1.0, 2e9)); };
    const int c0 = std::max(0, index(std::floor((clip.left / z - minX) / pageW)));
    const int c1 = std::min(grid.columns - 1, index(std::floor((clip.right / z - minX) / pageW)));
    // Rows count downwards while y grows upwards, so the first row comes from clip.bottom, the
    // larger y here, and the last from clip.top.
    const int r0 = std::max(0, index(std::floor((maxY - clip.bottom / z) / pageH)));
    const int r1 = std::min(grid.rows - 1, index(std::floor((maxY - clip.top / z) / pageH)));
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const int left = ViewMapping::RoundToInt((minX + pageW * c) * z);
            // The same expression gives the left edge of column c + 1, so adjoining frames round
            // to the same line.
            const int right = ViewMapping::RoundToInt((minX + pageW * (c + 1)) * z);
            const int top = ViewMapping::RoundToInt((maxY - pageH * r) * z);
            const double bottomMm = maxY - pageH * (r + 1);
            const int bottom = ViewMapping::RoundToInt(bottomMm * z);
            dc.Rectangle(platform::Rect{left, top, right, bottom});
            // Numbers run along the rows from 1: with 3 columns, row 1 and column 2 give 3 + 2 + 1
            // = 6. The product is formed in long long because it can exceed int.
            const long long number = static_cast<long long>(r) * grid.columns + c + 1;
            dc.TextOut((left + right) / 2, ViewMapping::RoundToInt((bottomMm + 5.0) * z),
                       std::to_string(number));
        }
    }
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldText);
}

void CTrackView::PrintPage(QPainter& painter, double dpi, const PrintSetting& setting, const PageGrid& grid,
                           int page) {
    if (grid.columns <= 0 || page < 0)
        return;
    // Here page counts from 0, the reverse of the numbering in DrawPageGrid: with 3 columns, page
    // 5 is row 1, column 2, the frame numbered 6.
    const int row = page / grid.columns;
    const int column = page % grid.columns;
    const float z = grid.zoom;
    const int left = static_cast<int>(setting.Left()) * 10;
    const int top = static_cast<int>(setting.Top()) * 10;
    const int pageW = ViewMapping::RoundToInt(grid.pageWidth * 10.0);
    const int pageH = ViewMapping::RoundToInt(grid.pageHeight * 10.0);
    // Logical units are 0.1 mm of paper, y up; the window's origin is the paper's upper left corner.
    const platform::Point org{
        ViewMapping::RoundToInt(z * m_printExtent[0] + column * 10.0 * grid.pageWidth - left),
        ViewMapping::RoundToInt(z * m_printExtent[3] - row * 10.0 * grid.pageHeight + top)};
    const int deviceExt = ViewMapping::RoundToInt(dpi * 10.0);

    // Whatever the drawing leaves behind, the screen's state comes back.
    struct Restore {
        CTrackView& view;
        // Restore is filled by position below, so these five must keep the order of that list; a
        // swap between them would still compile.
        int slot, hint, changed, pointCount, extraHandles;
        std::string status;
        std::array<PlanPointF, 160> points;
        ~Restore() {
            view.m_map.m_zoomSlot = slot;
            view.m_map.m_savedZoomSlot = slot;
            view.m_lastHint = hint;
            view.m_changed = changed;
            view.m_statusText = std::move(status);
            view.m_points = points;
            view.m_pointCount = pointCount;
            view.m_extraHandles = extraHandles;
            // OnDraw last ran for the printer, so the next paint of the screen has to draw afresh.
            view.m_cacheValid = false;
        }
    } restore{*this,        m_map.m_zoomSlot, m_lastHint,   m_changed,
              m_pointCount, m_extraHandles,   m_statusText, m_points};

    platform::QPainterDevice dc(painter, true);
    // 2540 units of 0.1 mm are 10 inches, matched by ten times the dpi in pixels: 3000 at 300 dpi.
    // The negative height in the viewport turns y upwards.
    dc.SetWindowExt({2540, 2540});
    dc.SetViewportExt({deviceExt, -deviceExt});
    // Example at zoom 10 with minimum x 0, a page width of 190 and a left margin of 10: column 1
    // gives 1900 - 100 = 1800 for the paper's edge, and the page's own area starts at 1900, where
    // column 0 ended.
    dc.SetWindowOrg(org);
    dc.SetViewportOrg({0, 0});
    // With y upwards the top is the larger value. That is why the cut marks widen the clip by
    // adding to top and subtracting from bottom, and why it is normalized before use.
    const platform::Rect pageRect{org.x + left, org.y - top, org.x + left + pageW, org.y - top - pageH};
    platform::Rect clip = pageRect;
    if (setting.cutMarks) {
        // 50 units are 5 mm, the length of a cross arm; without the widening the arms in the
        // margin would be cut off.
        clip.left -= 50;
        clip.top += 50;
        clip.right += 50;
        clip.bottom -= 50;
    }
    dc.SetClipRect(clip.Normalized());
    m_map.m_savedZoomSlot = m_map.m_zoomSlot;
    // Selects the print scale for OnDraw and keeps the index within slots 2 to 7, whatever the
    // setting holds.
    m_map.m_zoomSlot = std::clamp(setting.slot, 2, 7);
    m_lastHint = 0; // every layer, whatever update the screen waits for
    OnDraw(dc);

    if (setting.cutMarks) {
        const platform::Point corners[] = {{pageRect.left, pageRect.top},
                                           {pageRect.right, pageRect.top},
                                           {pageRect.left, pageRect.bottom},
                                           {pageRect.right, pageRect.bottom}};
        // White discs of 2.5 mm radius clear the plan away under the marks. They must come before
        // the crosses, which they would otherwise cover.
        for (const platform::Point& p : corners) {
            const platform::PenGuard white(dc, platform::Pen::Solid(0, platform::Rgb(255, 255, 255)));
            const platform::BrushGuard fill(dc, platform::Brush::SolidBrush(platform::Rgb(255, 255, 255)));
            dc.Ellipse(platform::Rect{p.x - 25, p.y + 25, p.x + 25, p.y - 25});
        }
        const platform::PenGuard black(dc, platform::Pen::Solid(0, 0));
        for (const platform::Point& p : corners) {
            dc.MoveTo(p.x - 50, p.y);
            dc.LineTo(p.x + 50, p.y);
            dc.MoveTo(p.x, p.y - 50);
            dc.LineTo(p.x, p.y + 50);
        }
    }
    if (setting.header) {
        // The header may lie in the margin, outside the clip of the page.
        dc.ClearClip();
        const QDateTime now = QDateTime::currentDateTime();
        const QLocale locale;
        const std::string when = platform::Utf8ToCp1252((locale.toString(now.date(), QLocale::ShortFormat) +
                                                         ' ' + now.time().toString(QStringLiteral("hh:mm")))
                                                            .toStdString());
        std::string name = m_pDoc == nullptr ? std::string() : m_pDoc->GetPathName().string();
        name = name.empty() && m_pDoc != nullptr ? m_pDoc->GetTitle() : platform::Utf8ToCp1252(name);
        const std::string text = PrintHeaderText(when, name, z, page + 1, grid.Count());
        platform::Font font;
        font.face = "Arial";
        font.height = -ViewMapping::RoundToInt(10.0 * 254.0 / 72.0); // 10 points
        const platform::FontGuard fontGuard(dc, font);
        dc.SetTextAlign(platform::TA_LEFT | platform::TA_BOTTOM);
        dc.SetBkMode(platform::OPAQUE);
        dc.SetBkColor(platform::Rgb(255, 255, 255));
        dc.SetTextColor(0);
        // Because of TA_BOTTOM the text stands above y. With headerTop that is the lower edge of
        // the page area, otherwise the lower edge of the sheet, on A4 2970 units below org.y.
        const int y =
            setting.headerTop ? pageRect.bottom : org.y - ViewMapping::RoundToInt(setting.paperHeight * 10.0);
        dc.TextOut(pageRect.left + 25, y, text);
    }
}

// An empty list means all pages. False says that nothing was printed; once the painter has begun
// the result is true, even if a later page cannot be started. The caller must have set
// m_printExtent.
bool CTrackView::PrintPlan(QPrinter& printer, const PrintSetting& setting,
                           const std::vector<PageRange>& pages) {
    if (m_pDoc == nullptr)
        return false;
    const ScreenState screen(m_map);
    const PageGrid grid = CalcPageLayout(setting);
    if (grid.Count() <= 0) {
        platform::ShowMessage(IDS_PRINT_EMPTY_PLAN, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    // Page numbers are int from here on, in PageRange as in PrintPage, so a larger grid is
    // refused.
    if (grid.Count() > INT_MAX) {
        platform::ShowMessage(platform::ActiveStringTable().Format(IDS_PRINT_TOO_MANY_PAGES, grid.Count()),
                              platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    const std::vector<PageRange> list =
        pages.empty() ? std::vector<PageRange>{{1, static_cast<int>(grid.Count())}} : pages;
    if (setting.coordinates)
        m_pDoc->MarkPrintCoordinates(setting.coordinateEvery);
    // Puts the painter's origin at the corner of the sheet, from which PrintPage measures its
    // margins; otherwise the printer's own margins would shift the page.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        platform::ShowMessage(IDS_PRINT_NOT_STARTED, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    const double dpi = printer.resolution();
    const long long sheets = SheetCount(list);
    for (long long k = 0; k < sheets; ++k) {
        // Pages in the list count from 1, and 0 means past its end. PrintPage counts from 0, hence
        // page - 1 below.
        const int page = PageOfSheet(list, k);
        if (page <= 0 || page > grid.Count())
            break;
        // Beginning the painter already opened the first sheet, so a new one is asked for only
        // between sheets.
        if (k > 0 && !printer.newPage())
            break;
        PrintPage(painter, dpi, setting, grid, page - 1);
    }
    painter.end();
    viewport()->update();
    return true;
}

void CTrackView::OnFilePrint() {
    if (m_pDoc == nullptr)
        return;
    const bool sector = m_printSectorChosen;
    PrintSetting setting = TheTrackDocApp().PrintSettings();
    // Scale and slot of the sector go into this local copy alone; the saved print settings keep
    // theirs.
    if (sector) {
        setting.slot = kPrintScaleSlot;
        setting.scale = m_printSectorScale;
    } else {
        m_pDoc->RecalcExtents();
        SetPlanExtent(false);
    }
    const std::array<int, 4>& e = m_pDoc->PlanExtents();
    if (m_pDoc->GetElementCount() == 0 || e[1] < e[0] || e[3] < e[2]) {
        platform::ShowMessage(IDS_PRINT_EMPTY_PLAN, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    QPrinter& printer = ThePlanPrinter();
    PrintDialogRequest request;
    request.sector = sector;
    std::vector<PageRange> pages;
    for (;;) {
        PaperSizeOf(printer, setting.paperWidth, setting.paperHeight);
        PageGrid grid;
        {
            const ScreenState screen(m_map);
            grid = CalcPageLayout(setting);
        }
        request.pageCount = grid.Count();
        request.zoom = grid.zoom;
        // The screen can be repainted while the dialog runs; the flag keeps DrawPageGrid from
        // replacing m_printExtent meanwhile.
        m_printDialogOpen = true;
        const bool accepted = ThePrintDialogRunner() ? ThePrintDialogRunner()(printer, request)
                                                     : RunStandardPrintDialog(printer, request);
        m_printDialogOpen = false;
        if (!accepted) {
            if (m_pageLayout)
                InvalidatePlan(), viewport()->update();
            return;
        }
        // The paper may have been changed in the dialog, and with it the number of pages. A list
        // the dialog accepted for the old paper is therefore checked again against the new count.
        PaperSizeOf(printer, setting.paperWidth, setting.paperHeight);
        {
            const ScreenState screen(m_map);
            request.pageCount = CalcPageLayout(setting).Count();
        }
        // ParsePageList leaves the vector alone on a bad list, and an empty vector stands for all
        // pages, so each round starts from an empty one.
        pages.clear();
        if (request.pageText.empty())
            break;
        const int most = static_cast<int>(std::min<long long>(request.pageCount, INT_MAX));
        const PageListCheck check = ParsePageList(request.pageText, most, pages);
        if (check == PageListCheck::Valid)
            break;
        platform::ShowMessage(check == PageListCheck::TooLarge ? IDS_PAGE_NUMBER_TOO_LARGE
                                                               : IDS_PAGE_LIST_HINT,
                              platform::MB_OK | platform::MB_ICONERROR);
    }
    PrintPlan(printer, setting, pages);
}

void CTrackView::OnFilePrintPreview() {
    if (m_pDoc == nullptr)
        return;
    m_pDoc->RecalcExtents();
    SetPlanExtent(false);
    const std::array<int, 4>& e = m_pDoc->PlanExtents();
    if (m_pDoc->GetElementCount() == 0 || e[1] < e[0] || e[3] < e[2]) {
        platform::ShowMessage(IDS_PRINT_EMPTY_PLAN, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    QPrintPreviewDialog dialog(&ThePlanPrinter(), this);
    // The preview emits this again when its page set-up changes, so settings and paper size are
    // read anew on each call, from the printer it passes.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
        PrintSetting setting = TheTrackDocApp().PrintSettings();
        PaperSizeOf(*printer, setting.paperWidth, setting.paperHeight);
        PrintPlan(*printer, setting, {});
    });
    if (ThePrintPreviewRunner())
        ThePrintPreviewRunner()(dialog);
    else
        dialog.exec();
}

// Extent and flag must be set before OnFilePrint, which otherwise takes the extent of the whole
// plan. The call returns after the dialog and the printing are done; then the flag is cleared, so
// that the next print and the repainted grid cover the whole plan again.
void CTrackView::PrintSector(const std::array<int, 4>& extent, float scale) {
    m_printExtent = extent;
    m_printSectorChosen = true;
    m_printSectorScale = scale;
    OnFilePrint();
    m_printSectorChosen = false;
    if (m_pageLayout) {
        InvalidatePlan();
        viewport()->update();
    }
}
