// The plan that the document and view benchmarks measure on.
#pragma once

#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/scoped_track_app.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>

namespace bench {

// The shipped 2-rail H0 library and a plan of n pieces: rows of straights and curves on ten layers,
// their ends recorded.
struct ShippedH0Plan {
    explicit ShippedH0Plan(int n) {
        for (const char* name : {"trix_h0c.trl", "general.trl", "basispl.trl"})
            std::filesystem::copy_file(std::filesystem::path(BRAMBEL_DATA_DIR) / name,
                                       app.ProgramDir() / name);
        app->AddInstalledSystem(1, "trix_h0c.trl", "C-track", 0);
        app->m_nSystem = 0;
        app->LoadTrackLibrary();
        doc = std::make_unique<CTrackDoc>();
        doc->OnNewDocument();
        const int perRow = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
        for (int i = 0; i < n; ++i) {
            const float x = static_cast<float>(i % perRow) * 200.0f - static_cast<float>(perRow) * 100.0f;
            const float y = static_cast<float>(i / perRow) * 120.0f - static_cast<float>(perRow) * 60.0f;
            const std::uint16_t key = (i % 3 == 2) ? 32130 : 23188;
            doc->AddElement(key, x, y, 0.0f, 0, i % 10, 0);
        }
        doc->RecalcAllEnds();
        doc->RecalcExtents();
    }
    ScopedTrackApp<CTrackDocApp> app;
    std::unique_ptr<CTrackDoc> doc;
};

} // namespace bench
