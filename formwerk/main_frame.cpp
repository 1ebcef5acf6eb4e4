/*
 * Builds the editor's main window and connects its menus, symbol bar, keys and status bar to the
 * commands. CommandTable is turned into one QAction per entry, and menus and symbol bar share
 * these actions. A triggered action goes through ExecuteCommand along a route of view, document,
 * frame and application, and UpdateCommandUi asks the same route for the enabled and checked
 * states. The constructor sets up the view and document first, then the menus, then the symbol
 * bar, which needs the finished actions. Closing the window passes through closeEvent, which can
 * refuse it.
 */
#include "formwerk/main_frame.h"

#include "formwerk/editor_help.h"
#include "formwerk/formwerk_commands.h"
#include "formwerk/formwerk_doc.h"
#include "formwerk/formwerk_view.h"
#include "platform/base/cp1252.h"
#include "platform/ui/lock_keys.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

namespace formwerk {

namespace {

constexpr const char* kWindowTitle = "Formwerk (editor for BRAMBEL 3D)";
constexpr const char* kSymbolBarText = "Symbol bar";

// A prompt holds two texts divided by a line feed: "Opens a model\nOpen" gives the status text
// "Opens a model" here and the tip "Open" in TipOf. Without a line feed the whole prompt is status
// text and the tip is empty.
QString StatusOf(const char* prompt) {
    const QString text = QString::fromUtf8(prompt);
    const qsizetype br = text.indexOf('\n');
    return br < 0 ? text : text.left(br);
}

QString TipOf(const char* prompt) {
    const QString text = QString::fromUtf8(prompt);
    const qsizetype br = text.indexOf('\n');
    return br < 0 ? QString() : text.mid(br + 1);
}

// The symbol bar's own pictures, drawn at 32 x 30 (the large bar) and scaled for the small one.
QIcon DrawnIcon(CommandId id) {
    QPixmap pixmap(32, 30);
    // A new pixmap has undefined contents, so it must be cleared before anything is drawn on it.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    switch (id) {
    case kInsertColor:
        p.setBrush(QColor(200, 40, 40));
        p.drawEllipse(3, 3, 16, 16);
        p.setBrush(QColor(40, 160, 40));
        p.drawEllipse(13, 3, 16, 16);
        p.setBrush(QColor(40, 60, 200));
        p.drawEllipse(8, 12, 16, 16);
        break;
    case kInsertTexture:
        // Odd rows are shifted by 3 pixels, half the 6 pixel spacing, which gives the brick
        // pattern. The rightmost brick ends at 4 + 18 + 3 + 5 = 30 and stays inside the 32 pixels.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                p.fillRect(4 + 6 * x + (y % 2) * 3, 3 + 6 * y, 5, 5, QColor(170, 80, 50));
        break;
    case kInsertRailing:
        p.drawLine(2, 8, 30, 8);
        for (int x = 4; x <= 28; x += 8)
            p.drawLine(x, 8, x, 28);
        break;
    case kInsertWindow:
        p.setBrush(QColor(170, 210, 240));
        p.drawRect(6, 3, 20, 24);
        p.drawLine(16, 3, 16, 27);
        p.drawLine(6, 15, 26, 15);
        break;
    case kInsertStairs:
        p.drawPolyline(QPolygon({QPoint(2, 28), QPoint(2, 22), QPoint(9, 22), QPoint(9, 16), QPoint(16, 16),
                                 QPoint(16, 10), QPoint(23, 10), QPoint(23, 4), QPoint(30, 4)}));
        break;
    case kViewSnow:
        p.setPen(QPen(QColor(60, 110, 200), 2));
        // Three strokes through the centre, turned by 0, 60 and 120 degrees, make a star with six
        // arms. Saving and restoring the painter keeps the shifts and rotations from adding up.
        for (int a = 0; a < 3; ++a) {
            p.save();
            p.translate(16, 15);
            p.rotate(60 * a);
            p.drawLine(0, -12, 0, 12);
            p.restore();
        }
        break;
    case kView3d:
        p.setBrush(QColor(230, 200, 120));
        p.drawPolygon(QPolygon({QPoint(4, 10), QPoint(20, 10), QPoint(20, 27), QPoint(4, 27)}));
        p.setBrush(QColor(200, 160, 80));
        p.drawPolygon(QPolygon({QPoint(20, 10), QPoint(28, 3), QPoint(28, 20), QPoint(20, 27)}));
        p.setBrush(QColor(250, 230, 170));
        p.drawPolygon(QPolygon({QPoint(4, 10), QPoint(12, 3), QPoint(28, 3), QPoint(20, 10)}));
        break;
    case kSelectionColour:
        // drawPie counts angles in sixteenths of a degree, counterclockwise from three o'clock.
        // Starting at 90 with a span of 180 fills the left half, starting at 270 the right half.
        p.setBrush(QColor(220, 40, 40));
        p.drawPie(4, 3, 24, 24, 90 * 16, 180 * 16);
        p.setBrush(QColor(40, 190, 40));
        p.drawPie(4, 3, 24, 24, 270 * 16, 180 * 16);
        break;
    case kContextHelp: {
        p.drawLine(4, 4, 4, 24);
        p.drawLine(4, 4, 16, 16);
        QFont font = p.font();
        font.setPixelSize(20);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(30, 70, 170));
        p.drawText(QRect(14, 2, 18, 28), Qt::AlignCenter, "?");
        break;
    }
    default:
        // The null icon is the sign for StandardIcon to go on to the style's pictures.
        return {};
    }
    return QIcon(pixmap);
}

// A drawn picture takes precedence over the style's. For a command known to neither switch the
// icon stays null, and the action shows its text alone.
QIcon StandardIcon(CommandId id) {
    if (QIcon drawn = DrawnIcon(id); !drawn.isNull())
        return drawn;
    QStyle* style = QApplication::style();
    switch (id) {
    case kFileNew:
        return style->standardIcon(QStyle::SP_FileIcon);
    case kFileOpen:
        return style->standardIcon(QStyle::SP_DialogOpenButton);
    case kFileSave:
        return style->standardIcon(QStyle::SP_DialogSaveButton);
    case kEditUndo:
        return style->standardIcon(QStyle::SP_ArrowBack);
    case kEditCut:
        return style->standardIcon(QStyle::SP_DialogDiscardButton);
    case kEditCopy:
        return style->standardIcon(QStyle::SP_FileDialogContentsView);
    case kEditPaste:
        return style->standardIcon(QStyle::SP_DialogApplyButton);
    case kAppAbout:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    default:
        return {};
    }
}

} // namespace

// 96 dpi is the unscaled size. The integer division rounds down: 18 at 120 dpi gives 22, not 22.5.
int ScaleForDpi(int value, int dpi) {
    return value * dpi / 96;
}

// At 96 dpi the scaled 18 x 17 is raised to the minimum of 23 x 21. From 192 dpi on, the width
// reaches 36 and the large bar with its fixed sizes takes over; at 191 dpi it is still 35 and the
// small pictures stay.
BarSizes BarSizesForDpi(int dpi) {
    const int width = std::max(ScaleForDpi(18, dpi), 23);
    const int height = std::max(ScaleForDpi(17, dpi), 21);
    if (width >= 36)
        return {48, 44, 32, 30, true};
    return {width, height, 16, 15, false};
}

// The document is built on *m_view, and members are initialised in the order of their declaration
// in the class, so m_view has to be declared before m_doc.
CMainFrame::CMainFrame(FormwerkSettings& settings, const platform::CommandTarget* appCommands,
                       QWidget* parent)
    : QMainWindow(parent), m_settings(settings), m_appCommands(appCommands),
      m_view(new CFormwerkView(settings, this)), m_doc(std::make_unique<CFormwerkDoc>(*m_view)) {
    setObjectName("formwerkFrame");
    setCentralWidget(m_view);
    m_view->SetDocument(m_doc.get());
    m_view->SetStatusSink([this](const QString& text) { statusBar()->showMessage(text); });
    // The title depends on the document's name and on the modified state, which change separately;
    // the hook covers the first and the signal below it the second.
    m_doc->SetTitleHook([this] { UpdateTitle(); });
    connect(m_view->document(), &QTextDocument::modificationChanged, this, [this] { UpdateTitle(); });

    // The order is fixed: BuildSymbolBar takes its actions from m_actions, which BuildMenus fills.
    // The other way round the bar would have no buttons.
    BuildMenus();
    BuildSymbolBar();

    m_lineIndicator = new QLabel(this);
    m_lineIndicator->setObjectName("lineIndicator");
    // Room for a four-digit line number is reserved from the start, so the pane does not change
    // its width while the caret moves through such a text.
    m_lineIndicator->setMinimumWidth(m_lineIndicator->fontMetrics().horizontalAdvance("Row 0000") + 8);
    statusBar()->addPermanentWidget(m_lineIndicator);
    connect(m_view, &QPlainTextEdit::cursorPositionChanged, this, [this] { UpdateLineIndicator(); });
    // The signal comes only when the caret moves, so the first text has to be set by hand.
    UpdateLineIndicator();
    // ---- editor shell ----
    m_lockPanes = new platform::LockKeyPanes(*statusBar());
    m_lockPanes->SetReader(&platform::ReadLockKeys);
    m_help = new EditorHelp(*this);
    m_commands.On(kContextHelp, [this] { m_help->EnterHelpMode(); });

    m_commands.On(kViewToolbar, [this] { m_symbolBar->setVisible(!m_symbolBar->isVisible()); });
    // isVisibleTo answers whether the bar would be visible if the frame were shown. The check mark
    // is therefore right even before the frame appears, when isVisible would still say no.
    m_commands.OnUpdate(kViewToolbar,
                        [this](platform::CommandUi& ui) { ui.SetCheck(m_symbolBar->isVisibleTo(this)); });
    m_commands.On(kViewStatusBar, [this] { statusBar()->setVisible(!statusBar()->isVisible()); });
    m_commands.OnUpdate(kViewStatusBar,
                        [this](platform::CommandUi& ui) { ui.SetCheck(statusBar()->isVisibleTo(this)); });
    m_commands.On(kAppExit, [this] { close(); });

    // The view's one-second timer: the autosave counts its ticks.
    m_secondTimer.setInterval(1000);
    connect(&m_secondTimer, &QTimer::timeout, this, [this] { m_view->OnTimerTick(); });
    m_secondTimer.start();
    UpdateTitle();
}

// The members go first and the child widgets afterwards in the QWidget destructor, so m_doc is
// destroyed while the view it refers to still exists.
CMainFrame::~CMainFrame() = default;

// Gives nullptr for an id without a table entry. The numbered recent-file actions are kept in
// m_recentActions and are not found here, apart from the placeholder stored under kFileMru1.
QAction* CMainFrame::Action(CommandId id) const {
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

// Goes through the table once, so its order decides the order of the menus and of the items in
// them. An entry without a menu still gets its action, for its keys and for the symbol bar.
void CMainFrame::BuildMenus() {
    std::map<std::string, QMenu*> menus;
    for (const CommandEntry& entry : CommandTable()) {
        auto* action = new QAction(this);
        action->setObjectName(QString::number(entry.id));
        QString text = entry.item ? QString::fromUtf8(entry.item) : TipOf(entry.prompt);
        // Text after a tab is the key name as a menu would print it, and it is cut off here
        // because the keys are set as real shortcuts below: "Open\tCtrl+O" becomes "Open".
        if (const qsizetype tab = text.indexOf('\t'); tab >= 0)
            text.truncate(tab);
        action->setText(text);
        action->setStatusTip(StatusOf(entry.prompt));
        if (const QString tip = TipOf(entry.prompt); !tip.isEmpty())
            action->setToolTip(tip);
        action->setIcon(StandardIcon(entry.id));
        QList<QKeySequence> keys;
        for (const char* key : entry.keys)
            if (key)
                keys.push_back(QKeySequence(QString::fromLatin1(key)));
        action->setShortcuts(keys);
        // The keys work while the view has the focus, also when the bars are hidden.
        action->setShortcutContext(Qt::WindowShortcut);
        // Shortcuts belong to the widget an action is added to. Adding it to the frame keeps the
        // keys working for commands in no menu and when the bars are hidden.
        addAction(action);
        // The handler runs long after the loop has ended, so it captures a copy of the id and not
        // the loop's reference.
        const CommandId id = entry.id;
        connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
        m_actions[id] = action;
        if (!entry.menu)
            continue;
        // A reference into the map: the assignment below stores the new menu there, and later
        // entries with the same menu name find it instead of adding a second one.
        QMenu*& menu = menus[entry.menu];
        if (!menu)
            menu = menuBar()->addMenu(QString::fromUtf8(entry.menu));
        // A menu that is still empty gets no separator, so none stands at its top.
        if (entry.separatorBefore && !menu->isEmpty())
            menu->addSeparator();
        // The single table entry grows into a placeholder and kRecentFileCount further actions.
        // Their ids are counted up from kFileMru1, so the ids directly behind it must stay
        // reserved for recent files.
        if (id == kFileMru1) {
            // The recent files take this place; "Last file" stands there while the list is empty.
            m_recentPlaceholder = action;
            menu->addAction(action);
            for (std::size_t i = 0; i < kRecentFileCount; ++i) {
                auto* recent = new QAction(this);
                recent->setObjectName(QString::number(kFileMru1 + i));
                recent->setStatusTip(StatusOf(entry.prompt));
                const std::size_t index = i;
                connect(recent, &QAction::triggered, this,
                        [this, index] { ExecuteCommand(static_cast<CommandId>(kFileMru1 + index)); });
                menu->addAction(recent);
                m_recentActions.push_back(recent);
            }
            continue;
        }
        menu->addAction(action);
    }
    // Sets the texts and visibility at once; until then the placeholder and the empty recent
    // entries would all show.
    UpdateRecentFiles();
}

void CMainFrame::BuildSymbolBar() {
    m_symbolBar = addToolBar(QString::fromUtf8(kSymbolBarText));
    m_symbolBar->setObjectName("symbolBar");
    // A window without a screen is treated as 96 dpi, which gives the small pictures.
    const int dpi = screen() ? static_cast<int>(screen()->logicalDotsPerInchX()) : 96;
    const BarSizes sizes = BarSizesForDpi(dpi);
    m_symbolBar->setIconSize(QSize(sizes.imageWidth, sizes.imageHeight));
    for (CommandId id : SymbolBarButtons()) {
        // An id of 0 in the list stands for a separator. An id that has no action is passed over.
        if (id == 0)
            m_symbolBar->addSeparator();
        else if (QAction* action = Action(id))
            m_symbolBar->addAction(action);
    }
}

// Has to be called again when the list in the settings changes, since the menu holds copies of the
// names. Entries beyond the list are hidden, not deleted, and files beyond the number of actions
// are not shown. The placeholder is visible exactly while the list is empty.
void CMainFrame::UpdateRecentFiles() {
    const std::size_t n = m_settings.recentFiles.size();
    for (std::size_t i = 0; i < m_recentActions.size(); ++i) {
        QAction* a = m_recentActions[i];
        a->setVisible(i < n);
        // The number becomes the key to press in the open menu, as in "&1 house.fwk". The path is
        // inserted last, so a "%1" inside a file name is not taken for a place to fill.
        if (i < n)
            a->setText(
                QString("&%1 %2").arg(i + 1).arg(QString::fromStdString(m_settings.recentFiles[i].string())));
    }
    if (m_recentPlaceholder)
        m_recentPlaceholder->setVisible(n == 0);
}

// The order goes from the innermost target to the outermost: view, document, frame, application.
// The route holds pointers to their command maps and is built afresh for each use. The
// application's commands may be absent.
platform::CommandRoute CMainFrame::Route() const {
    platform::CommandRoute route;
    route.Append(&m_view->Commands());
    route.Append(&m_doc->Commands());
    route.Append(&m_commands);
    if (m_appCommands)
        route.Append(m_appCommands);
    return route;
}

bool CMainFrame::ExecuteCommand(CommandId id) {
    return Route().Dispatch(id);
}

void CMainFrame::UpdateCommandUi() {
    const platform::CommandRoute route = Route();
    auto apply = [&](CommandId id, QAction* action) {
        const platform::CommandUi ui = route.Update(id);
        action->setEnabled(ui.enabled);
        // An action becomes checkable the first time its command reports a check and stays so
        // afterwards; commands that never report one remain plain items.
        if (ui.checked != 0 && !action->isCheckable())
            action->setCheckable(true);
        // Qt flips a checkable action by itself when it is clicked, so the mark is set again from
        // the command's real state.
        if (action->isCheckable())
            action->setChecked(ui.checked != 0);
    };
    // kFileMru1 is left out because the map holds the placeholder under that id. The loop below
    // asks for the recent files one by one, the third as kFileMru1 + 2, and the placeholder itself
    // stays disabled.
    for (auto& [id, action] : m_actions)
        if (id != kFileMru1)
            apply(id, action);
    for (std::size_t i = 0; i < m_recentActions.size(); ++i)
        apply(static_cast<CommandId>(kFileMru1 + i), m_recentActions[i]);
    if (m_recentPlaceholder)
        m_recentPlaceholder->setEnabled(false);
}

// A modified document named "house" gives "house* - " followed by the program title.
void CMainFrame::UpdateTitle() {
    setWindowTitle(QString::fromStdString(m_doc->Title()) + (m_doc->IsModified() ? "*" : "") + " - " +
                   QString::fromUtf8(kWindowTitle));
}

void CMainFrame::UpdateLineIndicator() {
    // CaretLine counts from 0, the display from 1.
    m_lineIndicator->setText(QString("Line %1").arg(m_view->CaretLine() + 1));
}

// The check comes first, so a refused close changes nothing: the settings keep their value and the
// timer goes on counting. Without a check the window simply closes. The Exit command calls close()
// and takes this way too.
void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_closeCheck && !m_closeCheck()) {
        event->ignore();
        return;
    }
    m_settings.maximize = isMaximized();
    // No tick may reach the view's autosave count once the window is closed.
    m_secondTimer.stop();
    event->accept();
}

} // namespace formwerk
