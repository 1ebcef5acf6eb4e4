// File/Export and the pictures Edit/Copy puts on the clipboard: the view draws the plan with its
// painter at the picture slot's zoom into a metafile, a DXF sink or a picture, and the file is
// written atomically, so a failed export keeps the old file.

#include "platform/base/atomic_file.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/gdi/emf_device.h"
#include "platform/gdi/null_device.h"
#include "platform/gdi/qpainter_device.h"
#include "track/document/edit_prompts.h"
#include "track/document/gleis.h"
#include "track/document/image_size.h"
#include "track/document/plan_export.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/dxf_sink.h"
#include "track/library/string_ids.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <algorithm>

namespace {

constexpr char kEmfDescription[] = "Brambel EMF-Export";
constexpr int kExtentMargin = 10;
constexpr int kReach = 1000000000;

// Runs its function when the scope ends, however it ends.
template <class F> class ScopeExit {
public:
    explicit ScopeExit(F f) : m_f(std::move(f)) {}
    ~ScopeExit() { m_f(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F m_f;
};

bool IsEmpty(const std::array<int, 4>& e) {
    return e[0] > e[1] || e[2] > e[3];
}

// The extent widened by the margin. Elements out at the ends of the int range (a damaged plan)
// are held to a range whose width still fits an int.
std::array<int, 4> Widened(const std::array<int, 4>& e) {
    auto held = [](int v) { return std::clamp(v, -kReach, kReach); };
    return {held(e[0]) - kExtentMargin, held(e[1]) + kExtentMargin, held(e[2]) - kExtentMargin,
            held(e[3]) + kExtentMargin};
}

bool WriteExportFile(const std::filesystem::path& path, std::string_view bytes) {
    const std::string error = platform::WriteFileAtomic(path, bytes);
    if (error.empty())
        return true;
    platform::ShowMessage(platform::ActiveStringTable().Format(IDS_EXPORT_NOT_WRITTEN, error.c_str()),
                          platform::MB_OK | platform::MB_ICONERROR);
    return false;
}

void ReportNothingToExport() {
    platform::ShowMessage(IDS_EXPORT_EMPTY_PLAN, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

} // namespace

void CTrackView::OnFileExport() {
    CEditPrompts* prompts = CurrentEditPrompts();
    if (m_pDoc == nullptr || prompts == nullptr)
        return;
    CTrackDocApp& app = TheTrackDocApp();
    int filterIndex = app.ExportFilterIndex();
    for (;;) {
        const std::string chosen =
            prompts->AskExportFile(*m_pDoc, kExportDialogTitle, kExportFilter, filterIndex);
        if (chosen.empty())
            return;
        app.SetExportFilterIndex(filterIndex);
        const std::string path = ExportPathFor(chosen, filterIndex);
        switch (ExportKindOf(path)) {
        case ExportKind::Emf:
            ExportEmf(path);
            return;
        case ExportKind::Dxf:
            ExportDxf(path);
            return;
        case ExportKind::Bmp:
            ExportPicture(path, false);
            return;
        case ExportKind::Jpeg:
            ExportPicture(path, true);
            return;
        case ExportKind::Unknown:
            break;
        }
        platform::ShowMessage(IDS_EXPORT_NO_VALID_TYPE, platform::MB_OK);
    }
}

std::optional<CTrackView::ExportSubject> CTrackView::ExportSubjectOf(bool forCopy) {
    if (m_pDoc == nullptr || m_pDoc->GetElementCount() == 0)
        return std::nullopt;
    ExportSubject subject;
    if (m_pDoc->MarkedCount() > 0) {
        // The marked extents grow only with ends recorded while marked: taken afresh.
        m_pDoc->RecalcExtents();
        if (IsEmpty(m_pDoc->MarkedExtents()))
            return std::nullopt;
        subject.extent = Widened(m_pDoc->MarkedExtents());
        subject.slot = kMarkedSlot;
        return subject;
    }
    if (forCopy) {
        // Copy without marks takes the current element: its picture alone.
        CGleis* current = m_pDoc->GetCurrentPos();
        if (current == nullptr)
            return std::nullopt;
        const platform::Rect b = current->m_rcBounds.Rect().Normalized();
        subject.extent = Widened({b.left, b.right, b.top, b.bottom});
        subject.only = {current};
        return subject;
    }
    m_pDoc->RecalcExtents();
    if (IsEmpty(m_pDoc->PlanExtents()))
        return std::nullopt;
    subject.extent = Widened(m_pDoc->PlanExtents());
    return subject;
}

void CTrackView::DrawExport(platform::Device& dc, const ExportSubject& subject, DxfTextSink* dxf) {
    const int savedSlot = m_map.m_zoomSlot;
    const std::array<int, 4> savedExtent = m_printExtent;
    const ScopeExit restore([this, savedSlot, savedExtent] {
        m_planPainter.SetOnlyElements(nullptr);
        m_map.m_zoomSlot = savedSlot;
        m_map.m_savedZoomSlot = savedSlot;
        m_printExtent = savedExtent;
        // The painter's last pass was this one: the screen's picture is drawn anew.
        m_cacheValid = false;
    });
    m_map.m_savedZoomSlot = savedSlot;
    m_map.m_zoomSlot = subject.slot;
    m_printExtent = subject.extent;
    if (!subject.only.empty())
        m_planPainter.SetOnlyElements(&subject.only);
    PlanPaintPass pass = MakePass(dc);
    const float zoom = pass.zoom;
    pass.clip = platform::Rect{
        ViewMapping::RoundToInt(subject.extent[0] * zoom), ViewMapping::RoundToInt(subject.extent[2] * zoom),
        ViewMapping::RoundToInt(subject.extent[1] * zoom), ViewMapping::RoundToInt(subject.extent[3] * zoom)};
    pass.hint = 4; // the whole drawing, whatever update the screen waits for
    pass.lifted = nullptr;
    pass.currentView = false;
    pass.background = platform::Rgb(255, 255, 255);
    pass.dxfSink = dxf;
    m_planPainter.Paint(dc, pass);
    viewport()->update();
}

std::string CTrackView::EmfBytes(const ExportSubject& subject) {
    const float zoom = m_map.m_zoom[static_cast<std::size_t>(subject.slot)];
    platform::EmfDevice dc(kEmfDescription);
    // One logical unit a device unit, y up, the extent's upper left corner at the origin.
    dc.SetWindowOrg({ViewMapping::RoundToInt(subject.extent[0] * zoom),
                     ViewMapping::RoundToInt(subject.extent[3] * zoom)});
    dc.SetWindowExt({1, -1});
    DrawExport(dc, subject, nullptr);
    return dc.Bytes();
}

bool CTrackView::ExportEmf(const std::filesystem::path& path) {
    const std::optional<ExportSubject> subject = ExportSubjectOf(false);
    if (!subject) {
        ReportNothingToExport();
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ScopeExit cursor([] { QApplication::restoreOverrideCursor(); });
    return WriteExportFile(path, EmfBytes(*subject));
}

bool CTrackView::ExportDxf(const std::filesystem::path& path) {
    const std::optional<ExportSubject> subject = ExportSubjectOf(false);
    if (!subject) {
        ReportNothingToExport();
        return false;
    }
    // The entities come in plan mm from the interpreter; the device only carries the state
    // (pens, fonts) they are written with.
    DxfTextSink sink;
    platform::NullDevice dc;
    OnPrepareDC(dc);
    DrawExport(dc, *subject, &sink);
    return WriteExportFile(path, DxfFileBytes(subject->extent, sink.Text()));
}

std::unique_ptr<QMimeData> CTrackView::CopiedElementsMimeData() {
    const std::optional<ExportSubject> subject = ExportSubjectOf(true);
    if (!subject)
        return nullptr;
    auto mime = std::make_unique<QMimeData>();
    const std::string emf = EmfBytes(*subject);
    mime->setData(QStringLiteral("image/emf"), QByteArray(emf.data(), static_cast<qsizetype>(emf.size())));

    // The picture keeps the extent's aspect, 1000 pixels on its longer side.
    const std::array<int, 4>& e = subject->extent;
    const int w = std::max(1, e[1] - e[0]);
    const int h = std::max(1, e[3] - e[2]);
    const ImageSizeValues size = ImageSizeFor(w, h);
    const float zoom = m_map.m_zoom[static_cast<std::size_t>(subject->slot)];
    QImage image(size.width, size.height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        platform::QPainterDevice dc(painter);
        dc.SetWindowOrg({ViewMapping::RoundToInt(e[0] * zoom), ViewMapping::RoundToInt(e[3] * zoom)});
        dc.SetWindowExt({ViewMapping::RoundToInt(w * zoom), -ViewMapping::RoundToInt(h * zoom)});
        dc.SetViewportExt({size.width, size.height});
        DrawExport(dc, *subject, nullptr);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.save(&buffer, "PNG"))
        mime->setData(QStringLiteral("image/png"), png);
    return mime;
}
