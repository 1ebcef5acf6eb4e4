// The planner's side of the 3D view start: its settings, the program and the main window's id.

#include "platform/base/folders.h"
#include "platform/base/ini_file.h"
#include "platform/base/message_service.h"
#include "track/shell/main_frame.h"
#include "track/shell/startup_test_fixture.h"
#include "track/shell/track_app.h"

#include <gtest/gtest.h>

namespace {

using namespace shell_testing;

TEST_F(StartupTest, The3dViewSettingsAreThoseOfTheProfile) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    Write(Data("track.ini"),
          "[Settings3d]\r\nLandschaft=2\r\nTexturen=0\r\nNoMenu=1\r\nBildaufbau=0\r\nKameraPos=1\r\n");
    platform::MessageRecorder quiet;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    const CTrackDocApp::View3dSetting s = app->View3dSettings();
    EXPECT_EQ(s.variant, 2);
    EXPECT_FALSE(s.textures);
    EXPECT_TRUE(s.noMenu);
    EXPECT_FALSE(s.pictureBuild);
    EXPECT_TRUE(s.keepCamera);
    EXPECT_EQ(app->View3dProgram(), platform::ProgramFolder() / "raumblick");
    // The About box looks for the maintenance tool in the same folder.
    EXPECT_EQ(app->m_toolDir, platform::ProgramFolder());
    ASSERT_NE(app->GetMainFrame(), nullptr);
    EXPECT_EQ(app->MainWindowId(), static_cast<uint32_t>(app->GetMainFrame()->winId()));
    EXPECT_NE(app->MainWindowId(), 0u);
    app->SetView3dVariant(4);
    app->ExitInstance();
    platform::IniFile ini;
    ASSERT_TRUE(ini.Load(Data("track.ini")));
    EXPECT_EQ(ini.GetInt("Settings3d", "Landschaft", -1), 4);
}

TEST_F(StartupTest, The3dViewDefaults) {
    WriteProgram("mae_h024.trl", TinyLibrary(24188));
    platform::MessageRecorder quiet;
    auto app = MakeApp();
    ASSERT_TRUE(app->InitInstance());
    const CTrackDocApp::View3dSetting s = app->View3dSettings();
    EXPECT_EQ(s.variant, 0);
    EXPECT_TRUE(s.textures);
    EXPECT_FALSE(s.noMenu);
    EXPECT_TRUE(s.pictureBuild);
    EXPECT_FALSE(s.keepCamera);
    app->ExitInstance();
}

} // namespace
