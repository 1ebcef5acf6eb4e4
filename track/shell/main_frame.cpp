#include "track/shell/main_frame.h"

#include "platform/base/cp1252.h"
#include "platform/base/ini_file.h"
#include "platform/base/string_table.h"
#include "track/document/track_doc.h"
#include "track/library/command_ids.h"
#include "track/library/string_ids.h"
#include "track/shell/command_icons.h"
#include "track/shell/customizable_toolbar.h"
#include "track/shell/main_menu.h"
#include "track/shell/shell_helpers.h"
#include "track/shell/track_app.h"
#include "track/shell/track_child_wnd.h"
#include "track/view/track_view.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QIconEngine>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <optional>

namespace {

constexpr int kProgramIconSizes[] = {16, 32, 48, 64};

// The program's picture at one size: a green tile with an oval of track on it.
QPixmap DrawProgramPicture(int size) {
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
    return pixmap;
}

// The program's icon draws each of its sizes when it is first asked for: a start shows only the
// smallest. Any other request (another size, another look than the normal one, painting) goes to
// the icon of all sizes, so that it gets the pictures Qt makes from them.
class ProgramIconEngine final : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Whole().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Drawn(size, mode) ? size : Whole().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Drawn(size, mode) ? Picture(size.width()) : Whole().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        if (Drawn(size, mode) || scale <= 1.0)
            return pixmap(size, mode, state);
        return Whole().pixmap((QSizeF(size) / scale).toSize(), scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (int size : kProgramIconSizes)
                sizes.push_back(QSize(size, size));
        return sizes;
    }
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }

private:
    struct Pictures {
        std::array<QPixmap, std::size(kProgramIconSizes)> sizes;
        QIcon whole;
    };

    static bool Drawn(const QSize& size, QIcon::Mode mode) {
        return mode == QIcon::Normal && size.width() == size.height() &&
               std::find(std::begin(kProgramIconSizes), std::end(kProgramIconSizes), size.width()) !=
                   std::end(kProgramIconSizes);
    }
    QPixmap Picture(int size) {
        const auto i =
            std::size_t(std::find(std::begin(kProgramIconSizes), std::end(kProgramIconSizes), size) -
                        std::begin(kProgramIconSizes));
        if (m_pictures->sizes[i].isNull())
            m_pictures->sizes[i] = DrawProgramPicture(size);
        return m_pictures->sizes[i];
    }
    const QIcon& Whole() {
        if (m_pictures->whole.isNull())
            m_pictures->whole = CMainFrame::ProgramIconOfAllSizes();
        return m_pictures->whole;
    }

    std::shared_ptr<Pictures> m_pictures = std::make_shared<Pictures>();
};

} // namespace

QIcon CMainFrame::ProgramIcon() {
    // Made once and shared (the program, every window and the about box show it); the pictures
    // go with the application object.
    static QIcon* made = nullptr;
    if (made)
        return *made;
    made = new QIcon(new ProgramIconEngine);
    qAddPostRoutine([] {
        delete made;
        made = nullptr;
    });
    return *made;
}

QIcon CMainFrame::ProgramIconOfAllSizes() {
    QIcon icon;
    for (int size : kProgramIconSizes)
        icon.addPixmap(DrawProgramPicture(size));
    return icon;
}

namespace {

// The panes after the message pane: their ids and the texts their widths are made for.
struct PaneLayout {
    unsigned id;
    const char* sizing;
};
constexpr PaneLayout kPanes[] = {
    {ID_INDICATOR_STATUS, "M\xC3\xA4"
                          "2200##, Ebene 0123456789012345#, #0000.0# cm"},
    {ID_INDICATOR_DISTANCE, "<- 00000 ->"},
    {ID_INDICATOR_X, "+00000"},
    {ID_INDICATOR_Y, "+00000"},
};

QString Utf8(const std::string& cp1252) {
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

} // namespace

const std::vector<unsigned>& CMainFrame::ToolBar1Buttons() {
    static const std::vector<unsigned> ids = {ID_FILE_NEW,
                                              ID_FILE_OPEN,
                                              ID_FILE_SAVE,
                                              0,
                                              ID_FILE_PRINT_PREVIEW,
                                              ID_FILE_PRINT,
                                              ID_FILE_PRINT_SECTOR,
                                              ID_ITEMS_LIST,
                                              0,
                                              ID_FILE_LOAD_PROFILE,
                                              0,
                                              ID_VIEW_3D_HEIGHTS,
                                              ID_VIEW_3D_SHOW,
                                              0,
                                              ID_VIEW_ZOOM_OUT,
                                              ID_VIEW_ZOOM_IN,
                                              ID_VIEW_ZOOM_CUTOUT,
                                              ID_VIEW_ZOOM_OUT_CUTOUT,
                                              ID_VIEW_ZOOM_FULLSCREEN,
                                              0,
                                              ID_EDIT_UNDO,
                                              ID_EDIT_REDO,
                                              ID_EDIT_SELECT_TRACKS,
                                              ID_EDIT_SELECT_SECTION,
                                              ID_EDIT_SELECT_BETWEEN,
                                              ID_EDIT_CUT,
                                              ID_EDIT_COPY,
                                              ID_EDIT_PASTE,
                                              0,
                                              ID_EDIT_ROTATE,
                                              ID_EDIT_CURVE_LEFT,
                                              ID_EDIT_CURVE_RIGHT,
                                              0,
                                              ID_EDIT_PROPERTIES,
                                              ID_EDIT_TRANSFER_PROPERTIES,
                                              ID_EXTRAS_SHOW_IN_SYMBOL_BAR,
                                              ID_EDIT_TO_FOREGROUND,
                                              ID_EDIT_TO_BACKGROUND,
                                              0,
                                              ID_EDIT_MOVE_ALONG_ALIGNMENT,
                                              ID_EDIT_MOVE_MOUSE,
                                              ID_EDIT_MOVE_DIALOG,
                                              ID_EDIT_TURN_180,
                                              0,
                                              ID_EDIT_DELETE,
                                              ID_EDIT_DELETE_CONTINUE,
                                              ID_EDIT_CONNECT_END,
                                              ID_EDIT_AUTO_CONNECT,
                                              ID_EDIT_MOVE_TO_TRACK,
                                              0,
                                              ID_EDIT_MIRROR_JOINER,
                                              ID_EDIT_MIRROR_HORIZONTAL,
                                              ID_EDIT_MIRROR_VERTICAL,
                                              0,
                                              ID_EDIT_DOCK_SYMBOL,
                                              ID_EDIT_DETACH,
                                              ID_EDIT_SHOW_DOCKING,
                                              0,
                                              ID_VIEW_TRACKING,
                                              0,
                                              ID_VIEW_ELECTRIC_TEST,
                                              ID_EXTRAS_SHOW_CIRCUIT,
                                              0,
                                              ID_CONTEXT_HELP};
    return ids;
}

const std::vector<unsigned>& CMainFrame::ToolBar2Buttons() {
    static const std::vector<unsigned> ids = {ID_INSERT_FLEX_MOUSE,
                                              ID_INSERT_FLEX_STRAIGHT_CURVE,
                                              ID_INSERT_TRANSITION_CURVE,
                                              ID_INSERT_FIXED_RADIUS,
                                              ID_INSERT_PARALLEL,
                                              ID_INSERT_HELIX,
                                              ID_EXTRAS_CREATE_TRACK,
                                              0,
                                              ID_INSERT_FRAMEWORK_SIDE,
                                              ID_INSERT_FRAMEWORK,
                                              0,
                                              ID_INSERT_DIMENSION,
                                              ID_INSERT_LEGEND,
                                              ID_INSERT_ELEVATION,
                                              ID_INSERT_STRUCTURE,
                                              ID_INSERT_PLATFORM,
                                              ID_INSERT_FREEHAND,
                                              ID_INSERT_CONNECTION,
                                              ID_INSERT_CABLE,
                                              ID_INSERT_RIB,
                                              ID_INSERT_IMAGE,
                                              ID_INSERT_SIMULATION_START,
                                              ID_INSERT_CAMERA,
                                              ID_INSERT_CATENARY,
                                              ID_INSERT_POLE,
                                              0,
                                              ID_EXTRAS_DISTANCE,
                                              ID_EXTRAS_DISTANCE_FRAMEWORK};
    return ids;
}

const std::vector<unsigned>& CMainFrame::LayerBarButtons() {
    static const std::vector<unsigned> ids = [] {
        std::vector<unsigned> v;
        for (unsigned i = 0; i < 30; ++i)
            v.push_back(ID_LAYER_ENTRY_FIRST + i);
        for (unsigned id :
             {0u, ID_VIEW_ALL_LAYERS, ID_VIEW_ONLY_LAYER, ID_VIEW_HIDE_LAYER, 0u, ID_VIEW_LAYERS, 0u})
            v.push_back(id);
        for (unsigned i = 0; i < 5; ++i)
            v.push_back(ID_VIEW_SAVED_FIRST + i);
        return v;
    }();
    return ids;
}

CMainFrame::CMainFrame(CTrackApp& app) : m_app(app) {
    setWindowTitle(kAppTitle);
    setWindowIcon(ProgramIcon());
    resize(1024, 768);
    setAcceptDrops(true);
    // Buttons of 18 x 17 scaled to the screen and at least 23 x 21; above 35 wide the large set.
    m_app.m_bLargeButtons = std::max(23, ScaleForDpi(18)) > 35;
    setIconSize(m_app.m_bLargeButtons ? QSize(32, 30) : QSize(16, 15));
    // The buttons' pictures are drawn meanwhile, ready for the window's first paint. The layer
    // bar's entries show the pictures of the plan's layers, made by the first update; an entry
    // without a layer draws its own picture when it is shown.
    std::vector<unsigned> buttons = ToolBar1Buttons();
    buttons.insert(buttons.end(), ToolBar2Buttons().begin(), ToolBar2Buttons().end());
    // In device pixels, as the bars will ask for them.
    const qreal ratio = devicePixelRatioF();
    PrepareCommandIcons(buttons,
                        QSize(qRound(iconSize().width() * ratio), qRound(iconSize().height() * ratio)));
    PrepareLayerNumbers(m_app.m_bLargeButtons);
    BuildMenus();
    BuildToolBars();
    BuildStatusBar();
    RegisterFrameCommands();
    RegisterEntryCommands();
    Timers().Set(kAutosaveTimer, 60000, [this](unsigned) { OnAutosaveMinute(); });
    // The wake-up timer does no work of its own: its events let the idle pass run twice a second.
    Timers().Set(kWakeTimer, 500, [](unsigned) {});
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
    Timers().KillAll();
    // The plan windows close while this frame is still whole: they report to the application.
    MdiArea()->disconnect(this);
    for (QMdiSubWindow* w : MdiArea()->subWindowList())
        delete w;
}

void CMainFrame::BuildMenus() {
    std::vector<QMenu*> open; // the menu of each depth being filled
    QAction* lastSeparator = nullptr;
    QSet<QKeySequence> taken;
    for (const MenuLine& line : MainMenuLines()) {
        open.resize(std::size_t(line.depth));
        QMenu* parent = open.empty() ? nullptr : open.back();
        switch (line.id) {
        case kMenuPopup: {
            const QString title = QString::fromUtf8(line.text);
            QMenu* menu = parent ? parent->addMenu(title) : menuBar()->addMenu(title);
            // Every menu asks for the state of its entries as it opens.
            connect(menu, &QMenu::aboutToShow, this, [this] { UpdateCommandUi(); });
            if (!parent)
                m_menus.push_back(menu);
            if (!parent && title == "&Modules")
                m_moduleMenu = menu;
            open.push_back(menu);
            break;
        }
        case kMenuSeparator:
            lastSeparator = parent->addSeparator();
            break;
        case kMenuListRecent: {
            for (unsigned i = 0; i < unsigned(CTrackApp::kRecentFiles); ++i)
                parent->addAction(CommandAction(ID_FILE_MRU_FILE1 + i, "&" + QString::number(i + 1)));
            QAction* separator = lastSeparator;
            connect(parent, &QMenu::aboutToShow, this, [this, separator] {
                // The recent plans and their separator show only when there are any.
                const std::size_t count = m_app.RecentFiles().size();
                separator->setVisible(count > 0);
                for (unsigned i = 0; i < unsigned(CTrackApp::kRecentFiles); ++i)
                    FindAction(ID_FILE_MRU_FILE1 + i)->setVisible(i < count);
            });
            break;
        }
        case kMenuListLayers:
            for (unsigned i = 0; i < 30; ++i)
                parent->addAction(CommandAction(ID_LAYER_ENTRY_FIRST + i, "Layer " + QString::number(i + 1)));
            break;
        case kMenuListViews:
            for (unsigned i = 0; i < 5; ++i)
                parent->addAction(
                    CommandAction(ID_VIEW_SAVED_FIRST + i, "View of plan &" + QString::number(i + 1)));
            break;
        case kMenuListSaveviews:
            for (unsigned i = 0; i < 5; ++i)
                parent->addAction(
                    CommandAction(ID_VIEW_SAVE_AS_FIRST + i, "Save view as No. &" + QString::number(i + 1)));
            break;
        case kMenuListModules:
            // Filled with the plan's modules each time it opens.
            m_moduleListMenu = parent;
            connect(parent, &QMenu::aboutToShow, this, [this, parent] { FillModuleList(*parent); });
            FillModuleList(*parent);
            break;
        default: {
            const QString text = QString::fromUtf8(line.text);
            QAction* action = CommandAction(line.id, text);
            if (const qsizetype tab = text.indexOf('\t'); tab >= 0) {
                // A key that an earlier entry already took stays with that entry.
                QList<QKeySequence> keys = KeysOfAccelerator(text.mid(tab + 1));
                keys.removeIf([&taken](const QKeySequence& k) { return taken.contains(k); });
                for (const QKeySequence& k : keys)
                    taken.insert(k);
                action->setShortcuts(keys);
            }
            if (HasCommandIcon(line.id))
                action->setIcon(CommandIcon(line.id));
            parent->addAction(action);
            break;
        }
        }
    }
    // Commands with a key or a button but no menu entry of their own.
    QAction* help = CommandAction(ID_HELP, "Help");
    help->setShortcut(QKeySequence(Qt::Key_F1));
    addAction(help);
    QAction* pointer = CommandAction(ID_CONTEXT_HELP, "Help");
    pointer->setIcon(CommandIcon(ID_CONTEXT_HELP));
    pointer->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    addAction(pointer);
    for (unsigned i = 0; i < 30; ++i)
        FindAction(ID_LAYER_ENTRY_FIRST + i)->setIcon(CommandIcon(ID_LAYER_ENTRY_FIRST + i));
    for (unsigned i = 0; i < 5; ++i)
        FindAction(ID_VIEW_SAVED_FIRST + i)->setIcon(CommandIcon(ID_VIEW_SAVED_FIRST + i));
}

void CMainFrame::BuildToolBars() {
    auto actionFor = [this](unsigned id) { return CommandAction(id); };
    m_toolBar1 = new CCustomizableToolBar(Utf8(platform::LoadString(IDS_TOOLBAR1_TITLE)), ToolBar1Buttons(),
                                          kToolBar1Key, &m_app.Profile(), actionFor, this);
    m_toolBar1->setObjectName(QString::number(kToolBar1Id));
    addToolBar(Qt::TopToolBarArea, m_toolBar1);
    m_toolBar2 = new CCustomizableToolBar(Utf8(platform::LoadString(IDS_TOOLBAR2_TITLE)), ToolBar2Buttons(),
                                          kToolBar2Key, &m_app.Profile(), actionFor, this);
    m_toolBar2->setObjectName(QString::number(kToolBar2Id));
    addToolBar(Qt::LeftToolBarArea, m_toolBar2);
    m_layerBar = new QToolBar(Utf8(platform::LoadString(IDS_LAYER_BAR_TITLE)), this);
    m_layerBar->setObjectName(QString::number(kLayerBarId));
    m_layerBar->setIconSize(iconSize());
    for (unsigned id : LayerBarButtons()) {
        if (id == 0)
            m_layerBar->addSeparator();
        else
            m_layerBar->addAction(CommandAction(id));
    }
    addToolBar(Qt::BottomToolBarArea, m_layerBar);
    // Tool tips name the command; the layer entries and saved views get theirs from the plan.
    for (unsigned id : ToolBar1Buttons())
        if (id)
            FindAction(id)->setToolTip(CommandName(id));
    for (unsigned id : ToolBar2Buttons())
        if (id)
            FindAction(id)->setToolTip(CommandName(id));
}

void CMainFrame::BuildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QString::number(kStatusBarId));
    // The font's measures are taken once, for all panes.
    const QFontMetrics metrics(bar->font());
    for (const PaneLayout& layout : kPanes) {
        auto* pane = new QLabel(bar);
        pane->setObjectName(QString::number(layout.id));
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setMinimumWidth(metrics.horizontalAdvance(QString::fromUtf8(layout.sizing)) + 8);
        pane->setAlignment(layout.id == ID_INDICATOR_STATUS ? Qt::AlignLeft | Qt::AlignVCenter
                                                            : Qt::AlignCenter);
        bar->addPermanentWidget(pane);
        m_panes.emplace_back(layout.id, pane);
    }
    SetStatusText(Utf8(platform::LoadString(IDS_READY)));
}

QLabel* CMainFrame::Pane(unsigned id) const {
    for (const auto& [paneId, pane] : m_panes)
        if (paneId == id)
            return pane;
    return nullptr;
}

void CMainFrame::UpdateStatusPanes() {
    UpdateEntryTips();
    const platform::CommandRoute route = Route();
    for (const auto& [id, pane] : m_panes) {
        const platform::CommandUi ui = route.UpdateIndicator(id);
        const QString text = ui.enabled && ui.text ? Utf8(*ui.text) : QString();
        if (pane->text() != text) {
            pane->setText(text);
            // A text cut off at the pane's edge can be read whole in the tool tip.
            pane->setToolTip(text);
        }
    }
}

void CMainFrame::UpdateModuleMenu() {
    if (!m_moduleMenu)
        return;
    const uint16_t key = m_app.GetModuleSymbolNumber();
    m_moduleMenu->menuAction()->setEnabled(key != 0 && m_app.FindGleisDef(key) != nullptr);
}

void CMainFrame::OnAutosaveMinute() {
    // Counted up to the setting and compared with >=, so that lowering the setting below the
    // count saves at the next minute instead of after the count wrapped around.
    ++m_autosaveMinutes;
    const int limit = m_app.m_settings.AutoSave;
    if (limit > 0 && m_autosaveMinutes < unsigned(limit))
        return;
    if (limit > 0)
        m_app.AutosavePlan();
    m_autosaveMinutes = 0;
}

QToolBar* CMainFrame::BarOfId(unsigned id) const {
    switch (id) {
    case kToolBar1Id:
        return m_toolBar1;
    case kToolBar2Id:
        return m_toolBar2;
    case kLayerBarId:
        return m_layerBar;
    default:
        return nullptr;
    }
}

void CMainFrame::RegisterFrameCommands() {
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
    platform::CommandTarget& c = Commands();
    c.On(ID_FILE_SAVE, [this] {
        if (m_app.m_pActiveDoc)
            m_app.SaveDocument(*m_app.m_pActiveDoc);
    });
    c.On(ID_FILE_SAVE_AS, [this] {
        if (m_app.m_pActiveDoc)
            m_app.SaveDocument(*m_app.m_pActiveDoc, true);
    });
    auto needsPlan = [this](platform::CommandUi& ui) { ui.Enable(m_app.m_pActiveDoc != nullptr); };
    c.OnUpdate(ID_FILE_SAVE, [this](platform::CommandUi& ui) {
        ui.Enable(m_app.m_pActiveDoc != nullptr && m_app.m_pActiveDoc->IsModified());
    });
    c.OnUpdate(ID_FILE_SAVE_AS, needsPlan);

    // The bars: each toggle shows or hides its bar and is checked while the bar is visible.
    const std::pair<unsigned, QWidget*> toggles[] = {{ID_VIEW_TOOLBAR, m_toolBar1},
                                                     {ID_VIEW_TOOLBAR2, m_toolBar2},
                                                     {ID_VIEW_LAYER_BAR, m_layerBar},
                                                     {ID_VIEW_STATUS_BAR, statusBar()}};
    for (const auto& [id, widget] : toggles) {
        QWidget* bar = widget;
        c.On(id, [bar] { bar->setVisible(!bar->isVisible()); });
        c.OnUpdate(id, [bar](platform::CommandUi& ui) { ui.SetCheck(bar->isVisible() ? 1 : 0); });
    }
    c.On(ID_VIEW_SYMBOL_BAR, [this] {
        if (m_app.m_pGleisBar)
            m_app.m_pGleisBar->setVisible(!m_app.m_pGleisBar->isVisible());
    });
    c.OnUpdate(ID_VIEW_SYMBOL_BAR, [this](platform::CommandUi& ui) {
        ui.Enable(m_app.m_pGleisBar != nullptr);
        ui.SetCheck(m_app.m_pGleisBar && m_app.m_pGleisBar->isVisible() ? 1 : 0);
    });
    c.On(ID_VIEW_CUSTOMIZE_TOOLBAR1, [this] { m_toolBar1->Customize(); });
    c.On(ID_VIEW_CUSTOMIZE_TOOLBAR2, [this] { m_toolBar2->Customize(); });
    // The window arrangements of the MDI area.
    c.On(ID_WINDOW_CASCADE, [this] { MdiArea()->cascadeSubWindows(); });
    c.On(ID_WINDOW_TILE_HORZ, [this] { MdiArea()->tileSubWindows(); });
    c.On(ID_WINDOW_ARRANGE, [this] { MdiArea()->tileSubWindows(); });
    auto needsWindow = [this](platform::CommandUi& ui) { ui.Enable(!MdiArea()->subWindowList().isEmpty()); };
    c.OnUpdate(ID_WINDOW_CASCADE, needsWindow);
    c.OnUpdate(ID_WINDOW_TILE_HORZ, needsWindow);
    c.OnUpdate(ID_WINDOW_ARRANGE, needsWindow);
}

void CMainFrame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_app.m_nLayerButtonRefresh = 30;
    MainFrameBase::changeEvent(event);
}

// ---- The bars' state in the profile ----

namespace {

std::string BarKey(unsigned id) {
    return "Bar" + std::to_string(id);
}

std::vector<std::string> SplitFields(const std::string& text) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find(',', at), text.size());
        fields.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return fields;
}

std::optional<int> ToInt(const std::string& text) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

void CMainFrame::SaveBarState() {
    platform::ProfileFile& profile = m_app.Profile();
    platform::ProfileFile::Batch batch(profile);
    for (int i = 0; i < 10; ++i)
        profile.DeleteSection("Toolbar-Bar" + std::to_string(i));
    profile.DeleteSection(kBarStateSection);
    std::string bars;
    for (unsigned id : {kToolBar1Id, kToolBar2Id, kLayerBarId}) {
        QToolBar* bar = BarOfId(id);
        bars += (bars.empty() ? "" : ",") + std::to_string(id);
        // Visible, the dock area (1 left, 2 right, 4 top, 8 bottom) and floating.
        const std::string entry = std::to_string(bar->isVisible() ? 1 : 0) + "," +
                                  std::to_string(int(toolBarArea(bar))) + "," +
                                  (bar->isFloating() ? "1" : "0");
        profile.WriteString(kBarStateSection, BarKey(id), entry);
    }
    profile.WriteString(kBarStateSection, "Bars", bars);
    profile.WriteInt(kBarStateSection, "StatusBar", statusBar()->isVisible() ? 1 : 0);
    profile.WriteString(kBarStateSection, "State", saveState().toHex().toStdString());
}

bool CMainFrame::VerifyBarState(const platform::IniFile& ini, std::string_view section) const {
    if (!ini.HasSection(section))
        return false;
    const auto known = [this](unsigned id) { return BarOfId(id) != nullptr; };
    const std::string bars = ini.GetString(section, "Bars");
    if (bars.empty())
        return false;
    for (const std::string& field : SplitFields(bars)) {
        const auto id = ToInt(field);
        // The status bar is no docking bar, and every bar listed must be one of this frame's.
        if (!id || *id < 0 || unsigned(*id) == kStatusBarId || !known(unsigned(*id)))
            return false;
    }
    for (const std::string& key : ini.Keys(section)) {
        if (key.rfind("Bar", 0) != 0 || key == "Bars")
            continue;
        const auto id = ToInt(key.substr(3));
        if (!id || !known(unsigned(*id)))
            return false;
        const std::vector<std::string> f = SplitFields(ini.GetString(section, key));
        if (f.size() != 3)
            return false;
        const auto visible = ToInt(f[0]), area = ToInt(f[1]), floating = ToInt(f[2]);
        if (!visible || !area || !floating || *visible < 0 || *visible > 1 || *floating < 0 || *floating > 1)
            return false;
        // A docked bar names one of the four sides.
        if (*floating == 0 && *area != 1 && *area != 2 && *area != 4 && *area != 8)
            return false;
    }
    const std::string state = ini.GetString(section, "State");
    return !state.empty() &&
           QByteArray::fromHex(QByteArray::fromStdString(state)).toHex().toStdString() == state;
}

bool CMainFrame::LoadBarState() {
    const platform::IniFile& ini = m_app.Profile().Ini();
    if (!VerifyBarState(ini, kBarStateSection))
        return false;
    const QByteArray state =
        QByteArray::fromHex(QByteArray::fromStdString(ini.GetString(kBarStateSection, "State")));
    // Qt checks the state once more as a whole and leaves the window as it is when it does not fit.
    if (!restoreState(state))
        return false;
    for (unsigned id : {kToolBar1Id, kToolBar2Id, kLayerBarId}) {
        const std::vector<std::string> f = SplitFields(ini.GetString(kBarStateSection, BarKey(id), "1,4,0"));
        if (!f.empty())
            BarOfId(id)->setVisible(f[0] != "0");
    }
    statusBar()->setVisible(ini.GetInt(kBarStateSection, "StatusBar", 1) != 0);
    return true;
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
    // Nothing waits to be written while the plans ask and save.
    bool accepted = true;
    for (QMdiSubWindow* w : MdiArea()->subWindowList())
        if (!w->close()) {
            accepted = false;
            break;
        }
    // The bar places are kept either way: after a refused close at once, otherwise with
    // everything else the end of the program keeps.
    m_app.HoldProfileWritesUntilExit();
    SaveBarState();
    if (!accepted) {
        m_app.ReleaseProfileWrites();
        event->ignore();
        return;
    }
    event->accept();
    QCoreApplication::quit();
}

// ---- The plan view's context menu ----

std::unique_ptr<QMenu> CMainFrame::BuildContextMenu(CTrackChildWnd& child, std::optional<QPoint> client) {
    auto menu = std::make_unique<QMenu>(); // owned by the caller alone
    CTrackDoc* doc = child.GetDocument();
    // On a point of the current drawn item the menu edits that point.
    if (doc && client && child.GetView()->TakeHotPoint(*client)) {
        UpdateCommandUi();
        for (unsigned id : {ID_EDIT_DELETE_POINT, ID_EXTRAS_RECALC_CABLE})
            if (QAction* action = FindAction(id); action && action->isEnabled())
                menu->addAction(action);
        if (!menu->isEmpty())
            return menu;
    }
    // The items and ends under the pointer, to choose from.
    m_groupMembers.clear();
    if (doc && client) {
        const PlanPointF at = child.GetView()->ClientToPlan(client->x(), client->y());
        doc->HitTestEnd(at.x, at.y, true, m_app.m_nPickRadius); // the radius of the view's own picks
        AddCandidateMenus(*menu, *doc);
        if (!menu->isEmpty())
            menu->addSeparator();
    }
    RememberContextLink(doc);
    // The entries are the main menu's own actions; an entry is offered when its command applies,
    // which is what the update pass decides for the menu too.
    UpdateCommandUi();
    const bool hasElements = doc && doc->GetElementCount() > 0;
    bool groupAdded = false;
    auto add = [&](unsigned id) {
        QAction* action = FindAction(id);
        if (!action || !action->isEnabled())
            return false;
        menu->addAction(action);
        groupAdded = true;
        return true;
    };
    auto endGroup = [&] {
        if (groupAdded)
            menu->addSeparator();
        groupAdded = false;
    };
    add(ID_EXTRAS_RECALC_CABLE);
    endGroup();
    add(ID_EXTRAS_SEPARATE_SYMBOL);
    endGroup();
    for (unsigned id : {ID_EDIT_DELETE, ID_EDIT_DELETE_CONTINUE, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE,
                        ID_EDIT_PASTE_LAYER})
        add(id);
    endGroup();
    if (hasElements)
        add(ID_EDIT_SELECT_TRACKS);
    for (unsigned id : {ID_EDIT_SELECT_SECTION, ID_EDIT_SELECT_BETWEEN, ID_EDIT_SELECT_IDENTICAL})
        add(id);
    endGroup();
    for (unsigned id : {ID_EDIT_DOCK_SYMBOL, ID_EDIT_DETACH, ID_EDIT_SHOW_DOCKING})
        add(id);
    endGroup();
    bool group6 = false;
    for (unsigned id : {ID_EDIT_ROTATE, ID_BEND_TRACK, ID_EDIT_CHANGE_FLEX, ID_EDIT_DIVIDE_FLEX,
                        ID_EDIT_COMBINE_FLEX, ID_EDIT_BEND_FLEX_TURNOUT, ID_EDIT_REPLACE_FLEX})
        group6 |= add(id);
    // The mirror and isolation entries as submenus of their own.
    const auto sub = [&](const char* title, std::initializer_list<unsigned> ids) {
        QMenu* submenu = nullptr;
        for (unsigned id : ids) {
            if (id == 0) {
                if (submenu)
                    submenu->addSeparator();
                continue;
            }
            QAction* action = FindAction(id);
            if (!action || !action->isEnabled())
                continue;
            if (!submenu)
                submenu = menu->addMenu(title);
            submenu->addAction(action);
        }
        group6 |= submenu != nullptr;
    };
    sub("Mirror", {ID_EDIT_MIRROR_JOINER, ID_EDIT_MIRROR_VERTICAL, ID_EDIT_MIRROR_HORIZONTAL});
    sub("Isolation", {ID_ISOLATION_THIRD_RAIL, ID_ISOLATION_THIRD_RAIL_OFF, 0, ID_ISOLATION_RAIL_A,
                      ID_ISOLATION_RAIL_B, ID_ISOLATION_BOTH, ID_ISOLATION_NONE, 0, ID_ISOLATION_REMOVE_ALL});
    for (unsigned id :
         {ID_EDIT_PROPERTIES, ID_EDIT_TRANSFER_PROPERTIES, ID_OPEN_FILE_LINK, ID_EXTRAS_SHOW_IN_SYMBOL_BAR,
          ID_EDIT_COMPLEX_SLOPE, ID_EDIT_MOVE_MOUSE, ID_EDIT_MOVE_DIALOG, ID_EDIT_TURN_180,
          ID_EDIT_MOVE_TO_TRACK, ID_EDIT_AUTO_CONNECT, ID_EDIT_CONNECT_END})
        group6 |= add(id);
    groupAdded = false;
    if (FindAction(ID_EDIT_TO_FOREGROUND)->isEnabled() || FindAction(ID_EDIT_TO_BACKGROUND)->isEnabled()) {
        menu->addSeparator();
        add(ID_EDIT_TO_FOREGROUND);
        add(ID_EDIT_TO_BACKGROUND);
    }
    // Moving the whole plan is always offered, after a separator when editing entries came first.
    if (group6)
        menu->addSeparator();
    menu->addAction(FindAction(ID_MOVE_TRACK_PLAN));
    if (hasElements) {
        menu->addSeparator();
        add(ID_VIEW_ALL_LAYERS);
        add(ID_VIEW_ONLY_LAYER);
        add(ID_VIEW_HIDE_LAYER);
    }
    if (FindAction(ID_EXTRAS_DISTANCE)->isEnabled() ||
        FindAction(ID_EXTRAS_DISTANCE_FRAMEWORK)->isEnabled()) {
        menu->addSeparator();
        add(ID_EXTRAS_DISTANCE);
        add(ID_EXTRAS_DISTANCE_FRAMEWORK);
    }
    // Nothing applies: the menu still names what could be done, greyed.
    for (QAction* action : menu->actions())
        if (action->isSeparator() && action == menu->actions().back())
            menu->removeAction(action);
    return menu;
}

void CMainFrame::ShowContextMenu(CTrackChildWnd& child, const QPoint& client) {
    std::unique_ptr<QMenu> menu = BuildContextMenu(child, client);
    menu->exec(child.GetView()->viewport()->mapToGlobal(client));
    // The candidates were for this menu alone: the plan may change from now on.
    menu.reset();
    m_groupMembers.clear();
}
