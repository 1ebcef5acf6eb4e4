#include "track/shell/main_frame.h"

#include "platform/base/cp1252.h"
#include "track/document/track_doc.h"
#include "track/library/command_ids.h"
#include "track/shell/track_app.h"
#include "track/shell/track_child_wnd.h"
#include "track/view/track_view.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

QIcon CMainFrame::ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal s = size;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(58, 122, 70));
        p.drawRoundedRect(QRectF(0.5, 0.5, s - 1.0, s - 1.0), s / 6.0, s / 6.0);
        const QRectF oval(s * 0.16, s * 0.28, s * 0.68, s * 0.44);
        // Bed, then the two rails on either side of the centre line.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(230, 199, 96), s * 0.16));
        p.drawRoundedRect(oval, oval.height() / 2.0, oval.height() / 2.0);
        const qreal gauge = s * 0.045;
        p.setPen(QPen(QColor(40, 40, 40), std::max(1.0, s / 32.0)));
        for (qreal d : {-gauge, gauge}) {
            const QRectF rail = oval.adjusted(d, d, -d, -d);
            p.drawRoundedRect(rail, rail.height() / 2.0, rail.height() / 2.0);
        }
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

CMainFrame::CMainFrame(CTrackApp& app) : m_app(app) {
    setWindowTitle(kAppTitle);
    setWindowIcon(ProgramIcon());
    resize(1024, 768);
    setAcceptDrops(true);
    BuildFileMenu();
    connect(MdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
        auto* active = dynamic_cast<CTrackChildWnd*>(w);
        if (!active)
            return;
        m_app.m_pActiveDoc = active->GetDocument();
        m_app.m_pActiveView = active->GetView();
        MarkCurrentView(active);
    });
}

CMainFrame::~CMainFrame() {
    // The plan windows close while this frame is still whole: they report to the application.
    MdiArea()->disconnect(this);
    for (QMdiSubWindow* w : MdiArea()->subWindowList())
        delete w;
}

void CMainFrame::BuildFileMenu() {
    QMenu* file = menuBar()->addMenu("&File");
    file->addAction(CommandAction(ID_FILE_NEW, "&New\tCtrl+N"));
    file->addAction(CommandAction(ID_FILE_OPEN, "&Open...\tCtrl+O"));
    file->addAction(CommandAction(ID_FILE_SAVE, "&Save\tCtrl+S"));
    file->addAction(CommandAction(ID_FILE_SAVE_AS, "Save &As..."));
    // The recent plans, shown when there are any.
    QAction* recentSeparator = file->addSeparator();
    for (unsigned i = 0; i < unsigned(CTrackApp::kRecentFiles); ++i)
        file->addAction(CommandAction(ID_FILE_MRU_FILE1 + i));
    file->addSeparator();
    file->addAction(CommandAction(ID_APP_EXIT, "E&xit"));
    connect(file, &QMenu::aboutToShow, this, [this, recentSeparator] {
        const std::size_t count = m_app.RecentFiles().size();
        recentSeparator->setVisible(count > 0);
        for (unsigned i = 0; i < unsigned(CTrackApp::kRecentFiles); ++i)
            FindAction(ID_FILE_MRU_FILE1 + i)->setVisible(i < count);
        UpdateCommandUi();
    });
    FindAction(ID_FILE_NEW)->setShortcut(QKeySequence::New);
    FindAction(ID_FILE_OPEN)->setShortcut(QKeySequence::Open);
    FindAction(ID_FILE_SAVE)->setShortcut(QKeySequence::Save);

    platform::CommandTarget& app = m_app.Commands();
    app.On(ID_FILE_NEW, [this] { m_app.OnFileNew(); });
    app.On(ID_FILE_OPEN, [this] { m_app.OnFileOpen(); });
    app.On(ID_APP_EXIT, [this] { close(); });
    constexpr unsigned kLastRecent = ID_FILE_MRU_FILE1 + CTrackApp::kRecentFiles - 1;
    app.OnRange(ID_FILE_MRU_FILE1, kLastRecent,
                [this](platform::CommandId id) { m_app.OpenRecentFile(int(id - ID_FILE_MRU_FILE1)); });
    app.OnUpdateRange(ID_FILE_MRU_FILE1, kLastRecent, [this](platform::CommandUi& ui) {
        const std::size_t index = ui.id - ID_FILE_MRU_FILE1;
        const auto& files = m_app.RecentFiles();
        ui.Enable(index < files.size());
        if (index < files.size()) {
            // "&1 /plans/oval.tra": an '&' of the name is doubled so that it shows.
            std::string name = platform::Utf8ToCp1252(files[index]);
            for (std::size_t at = name.find('&'); at != std::string::npos; at = name.find('&', at + 2))
                name.insert(at, 1, '&');
            ui.SetText("&" + std::to_string(index + 1) + " " + name);
        }
    });
    Commands().On(ID_FILE_SAVE, [this] {
        if (m_app.m_pActiveDoc)
            m_app.SaveDocument(*m_app.m_pActiveDoc);
    });
    Commands().On(ID_FILE_SAVE_AS, [this] {
        if (m_app.m_pActiveDoc)
            m_app.SaveDocument(*m_app.m_pActiveDoc, true);
    });
    auto needsPlan = [this](platform::CommandUi& ui) { ui.Enable(m_app.m_pActiveDoc != nullptr); };
    Commands().OnUpdate(ID_FILE_SAVE, needsPlan);
    Commands().OnUpdate(ID_FILE_SAVE_AS, needsPlan);
}

CTrackChildWnd* CMainFrame::CreatePlanWindow(CTrackDoc* doc) {
    const bool first = MdiArea()->subWindowList().isEmpty();
    auto* child = new CTrackChildWnd(m_app, doc);
    // Every plan window gets a size of its own to come back to when it is restored; the first one
    // then opens maximised.
    const QSize area = MdiArea()->size().width() > 200 ? MdiArea()->size() : size();
    child->resize(std::max(480, area.width() * 3 / 4), std::max(360, area.height() * 3 / 4));
    AddChild(child);
    if (first)
        child->showMaximized();
    m_app.m_pActiveDoc = doc;
    m_app.m_pActiveView = child->GetView();
    MarkCurrentView(child);
    return child;
}

void CMainFrame::UpdateFrameTitle() {
    QString title = kAppTitle;
    bool maximised = false;
    bool modified = false;
    if (auto* active = dynamic_cast<CTrackChildWnd*>(ActiveChild())) {
        maximised = active->isMaximized();
        modified = active->GetDocument()->IsModified();
        // The MDI area names a maximised window with its title as set, "[*]" modified mark
        // included, which the window system shows as "*" while this window is marked modified.
        title += maximised ? " - [" + active->windowTitle() + "]"
                           : " - " +
                                 QString::fromStdString(
                                     platform::Cp1252ToUtf8(m_app.GetDocumentTitle(active->GetDocument()))) +
                                 "[*]";
    }
    // While a plan window is maximised the MDI area adds " - [plan]" to whatever title this
    // window has, so it gets the bare program name; otherwise the whole title.
    if (windowTitle() != title)
        setWindowTitle(maximised ? QString(kAppTitle) : title);
    // The active plan's modified mark shows in the program's title too.
    modified = modified && windowTitle().contains("[*]");
    if (isWindowModified() != modified)
        setWindowModified(modified);
}

void CMainFrame::MarkCurrentView(CTrackChildWnd* active) {
    // Only the active view keeps its plan's end positions up to date while it draws.
    for (platform::ChildFrameBase* c : Children())
        if (auto* plan = dynamic_cast<CTrackChildWnd*>(c))
            plan->GetView()->SetCurrentView(plan == active);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            m_app.OpenDocumentFile(url.toLocalFile().toStdString());
    event->acceptProposedAction();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // Every plan window may refuse (unsaved changes kept); the program ends only when all closed.
    for (QMdiSubWindow* w : MdiArea()->subWindowList())
        if (!w->close()) {
            event->ignore();
            return;
        }
    event->accept();
    QCoreApplication::quit();
}
