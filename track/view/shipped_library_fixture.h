#pragma once
// The shipped 2-rail H0 library for the plan view's drawing tests, and the view's picture at a
// place.

#include "track/library/scoped_track_app.h"
#include "track/view/track_view.h"

#include <QImage>
#include <filesystem>

// Copies the 2-rail H0 library with the general and base libraries from the data folder into
// the application's program folder and loads it as the only installed system.
template <class App> bool LoadShippedCTrackLibrary(ScopedTrackApp<App>& app) {
    for (const char* name : {"trix_h0c.trl", "general.trl", "basispl.trl"})
        std::filesystem::copy_file(std::filesystem::path(BRAMBEL_DATA_DIR) / name, app.ProgramDir() / name);
    app->AddInstalledSystem(1, "trix_h0c.trl", "C-track", 0);
    app->m_nSystem = 0;
    return app->LoadTrackLibrary();
}

// The view's picture of the plan at `zoom`, centred on (x, y).
inline QImage RenderViewAt(CTrackView& v, float zoom, float x, float y) {
    v.Mapping().SetScreenZoom(zoom);
    v.Mapping().SetScrollSizes();
    v.Mapping().CenterOn(x, y, true);
    v.OnUpdate(4);
    return v.RenderToImage();
}
