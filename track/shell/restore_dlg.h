#pragma once
// Dialog 394 "Restore": the master folder of the backups and the plan, model and own-symbol
// folders; "Save..." backs up into a new dated folder, "Restore..." copies a chosen backup back.

#include "track/shell/backup_restore.h"

#include <QDialog>
#include <ctime>
#include <functional>

class QLineEdit;
class QPushButton;

class CRestoreDlg : public QDialog {
public:
    // Picks a folder: the title and the folder it opens at; empty when cancelled.
    using PickFolder = std::function<std::filesystem::path(const std::string&, const std::filesystem::path&)>;
    CRestoreDlg(const BackupFolders& folders, PickFolder pick, QWidget* parent = nullptr);

    // The folders as the edits hold them (the data folder as given).
    BackupFolders Values() const;
    // Tests set the clock of the backup folder's name.
    std::function<std::time_t()> now = [] { return std::time(nullptr); };
    // Whether a restore copied files back.
    bool Restored() const { return m_restored; }

    void OnSave();
    void OnRestore();
    QLineEdit* Edit(int id) const;
    QPushButton* Button(int id) const;

    // Control ids (also the widgets' object names).
    static constexpr int kPlans = 265, kModels = 266, kMaster = 267, kSymbols = 268;
    static constexpr int kDialogId = 394;
    static constexpr int kBrowsePlans = 156, kBrowseMaster = 158, kSave = 5, kRestore = 3, kClose = 1;

private:
    void Browse(QLineEdit* edit);
    std::filesystem::path m_data;
    PickFolder m_pick;
    QLineEdit* m_master;
    QLineEdit* m_plans;
    QLineEdit* m_models;
    QLineEdit* m_symbols;
    bool m_restored = false;
};
