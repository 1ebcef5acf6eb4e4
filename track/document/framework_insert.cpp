#include "track/document/framework_insert.h"

#include "platform/base/message_service.h"
#include "track/document/edit_prompts.h"
#include "track/document/plan_edit.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/string_ids.h"

#include <algorithm>

bool FrameworkShapeUsesEdge(int shape, int edge) {
    constexpr int kUsedEdges[FrameworkInsertValues::kShapes] = {2, 4, 4, 6};
    return shape >= 0 && shape < FrameworkInsertValues::kShapes && edge >= 0 && edge < kUsedEdges[shape];
}

bool FrameworkEdgesInRange(const FrameworkInsertValues& values) {
    if (values.shape < 0 || values.shape >= FrameworkInsertValues::kShapes)
        return false;
    for (int i = 0; i < FrameworkInsertValues::kEdges; ++i) {
        const int least = FrameworkShapeUsesEdge(values.shape, i) ? 1 : 0;
        const int edge = values.edges[static_cast<std::size_t>(i)];
        if (edge < least || edge > values.maxEdge)
            return false;
    }
    return true;
}

unsigned FrameworkShapeProblem(const FrameworkInsertValues& values) {
    const auto& [a, b, c, d, e, f] = values.edges;
    switch (values.shape) {
    case 1:
    case 2:
        return d >= b ? IDS_FRAMEWORK_D_NOT_BELOW_B : 0;
    case 3:
        if (d + e >= b)
            return IDS_FRAMEWORK_DE_NOT_BELOW_B;
        return f >= a || f >= c ? IDS_FRAMEWORK_F_NOT_BELOW_AC : 0;
    default:
        return 0;
    }
}

std::vector<FrameworkSideSpec> FrameworkOutlineSides(const FrameworkInsertValues& values) {
    std::array<float, FrameworkInsertValues::kEdges> mm{};
    for (std::size_t i = 0; i < mm.size(); ++i)
        mm[i] = static_cast<float>(values.edges[i]) * 10.0f;
    const auto [a, b, c, d, e, f] = mm;
    // Only an edge the shape uses counts for the height: a c left over from another shape does
    // not move the outline.
    const float height = FrameworkShapeUsesEdge(values.shape, 2) ? std::max(a, c) : a;
    float x0 = 0.0f, y0 = 0.0f;
    if (values.origin == 0) {
        x0 = -b / 2.0f;
        y0 = height / 2.0f;
    } else if (values.origin == 2) {
        y0 = height;
    }
    std::vector<FrameworkSideSpec> sides;
    auto side = [&](float x, float y, float dx, float dy, bool length) {
        if (dx != 0.0f || dy != 0.0f)
            sides.push_back({x, y, dx, dy, length});
    };
    switch (values.shape) {
    case 0:
        side(x0 + b, y0, 0, -a, false);
        side(x0 + b, y0 - a, -b, 0, false);
        break;
    case 1:
        side(x0 + b, y0, 0, -c, true);
        side(x0 + b, y0 - c, -d, 0, false);
        side(x0 + b - d, y0 - c, 0, -(a - c), false);
        side(x0 + b - d, y0 - a, -(b - d), 0, true);
        break;
    case 2:
        side(x0 + b, y0, 0, -c, true);
        side(x0 + b, y0 - c, -(b - d), 0, false);
        side(x0 + d, y0 - c, 0, -(a - c), false);
        side(x0 + d, y0 - a, -d, 0, true);
        break;
    case 3:
        side(x0 + b, y0, 0, -c, true);
        side(x0 + b, y0 - c, -d, 0, true);
        side(x0 + b - d - e, y0 - f, 0, f - a, true);
        side(x0 + b - d - e, y0 - a, -(b - d - e), 0, true);
        side(x0 + b - d, y0 - c, 0, c - f, true);
        side(x0 + b - d, y0 - f, -e, 0, false);
        break;
    default:
        return sides;
    }
    side(x0, y0 - a, 0, a, true);
    side(x0, y0, b, 0, true);
    return sides;
}

bool CTrackDoc::OnInsertFramework() {
    CEditPrompts* prompts = CurrentEditPrompts();
    FrameworkInsertValues values;
    values.maxEdge = GetAreaLimit() / 20;
    if (prompts == nullptr || !prompts->RunInsertFrameworkDialog(*this, values))
        return false;
    // What comes back is checked again: the plan takes no outline the dialog would refuse.
    values.maxEdge = GetAreaLimit() / 20;
    if (!FrameworkEdgesInRange(values)) {
        Beep();
        return false;
    }
    if (const unsigned problem = FrameworkShapeProblem(values); problem != 0) {
        platform::ShowMessage(problem, platform::MB_OK | platform::MB_ICONWARNING);
        return false;
    }
    CTrackDocApp& app = TheTrackDocApp();
    PlanEdit edit(*this, UndoAction::Baseplate);
    // A side for which no own number is left is skipped; only an outline of which nothing could
    // be placed is reported.
    for (const FrameworkSideSpec& side : FrameworkOutlineSides(values))
        if (app.FindFreeOwnNumber() != 0)
            MakeFrameworkSymbol(side.dx, side.dy, side.x0, side.y0, side.lengthLabel ? nullptr : "", 0.0f);
    return FinishFrameworkRun(edit);
}

bool CTrackDoc::FinishFrameworkRun(PlanEdit& edit) {
    if (!edit.HasChanged()) {
        platform::ShowMessage(IDS_PLATE_MEMORY_FULL);
        return false;
    }
    if (!edit.Commit(0))
        return false;
    ZoomFullscreen();
    return true;
}

void CTrackDoc::ZoomFullscreen() {
    if (m_pView != nullptr)
        m_pView->ZoomToWholePlan();
}
