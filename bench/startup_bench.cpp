// Start-up of the planner to a painted main window with the example plan and the whole frame,
// against a bare Qt main window of the same layout (menu bar, two tool bars, a status bar with
// five panes, a central widget) made in the same run; and opening every menu and the context
// menu of a started planner. Runs on the offscreen platform unless another one is asked for.

#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/ui/app_base.h"
#include "platform/ui/modal_runner.h"
#include "platform/ui/scripted_runner.h"
#include "track/library/string_ids.h"
#include "track/shell/main_frame.h"
#include "track/shell/main_menu.h"
#include "track/shell/track_app.h"
#include "track/shell/track_child_wnd.h"
#include "track/view/track_view.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSplashScreen>
#include <QStatusBar>
#include <QToolBar>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

namespace {

namespace fs = std::filesystem;

QApplication& TheQApplication() {
    static int argc = 1;
    static char name[] = "startup_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        auto* a = new QApplication(argc, argv);
        platform::RestoreNumericLocale();
        QApplication::setQuitOnLastWindowClosed(false);
        return a;
    }();
    return *app;
}

// Lets queued events run (show, layout, expose and the paint they ask for) as the event loop
// would after a start.
void Settle() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents();
}

// Counts the paint events a window and its children receive.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* window) : m_window(window) {
        QApplication::instance()->installEventFilter(this);
    }
    ~PaintCounter() override { QApplication::instance()->removeEventFilter(this); }
    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            if (auto* w = qobject_cast<QWidget*>(object); w && (w == m_window || m_window->isAncestorOf(w)))
                ++m_count;
        return false;
    }

private:
    QWidget* m_window;
    int m_count = 0;
};

// Shows the window and lets it paint once, as the first pass of the event loop does; a window
// that got no paint from that is painted at once.
void ShowPainted(QWidget& window) {
    window.showMaximized();
    PaintCounter paints(&window);
    Settle();
    if (paints.Count() == 0)
        window.repaint();
}

// Temporary program, data and lock folders; the program folder holds the shipped libraries,
// the hints and the example plan, as an installed planner has them.
class Installation {
public:
    Installation() {
        std::random_device random;
        m_root = fs::temp_directory_path() / ("startup_bench_" + std::to_string(random()));
        for (const char* sub : {"program", "data", "lock", "docs"})
            fs::create_directories(m_root / sub);
        const fs::path shipped = BRAMBEL_DATA_DIR;
        for (const auto& entry : fs::directory_iterator(shipped))
            if (entry.is_regular_file())
                fs::copy_file(entry.path(), m_root / "program" / entry.path().filename());
        fs::copy_file(shipped / "examples" / "beispiel.tra", Plan());
    }
    ~Installation() {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    TrackAppFolders Folders() const {
        return {m_root / "program", m_root / "data", m_root / "lock", m_root / "docs"};
    }
    fs::path Plan() const { return m_root / "program" / "beispiel.tra"; }
    // Each start begins from the same files: no settings, no autosave of the start before.
    void Reset() const {
        std::error_code ec;
        fs::remove_all(m_root / "data", ec);
        fs::create_directories(m_root / "data");
    }

private:
    fs::path m_root;
};

// What answers the questions of a start: messages take their default answer, dialogs are
// cancelled, the hint of the day is made but not waited for.
struct Answers {
    platform::MessageRecorder messages;
    platform::ScriptedRunner dialogs;
    platform::ScopedModalRunner runner{dialogs};
    platform::ScopedStringTable strings{TrackStringTable()};
};

std::unique_ptr<CTrackApp> StartPlanner(const Installation& install) {
    auto app =
        std::make_unique<CTrackApp>(install.Folders(), std::vector<std::string>{install.Plan().string()});
    app->m_bShowMainWindow = true;
    app->m_bStartupScreens = true;
    app->runDialog = [](QDialog&) { return 0; };
    if (!app->InitInstance())
        return nullptr;
    app->RunIdle();
    // InitInstance showed the window; the first pass of the event loop paints it.
    CMainFrame& frame = *app->GetMainFrame();
    PaintCounter framePaints(&frame);
    Settle();
    if (framePaints.Count() == 0)
        frame.repaint();
    return app;
}

void ClosePlanner(std::unique_ptr<CTrackApp> app) {
    if (app)
        app->ExitInstance();
    app.reset();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QSplashScreen*>(w))
            delete w;
    Settle();
}

// The bare window: a menu bar with as many menus and entries as the planner's, two tool bars
// with as many buttons, a status bar with five panes and an empty central widget.
std::unique_ptr<QMainWindow> BareWindow() {
    auto window = std::make_unique<QMainWindow>();
    window->resize(1024, 768);
    QPixmap picture(16, 15);
    picture.fill(Qt::darkGreen);
    const QIcon icon(picture);
    std::vector<QMenu*> open;
    for (const MenuLine& line : MainMenuLines()) {
        open.resize(std::size_t(line.depth));
        QMenu* parent = open.empty() ? nullptr : open.back();
        if (line.id == kMenuPopup) {
            const QString title = QString::fromUtf8(line.text);
            open.push_back(parent ? parent->addMenu(title) : window->menuBar()->addMenu(title));
        } else if (line.id == kMenuSeparator) {
            parent->addSeparator();
        } else if (line.text) {
            parent->addAction(QString::fromUtf8(line.text));
        }
    }
    for (const std::vector<unsigned>* buttons :
         {&CMainFrame::ToolBar1Buttons(), &CMainFrame::ToolBar2Buttons()}) {
        QToolBar* bar = window->addToolBar("bar");
        bar->setIconSize(QSize(16, 15));
        for (unsigned id : *buttons) {
            if (id == 0)
                bar->addSeparator();
            else
                bar->addAction(icon, QString::number(id));
        }
    }
    for (int i = 0; i < 5; ++i) {
        auto* pane = new QLabel(QString::number(i), window->statusBar());
        if (i == 0)
            window->statusBar()->addWidget(pane, 1);
        else
            window->statusBar()->addPermanentWidget(pane);
    }
    window->setCentralWidget(new QWidget);
    return window;
}

// The first window of a process pays for the font and style set-up; both starts are measured
// after it was paid.
void PayOnce() {
    static const bool paid = [] {
        TheQApplication();
        auto window = BareWindow();
        ShowPainted(*window);
        return true;
    }();
    (void)paid;
}

// Times making a window and showing it painted; closing it is not timed.
template <class Make> void TimeShownWindows(benchmark::State& state, Make make) {
    for (auto _ : state) {
        auto window = make();
        ShowPainted(*window);
        state.PauseTiming();
        window.reset();
        Settle();
        state.ResumeTiming();
    }
}

void BM_BareQtWindow(benchmark::State& state) {
    PayOnce();
    TimeShownWindows(state, BareWindow);
}
BENCHMARK(BM_BareQtWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_PlannerStartupWithExamplePlan(benchmark::State& state) {
    PayOnce();
    const Installation install;
    Answers answers;
    for (auto _ : state) {
        state.PauseTiming();
        install.Reset();
        state.ResumeTiming();
        std::unique_ptr<CTrackApp> app = StartPlanner(install);
        state.PauseTiming();
        if (!app || !app->m_pActiveDoc || app->m_pActiveDoc->GetElementCount() == 0) {
            state.SkipWithError("the planner did not start with the example plan");
            break;
        }
        ClosePlanner(std::move(app));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlannerStartupWithExamplePlan)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The frame alone, with every menu, bar and pane, but neither library nor plan: what the frame
// costs over the bare window.
void BM_PlannerFrameOnly(benchmark::State& state) {
    PayOnce();
    const Installation install;
    Answers answers;
    CTrackApp app(install.Folders(), {});
    TimeShownWindows(state, [&app] { return std::make_unique<CMainFrame>(app); });
}
BENCHMARK(BM_PlannerFrameOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Shows a menu where a click would open it and lets it lay out and paint, then closes it.
void OpenAndClose(QMenu& menu) {
    menu.popup(QPoint(40, 40));
    Settle();
    menu.repaint();
    menu.hide();
}

void OpenEveryMenu(QMenu& menu, int& opened) {
    OpenAndClose(menu);
    ++opened;
    for (QAction* a : menu.actions())
        if (a->menu())
            OpenEveryMenu(*a->menu(), opened);
}

// Runs `body` with a started planner that shows the example plan.
template <class Body> void WithStartedPlanner(benchmark::State& state, Body body) {
    PayOnce();
    const Installation install;
    Answers answers;
    std::unique_ptr<CTrackApp> app = StartPlanner(install);
    if (!app) {
        state.SkipWithError("the planner did not start");
        return;
    }
    body(*app);
    ClosePlanner(std::move(app));
}

void BM_OpenEveryMenu(benchmark::State& state) {
    WithStartedPlanner(state, [&state](CTrackApp& app) {
        int opened = 0;
        for (auto _ : state) {
            opened = 0;
            for (QMenu* menu : app.GetMainFrame()->Menus())
                OpenEveryMenu(*menu, opened);
        }
        state.counters["menus"] = opened;
    });
}
BENCHMARK(BM_OpenEveryMenu)->Unit(benchmark::kMillisecond);

void BM_OpenTheContextMenu(benchmark::State& state) {
    WithStartedPlanner(state, [&state](CTrackApp& app) {
        CTrackChildWnd* child = app.FindFrame(app.m_pActiveDoc);
        for (auto _ : state) {
            std::unique_ptr<QMenu> menu = app.GetMainFrame()->BuildContextMenu(*child);
            OpenAndClose(*menu);
        }
    });
}
BENCHMARK(BM_OpenTheContextMenu)->Unit(benchmark::kMillisecond);

} // namespace
