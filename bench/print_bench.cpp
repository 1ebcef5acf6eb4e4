// Printing the shipped plan: the page grid drawn over the plan at 1:1, and the plan printed to
// 20 pages of a PDF.

#include "bench/shipped_plan_view.h"
#include "platform/gdi/recording_device.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/view/print_commands.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QPrinter>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>

namespace {

QApplication& App() {
    return bench::PlanViewApp();
}

struct PlanFixture : bench::ShippedPlanView {
    explicit PlanFixture(int n) : bench::ShippedPlanView(n) {
        PrintSetting& p = TheTrackDocApp().m_printSetting;
        p.slot = 5; // 1:1
        p.margins = {10, 10, 10, 10};
        p.header = true;
        p.cutMarks = true;
    }
};

// The numbered grid over the whole plan in the window at fit-to-window, as View/Page layout
// draws it after the plan.
void BM_PageGrid(benchmark::State& state) {
    App();
    PlanFixture f(static_cast<int>(state.range(0)));
    f.view->OnPageLayout();
    long long pages = 0;
    for (auto _ : state) {
        platform::RecordingDevice dc;
        f.view->OnPrepareDC(dc);
        f.view->DrawPageGrid(dc);
        benchmark::DoNotOptimize(dc.Calls().size());
        pages = f.view->CalcPageLayout(TheTrackDocApp().PrintSettings()).Count();
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_PageGrid)->Arg(10000)->Unit(benchmark::kMillisecond);

// The plan at 1:1 printed to the first 20 pages of a PDF, with header line and cut marks.
void BM_PrintTwentyPages(benchmark::State& state) {
    App();
    PlanFixture f(static_cast<int>(state.range(0)));
    const std::filesystem::path pdf = std::filesystem::temp_directory_path() / "brambel_print_bench.pdf";
    QPrinter& printer = ThePlanPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    printer.setPageSize(QPageSize(QPageSize::A4));
    f.doc->RecalcExtents();
    f.view->SetPlanExtent(false);
    PrintSetting setting = TheTrackDocApp().PrintSettings();
    PaperSizeOf(printer, setting.paperWidth, setting.paperHeight);
    for (auto _ : state)
        benchmark::DoNotOptimize(f.view->PrintPlan(printer, setting, {{1, 20}}));
    std::filesystem::remove(pdf);
}
BENCHMARK(BM_PrintTwentyPages)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
