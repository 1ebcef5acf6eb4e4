#include "track/dialogs/symbol_dialogs.h"

#include "platform/base/atomic_file.h"
#include "platform/base/cp1252.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/base/text_file.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/own_symbols.h"
#include "track/library/string_ids.h"
#include "track/library/symbol_files.h"
#include "track/library/track_app_base.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
        text.replace(at, what.size(), with);
}

} // namespace

// ---- Selection filter ----

CSelectionFilterDlg::CSelectionFilterDlg(const CGleisList& library, std::string& filter)
    : platform::Dialog(kId), m_library(library), m_filter(filter) {}

void CSelectionFilterDlg::Begin() {
    m_strWorking = m_filter;
    Fill();
}

void CSelectionFilterDlg::Fill() {
    m_entries.clear();
    const int code = kCatenaryCategoryCodes[std::size_t(std::clamp(m_nCatenarySystem, 0, 24))];
    for (const auto& owned : m_library) {
        const CGleisDef& def = *owned;
        if (def.m_nKey == kOwnDescriptionKey)
            break;
        if (def.m_nSystemCode == 999)
            continue;
        const bool listed = m_nMode == 0 ? !def.IsStreetKind() && !CGleisDef::IsOwnNumber(def.m_nKey)
                                         : def.IsStreetKind() && def.GetCategoryCode() == code;
        if (!listed)
            continue;
        Entry e;
        e.def = &def;
        e.article = std::to_string(def.m_nKey);
        e.selected = m_strWorking.find("," + e.article + ",") == std::string::npos;
        m_entries.push_back(std::move(e));
    }
}

bool CSelectionFilterDlg::Apply() {
    if (m_strWorking.empty() || m_strWorking.front() != ',')
        m_strWorking.insert(0, ",");
    for (const Entry& e : m_entries) {
        ReplaceAll(m_strWorking, "," + e.article + ",", ",");
        if (e.selected)
            continue;
        if (m_strWorking.size() + e.article.size() + 1 > kMaxFilterLength) {
            platform::ShowMessage(kTooManyFiltered);
            return false;
        }
        m_strWorking += e.article + ",";
    }
    return true;
}

void CSelectionFilterDlg::SetMode(int mode) {
    Apply();
    m_nMode = mode == 1 ? 1 : 0;
    Fill();
}

void CSelectionFilterDlg::SelectAll() {
    for (Entry& e : m_entries)
        e.selected = true;
}

int CSelectionFilterDlg::HiddenCount() const {
    return static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.selected; }));
}

void CSelectionFilterDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Radio(617, m_nMode);
}

bool CSelectionFilterDlg::OnOK() {
    Apply();
    m_filter = m_strWorking;
    return true;
}

// ---- Own symbol files ----

COwnSymbolFilesDlg::COwnSymbolFilesDlg(CTrackAppBase& app, std::function<void()> rebuildBar)
    : platform::Dialog(kId), m_app(app), m_rebuildBar(std::move(rebuildBar)) {}

void COwnSymbolFilesDlg::Begin() {
    FillSymbols();
    FillFiles();
}

const std::vector<std::string>& COwnSymbolFilesDlg::Files() const {
    return m_app.m_arrSymbolFiles;
}

std::string COwnSymbolFilesDlg::GroupCaption() const {
    return m_strCaption + " \"" + GetSymbolFileTitle(m_app, -1) + "\"";
}

void COwnSymbolFilesDlg::FillSymbols() {
    m_symbols.clear();
    for (const auto& owned : m_app.GetGleisList()) {
        if (owned->m_nKey == kOwnDescriptionKey)
            break;
        if (CGleisDef::IsOwnNumber(owned->m_nKey))
            m_symbols.push_back(owned.get());
    }
    if (m_bAlphabetical)
        std::stable_sort(m_symbols.begin(), m_symbols.end(), [](const CGleisDef* a, const CGleisDef* b) {
            return platform::CompareNoCase(std::to_string(a->m_nKey), std::to_string(b->m_nKey)) < 0;
        });
    m_symbolSelected.assign(m_symbols.size(), false);
}

void COwnSymbolFilesDlg::FillFiles() {
    ScanSymbolFiles(m_app);
    if (m_nFile >= static_cast<int>(Files().size()))
        m_nFile = -1;
}

bool COwnSymbolFilesDlg::IsCurrentFile(int index) const {
    return index >= 0 && index < static_cast<int>(Files().size()) &&
           platform::EqualsNoCase(Files()[std::size_t(index)], m_app.m_strSymbolFile);
}

bool COwnSymbolFilesDlg::CanCopy() const {
    return m_nFile >= 0 && !IsCurrentFile(m_nFile) && CanDeleteSymbols();
}

bool COwnSymbolFilesDlg::CanDeleteSymbols() const {
    return std::find(m_symbolSelected.begin(), m_symbolSelected.end(), true) != m_symbolSelected.end();
}

bool COwnSymbolFilesDlg::CheckName() const {
    const bool valid = !m_strName.empty() && std::all_of(m_strName.begin(), m_strName.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
    if (!valid || HasSymbolFile(m_app, m_strName + ".tre")) {
        platform::ShowMessage(IDS_SYMBOL_FILE_NAME_INVALID, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    return true;
}

bool COwnSymbolFilesDlg::New() {
    if (!CheckName())
        return false;
    const fs::path file = platform::FromFileName(m_app.GetSymbolFolder() + m_strName + ".tre");
    std::error_code ec;
    if (fs::exists(file, ec) ||
        !platform::WriteFileAtomic(file, platform::ToTextMode(std::string(kFileHeader) + "\n")).empty()) {
        platform::ShowMessage(IDS_OWN_SYMBOLS_NOT_SAVED, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    FillFiles();
    m_strName.clear();
    return true;
}

bool COwnSymbolFilesDlg::Rename() {
    if (!CanRename() || !CheckName())
        return false;
    const std::string old = Files()[std::size_t(m_nFile)];
    const std::string renamed = m_strName + ".tre";
    const bool current = IsCurrentFile(m_nFile);
    std::error_code ec;
    const fs::path from = platform::FromFileName(m_app.GetSymbolFolder() + old);
    const fs::path to = platform::FromFileName(m_app.GetSymbolFolder() + renamed);
    // Another file of that name is never replaced.
    if (fs::exists(to, ec) || (fs::rename(from, to, ec), ec)) {
        platform::ShowMessage(IDS_SYMBOL_FILE_RENAME_ERROR, platform::MB_OK | platform::MB_ICONERROR);
        FillFiles();
        return false;
    }
    FillFiles();
    if (current) {
        m_app.m_strSymbolFile = renamed;
        if (m_rebuildBar)
            m_rebuildBar();
    }
    return true;
}

bool COwnSymbolFilesDlg::DeleteFile() {
    if (!CanUseFile())
        return false;
    const bool current = IsCurrentFile(m_nFile);
    if (platform::ShowMessage(current ? IDS_DELETE_CURRENT_SYMBOL_FILE : IDS_DELETE_SYMBOL_FILE,
                              platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return false;
    std::error_code ec;
    fs::remove(platform::FromFileName(m_app.GetSymbolFolder() + Files()[std::size_t(m_nFile)]), ec);
    if (ec) {
        platform::ShowMessage(IDS_SYMBOL_FILE_RENAME_ERROR, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    m_nFile = -1;
    FillFiles();
    if (current) {
        // Its symbols are not written back into the file just deleted.
        m_app.m_bOwnSymbolsModified = false;
        SelectSymbolFile(m_app, 0);
        if (m_rebuildBar)
            m_rebuildBar();
        FillSymbols();
    }
    return true;
}

bool COwnSymbolFilesDlg::Open() {
    if (!CanUseFile() || IsCurrentFile(m_nFile))
        return false;
    SelectSymbolFile(m_app, m_nFile);
    if (m_rebuildBar)
        m_rebuildBar();
    FillSymbols();
    return true;
}

bool COwnSymbolFilesDlg::CopySelected() {
    if (!CanDeleteSymbols() || m_nFile < 0)
        return false;
    if (IsCurrentFile(m_nFile)) {
        platform::ShowMessage(IDS_COPY_TO_CURRENT_FILE);
        return false;
    }
    std::vector<const CGleisDef*> chosen;
    for (std::size_t i = 0; i < m_symbols.size(); ++i)
        if (m_symbolSelected[i])
            chosen.push_back(m_symbols[i]);
    const fs::path target = platform::FromFileName(m_app.GetSymbolFolder() + Files()[std::size_t(m_nFile)]);
    if (!AppendSymbolRecords(target, chosen)) {
        platform::ShowMessage(IDS_OWN_SYMBOLS_NOT_SAVED, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    return true;
}

bool COwnSymbolFilesDlg::Copy() {
    if (!CopySelected())
        return false;
    platform::ShowMessage(IDS_SYMBOLS_COPIED, platform::MB_OK | platform::MB_ICONINFORMATION);
    SelectAllSymbols(false);
    return true;
}

bool COwnSymbolFilesDlg::Move() {
    if (!CopySelected())
        return false;
    RemoveSelected();
    platform::ShowMessage(IDS_SYMBOLS_MOVED, platform::MB_OK | platform::MB_ICONINFORMATION);
    return true;
}

void COwnSymbolFilesDlg::RemoveSelected() {
    std::vector<uint16_t> keys;
    for (std::size_t i = m_symbols.size(); i-- > 0;)
        if (m_symbolSelected[i])
            keys.push_back(m_symbols[i]->m_nKey);
    for (uint16_t key : keys)
        m_app.GetGleisList().RemoveByKey(key, true);
    m_app.RebuildSymbolMaps();
    m_app.m_bOwnSymbolsModified = true;
    if (m_rebuildBar)
        m_rebuildBar();
    FillSymbols();
}

bool COwnSymbolFilesDlg::DeleteSymbols() {
    if (!CanDeleteSymbols())
        return false;
    if (platform::ShowMessage(IDS_DELETE_OWN_SYMBOLS, platform::MB_YESNO | platform::MB_DEFBUTTON2) !=
        platform::IDYES)
        return false;
    RemoveSelected();
    return true;
}

void COwnSymbolFilesDlg::SelectAllSymbols(bool select) {
    m_symbolSelected.assign(m_symbols.size(), select);
}

void COwnSymbolFilesDlg::DoDataExchange(platform::DataExchange& dx) {
    dx.Text(1024, m_strName);
    if (m_strName.size() > 100)
        m_strName.resize(100);
    dx.Check(827, m_bAlphabetical);
}
