// Drawing a whole plan into an offscreen picture: at fit-to-window, and again after one zoom step;
// and exporting it as a DXF drawing and a metafile.

#include "bench/shipped_plan_view.h"
#include "platform/gdi/qpainter_device.h"
#include "platform/ui/command_target.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/command_ids.h"
#include "track/library/scoped_track_app.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

QApplication& App() {
    return bench::PlanViewApp();
}

using PlanFixture = bench::ShippedPlanView;

// Redraws the whole plan at fit-to-window; `threads` as CTrackView::SetDrawingThreads takes it
// (0: the view's own choice).
void RedrawFitToWindow(benchmark::State& state, int threads) {
    App();
    PlanFixture f(static_cast<int>(state.range(0)));
    f.view->SetDrawingThreads(threads);
    for (auto _ : state) {
        f.view->OnUpdate(4);
        QImage img = f.view->RenderToImage();
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["drawn"] = f.view->DrawnItemCount();
    state.counters["bands"] = f.view->DrawingBands();
    state.SetComplexityN(state.range(0));
}

void BM_FullRedrawFitToWindow(benchmark::State& state) {
    RedrawFitToWindow(state, 0);
}
// 65,535 is the largest plan the document holds.
BENCHMARK(BM_FullRedrawFitToWindow)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(65535)
    ->Unit(benchmark::kMillisecond);

// The baseline: the same redraw drawn straight into the picture on one thread, as each
// primitive comes ("bands" 0), where the view otherwise keeps the drawing and draws it in bands.
void BM_FullRedrawFitToWindowDirect(benchmark::State& state) {
    RedrawFitToWindow(state, -1);
}
BENCHMARK(BM_FullRedrawFitToWindowDirect)->Arg(10000)->Arg(65535)->Unit(benchmark::kMillisecond);

void BM_RecomputeEndsRedraw(benchmark::State& state) {
    App();
    PlanFixture f(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        f.view->OnUpdate(0);
        QImage img = f.view->RenderToImage();
        benchmark::DoNotOptimize(img.constBits());
    }
}
BENCHMARK(BM_RecomputeEndsRedraw)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RedrawAfterZoomStep(benchmark::State& state) {
    App();
    PlanFixture f(static_cast<int>(state.range(0)));
    bool in = true;
    for (auto _ : state) {
        if (in)
            f.view->OnZoomIn();
        else
            f.view->OnZoomOut();
        in = !in;
        QImage img = f.view->RenderToImage();
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["drawn"] = f.view->DrawnItemCount();
}
BENCHMARK(BM_RedrawAfterZoomStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// A repaint at a close zoom, moving between four places in the middle of the plan: the plans
// differ in size, the window shows about the same number of pieces ("drawn") in each.
void BM_RedrawCloseZoom(benchmark::State& state) {
    App();
    PlanFixture f(static_cast<int>(state.range(0)));
    for (int i = 0; i < 40 && f.view->GetZoom() < 1.0f; ++i)
        f.view->OnZoomIn();
    int step = 0;
    long long drawn = 0;
    for (auto _ : state) {
        const float dx = (step % 2) * 600.0f;
        const float dy = (step / 2 % 2) * 400.0f;
        ++step;
        f.view->CenterOn(dx, dy, true);
        f.view->OnUpdate(4);
        QImage img = f.view->RenderToImage();
        benchmark::DoNotOptimize(img.constBits());
        drawn += f.view->DrawnItemCount();
    }
    state.counters["drawn"] = step > 0 ? static_cast<double>(drawn) / step : 0.0;
    state.counters["zoom"] = f.view->GetZoom();
}
BENCHMARK(BM_RedrawCloseZoom)->Arg(1000)->Arg(10000)->Arg(65535)->Unit(benchmark::kMillisecond);

// The dots of the grid over a 1280 x 960 window, 22,554 of them as on the example plan's first
// paint: handed to the painter dot by dot (0, the baseline) and at once (1).
void BM_GridDots(benchmark::State& state) {
    App();
    const bool atOnce = state.range(0) != 0;
    QImage image(1280, 960, QImage::Format_RGB32);
    std::vector<int> xs, ys;
    for (int i = 0; i < 179; ++i)
        xs.push_back(i * 19 + i / 4);
    for (int j = 0; j < 126; ++j)
        ys.push_back(-j * 20);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        platform::QPainterDevice dc(painter);
        dc.SetWindowExt({254, -254});
        dc.SetViewportExt({96, 96});
        dc.SelectPen(platform::Pen::NullPen());
        dc.SelectBrush(platform::Brush::SolidBrush(0));
        if (atOnce)
            dc.DotGrid(xs, ys, 3, -3);
        else
            dc.platform::Device::DotGrid(xs, ys, 3, -3); // the rectangles one by one
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["dots"] = static_cast<double>(xs.size() * ys.size());
}
BENCHMARK(BM_GridDots)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A group of 1,000 marked pieces of a 10,000-piece plan carried by the mouse: each step is one
// mouse move and the repaint it asks for. The plan's cached picture is not drawn again while the
// group moves: only the ghosts of the group are drawn over it ("plan_redrawn" stays 0).
void BM_DragMarkedGroupRepaint(benchmark::State& state) {
    App();
    PlanFixture f(10000);
    const int group = static_cast<int>(state.range(0));
    CTrackDoc& doc = *f.doc;
    doc.SetCurrentPos(nullptr);
    doc.SetCurrentEnd(nullptr);
    int n = 0;
    int marked = 0;
    CGleis* grab = nullptr; // a piece in the middle of the group, far from the window's border
    for (const auto& e : doc.Elements()) {
        if (n++ % 10 != 0 || marked >= group)
            continue;
        e->m_bMarked = true;
        if (++marked == group / 2)
            grab = e.get();
    }
    doc.CountMarked();
    if (!f.view->Commands().Dispatch(ID_EDIT_MOVE_MOUSE) || !f.view->HoldsCapture() || grab == nullptr) {
        state.SkipWithError("the move did not start");
        return;
    }
    f.view->RenderToImage();
    const CVerbindPos* origin = doc.FindEndPosition(grab, 0);
    const DevicePoint start = f.view->Mapping().PlanToDevice(origin->m_x, origin->m_y);
    f.view->OnLButtonDown(CTrackView::kMouseLeft, start);
    int previous = f.view->DrawnItemCount();
    long long ghosts = 0;
    int redraws = 0;
    int moves = 0;
    for (auto _ : state) {
        const int step = moves % 100;
        f.view->OnMouseMove(CTrackView::kMouseLeft, {start.x + step, start.y - step / 2});
        QImage img = f.view->RenderToImage();
        benchmark::DoNotOptimize(img.constBits());
        ++moves;
        // The painter's count only grows while the cached picture stands; a redraw starts it again.
        const int now = f.view->DrawnItemCount();
        if (now < previous)
            ++redraws;
        else
            ghosts += now - previous;
        previous = now;
    }
    state.counters["marked"] = doc.CountMarked();
    state.counters["ghosts_per_move"] = moves > 0 ? static_cast<double>(ghosts) / moves : 0.0;
    state.counters["plan_redrawn"] = redraws;
    f.view->CancelPendingOperation();
}
BENCHMARK(BM_DragMarkedGroupRepaint)->Arg(1000)->Unit(benchmark::kMillisecond);

// A flex input of 80 points over a 10,000-piece plan: each step is one mouse move that drags the
// last point and the repaint it asks for. The curve is drawn over the cached picture of the plan,
// which is not drawn again ("plan_redrawn" stays 0).
void BM_FlexInputMoveRepaint(benchmark::State& state) {
    App();
    PlanFixture f(10000);
    CTrackDoc& doc = *f.doc;
    f.app->m_strLibParam[static_cast<size_t>('F' - 'A')] = "Flex,900,18xs";
    // The free end of the piece nearest to the middle of the window starts the input.
    const QSize client = f.view->viewport()->size();
    const PlanPointF middle = f.view->ClientToPlan(client.width() / 2, client.height() / 2);
    const CVerbindPos* start = nullptr;
    float best = 1e30f;
    for (const auto& [key, end] : doc.EndPositions()) {
        const float d = std::hypot(end->m_x - middle.x, end->m_y - middle.y);
        if (end->m_nEnd == 2 && d < best) {
            best = d;
            start = end.get();
        }
    }
    if (start == nullptr) {
        state.SkipWithError("no end to start from");
        return;
    }
    doc.SetCurrentEnd(start);
    f.view->RenderToImage();
    f.view->Commands().Dispatch(ID_INSERT_FLEX_MOUSE);
    if (!f.view->HoldsCapture() || f.view->Feedback().flexPoints.size() != 2) {
        state.SkipWithError("the input did not start");
        return;
    }
    // 80 points in a wave across a third of the window, entered as the user would: a double
    // click on the start adds a point, the new last point is dragged on.
    const PlanPointF p0 = f.view->Feedback().flexPoints.front();
    const PlanPointF corner = f.view->ClientToPlan(client.width(), 0);
    const float span = (corner.x - middle.x) * 0.6f;
    auto device = [&f](PlanPointF p) { return f.view->Mapping().PlanToDevice(p.x, p.y); };
    auto dragLastTo = [&](PlanPointF to) {
        const DevicePoint from = device(f.view->Feedback().flexPoints.back());
        f.view->OnMouseMove(0, from);
        f.view->OnLButtonDown(CTrackView::kMouseLeft, from);
        f.view->OnMouseMove(CTrackView::kMouseLeft, device(to));
        f.view->OnLButtonUp(0, device(to));
    };
    const int kPoints = 80;
    for (int i = 1; i < kPoints; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kPoints - 1);
        if (i > 1) {
            const DevicePoint d = device(p0);
            const QPoint q(d.x, d.y);
            f.view->OnMouseMove(0, d);
            f.view->OnLButtonDown(CTrackView::kMouseLeft, d);
            f.view->OnLButtonUp(0, d);
            QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(q), QPointF(q), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f.view->viewport(), &twice);
            f.view->OnLButtonUp(0, d);
        }
        dragLastTo({p0.x + span * t, p0.y + span * 0.2f * std::sin(t * 12.0f)});
    }
    if (f.view->Feedback().flexPoints.size() != static_cast<size_t>(kPoints)) {
        state.SkipWithError("the points were not entered");
        return;
    }
    f.view->RenderToImage();
    const DevicePoint at = device(f.view->Feedback().flexPoints.back());
    f.view->OnMouseMove(0, at); // grabs the last point
    int previous = f.view->DrawnItemCount();
    int redraws = 0;
    int moves = 0;
    for (auto _ : state) {
        const int step = moves % 100;
        f.view->OnMouseMove(CTrackView::kMouseLeft, {at.x - step, at.y + step / 2});
        QImage img = f.view->RenderToImage();
        benchmark::DoNotOptimize(img.constBits());
        ++moves;
        const int now = f.view->DrawnItemCount();
        if (now < previous)
            ++redraws;
        previous = now;
    }
    state.counters["points"] = static_cast<double>(f.view->Feedback().flexPoints.size());
    state.counters["plan_redrawn"] = redraws;
    f.view->CancelPendingOperation();
}
BENCHMARK(BM_FlexInputMoveRepaint)->Unit(benchmark::kMillisecond);

// The lasso over a 10,000-piece plan: the double click on the fourth corner of a rectangle over
// nine tenths of the window at fit-to-window marks the pieces inside it (those inside the
// planning square) and shows their length; every reference point of the plan is tested. Each step enters the
// corners anew (not timed) and times the double click.
void BM_LassoDoubleClick(benchmark::State& state) {
    App();
    PlanFixture f(10000);
    CTrackDoc& doc = *f.doc;
    const QSize client = f.view->viewport()->size();
    const int w = client.width(), h = client.height();
    const QPoint corners[] = {
        {w / 20, h / 20}, {w * 19 / 20, h / 20}, {w * 19 / 20, h * 19 / 20}, {w / 20, h * 19 / 20}};
    int marked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        doc.ClearMarks();
        f.view->Commands().Dispatch(ID_EDIT_SELECT_TRACKS);
        for (const QPoint& p : corners)
            f.view->OnLButtonDown(CTrackView::kMouseLeft, {p.x(), p.y()});
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(corners[3]), QPointF(corners[3]),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        state.ResumeTiming();
        QApplication::sendEvent(f.view->viewport(), &click);
        marked = doc.MarkedCount();
    }
    state.counters["marked"] = marked;
    if (marked == 0)
        state.SkipWithError("the lasso marked nothing");
}
BENCHMARK(BM_LassoDoubleClick)->Unit(benchmark::kMillisecond);

// File/Export of the whole plan as a DXF drawing and as an enhanced metafile, each written
// (atomically) into the test folder.
void ExportWholePlan(benchmark::State& state, bool dxf) {
    App();
    PlanFixture f(static_cast<int>(state.range(0)));
    const std::filesystem::path file = f.app.Root() / (dxf ? "plan.dxf" : "plan.emf");
    for (auto _ : state) {
        const bool written = dxf ? f.view->ExportDxf(file) : f.view->ExportEmf(file);
        if (!written)
            state.SkipWithError("the export was not written");
    }
    std::error_code ec;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file, ec));
}
void BM_ExportDxf(benchmark::State& state) {
    ExportWholePlan(state, true);
}
BENCHMARK(BM_ExportDxf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
void BM_ExportEmf(benchmark::State& state) {
    ExportWholePlan(state, false);
}
BENCHMARK(BM_ExportEmf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Asks the view for the state of every command id it could answer, as a menu show or a change
// does; a current element and two marked pieces make the predicates look further.
void BM_UpdateEveryEntry(benchmark::State& state) {
    App();
    PlanFixture f(static_cast<int>(state.range(0)));
    CTrackDoc& doc = *f.doc;
    auto it = doc.Elements().begin();
    doc.SetCurrentPos((it++)->get());
    doc.MarkElement((it++)->get(), true);
    doc.MarkElement(it->get(), true);
    doc.CountMarked();
    int answered = 0;
    for (auto _ : state) {
        answered = 0;
        for (unsigned id = 32768; id <= 35300; ++id) {
            platform::CommandUi ui;
            ui.id = id;
            answered += f.view->Commands().Update(ui) ? 1 : 0;
            benchmark::DoNotOptimize(ui.enabled);
        }
        for (unsigned id = 57600; id <= 57700; ++id) {
            platform::CommandUi ui;
            ui.id = id;
            answered += f.view->Commands().Update(ui) ? 1 : 0;
            benchmark::DoNotOptimize(ui.enabled);
        }
    }
    state.counters["entries"] = answered;
}
BENCHMARK(BM_UpdateEveryEntry)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
