// The marks a printout puts on the plan's elements before it is drawn.

#include "track/document/gleis.h"
#include "track/document/track_doc.h"
#include "track/library/element_flags.h"
#include "track/library/track_app_base.h"

#include <algorithm>

void CTrackDoc::MarkPrintCoordinates(int every) {
    every = std::max(1, every);
    const CTrackAppBase& app = TheTrackApp();
    int count = 0;
    for (const auto& element : m_elements) {
        // Cables keep the flag for their own meaning.
        if (element->HasOwnDescription() || app.GetSymbolStateCount(element->m_nKey) <= 0)
            continue;
        if (++count == every) {
            element->m_wFlags |= kFlagDeviceIds;
            count = 0;
        } else {
            element->m_wFlags &= static_cast<uint16_t>(~kFlagDeviceIds);
        }
    }
}
