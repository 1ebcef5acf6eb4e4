#include "track/shell/track_child_wnd.h"

#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"
#include "track/document/track_doc.h"
#include "track/shell/track_app.h"
#include "track/view/track_view.h"

#include <algorithm>

CTrackChildWnd::CTrackChildWnd(CTrackApp& app, CTrackDoc* doc)
    : m_app(app), m_pDoc(doc), m_pView(new CTrackView(doc, this)) {
    m_pView->SetSettings(&app.GetViewSettings());
    m_pView->SetMouseSettingsSource([&app] {
        static constexpr int kGridSpaces[] = {5, 10, 20, 50, 100};
        const CTrackSettings& s = app.m_settings;
        MouseSettings mouse;
        mouse.autoConnect = s.AutoVerknuepfen != 0;
        mouse.keepMovingItems = s.VerschiebMausNichtAbbrechen != 0;
        mouse.gridCatch = s.Raster50.catchMode;
        mouse.gridSpace = kGridSpaces[std::clamp(s.Raster50.spaceIndex, 0, 4)];
        return mouse;
    });
    setWidget(m_pView);
    UpdateTitle();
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
