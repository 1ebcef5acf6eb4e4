#include "track/shell/track_child_wnd.h"

#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"
#include "track/document/track_doc.h"
#include "track/shell/gleis_bar.h"
#include "track/shell/ruler_splitter.h"
#include "track/shell/track_app.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>

CTrackChildWnd::CTrackChildWnd(CTrackApp& app, CTrackDoc* doc)
    : m_app(app), m_pDoc(doc), m_pView(new CTrackView(doc)),
      m_pRulers(new CRulerSplitter(m_pView, app.m_bLargeButtons)) {
    m_pView->SetSettings(&app.GetViewSettings());
    m_pView->SetMouseSettingsSource([&app] {
        static constexpr int kGridSpaces[] = {5, 10, 20, 50, 100};
        const CTrackSettings& s = app.m_settings;
        MouseSettings mouse;
        mouse.autoConnect = s.AutoVerknuepfen != 0;
        mouse.keepMovingItems = s.VerschiebMausNichtAbbrechen != 0;
        mouse.gridCatch = s.Raster50.catchMode;
        mouse.gridSpace = kGridSpaces[std::clamp(s.Raster50.spaceIndex, 0, 4)];
        mouse.crosshair = s.Fadenkreuz != 0;
        mouse.contextMenuOnRight = s.MButton != 0;
        mouse.buttonAction = s.RButton;
        mouse.moveStep = s.VerschiebenDelta;
        mouse.turnStep = s.DrehenDelta;
        return mouse;
    });
    setWidget(m_pRulers);
    // The rulers follow the view's visible part and the pointer; the status pane shows the text
    // of the current position.
    m_pView->SetRulerSink([this](const platform::Rect& r, float zoom) {
        m_pRulers->UpdateRulers(0, r.left, r.top, r.right, r.bottom, 0, 0, zoom);
    });
    m_pView->SetPointerSink([this](float x, float y) { m_pRulers->UpdateRulers(3, 0, 0, 0, 0, x, y, 0); });
    m_pView->SetStatusSink([this](const std::string& text) {
        if (m_app.m_pActiveDoc == m_pDoc)
            m_app.m_strStatus = text;
    });
    m_pView->SetSymbolBarSink([&app] { app.ToggleGleisBarForDialog(); });
    m_pView->SetTypingSink([this](const QKeyEvent& key) {
        // The symbol bar's search field takes the key as if it had been typed there.
        if (!m_app.m_pSymbolBar)
            return;
        QLineEdit& search = m_app.m_pSymbolBar->SearchEdit();
        search.setFocus();
        QKeyEvent typed(QEvent::KeyPress, key.key(), key.modifiers(), key.text());
        QApplication::sendEvent(&search, &typed);
    });
    m_pView->SetContextMenuSink([this](const QPoint& at) { m_app.ShowPlanContextMenu(*this, at); });
    m_pRulers->ShowRulers(app.m_settings.Lineale != 0, true);
    UpdateTitle();
}

void CTrackChildWnd::AppendTargets(platform::CommandRoute& route) const {
    route.Append(&m_pView->Commands());
    route.Append(&m_app.PlanCommands());
    ChildFrameBase::AppendTargets(route);
}

CTrackChildWnd::~CTrackChildWnd() {
    // The view goes first: it draws its plan until it is gone.
    delete m_pView;
    m_pView = nullptr;
    m_app.CloseDocument(m_pDoc);
}

void CTrackChildWnd::UpdateTitle() {
    // Called on every idle pass: only a real change touches the window, whose title the main
    // frame and the window system show.
    const QString title =
        QString::fromStdString(platform::Cp1252ToUtf8(m_app.GetDocumentTitle(m_pDoc))) + "[*]";
    if (windowTitle() != title)
        setWindowTitle(title);
    if (isWindowModified() != m_pDoc->IsModified())
        setWindowModified(m_pDoc->IsModified());
}

bool CTrackChildWnd::CanClose() {
    if (!m_pDoc->IsModified())
        return true;
    // The framework's question before a modified plan closes.
    const std::string text = "Save changes to " + m_app.GetDocumentTitle(m_pDoc) + "?";
    switch (platform::ShowMessage(text, platform::MB_YESNOCANCEL | platform::MB_ICONEXCLAMATION)) {
    case platform::IDYES:
        return m_app.SaveDocument(*m_pDoc);
    case platform::IDNO:
        return true;
    default:
        return false;
    }
}
