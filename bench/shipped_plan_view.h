#pragma once

// The benchmarks' shipped plan shown in a plan view of 1280 x 960 that has drawn it once at
// fit-to-window (the first pass records ends and bounds), and the one Qt application the view
// needs.

#include "bench/shipped_plan.h"
#include "track/view/track_view.h"

#include <QApplication>
#include <memory>

namespace bench {

inline QApplication& PlanViewApp() {
    static int argc = 1;
    static char arg0[] = "bench";
    static char* argv[] = {arg0, nullptr};
    static QApplication app(argc, argv);
    return app;
}

struct ShippedPlanView : ShippedH0Plan {
    explicit ShippedPlanView(int n) : ShippedH0Plan(n) {
        view = std::make_unique<CTrackView>(doc.get());
        view->resize(1280, 960);
        view->OnInitialUpdate();
        view->OnZoomFullscreen();
        view->RenderToImage();
    }
    std::unique_ptr<CTrackView> view;
};

} // namespace bench
