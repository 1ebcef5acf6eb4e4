// Start-up of the planner to a painted main window with the example plan and the whole frame,
// against a bare Qt main window of the same layout (menu bar, the two tool bars and the layer
// bar in their areas, a status bar with five panes, a central widget) made in the same run; and
// opening every menu and the context menu of a started planner. Runs on the offscreen platform
// unless another one is asked for.

#include "bench/bare_window.h"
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
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QSplashScreen>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <poll.h>
#include <random>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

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

// The planner's frame described for a bare window (see bare_window.h): as many menus and
// entries as the planner's menu bar, its two tool bars and its layer bar with as many buttons,
// each in the planner's area for it.
QString PlannerLayout() {
    QString layout;
    for (const MenuLine& line : MainMenuLines()) {
        const QString depth = QString::number(line.depth);
        if (line.id == kMenuPopup)
            layout += "M " + depth + " " + QString::fromUtf8(line.text) + "\n";
        else if (line.id == kMenuSeparator)
            layout += "S " + depth + "\n";
        else if (line.text)
            layout += "A " + depth + " " + QString::fromUtf8(line.text) + "\n";
    }
    const std::pair<const char*, const std::vector<unsigned>*> bars[] = {
        {"T", &CMainFrame::ToolBar1Buttons()},
        {"L", &CMainFrame::ToolBar2Buttons()},
        {"B", &CMainFrame::LayerBarButtons()}};
    for (const auto& [area, buttons] : bars) {
        layout += QString("B ") + area;
        for (unsigned id : *buttons)
            layout += " " + QString::number(id);
        layout += "\n";
    }
    return layout;
}

// The bare window: a menu bar with as many menus and entries as the planner's, three bars with
// as many buttons, a status bar with five panes and an empty central widget.
std::unique_ptr<QMainWindow> BareWindow() {
    return BareWindowFromLayout(PlannerLayout());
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

// ---- Whole-process start-ups ----
// From the spawn of a process to its end right after the first paint of its main window: the
// planner with the example plan (told so by BRAMBEL_QUIT_AFTER_FIRST_PAINT), against a bare Qt
// program with a main window of the same layout, spawned alternately in the same run. Qt's own
// start-up, the loading of its libraries and fonts are part of both.

// A home, settings, runtime and plan folder of their own, so that no real profile is touched.
class ProcessSandbox {
public:
    ProcessSandbox() {
        std::random_device random;
        m_root = fs::temp_directory_path() / ("startup_process_bench_" + std::to_string(random()));
        for (const char* sub : {"home", "cache", "plan"})
            fs::create_directories(m_root / sub);
        fs::copy_file(fs::path(BRAMBEL_DATA_DIR) / "examples" / "beispiel.tra", Plan());
        QFile layout(QString::fromStdString(Layout().string()));
        if (layout.open(QIODevice::WriteOnly))
            layout.write(PlannerLayout().toUtf8());
        Reset();
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string name = entry.substr(0, entry.find('='));
            if (name != "QT_QPA_PLATFORM" && name != "HOME" && name.rfind("XDG_", 0) != 0 &&
                name.rfind("BRAMBEL_", 0) != 0)
                m_environment.push_back(entry);
        }
        for (const auto& [name, value] : std::initializer_list<std::pair<const char*, fs::path>>{
                 {"HOME", m_root / "home"},
                 {"XDG_CONFIG_HOME", m_root / "config"},
                 {"XDG_RUNTIME_DIR", m_root / "runtime"},
                 {"XDG_CACHE_HOME", m_root / "cache"},
                 {"XDG_DATA_HOME", m_root / "home" / ".local" / "share"}})
            m_environment.push_back(std::string(name) + "=" + value.string());
        m_environment.push_back("QT_QPA_PLATFORM=offscreen");
        m_environment.push_back("BRAMBEL_QUIT_AFTER_FIRST_PAINT=1");
    }
    ~ProcessSandbox() {
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    fs::path Plan() const { return m_root / "plan" / "beispiel.tra"; }
    fs::path Layout() const { return m_root / "layout.txt"; }
    // Each start begins without settings or locks of the start before.
    void Reset() const {
        std::error_code ec;
        for (const char* sub : {"config", "runtime"}) {
            fs::remove_all(m_root / sub, ec);
            fs::create_directories(m_root / sub);
        }
        fs::permissions(m_root / "runtime", fs::perms::owner_all, ec);
    }
    const std::vector<std::string>& Environment() const { return m_environment; }

private:
    fs::path m_root;
    std::vector<std::string> m_environment;
};

struct ProcessRun {
    bool ended = false; // within the time allowed
    int exitCode = -1;  // -1 when it did not end normally
    double seconds = 0;
};

// Spawns a program, waits for its end (at most 30 s, then it is killed) and times it.
ProcessRun SpawnAndWait(const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment) {
    std::vector<char*> argv, envp;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ProcessRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return run;
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd >= 0) {
        pollfd watch{pidfd, POLLIN, 0};
        while (true) {
            const int ready = poll(&watch, 1, 30000);
            if (ready < 0 && errno == EINTR)
                continue;
            if (ready <= 0)
                kill(pid, SIGKILL);
            break;
        }
        close(pidfd);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.ended = !WIFSIGNALED(status);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_ProcessStartupAgainstBareQtProcess(benchmark::State& state) {
    const ProcessSandbox sandbox;
    const std::vector<std::string> bare = {BRAMBEL_BARE_WINDOW_PROGRAM, sandbox.Layout().string()};
    const std::vector<std::string> planner = {BRAMBEL_TRACK_PROGRAM, sandbox.Plan().string()};
    // One untimed start of each fills the caches (disk, fonts) that every later start finds.
    for (const auto* program : {&bare, &planner}) {
        sandbox.Reset();
        const ProcessRun run = SpawnAndWait(*program, sandbox.Environment());
        if (!run.ended || run.exitCode != 0) {
            state.SkipWithError(("did not start and end after its first paint: " + program->front()).c_str());
            return;
        }
    }
    std::vector<double> bareTimes, plannerTimes;
    for (auto _ : state) {
        sandbox.Reset();
        const ProcessRun b = SpawnAndWait(bare, sandbox.Environment());
        sandbox.Reset();
        const ProcessRun p = SpawnAndWait(planner, sandbox.Environment());
        if (!b.ended || b.exitCode != 0 || !p.ended || p.exitCode != 0) {
            state.SkipWithError("a start did not end after its first paint with exit code 0");
            break;
        }
        bareTimes.push_back(b.seconds);
        plannerTimes.push_back(p.seconds);
        state.SetIterationTime(b.seconds + p.seconds);
    }
    const double bareMedian = Median(bareTimes), plannerMedian = Median(plannerTimes);
    state.counters["bare_ms"] = bareMedian * 1000;
    state.counters["planner_ms"] = plannerMedian * 1000;
    state.counters["ratio"] = bareMedian > 0 ? plannerMedian / bareMedian : 0;
}
BENCHMARK(BM_ProcessStartupAgainstBareQtProcess)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(4.0);

} // namespace
