// The predicates behind the enabled state of the menu, tool-bar and context entries. They run on
// every menu show and after each change, so each stays cheap on a large plan: no walk over the
// element list unless the marked count already says it can succeed.
#include "track/document/flex_builder.h"
#include "track/document/plan_edit_support.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/track_app_base.h"

#include <cstdio>
#include <string>

bool CTrackDoc::HasSelection() const {
    return MarkedCount() > 0 || GetCurrentPos() != nullptr;
}

bool CTrackDoc::IsCurrentEndFree() const {
    return HasCurrentEnd() && IsEndFree(&Current().end);
}

bool CTrackDoc::IsCurrentEndOnShownLayer() const {
    if (!HasCurrentEnd())
        return false;
    const CGleis* element = Current().end.m_pElement;
    return element != nullptr && IsLayerShown(element->m_nLayer);
}

bool CTrackDoc::CanSelectBetween() const {
    if (MarkedCount() != 2)
        return false;
    const CGleis* first = FindOtherMarkedElement(nullptr);
    const CGleis* other = first != nullptr ? FindOtherMarkedElement(first) : nullptr;
    return other != nullptr && plan_edit::EndCountOf(first->m_nKey) == 2 &&
           plan_edit::EndCountOf(other->m_nKey) == 2;
}

bool CTrackDoc::CanSelectSection() const {
    const CGleis* element = HasCurrentEnd() ? Current().end.m_pElement : GetCurrentPos();
    return element != nullptr && plan_edit::EndCountOf(element->m_nKey) == 2;
}

namespace {

// The flex parameters at the current end name no flex track when they begin with '0'.
bool FlexParamsUsable(const CTrackDoc& doc) {
    FlexParams params;
    doc.GetFlexTurnoutParams(&params, 0);
    return params.designation.empty() || params.designation.front() != '0';
}

} // namespace

bool CTrackDoc::CanInputFlexAtCurrentEnd() const {
    return IsCurrentEndFree() && FlexParamsUsable(*this);
}

bool CTrackDoc::CanInputFlexStraightCurve() const {
    return !HasCurrentEnd() || FlexParamsUsable(*this);
}

bool CTrackDoc::CanConnectWithFixedRadius() const {
    return TheTrackApp().HasFlexTrack() && IsCurrentEndFree();
}

bool CTrackDoc::CanPasteWithLayers() const {
    return CanPaste() && TheTrackDocApp().m_bClipboardHasOwnLayers;
}

bool CTrackDoc::CanInsertCatenary() const {
    // Bit 0x80 of the display filter shows the street and catenary kinds. The catenary's standard
    // layer is kept plus one; 0 (the piece's own layer) and -1 (the current one) name none.
    if (GetElementCount() == 0 || (m_wDisplayFilter & 0x80) == 0)
        return false;
    const int standard = m_layers.standardLayers[kCatenaryStandardLayer];
    return standard <= 0 || standard > kLayers || IsLayerNotHidden(standard - 1);
}

namespace {

const CGleisDef* KnownDefinition(const CGleis* element) {
    return element != nullptr ? plan_edit::FindDef(element->m_nKey) : nullptr;
}

} // namespace

bool CTrackDoc::CanShowProperties() const {
    return (!HasCurrentEnd() && GetCurrentPos() != nullptr) || MarkedCount() > 0;
}

bool CTrackDoc::CanShowInSymbolWindow() const {
    if (HasCurrentEnd())
        return false;
    const CGleisDef* def = KnownDefinition(GetCurrentPos());
    return def != nullptr && def->m_bShown != 0;
}

bool CTrackDoc::CanConnectAutomatically() const {
    return IsCurrentEndFree() && !TheTrackApp().GetGleisList().m_arrGleisVerbind.empty();
}

bool CTrackDoc::CanInsertParallel() const {
    const CGleis* element = HasCurrentEnd() ? Current().end.m_pElement : GetCurrentPos();
    const CGleisDef* def = KnownDefinition(element);
    if (def == nullptr)
        return false;
    if (def->m_strDesignation == "Platte") {
        float a = 0, b = 0;
        if (std::sscanf(def->m_strDescription.c_str(), "T%f,%f,", &a, &b) == 2) {
            // A plate takes a parallel plate only of a straight chosen in the symbol bar.
            const CGleisDef* chosen = TheTrackDocApp().SymbolBarSelection();
            if (chosen != nullptr && chosen->m_strKind == "G")
                return true;
        }
    }
    const std::string& kind = def->m_strKind;
    return (kind == "F" || kind == "B" || kind == "G") && def->GetStateCount() == 2;
}

bool CTrackDoc::CanConvertTrackSystem(int system) const {
    // Gauge 1 converts within its own track system index; the others within index 0.
    return GetGleisSystem() == (system == kGaugeOneConversion ? 1 : 0);
}
