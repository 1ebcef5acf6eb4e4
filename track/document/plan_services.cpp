// Small queries and redraws of the plan that the view, the dialogs and the parts list call.
#include "platform/base/folders.h"
#include "platform/base/string_table.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/library/gleis_def.h"
#include "track/library/string_ids.h"

#include <string>

float CTrackDoc::GetCatenaryLength() const {
    // A wire element keeps its own length; the definition only says it is a wire.
    float total = 0.0f;
    for (const auto& e : m_elements) {
        const CGleisDef* def = plan_edit::FindDef(e->m_nKey);
        if (def != nullptr && def->IsCatenaryWire())
            total += e->m_fExtraFloat;
    }
    return total;
}

void CTrackDoc::RedrawElement(const CGleis* element, bool wiring) {
    platform::Rect r{};
    if (element != nullptr)
        element->GetExtendedBounds(&r);
    m_rcRedraw = r.Normalized();
    const platform::Rect& n = m_rcRedraw;
    // A far-off left edge marks bounds not computed yet; a wire change with the electric test
    // on recolours circuits beyond the element.
    if (n.right > n.left && n.bottom > n.top && n.left < (1 << 30) && !(wiring && m_bElectricTest)) {
        const int rect[4] = {n.left, n.top, n.right, n.bottom};
        UpdateAllViews(4, rect);
        return;
    }
    if (m_bElectricTest)
        SetCircuitsDirty();
    UpdateAllViews(4);
}
