#include "track/library/model_file_symbols.h"

#include "platform/base/c_number.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"
#include "track/library/own_symbols.h"
#include "track/library/string_ids.h"
#include "track/library/track_app_base.h"

#include <algorithm>
#include <cmath>

namespace {

// Model files are small texts; anything far larger is not one.
constexpr std::uintmax_t kMaxModelFileBytes = std::uintmax_t{64} << 20;
// The line reader takes at most this many characters at a time, as a fixed line buffer does.
constexpr std::size_t kLineChunk = 1999;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

std::string ReadModelSymbol(const std::filesystem::path& path) {
    std::string error;
    std::optional<std::string> bytes = platform::ReadFile(path, &error, kMaxModelFileBytes);
    if (!bytes) {
        platform::ShowMessage("Fehler beim \xD6"
                              "ffnen der fwk-Datei.");
        return {};
    }
    return ReadModelSymbolText(*bytes);
}

std::string ReadModelSymbolText(std::string_view rest) {
    while (!rest.empty()) {
        // one read of the line reader: up to the line end, at most kLineChunk characters
        size_t lf = rest.find('\n');
        size_t take = std::min(lf == std::string_view::npos ? rest.size() : lf + 1, kLineChunk);
        std::string_view line = rest.substr(0, take);
        rest.remove_prefix(take);
        if (line.find("//Formwerk_") == std::string_view::npos)
            continue;
        size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            break; // a marker without its ':' is no generated line
        std::string description(line.substr(colon + 1));
        while (!description.empty() && IsBlank(description.back()))
            description.pop_back();
        if (description.find('A') == std::string::npos) {
            platform::ShowMessage(IDS_FWK_NO_HANDLE, platform::MB_ICONWARNING);
            description += 'A';
        }
        return description;
    }
    platform::ShowMessage(IDS_FWK_AREA_NOT_FOUND, platform::MB_ICONERROR);
    return {};
}

bool CheckModelFileName(std::string_view fileName) {
    if (fileName.size() > 30 || fileName.find(',') != std::string_view::npos) {
        platform::ShowMessage(IDS_FWK_NAME_TOO_LONG, platform::MB_OK);
        return false;
    }
    return true;
}

ModelSymbolFields PresetModelSymbolFields(std::string_view modelFileName) {
    ModelSymbolFields f;
    if (modelFileName.empty()) {
        f.designation = "Symbol";
        f.text = "New symbol";
        return f;
    }
    f.designation = std::string(modelFileName.substr(0, std::min<size_t>(modelFileName.find('.'), 10)));
    f.secondName = f.designation;
    f.modelFile = std::string(modelFileName);
    f.text = std::string(modelFileName);
    return f;
}

std::unique_ptr<CGleisDef> MakeModelSymbol(uint16_t key, std::string_view description,
                                           const ModelSymbolFields& fields) {
    const int category = fields.alignToGrade ? 255 : fields.frameElement ? 253 : 0;
    auto def = std::make_unique<CGleisDef>(key, fields.designation, fields.secondName, fields.modelFile, "A",
                                           static_cast<float>(std::clamp(fields.size, 1, 20)) * 0.1f, 0.0f,
                                           0.0f, fields.text + "\n", std::string(description) + "#\n", 0, 0,
                                           category, 0, 0);
    def->m_bHas3D = 1;
    return def;
}

ModelSymbolFields SymbolPropertiesOf(const CGleisDef& def) {
    ModelSymbolFields f;
    f.designation = def.m_strDesignation;
    f.secondName = def.m_strSecondName;
    f.modelFile = def.m_strModelFile;
    f.text = def.GetTitle();
    f.size = std::clamp(static_cast<int>(std::lround(def.m_fFirstNumber * 10.0f)), 1, 20);
    f.alignToGrade = def.GetCategoryCode() == 255;
    f.frameElement = def.GetCategoryCode() == 253;
    f.shape = def.m_strDescription;
    return f;
}

void ApplySymbolProperties(CTrackAppBase& app, CGleisDef& def, const ModelSymbolFields& f,
                           const std::string* description) {
    def.m_strDesignation = f.designation;
    def.m_strSecondName = f.secondName;
    def.m_strModelFile = f.modelFile;
    // only the title is edited: the lines below it stay
    const size_t end = def.m_strText.find_first_of("\r\n");
    def.m_strText = f.text + (end == std::string::npos ? std::string("\n") : def.m_strText.substr(end));
    def.m_fFirstNumber = static_cast<float>(std::clamp(f.size, 1, 20)) * 0.1f;
    const int code = def.GetCategoryCode();
    if (f.alignToGrade)
        def.m_nCategoryCode = 255;
    else if (f.frameElement)
        def.m_nCategoryCode = 253;
    else if (code == 255 || code == 253)
        def.m_nCategoryCode = 0;
    if (description != nullptr) {
        def.m_strDescription = *description;
        def.m_nVariantCount = def.m_nEndCount > 0 ? def.GetVariantCount() : 0;
    }
    app.RebuildSymbolMaps();
    app.m_bOwnSymbolsModified = true;
}

std::string RenewedModelDescription(const std::filesystem::path& modelFolder, const CGleisDef& def) {
    const std::string read = ReadModelSymbol(platform::JoinFileName(modelFolder, def.m_strModelFile));
    return read.empty() ? std::string() : read + "#\n";
}

CGleisDef* AddOwnSymbol(CTrackAppBase& app, uint16_t key, std::string_view description,
                        std::string_view modelFile, const std::function<bool(ModelSymbolFields&)>& editPage,
                        int insertAt) {
    ModelSymbolFields fields = PresetModelSymbolFields(modelFile);
    fields.shape = std::string(description) + "#";
    bool accepted = true;
    if (editPage) {
        // the page reads numbers in the user's notation
        platform::CNumericLocaleGuard locale;
        accepted = editPage(fields);
    }
    if (!accepted)
        return nullptr;
    CGleisList& list = app.GetGleisList();
    const int at = insertAt < 0 ? GetKey999Index(list) : insertAt;
    CGleisDef* def = list.InsertAt(at, MakeModelSymbol(key, description, fields));
    app.m_bOwnSymbolsModified = true;
    app.RebuildSymbolMaps();
    return def;
}

CGleisDef* ImportModel(CTrackAppBase& app, const std::filesystem::path& modelFile,
                       const std::function<bool(ModelSymbolFields&)>& editPage, int insertAt) {
    return ImportModel(
        app, [&modelFile] { return modelFile; }, editPage, insertAt);
}

CGleisDef* ImportModel(CTrackAppBase& app, const std::function<std::filesystem::path()>& chooseModelFile,
                       const std::function<bool(ModelSymbolFields&)>& editPage, int insertAt) {
    const uint16_t key = app.FindFreeOwnNumber();
    if (key == 0) {
        platform::ShowMessage(IDS_SYMBOL_MEMORY_FULL, platform::MB_OK);
        return nullptr;
    }
    const std::filesystem::path modelFile = chooseModelFile ? chooseModelFile() : std::filesystem::path();
    if (modelFile.empty())
        return nullptr; // the file dialog was cancelled
    const std::string name = platform::ToFileName(modelFile.filename());
    if (!CheckModelFileName(name))
        return nullptr;
    const std::string description = ReadModelSymbol(modelFile);
    if (description.empty())
        return nullptr;
    return AddOwnSymbol(app, key, description, name, editPage, insertAt);
}
