#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/document/view3d_launch.h"
#include "track/library/command_ids.h"
#include "track/library/scoped_track_app.h"
#include "track/library/string_ids.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

namespace {

// The planner's side that the shell provides: the main window's id and the screen's depth.
class View3dApp : public CTrackDocApp {
public:
    using CTrackDocApp::CTrackDocApp;
    uint32_t MainWindowId() const override { return m_windowId; }
    int DisplayColourDepth() const override { return m_depth; }
    uint32_t m_windowId = 0x00A1B2C3;
    int m_depth = 24;
};

// A stand-in 3D view beside the planner: it records its arguments, one a line, and runs until
// the test opens its gate.
constexpr const char* kStandIn = "#!/bin/sh\n"
                                 "dir=$(dirname \"$0\")\n"
                                 "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$dir/args.tmp\"\n"
                                 "mv \"$dir/args.tmp\" \"$dir/args.txt\"\n"
                                 "while [ ! -e \"$dir/gate\" ]; do sleep 0.01; done\n";

class View3dLaunchTest : public ::testing::Test {
protected:
    View3dLaunchTest() {
        auto def = std::make_unique<CGleisDef>(1001, "Gerade", "G100", "", "G", 1, 100, 0.0f, "Straight\n",
                                               "L50,AL50,E", 2, 0, 0, 0, -1);
        app().m_mapKeyToDef[1001] = app().GetGleisList().Add(std::move(def));
        app().RebuildSymbolMaps();
        doc = std::make_unique<CTrackDoc>();
        m_app.WriteProgramFile("raumblick", kStandIn);
        std::filesystem::permissions(m_app.ProgramDir() / "raumblick", std::filesystem::perms::owner_all);
    }
    ~View3dLaunchTest() override {
        // A stand-in still waiting ends before the folders go.
        OpenGate();
        WaitUntilStartable();
    }

    View3dApp& app() { return m_app.app(); }
    void AddStraight() { doc->AddElement(1001, 0.0f, 0.0f, 0.0f, 0, 0, 0); }
    void OpenGate() { std::ofstream(m_app.ProgramDir() / "gate").put('x'); }
    std::filesystem::path ArgsFile() const { return m_app.ProgramDir() / "args.txt"; }
    // Waits for the stand-in's arguments (a hang here fails by the test's timeout).
    std::string RecordedArgs() {
        while (!std::filesystem::exists(ArgsFile()))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ifstream in(ArgsFile());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void WaitUntilStartable() {
        while (!doc->Start3dView(0, true))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::string ExportPath() { return app().GetDataDir() + "track.tr3"; }

    ScopedTrackApp<View3dApp> m_app;
    std::unique_ptr<CTrackDoc> doc;
};

TEST(View3dArguments, SwitchesDigitAndWindowId) {
    const CTrackDocApp::View3dSetting defaults;
    CTrackDocApp::View3dSetting allOn;
    allOn.noMenu = true;
    CTrackDocApp::View3dSetting allOff;
    allOff.textures = false;
    allOff.pictureBuild = false;
    const struct {
        CTrackDocApp::View3dSetting setting;
        int variant, landscape;
        uint32_t window;
        const char* expected;
    } cases[] = {
        {defaults, 0, 2, 0x00A1B2C3, "1-12/00A1B2C3"}, {defaults, 2, 0, 0, "1-10/00000000"},
        {defaults, 3, 1, 0xFFFFFFFF, "--11/FFFFFFFF"}, {defaults, 4, 3, 0x1F, "--13/0000001F"},
        {allOn, 1, 3, 0xABCDEF01, "1113/ABCDEF01"},    {allOff, 0, 0, 0x2A, "---0/0000002A"},
        {defaults, 0, 9, 1, "1-10/00000001"},          {defaults, 0, -1, 1, "1-10/00000001"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(View3dSwitchArgument(c.setting, c.variant, c.landscape, c.window), c.expected)
            << c.expected;
    EXPECT_EQ(View3dVariantOfCommand(ID_VIEW_3D_SHOW), -1);
    EXPECT_EQ(View3dVariantOfCommand(ID_VIEW_3D_COMPLETE), 0);
    EXPECT_EQ(View3dVariantOfCommand(ID_VIEW_3D_QUICK), 4);
}

TEST_F(View3dLaunchTest, ShowPassesThePathAndTheSwitchesAndRefusesASecondStart) {
    AddStraight();
    doc->Settings3d().startOption = 2;
    platform::MessageRecorder messages;
    ASSERT_TRUE(doc->CanView3d());
    doc->OnView3d(ID_VIEW_3D_SHOW);
    EXPECT_EQ(RecordedArgs(), ExportPath() + "\n1-12/00A1B2C3\n");
    EXPECT_TRUE(std::filesystem::exists(ExportPath()));
    EXPECT_EQ(app().m_p3dDoc, doc.get());
    EXPECT_TRUE(messages.Messages().empty());

    // While it runs the entries are greyed and a start is refused with a message.
    EXPECT_FALSE(doc->CanView3d());
    std::filesystem::remove(ExportPath());
    EXPECT_FALSE(doc->Start3dView(0, false));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, platform::LoadString(IDS_3D_VIEW_RUNNING));
    EXPECT_EQ(messages.Messages()[0].flags, platform::MB_ICONEXCLAMATION);
    EXPECT_FALSE(std::filesystem::exists(ExportPath())) << "nothing is written while a 3D view runs";

    // Once it ended a start is possible again.
    OpenGate();
    WaitUntilStartable();
    EXPECT_TRUE(doc->CanView3d());
}

TEST_F(View3dLaunchTest, AMissingProgramIsReportedAndTheNextStartIsNotRefused) {
    AddStraight();
    app().m_view3dProgram = m_app.Root() / "no such program";
    platform::MessageRecorder messages;
    for (int attempt = 0; attempt < 2; ++attempt) {
        EXPECT_TRUE(doc->Start3dView(0, false));
        ASSERT_EQ(messages.Messages().size(), std::size_t(attempt + 1));
        EXPECT_EQ(messages.Messages().back().text, platform::LoadString(IDS_3D_VIEW_NOT_FOUND));
        EXPECT_EQ(messages.Messages().back().flags, platform::MB_ICONSTOP);
        EXPECT_TRUE(doc->CanView3d());
    }
    EXPECT_EQ(app().m_p3dDoc, nullptr);
}

TEST_F(View3dLaunchTest, TheEntriesAreGreyedForAnEmptyPlanAndSomeGaugeClasses) {
    EXPECT_FALSE(doc->CanView3d());
    AddStraight();
    EXPECT_TRUE(doc->CanView3d());
    for (int gaugeClass : {15, 18, 14}) {
        ASSERT_TRUE(app().AddInstalledSystem(gaugeClass, "x.trl", "x", gaugeClass));
        app().m_nSystem = app().m_nLastSystem;
        EXPECT_EQ(doc->CanView3d(), gaugeClass == 14) << gaugeClass;
    }
}

TEST_F(View3dLaunchTest, TheVariantEntriesRememberTheirVariantAndCarryTheCheck) {
    AddStraight();
    app().m_view3dProgram = m_app.Root() / "no such program";
    platform::MessageRecorder messages;
    const unsigned entries[] = {ID_VIEW_3D_SHOW,       ID_VIEW_3D_COMPLETE,   ID_VIEW_3D_NO_TUNNEL,
                                ID_VIEW_3D_FROM_SHELL, ID_VIEW_3D_FROM_FRAME, ID_VIEW_3D_QUICK};
    EXPECT_TRUE(doc->IsView3dChecked(ID_VIEW_3D_COMPLETE)) << "variant 0 when nothing was chosen";
    doc->OnView3d(ID_VIEW_3D_FROM_FRAME);
    EXPECT_EQ(app().View3dSettings().variant, 3);
    doc->OnView3d(ID_VIEW_3D_SHOW);
    EXPECT_EQ(app().View3dSettings().variant, 3);
    for (unsigned id : entries)
        EXPECT_EQ(doc->IsView3dChecked(id), id == ID_VIEW_3D_FROM_FRAME) << id;
}

TEST_F(View3dLaunchTest, TheCameraAndTheColourDepth) {
    AddStraight();
    app().m_view3dProgram = m_app.Root() / "no such program";
    platform::MessageRecorder messages;
    for (bool keep : {false, true}) {
        doc->Settings3d().currentViewRecord.fill(7);
        app().m_view3dSetting.keepCamera = keep;
        doc->Start3dView(0, false);
        EXPECT_EQ(doc->Settings3d().currentViewRecord[0], keep ? 7 : 0) << keep;
        EXPECT_EQ(doc->Settings3d().currentViewRecord[28], keep ? 7 : 0) << keep;
    }
    // Below 16 bits a warning, and the start goes on (here to the missing program).
    app().m_depth = 15;
    const std::size_t before = messages.Messages().size();
    doc->Start3dView(0, false);
    ASSERT_EQ(messages.Messages().size(), before + 2);
    EXPECT_EQ(messages.Messages()[before].text, platform::LoadString(IDS_3D_COLOUR_DEPTH));
    EXPECT_EQ(messages.Messages()[before].flags, platform::MB_ICONEXCLAMATION);
    EXPECT_EQ(messages.Messages()[before + 1].text, platform::LoadString(IDS_3D_VIEW_NOT_FOUND));
}

TEST_F(View3dLaunchTest, NoStartWhenTheExportCannotBeWritten) {
    AddStraight();
    std::filesystem::create_directories(ExportPath() + "/blocked");
    platform::MessageRecorder messages;
    EXPECT_FALSE(doc->Start3dView(0, false));
    EXPECT_EQ(app().m_p3dViewProcess, nullptr);
    EXPECT_EQ(app().m_p3dDoc, nullptr);
    // The export's own message, and no other.
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text.rfind("Fehler beim Erzeugen von track.tr3", 0), 0u)
        << messages.Messages()[0].text;
}

} // namespace
