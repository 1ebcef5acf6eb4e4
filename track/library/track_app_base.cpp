#include "track/library/track_app_base.h"

#include "platform/base/folders.h"
#include "platform/image/dib_file.h"
#include "track/library/app_helpers.h"
#include "track/library/string_ids.h"

#include <stdexcept>

namespace {

// The one application object of the process (set by its constructor, cleared by its destructor).
CTrackAppBase* g_pTrackApp = nullptr;

constexpr std::array<float, CTrackAppBase::kGaugeClasses> kGaugeRatio = {
    1.0f, 2.72f, 0.4f,  1.0f,  0.55f, 1.0f, 0.55f, 1.0f,  0.55f, 1.0f,
    1.0f, 0.55f, 0.73f, 0.55f, 1.0f,  1.0f, 1.0f,  2.72f, 1.0f,  2.0f};
constexpr std::array<float, CTrackAppBase::kGaugeClasses> kScaleRatio = {
    1.0f, 2.72f,  0.4f,  1.0f,   0.544f, 1.0f, 0.544f, 1.0f, 0.544f, 1.0f,
    1.0f, 0.544f, 0.73f, 0.544f, 1.0f,   1.0f, 1.0f,   3.5f, 1.0f,   2.0f};
constexpr std::array<uint16_t, CTrackAppBase::kGaugeClasses> kModuleSymbol = {
    9950, 9952, 9951, 9950, 9953, 9950, 9953, 9950, 9953, 9950,
    9950, 9953, 9954, 9953, 9950, 0,    9950, 9955, 0,    9956};

std::string WithSeparator(const std::filesystem::path& folder) {
    std::string text = folder.string();
    if (!text.empty() && text.back() != '/')
        text += '/';
    return text;
}

// The picture file of a description ('G') as its name is written, found case-insensitively; an
// empty image when there is none or it does not read as a picture.
platform::Image LoadDescriptionPicture(const std::string& name) {
    if (name.empty())
        return {};
    std::error_code ec;
    std::filesystem::path base = std::filesystem::current_path(ec);
    if (ec)
        base = "/";
    const std::optional<std::filesystem::path> path = platform::ResolveNoCase(base, name);
    if (!path || !platform::FileExists(*path))
        return {};
    try {
        const std::optional<platform::Dib> dib = platform::DibRead(*path);
        if (!dib || dib->IsEmpty())
            return {};
        return platform::Image{dib->Width(), dib->Height(), platform::DibToArgb32(*dib)};
    } catch (const std::exception&) {
        return {}; // a picture too large to hold is shown by its name like a missing one
    }
}

} // namespace

CTrackAppBase::CTrackAppBase(std::filesystem::path programDir, std::filesystem::path dataDir)
    : m_strings(TrackStringTable()), m_strAppDir(WithSeparator(programDir)),
      m_strDataDir(WithSeparator(dataDir)),
      m_pProfile(std::make_unique<platform::ProfileFile>(dataDir / "track.ini")),
      m_pGleisList(std::make_unique<CGleisList>()) {
    if (g_pTrackApp != nullptr)
        throw std::logic_error("a second track application object was made");
    g_pTrackApp = this;
    m_interpreterState.loadPicture = LoadDescriptionPicture;
}

CTrackAppBase::~CTrackAppBase() {
    // The definitions unregister from the maps while the application is still reachable.
    m_pGleisList.reset();
    g_pTrackApp = nullptr;
}

CTrackAppBase& TheTrackApp() {
    if (g_pTrackApp == nullptr)
        throw std::logic_error("no track application object");
    return *g_pTrackApp;
}

bool HasTrackApp() {
    return g_pTrackApp != nullptr;
}

std::string CTrackAppBase::GetSymbolFolder() const {
    std::string folder = m_strSymbolDir;
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder;
}

bool CTrackAppBase::AddInstalledSystem(int identifier, std::string libraryFile, std::string displayName,
                                       int gaugeClass) {
    if (m_nLastSystem + 1 >= kMaxSystems)
        return false;
    const auto at = static_cast<std::size_t>(++m_nLastSystem);
    m_nSystemId[at] = identifier;
    m_strSystemFile[at] = std::move(libraryFile);
    m_strSystemName[at] = std::move(displayName);
    m_nSystemGauge[at] = gaugeClass;
    return true;
}

std::string CTrackAppBase::GetLibraryFileName() const {
    if (m_nSystem < 0 || m_nSystem > m_nLastSystem)
        return {};
    return m_strSystemFile[static_cast<std::size_t>(m_nSystem)];
}

int CTrackAppBase::GetGaugeClass() const {
    if (m_nSystem < 0 || m_nSystem > m_nLastSystem)
        return 0;
    const int gauge = m_nSystemGauge[static_cast<std::size_t>(m_nSystem)];
    return gauge >= 0 && gauge < kGaugeClasses ? gauge : 0;
}

float CTrackAppBase::GetGaugeRatio() const {
    return kGaugeRatio[static_cast<std::size_t>(GetGaugeClass())];
}

float CTrackAppBase::GetScaleRatio() const {
    return kScaleRatio[static_cast<std::size_t>(GetGaugeClass())];
}

uint16_t CTrackAppBase::GetModuleSymbolNumber() const {
    return kModuleSymbol[static_cast<std::size_t>(GetGaugeClass())];
}

float CTrackAppBase::GetLibParam(char letter) const {
    if (letter < 'a' || letter > 'z')
        return 0.0f;
    return m_fLibParam[static_cast<std::size_t>(letter - 'a')];
}

const std::string& CTrackAppBase::GetLibTextParam(char letter) const {
    static const std::string kEmpty;
    if (letter < 'A' || letter > 'Z')
        return kEmpty;
    return m_strLibParam[static_cast<std::size_t>(letter - 'A')];
}

std::string CTrackAppBase::FlexTrackList() const {
    std::string list;
    for (char letter : {'F', 'G', 'H', 'I'}) {
        const std::string& part = GetLibTextParam(letter);
        if (part.empty())
            continue;
        list += (list.empty() ? "" : ",") + part;
    }
    return list.empty() ? "0" : list;
}

bool CTrackAppBase::HasFlexTrack() const {
    const std::string list = FlexTrackList();
    return !list.empty() && list.front() != '0';
}

std::string CTrackAppBase::GetFlexTrackField(int index) const {
    return GetCommaField(FlexTrackList(), index);
}

void CTrackAppBase::ResetLibParams() {
    m_fLibParam.fill(0.0f);
    for (auto& text : m_strLibParam)
        text.clear();
}

CGleisDef* CTrackAppBase::FindGleisDef(uint16_t key) const {
    CGleisDef* def = nullptr;
    return m_pGleisList->FindByKey(key, def) ? def : nullptr;
}

int CTrackAppBase::GetSymbolStateCount(uint16_t key) const {
    const CGleisDef* def = FindGleisDef(key);
    return def ? def->GetStateCount() : -1;
}

int CTrackAppBase::GetSymbolPartCount(uint16_t key) const {
    const CGleisDef* def = FindGleisDef(key);
    return def ? def->GetStatePartCount() : -1;
}

void CTrackAppBase::RebuildSymbolMaps() {
    ++m_nSymbolMapBuilds;
    m_mapKeyToDef.clear();
    m_mapNameToDef.clear();
    m_mapKeyToDef.reserve(static_cast<std::size_t>(m_pGleisList->GetSize()));
    for (const auto& def : *m_pGleisList) {
        m_mapKeyToDef[def->m_nKey] = def.get();
        if (CGleisDef::IsOwnNumber(def->m_nKey))
            m_mapNameToDef.emplace(def->GetFullName(), def.get());
    }
}

uint16_t CTrackAppBase::FindFreeOwnNumber() const {
    std::array<bool, 10000> used{};
    for (const auto& def : *m_pGleisList)
        if (CGleisDef::IsOwnNumber(def->m_nKey))
            used[def->m_nKey - kFirstOwnNumber] = true;
    for (std::size_t i = 0; i < used.size(); ++i)
        if (!used[i])
            return static_cast<uint16_t>(kFirstOwnNumber + i);
    return 0;
}

bool CTrackAppBase::LoadTrackLibrary() {
    m_pGleisList->Unload(false);
    m_pGleisList->m_arrLtLines.clear();
    m_pGleisList->m_arrGtLines.clear();
    const bool ok = m_pGleisList->ReadLibraryFile(std::filesystem::path(GetAppDir()) / GetLibraryFileName(),
                                                  0, false, LibraryFileKind::Main);
    RebuildSymbolMaps();
    return ok;
}
