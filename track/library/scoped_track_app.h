#pragma once

// Test fixture: an application object over fresh temporary program and data folders, removed
// again with everything in them when the fixture ends. Other folders' tests may pass their own
// application class derived from CTrackAppBase (constructible from the two folders).

#include "track/library/track_app_base.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <string_view>

template <class App = CTrackAppBase> class ScopedTrackApp {
public:
    ScopedTrackApp() {
        std::string pattern = (std::filesystem::temp_directory_path() / "brambel-app-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        m_root = pattern;
        std::filesystem::create_directories(m_root / "program");
        std::filesystem::create_directories(m_root / "data");
        m_app = std::make_unique<App>(m_root / "program", m_root / "data");
    }
    ~ScopedTrackApp() {
        m_app.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    ScopedTrackApp(const ScopedTrackApp&) = delete;
    ScopedTrackApp& operator=(const ScopedTrackApp&) = delete;

    App& app() { return *m_app; }
    App* operator->() { return m_app.get(); }
    std::filesystem::path ProgramDir() const { return m_root / "program"; }
    std::filesystem::path DataDir() const { return m_root / "data"; }
    const std::filesystem::path& Root() const { return m_root; }

    // Writes a file (bytes as given) below the program folder and returns its path.
    std::filesystem::path WriteProgramFile(const std::string& relative, std::string_view bytes) const {
        return WriteFile(ProgramDir() / relative, bytes);
    }
    static std::filesystem::path WriteFile(const std::filesystem::path& path, std::string_view bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + path.string());
        return path;
    }

private:
    std::filesystem::path m_root;
    std::unique_ptr<App> m_app;
};
