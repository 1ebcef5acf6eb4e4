// The plan as a picture file: the view's own drawing of the plan, or of the marked elements,
// into a picture of the size the user chooses, written as a BMP or a JPEG.

#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/gdi/qpainter_device.h"
#include "track/document/image_size.h"
#include "track/document/plan_picture.h"
#include "track/document/track_doc.h"
#include "track/library/string_ids.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <span>

namespace {

// The wait cursor while the picture is drawn and written; none without a window program.
class WaitCursor {
public:
    WaitCursor() : m_set(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        if (m_set)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() {
        if (m_set)
            QApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_set;
};

} // namespace

void CTrackView::DrawExportPicture(platform::Device& dc, bool markedOnly) {
    // Whatever the drawing leaves behind, the screen's state comes back on every path.
    struct Restore {
        CTrackView& view;
        int hint;
        int changed;
        std::string status;
        std::array<PlanPointF, 160> points;
        int pointCount;
        int extraHandles;
        ~Restore() {
            view.m_map.m_zoomSlot = view.m_map.m_savedZoomSlot;
            view.m_lastHint = hint;
            view.m_changed = changed;
            view.m_statusText = std::move(status);
            view.m_points = points;
            view.m_pointCount = pointCount;
            view.m_extraHandles = extraHandles;
            // The painter's last pass was the picture's: the screen's picture is drawn anew
            // before anything is drawn over it.
            view.m_cacheValid = false;
        }
    } restore{*this, m_lastHint, m_changed, m_statusText, m_points, m_pointCount, m_extraHandles};
    m_map.m_savedZoomSlot = m_map.m_zoomSlot;
    m_map.m_zoomSlot = markedOnly ? kMarkedSlot : kPreviewSlot;
    // An update that added an element would draw only that one: the picture draws every layer.
    m_lastHint = m_lastHint == 4 ? 4 : 0;
    OnDraw(dc);
}

bool CTrackView::ExportPicture(const std::filesystem::path& path, bool jpeg) {
    if (m_pDoc == nullptr)
        return false;
    CTrackDoc& doc = *m_pDoc;
    doc.RecalcExtents();
    const bool marked = doc.MarkedCount() > 0;
    const std::array<int, 4> extent = marked ? doc.MarkedExtents() : doc.PlanExtents();
    // No elements (or only base plates, which the plan's extent leaves out): nothing to draw.
    if (doc.GetElementCount() == 0 || extent[1] < extent[0] || extent[3] < extent[2]) {
        platform::ShowMessage(IDS_EXPORT_EMPTY_PLAN, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    const std::array<int, 4> savedExtent = m_printExtent;
    SetPlanExtent(marked);
    const std::array<int, 4> e = m_printExtent;
    m_printExtent = savedExtent;
    const int planWidth = e[1] - e[0];
    const int planHeight = e[3] - e[2];

    ImageSizeValues size = ImageSizeFor(planWidth, planHeight);
    QImage picture;
    for (;;) {
        if (!doc.AskPictureSize(jpeg, size))
            return false;
        if (PlanPictureFits(size.width, size.height)) {
            picture = QImage(size.width, size.height, QImage::Format_RGB32);
            if (!picture.isNull())
                break;
        }
        platform::ShowMessage(IDS_IMAGE_TOO_LARGE, platform::MB_OK | platform::MB_ICONERROR);
    }

    const WaitCursor wait;
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        platform::QPainterDevice dc(painter);
        // The extent fills the picture: plan mm (zoom 1 at slots 8 and 9) to pixels, y up.
        dc.SetWindowOrg({e[0], e[3]});
        dc.SetWindowExt({planWidth, -planHeight});
        dc.SetViewportOrg({0, 0});
        dc.SetViewportExt({size.width, size.height});
        dc.SetClipRect(platform::Rect{e[0], e[2], e[1], e[3]});
        DrawExportPicture(dc, marked);
    }
    viewport()->update();

    const std::size_t stride = static_cast<std::size_t>(picture.bytesPerLine()) / 4;
    const std::span<const uint32_t> pixels(reinterpret_cast<const uint32_t*>(picture.constBits()),
                                           stride * static_cast<std::size_t>(picture.height()));
    const std::string error =
        WritePlanPicture(path, size.width, size.height, pixels, stride, jpeg, size.bits24);
    if (!error.empty()) {
        platform::ShowMessage(platform::ActiveStringTable().Format(IDS_PICTURE_NOT_WRITTEN, error.c_str()),
                              platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    return true;
}
