// The plan's framework footprint for the parts list, on a raster of 10 x 10 plan units a pixel.

#include "track/document/plan_preview.h"
#include "track/document/shape_runner.h"
#include "track/document/track_doc.h"
#include "track/library/gleis_def.h"
#include "track/library/track_app_base.h"

int CTrackDoc::CalcFootprintArea() {
    const int n = m_nAreaLimit / 10;
    if (n <= 0)
        return 0;
    const int half = m_nAreaLimit / 2;
    MonoBitmapDevice dc((n + 15) / 16 * 16, n);
    dc.SetWindowOrg({-half, half});
    dc.SetWindowExt({10, -10});
    dc.SetViewportExt({1, 1});
    platform::Pen outline = platform::Pen::Solid(20, 0);
    outline.geometric = true;
    dc.ForcePen(outline);
    for (const auto& e : m_elements) {
        CGleisDef* def = nullptr;
        if (!TheTrackApp().GetGleisList().FindByKey(e->m_nKey, def) || !def->IsPlatte())
            continue;
        DrawPlate(dc, *def, *e);
    }
    const long outlinePixels = static_cast<long>(dc.CountBlack());
    for (const auto& e : m_elements) {
        if (e->GetEndCount() <= 0)
            continue;
        const platform::Point p = dc.LPtoDP({static_cast<int>(e->m_x), static_cast<int>(e->m_y)});
        dc.FloodFill(p.x, p.y);
    }
    return static_cast<int>(static_cast<long>(dc.CountBlack()) - outlinePixels / 2);
}
