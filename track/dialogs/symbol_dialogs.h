#pragma once
// The two dialogs around the symbol bar, as values and operations (their window forms are in
// symbol_dialog_forms.cpp): the selection filter, which hides library pieces or catenary parts
// from the bar and the catenary dialog (setting "AuswahlFilter"), and the own symbol files
// dialog, which creates, renames, deletes and opens own-symbol files and copies, moves and
// deletes the own symbols of the current file.

#include "platform/ui/dialog.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

class CGleisDef;
class CGleisList;
class CTrackAppBase;

namespace platform {
class QtModalRunner;
}

// The category codes of the catenary parts of each catenary system.
inline constexpr std::array<int, 25> kCatenaryCategoryCodes = {201, 214, 225, 226, 227, 228, 229, 230, 231,
                                                               216, 218, 233, 232, 247, 250, 205, 241, 221,
                                                               209, 239, 235, 237, 210, 212, 245};

class CSelectionFilterDlg : public platform::Dialog {
public:
    static constexpr int kId = 356;
    static constexpr std::size_t kMaxFilterLength = 4094;
    static constexpr const char* kTooManyFiltered = "Zu viele Gleise ausgefiltert !";

    // `filter` is the setting that OK writes.
    CSelectionFilterDlg(const CGleisList& library, std::string& filter);

    struct Entry {
        const CGleisDef* def = nullptr;
        std::string article;
        bool selected = true; // shown in the bar
    };
    int m_nCatenarySystem = 0; // set by the caller
    int m_nMode = 0;           // 0 tracks and symbols, 1 catenary parts
    std::string m_strWorking;
    std::vector<Entry> m_entries;

    // Fills the entries for the mode from the working copy.
    void Fill();
    // Writes the entries into the working copy; false when it would grow beyond 4094 characters
    // (then the message and the remaining entries stay as they were).
    bool Apply();
    void SetMode(int mode);
    void SelectAll();
    int HiddenCount() const;
    void Begin(); // on opening: the working copy from the setting, the list filled

    void DoDataExchange(platform::DataExchange& dx) override;
    bool OnOK() override;

private:
    const CGleisList& m_library;
    std::string& m_filter;
};

class COwnSymbolFilesDlg : public platform::Dialog {
public:
    static constexpr int kId = 401;
    static constexpr const char* kFileHeader = "Eigene Symboldatei";

    // `rebuildBar` runs whenever the symbol bar's list must follow the library.
    COwnSymbolFilesDlg(CTrackAppBase& app, std::function<void()> rebuildBar);

    std::string m_strCaption = "Actual symbol file"; // the group box's own text
    std::string m_strName;                           // edit 1024, at most 100 characters
    int m_bAlphabetical = 0;                         // check box 827
    std::vector<CGleisDef*> m_symbols;               // list 758
    std::vector<bool> m_symbolSelected;
    int m_nFile = -1; // selection of list 751

    void Begin();
    void FillSymbols();
    void FillFiles();
    std::string GroupCaption() const;
    const std::vector<std::string>& Files() const;

    bool CanNew() const { return !m_strName.empty(); }
    bool CanRename() const { return CanNew() && m_nFile >= 0; }
    bool CanUseFile() const { return m_nFile >= 0; }
    bool CanCopy() const;
    bool CanDeleteSymbols() const;

    // Letters, digits, "_" and "-" only, and no file of that name; else message 359.
    bool CheckName() const;
    bool New();
    bool Rename();
    bool DeleteFile();
    bool Open();
    bool Copy();
    bool Move();
    bool DeleteSymbols();
    void SelectAllSymbols(bool select);

    void DoDataExchange(platform::DataExchange& dx) override;

private:
    bool CopySelected();
    void RemoveSelected();
    bool IsCurrentFile(int index) const;
    CTrackAppBase& m_app;
    std::function<void()> m_rebuildBar;
};

// The window forms of both dialogs.
void RegisterSymbolDialogForms(platform::QtModalRunner& runner);
