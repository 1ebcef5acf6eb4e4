#pragma once
// The 3D view's window while the view itself is not built: it names the plan, says how many
// scene textures it read, shows the background colour of the settings and carries the rib page
// setup's scale commands and the About command. Closing it writes the settings back, as leaving the program
// does.

#include "raumblick/scene/viewer_settings.h"

#include <QWidget>
#include <filesystem>

class QAction;

namespace raumblick {

struct ViewerStart;
struct SceneTextures;

class ViewerWindow : public QWidget {
public:
    ViewerWindow(const ViewerStart& start, const ViewerSettings& settings, std::filesystem::path settingsFile,
                 const SceneTextures& textures, QWidget* parent = nullptr);

    const ViewerSettings& Settings() const { return m_settings; }
    // The five scale commands of "&Page setup (Rib)", in menu order.
    const std::vector<QAction*>& ScaleActions() const { return m_scales; }
    QAction* AboutAction() const { return m_about; }

    static constexpr const char* kNotice =
        "The 3D view is not built yet: this window only shows which plan it "
        "was started for.";

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    ViewerSettings m_settings;
    std::filesystem::path m_settingsFile;
    std::vector<QAction*> m_scales;
    QAction* m_about = nullptr;
    bool m_saved = false;
};

// "Scene textures: 39 of 39 read", or that textures are off.
std::string TextureSummary(const SceneTextures& textures, bool texturesOn, std::size_t wanted);

// The settings from the file, or the defaults when there is none; a file that cannot be read
// gives the defaults and the reason in `error`.
ViewerSettings LoadViewerSettings(const std::filesystem::path& file, std::string& error);

} // namespace raumblick
