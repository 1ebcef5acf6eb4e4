#include "platform/base/string_table.h"
#include "platform/image/dib.h"
#include "platform/image/dib_file.h"
#include "track/library/scoped_track_app.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

TEST(CTrackAppBase, OneApplicationObjectAtATime) {
    EXPECT_FALSE(HasTrackApp());
    EXPECT_THROW(TheTrackApp(), std::logic_error);
    {
        ScopedTrackApp<> app;
        EXPECT_EQ(&TheTrackApp(), &app.app());
        EXPECT_THROW(CTrackAppBase(app.ProgramDir(), app.DataDir()), std::logic_error);
        EXPECT_EQ(app->GetAppDir(), app.ProgramDir().string() + "/");
        EXPECT_EQ(app->GetDataDir(), app.DataDir().string() + "/");
    }
    EXPECT_FALSE(HasTrackApp());
}

// The planner's messages come from its one table while the application object lives: the
// library, document and view look their texts up by id.
TEST(CTrackAppBase, MakesThePlannerStringTableActive) {
    const platform::StringEntry other[] = {{IDS_NEED_TRA_EXTENSION, "other"}};
    const platform::StringTable table(other);
    platform::ScopedStringTable outer(table);
    {
        ScopedTrackApp<> app;
        EXPECT_EQ(&platform::ActiveStringTable(), &TrackStringTable());
        EXPECT_EQ(platform::LoadString(IDS_NEED_TRA_EXTENSION),
                  "Track plan file must have the extension *.tra !");
        EXPECT_EQ(platform::LoadString(IDS_OUTSIDE_PLANNING_AREA).substr(0, 46),
                  "Tracks/symbols out of range of planning area !");
    }
    EXPECT_EQ(platform::LoadString(IDS_NEED_TRA_EXTENSION), "other");
}

// Pictures of descriptions load through the application's interpreter state: by the name as
// written (any case), top row first; a missing or broken file gives an empty image.
TEST(CTrackAppBase, DescriptionPicturesLoad) {
    ScopedTrackApp<> app;
    const std::uint32_t pixels[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    ASSERT_EQ(platform::DibWriteBmp(app.DataDir() / "bild.bmp", platform::DibFromArgb32(2, 2, pixels, 2)),
              "");
    std::ofstream(app.DataDir() / "kaputt.bmp") << "BM not a picture";
    const auto& load = app->m_interpreterState.loadPicture;
    ASSERT_TRUE(load);
    const std::string folder = app.DataDir().string() + "/";
    platform::Image image = load(folder + "BILD.BMP");
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, std::vector<std::uint32_t>(std::begin(pixels), std::end(pixels)));
    for (const std::string& name : {folder + "fehlt.bmp", folder + "kaputt.bmp", folder, std::string()})
        EXPECT_TRUE(load(name).IsNull()) << name;
}

TEST(CTrackAppBase, InstalledSystemsAndGaugeTables) {
    ScopedTrackApp<> app;
    EXPECT_EQ(app->GetLibraryFileName(), "");
    EXPECT_FLOAT_EQ(app->GetScaleRatio(), 1.0f);
    ASSERT_TRUE(app->AddInstalledSystem(11, "h0.trl", "H0", 0));
    ASSERT_TRUE(app->AddInstalledSystem(12, "z.trl", "Z", 17));
    app->m_nSystem = 1;
    EXPECT_EQ(app->GetLibraryFileName(), "z.trl");
    EXPECT_EQ(app->GetGaugeClass(), 17);
    EXPECT_FLOAT_EQ(app->GetScaleRatio(), 3.5f);
    EXPECT_FLOAT_EQ(app->GetGaugeRatio(), 2.72f);
    EXPECT_EQ(app->GetModuleSymbolNumber(), 9955);
    app->m_nSystem = 2; // not installed
    EXPECT_EQ(app->GetLibraryFileName(), "");
    EXPECT_EQ(app->GetGaugeClass(), 0);
    for (int i = 2; i < CTrackAppBase::kMaxSystems; ++i)
        ASSERT_TRUE(app->AddInstalledSystem(i, "x.trl", "X", 0));
    EXPECT_FALSE(app->AddInstalledSystem(99, "y.trl", "Y", 0));
    EXPECT_EQ(app->m_nLastSystem, CTrackAppBase::kMaxSystems - 1);
}

TEST(CTrackAppBase, HeaderParametersAndSymbolFolder) {
    ScopedTrackApp<> app;
    app->m_fLibParam[1] = 16.5f;
    app->m_strLibParam[25] = "Name";
    EXPECT_FLOAT_EQ(app->GetLibParam('b'), 16.5f);
    EXPECT_EQ(app->GetLibTextParam('Z'), "Name");
    EXPECT_FLOAT_EQ(app->GetLibParam('B'), 0.0f);
    EXPECT_EQ(app->GetLibTextParam('z'), "");
    app->ResetLibParams();
    EXPECT_FLOAT_EQ(app->GetLibParam('b'), 0.0f);
    EXPECT_EQ(app->GetLibTextParam('Z'), "");
    EXPECT_EQ(app->GetSymbolFolder(), "");
    app->m_strSymbolDir = "/home/u/symbole";
    EXPECT_EQ(app->GetSymbolFolder(), "/home/u/symbole/");
    app->m_strSymbolDir = "/home/u/symbole/";
    EXPECT_EQ(app->GetSymbolFolder(), "/home/u/symbole/");
}

} // namespace
