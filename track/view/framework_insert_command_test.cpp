// Insert/Framework from the view's command through the framework dialog into the plan, and the
// view showing the whole framework after it.

#include "platform/gdi/qt_test_environment.h"
#include "platform/ui/command_target.h"
#include "platform/ui/scripted_runner.h"
#include "track/dialogs/edit_dialogs.h"
#include "track/dialogs/insert_framework_dlg.h"
#include "track/document/plan_test_fixture.h"
#include "track/document/view_settings.h"
#include "track/library/command_ids.h"
#include "track/library/gleis_def.h"
#include "track/view/track_view.h"

#include <QApplication>

namespace {

const bool kQtApp = platform::InstallQtTestEnvironment<QApplication>();

class FrameworkInsertCommandTest : public PlanTest {
protected:
    FrameworkInsertCommandTest() {
        doc.OnNewDocument();
        view = std::make_unique<CTrackView>(&doc);
        view->SetSettings(&settings);
        view->resize(600, 400);
        view->Mapping().SetPixelsPerUnit(96.0 / 254.0);
        view->OnInitialUpdate();
        route.Append(&view->Commands());
    }
    ~FrameworkInsertCommandTest() override { view.reset(); }

    CTrackDoc doc;
    ViewSettings settings;
    std::unique_ptr<CTrackView> view;
    platform::CommandRoute route;
    int immediate = 0, relative = 0;
    CEditDialogs dialogs{&immediate, &relative};
    ScopedEditPrompts scoped{dialogs};
};

} // namespace

// The rectangle of 100 by 200 cm at "top left" gives four plates spanning x 0 to 2000 and y
// -1000 to 0 as one step, and the view is zoomed so that the framework fills it.
TEST_F(FrameworkInsertCommandTest, TheRectangleThroughTheCommand) {
    ASSERT_TRUE(route.Update(ID_INSERT_FRAMEWORK).enabled);
    platform::ScriptedRunner runner;
    platform::ScopedModalRunner modal(runner);
    runner.Push({CInsertFrameworkDlg::kId,
                 {{CInsertFrameworkDlg::kEdgeA, "100"},
                  {CInsertFrameworkDlg::kEdgeA + 1, "200"},
                  {CInsertFrameworkDlg::kMiddle, "1"}},
                 platform::IDOK},
                [](platform::Dialog& d) { static_cast<CInsertFrameworkDlg&>(d).SelectShape(0); });
    const float zoomBefore = view->GetZoom();
    const std::size_t steps = doc.UndoCount();
    ASSERT_TRUE(route.Dispatch(ID_INSERT_FRAMEWORK));
    ASSERT_EQ(runner.Records().size(), 1u);
    EXPECT_EQ(runner.Records()[0].shown.at(CInsertFrameworkDlg::kEdgeA), "0");
    std::vector<std::pair<float, float>> middles;
    for (const auto& e : doc.Elements()) {
        ASSERT_EQ(app().FindGleisDef(e->m_nKey)->m_strDesignation, "Platte");
        middles.emplace_back(e->m_x, e->m_y);
    }
    EXPECT_EQ(middles,
              (std::vector<std::pair<float, float>>{{2000, -500}, {1000, -1000}, {0, -500}, {1000, 0}}));
    EXPECT_EQ(doc.UndoCount(), steps + 1);
    EXPECT_EQ(doc.GetUndoAction(), UndoAction::Baseplate);
    // The whole framework, 2 m wide, fills the view's width.
    EXPECT_NE(view->GetZoom(), zoomBefore);
    const PlanPointF left = view->ClientToPlan(0, 200),
                     right = view->ClientToPlan(view->viewport()->width(), 200);
    EXPECT_LT(left.x, 0.0f);
    EXPECT_GT(right.x, 2000.0f);
    EXPECT_LT(right.x - left.x, 2400.0f);
}
