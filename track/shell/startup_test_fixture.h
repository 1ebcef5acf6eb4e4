#pragma once
// The shell tests' start-up fixture: temporary program, data, lock and documents folders with a
// small installed library, and an application object made on them.

#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/base/test_folder.h"
#include "track/document/track_doc.h"
#include "track/library/string_ids.h"
#include "track/shell/track_app.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace shell_testing {

namespace fs = std::filesystem;
using platform::MessageRecorder;

inline std::string Record(int key, const std::string& names, const std::string& numbers,
                          const std::string& text, const std::string& description, int ends,
                          const std::string& sep = "\n") {
    return std::to_string(key) + "\n" + names + "\n" + numbers + "\n" + text + "\n" + description + "\n" +
           std::to_string(ends) + "\n" + sep;
}

// A main library of one straight and one curve, with its header record.
inline std::string TinyLibrary(int straightKey) {
    return "Testbahn\nb: 12\n> Gleise\n\n1,2,3,4\n\n\n" +
           Record(straightKey, "G1,,,G", "1,188.3,0", "Gerade", "Dp+,b,BL188.3,#", 2) +
           Record(999, "Kopf,,,G", "0,0,0", "Kopf", "#", 0) +
           Record(straightKey + 1, "R1,,,B", "1,360,30", "Bogen", "K30,360,#", 2, "");
}

inline void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Temporary program, data, lock and documents folders with a small installed library.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"program", "data", "lock", "docs"})
            fs::create_directories(m_root.Path() / sub);
        m_folders = {m_root.Path() / "program", m_root.Path() / "data", m_root.Path() / "lock",
                     m_root.Path() / "docs"};

        WriteProgram("general.trl",
                     "Allgemein\n\n" + Record(1, "Pfeil,,,G", "0,0,0", "Pfeil", "L50,#", 0, ""));
        WriteProgram("basispl.trl",
                     "Platten\n\n" + Record(5000, "Platte,,,G", "0,0,0", "Platte", "T0,100,#", 0, ""));
        WriteProgram("digital.trl",
                     "Digital\n\n" + Record(24088, "Dec,,,G", "0,0,0", "Decoder", "L10,#", 0, ""));
        WriteProgram("oberleitung.trl",
                     "OL\n\n" + Record(30001, "Mast,,,O", "0,0,0", "Mast", "L10,#", 0, ""));
    }
    void WriteProgram(const std::string& name, const std::string& bytes) {
        Write(m_folders.programDir / name, bytes);
    }
    fs::path Data(const char* name) const { return m_folders.dataDir / name; }

    std::unique_ptr<CTrackApp> MakeApp(std::vector<std::string> args = {}) {
        auto app = std::make_unique<CTrackApp>(m_folders, std::move(args));
        app->m_bShowMainWindow = false;
        app->m_bStartupScreens = false;
        return app;
    }
    // Writes a plan file of one new plan through a running application.
    fs::path MakePlan(const char* name) {
        WriteProgram("mae_h024.trl", TinyLibrary(24188));
        MessageRecorder quiet;
        auto app = MakeApp();
        EXPECT_TRUE(app->InitInstance());
        const fs::path plan = m_root.Path() / name;
        EXPECT_TRUE(app->Documents().front()->DoSave(plan));
        app->ExitInstance();
        fs::remove(Data("track.ini"));
        return plan;
    }

    platform::TestFolder m_root;
    TrackAppFolders m_folders;
    platform::ScopedStringTable m_strings{TrackStringTable()};
};

} // namespace shell_testing
