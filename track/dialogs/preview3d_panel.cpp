#include "track/dialogs/preview3d_panel.h"

#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/document/track_doc_app.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"

#include <QGuiApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QTimer>
#include <QWindow>

namespace {

constexpr int kPollMs = 100;

} // namespace

CPreview3dPanel::CPreview3dPanel(QWidget* parent) : QWidget(parent) {
    m_status = new QLabel(this);
    m_status->setObjectName(QString::number(kStatusId));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    m_status->hide();
    m_poll = new QTimer(this);
    m_poll->setInterval(kPollMs);
    connect(m_poll, &QTimer::timeout, this, [this] { PollReport(); });
}

CPreview3dPanel::~CPreview3dPanel() {
    m_preview.Close();
}

const char* CPreview3dPanel::NoEmbeddingText() {
    return "The 3D preview needs an X11 display.";
}

void CPreview3dPanel::SetStatus(const std::string& text) {
    m_status->setText(QString::fromStdString(platform::Cp1252ToUtf8(text)));
    m_status->setVisible(!text.empty());
}

void CPreview3dPanel::Stop() {
    m_poll->stop();
    m_preview.Close();
    SetStatus({});
}

void CPreview3dPanel::ShowDefinition(const CGleisDef* def, const Switches& switches) {
    Stop();
    update();
    if (def == nullptr) {
        SetStatus(platform::LoadString(IDS_NO_SYMBOL_FOR_3D));
        return;
    }
    if (!HasPreview3dData(*def)) {
        SetStatus(platform::LoadString(IDS_NO_3D_DATA));
        return;
    }
    CTrackDocApp& app = TheTrackDocApp();
    if (app.DisplayColourDepth() < 16)
        platform::ShowMessage(IDS_3D_COLOUR_DEPTH, platform::MB_ICONEXCLAMATION);
    // The panel's own native window is the host the view places itself in.
    const uint32_t host = static_cast<uint32_t>(winId());
    const std::filesystem::path exportPath = app.GetDataDir() + "track.tr3";
    const CPreview3d::Result result =
        m_preview.Start(*def, switches.catenaryVariant, app.View3dProgram(), exportPath,
                        Preview3dSwitchArgument(switches.textures, switches.focusBack, host), host);
    if (result == CPreview3d::Result::kNotStarted) {
        platform::ShowMessage(IDS_3D_VIEW_NOT_FOUND, platform::MB_ICONSTOP);
        SetStatus(platform::LoadString(IDS_NO_3D_DATA));
        return;
    }
    if (result == CPreview3d::Result::kStarted)
        m_poll->start();
}

void CPreview3dPanel::PollReport() {
    const Preview3dReport report = m_preview.PollReport();
    if (report.state == Preview3dReport::kNone) {
        // A view that ended without an answer leaves nothing to wait for.
        if (!m_preview.Running())
            m_poll->stop();
        return;
    }
    m_poll->stop();
    if (report.state == Preview3dReport::kFailed) {
        m_preview.Close();
        SetStatus(NoEmbeddingText());
        return;
    }
    PlaceView();
}

void CPreview3dPanel::PlaceView() {
    const Preview3dReport& report = m_preview.Report();
    if (report.state != Preview3dReport::kEmbedded || QGuiApplication::platformName() != "xcb")
        return;
    // The view is a child of our window: moving it there is ours to do, as for any child.
    if (QWindow* view = QWindow::fromWinId(report.window)) {
        view->setGeometry(0, 0, width(), height());
        delete view; // only the wrapper; the view's window stays
    }
}

void CPreview3dPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Static 745 in the lower two thirds of the panel.
    m_status->setGeometry(0, height() / 3, width(), height() - height() / 3);
    PlaceView();
}
