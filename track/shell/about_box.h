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

// Our splash picture: the program's icon, its name and what it is for.
QPixmap SplashPicture();
