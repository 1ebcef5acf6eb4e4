#pragma once
// The About box: the program's name and picture, the web site, the system information behind
// "?" and the start of the maintenance tool.

#include <QDialog>
#include <QPixmap>
#include <filesystem>
#include <functional>
#include <string>

class QLabel;
class QPushButton;

class CAboutDlg : public QDialog {
public:
    // Starts a program file; false when it could not be started (tests replace it).
    using Launcher = std::function<bool(const std::filesystem::path&)>;

    CAboutDlg(std::filesystem::path programDir, std::filesystem::path toolDir, Launcher launch = {},
              QWidget* parent = nullptr);

    static constexpr const char* kWebSite = "https://brambel.example/";
    static constexpr const char* kMaintenanceTool = "hegewart";

    // "AppPath: <program folder>", with the time and size of "general.trl" when it is there.
    static std::string SystemInfo(const std::filesystem::path& programDir);
    // "?": the system information in a box titled "Info".
    void OnInfo();
    // "&Maintenance": starts the maintenance tool beside the planner; says so when it is missing.
    void OnMaintenance();

    QLabel* WebLink() const { return m_link; }
    QPushButton* InfoButton() const { return m_info; }
    QPushButton* MaintenanceButton() const { return m_maintenance; }

private:
    std::filesystem::path m_programDir;
    std::filesystem::path m_toolDir;
    Launcher m_launch;
    QLabel* m_link;
    QPushButton* m_info;
    QPushButton* m_maintenance;
};

// The splash picture from its file in the program folder ("splash.bmp": the program's icon, its
// name and what it is for, the text part of the picture); null when the file is missing or
// cannot be read, and then no splash shows.
QPixmap SplashPicture(const std::filesystem::path& file);
inline constexpr const char* kSplashFile = "splash.bmp";
