#pragma once
// The hint of the day: one hint after the other from "tips.txt", remembered across runs in
// section "Tip" of the profile ("StartUp", "FilePos", "TimeStamp"), and its dialog.

#include <QDialog>
#include <cstdio>
#include <filesystem>
#include <string>

namespace platform {
class ProfileFile;
}
class QCheckBox;
class QLabel;
class QPushButton;

// The hints file and the position of the next hint. Lines that begin with a space, a tab, a line
// end or ';' are skipped; every other line is one hint. After the last hint reading starts over.
class CHintOfTheDay {
public:
    CHintOfTheDay(std::filesystem::path file, platform::ProfileFile& profile);
    // Stores the position of the next hint.
    ~CHintOfTheDay();
    CHintOfTheDay(const CHintOfTheDay&) = delete;
    CHintOfTheDay& operator=(const CHintOfTheDay&) = delete;

    bool IsOpen() const { return m_file != nullptr; }
    const std::string& Hint() const { return m_hint; }
    void Next();
    void First();
    // The check box "Show hints at the start of the program".
    bool m_showAtStartup = true;
    // Closing with "Close" stores the check box; Escape stores nothing.
    void StoreStartup() const;

private:
    bool ReadHint();
    std::FILE* m_file = nullptr;
    std::string m_hint;
    platform::ProfileFile& m_profile;
};

// Whether the hint dialog shows at the start ("StartUp" 0).
bool ShowHintAtStartup(const platform::ProfileFile& profile);

// Dialog 159 "Hint of the day".
class CHintOfTheDayDlg : public QDialog {
public:
    CHintOfTheDayDlg(CHintOfTheDay& hints, QWidget* parent = nullptr);
    QLabel* HintText() const { return m_text; }
    QCheckBox* ShowAtStartup() const { return m_check; }
    QPushButton* NextButton() const { return m_next; }
    QPushButton* FirstButton() const { return m_first; }
    QPushButton* CloseButton() const { return m_close; }

private:
    void Show();
    CHintOfTheDay& m_hints;
    QLabel* m_text;
    QCheckBox* m_check;
    QPushButton* m_next;
    QPushButton* m_first;
    QPushButton* m_close;
};
