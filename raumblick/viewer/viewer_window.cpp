#include "raumblick/viewer/viewer_window.h"

#include "platform/base/ini_file.h"
#include "platform/base/message_service.h"
#include "raumblick/scene/scene_textures.h"
#include "raumblick/viewer/about_dialog.h"
#include "raumblick/viewer/viewer_start.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

namespace raumblick {

namespace {

struct ScaleCommand {
    const char* text;
    int index;
};
constexpr ScaleCommand kScaleCommands[] = {
    {"Scale 1:&1", 0}, {"Scale 1:&2", 1}, {"Scale 1:&5", 2}, {"Scale 1:1&0", 3}, {"Scale &auto", 5},
};

} // namespace

ViewerWindow::ViewerWindow(const ViewerStart& start, const ViewerSettings& settings,
                           std::filesystem::path settingsFile, const SceneTextures& textures, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_settingsFile(std::move(settingsFile)) {
    const QString name = QString::fromStdString(start.planName);
    setWindowTitle("Raumblick - " + name);
    auto* layout = new QVBoxLayout(this);

    auto* menus = new QMenuBar(this);
    QMenu* pageSetup = menus->addMenu("&Page setup (Rib)");
    auto* group = new QActionGroup(this);
    for (const ScaleCommand& c : kScaleCommands) {
        QAction* action = pageSetup->addAction(c.text);
        action->setCheckable(true);
        action->setChecked(m_settings.UsedScaleIndex() == c.index);
        group->addAction(action);
        const int index = c.index;
        connect(action, &QAction::triggered, this, [this, index] { m_settings.Masstab = index; });
        m_scales.push_back(action);
    }
    QMenu* help = menus->addMenu("&?");
    m_about = help->addAction("Inf&o about 3D-view...");
    connect(m_about, &QAction::triggered, this, [this] { MakeAboutDialog(this)->exec(); });
    layout->setMenuBar(menus);

    auto* plan = new QLabel(name, this);
    plan->setObjectName("planName");
    plan->setTextFormat(Qt::PlainText);
    QFont bold = plan->font();
    bold.setBold(true);
    plan->setFont(bold);
    auto* notice = new QLabel(kNotice, this);
    notice->setObjectName("notice");
    notice->setWordWrap(true);
    auto* textureLine =
        new QLabel(QString::fromStdString(TextureSummary(textures, start.line.textures,
                                                         TextureList(start.line.TextureSet()).size())),
                   this);
    textureLine->setObjectName("textures");
    layout->addWidget(plan);
    layout->addWidget(notice);
    layout->addWidget(textureLine);

    const uint32_t colour = m_settings.UsedBackground(); // 0x00BBGGRR
    QPalette p = palette();
    p.setColor(QPalette::Window,
               QColor(int(colour & 0xFF), int(colour >> 8 & 0xFF), int(colour >> 16 & 0xFF)));
    setPalette(p);
    setAutoFillBackground(true);
    resize(480, 180);
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
    if (!m_saved) {
        m_saved = true;
        platform::ProfileFile profile(m_settingsFile);
        if (!m_settings.Save(profile))
            platform::ShowMessage("The settings of the 3D view could not be saved.\n" + profile.LastError(),
                                  platform::MB_ICONEXCLAMATION);
    }
    QWidget::closeEvent(event);
}

std::string TextureSummary(const SceneTextures& textures, bool texturesOn, std::size_t wanted) {
    if (!texturesOn)
        return "Scene textures: off";
    return "Scene textures: " + std::to_string(textures.loaded) + " of " + std::to_string(wanted) + " read";
}

ViewerSettings LoadViewerSettings(const std::filesystem::path& file, std::string& error) {
    platform::IniFile ini;
    error.clear();
    if (!ini.Load(file, &error))
        ini = platform::IniFile();
    ViewerSettings settings;
    settings.Load(ini);
    return settings;
}

} // namespace raumblick
