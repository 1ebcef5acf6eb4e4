/*
 * Runs the property sheet on the view's document and turns the result into a repaint.
 * RunPropertiesCommand hands ApplyProperties a runner whose prepare callback ties the sheet to the
 * view: its placement, the connection line shown over the plan and the scrolling. The view's
 * command target calls it for the menu entry, while ElementAtPoint is a separate hit test in plan
 * coordinates.
 */
#include "track/view/properties_command.h"

#include "track/dialogs/property_pages.h"
#include "track/document/element_properties.h"
#include "track/document/track_doc.h"
#include "track/library/command_ids.h"
#include "track/view/track_view.h"

#include <QDialog>
#include <QScrollBar>

namespace {

// Places the sheet beside the element's bounds, within the main window.
void PlaceBeside(CTrackView& view, const CGleis& element, QDialog& form) {
    // Without bounds there is nothing to sit beside, so the form is left where it is.
    if (element.BoundsAreZero())
        return;
    const platform::Rect& b = element.m_rcBounds;
    view.PlaceDialogBeside(form, float(b.left), float(b.top), float(b.right), float(b.bottom));
}

} // namespace

CGleis* ElementAtPoint(const CTrackDoc& doc, float x, float y) {
    // There is no early exit: a later hit replaces an earlier one, so overlapping elements yield
    // the last in document order. Edges count as inside, and a miss returns null.
    CGleis* found = nullptr;
    for (const auto& e : doc.Elements()) {
        if (!doc.IsLayerShown(e->m_nLayer) || e->BoundsAreZero())
            continue;
        const platform::Rect& b = e->m_rcBounds;
        if (x >= float(b.left) && x <= float(b.right) && y >= float(b.top) && y <= float(b.bottom))
            found = e.get();
    }
    return found;
}

bool RunPropertiesCommand(CTrackView& view) {
    CTrackDoc* doc = view.GetDocument();
    if (!doc || (doc->MarkedCount() == 0 && doc->GetCurrentPos() == nullptr))
        return false;
    SheetRunner runner;
    runner.prepare = [&view, doc](CEigenschaftenDlg& sheet) {
        if (CGleis* element = sheet.element)
            sheet.placement = [&view, element](QDialog& form) { PlaceBeside(view, *element, form); };
        // The connections page shows its connection over the plan and scrolls the plan by a line.
        sheet.connections.highlight = [&view, doc](const TerminalRef& key) {
            view.ShowPlanPolyline(doc->ConnectionLine(key));
        };
        sheet.connections.scroll = [&view](int dx, int dy) {
            // A nonzero dx picks the horizontal bar. For (0, -1) the vertical bar is taken and the
            // sum -1 steps it back once.
            QScrollBar* bar = dx != 0 ? view.horizontalScrollBar() : view.verticalScrollBar();
            bar->triggerAction(dx + dy < 0 ? QAbstractSlider::SliderSingleStepSub
                                           : QAbstractSlider::SliderSingleStepAdd);
        };
    };
    const PropertiesResult result = ApplyProperties(*doc, runner);
    if (!result.ok)
        return false;
    // A redraw of 3 sends update 0, while 1 or 2 sends update 4; 0 sends none.
    if (result.redraw == 3)
        doc->UpdateAllViews(0);
    else if (result.redraw >= 1)
        doc->UpdateAllViews(4);
    return true;
}

void InstallPropertiesCommand(CTrackView& view) {
    platform::CommandTarget& commands = view.Commands();
    commands.On(ID_EDIT_PROPERTIES, [&view] { RunPropertiesCommand(view); });
    commands.OnUpdate(ID_EDIT_PROPERTIES, [&view](platform::CommandUi& ui) {
        const CTrackDoc* doc = view.GetDocument();
        ui.Enable(doc && doc->CanShowProperties());
    });
}
