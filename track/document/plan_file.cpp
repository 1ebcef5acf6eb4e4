// The plan file: preview, gauge class, element list, settings block and own-symbol block, in
// the current format and the six older ones, and opening and saving plans with them.

#include "track/document/plan_file.h"

#include "platform/base/archive.h"
#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/document/element_record.h"
#include "track/document/layer_settings.h"
#include "track/document/plan_articles.h"
#include "track/document/plan_preview.h"
#include "track/document/preview_block.h"
#include "track/document/preview_update.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/gleis_list.h"
#include "track/library/string_ids.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

constexpr uint8_t kSettingsMarker = 0xA0;
constexpr uint8_t kPreviewMarker = 0xC8;
constexpr size_t kSmallPreviewBytes = 2 + 5000;
constexpr size_t kPreviewBlockBytes = 1 + kSmallPreviewBytes;

} // namespace

bool VersionTagBelow(std::string_view tag, std::string_view text) {
    return tag < text;
}

const char* VersionTagOf(int fileVersion) {
    switch (fileVersion) {
    case 110:
        return "B.0";
    case 100:
        return "A.0";
    case 90:
        return "9.0";
    case 80:
        return "7.1";
    case 70:
        return "7.0";
    case 61:
        return "6.1";
    default:
        return "E.0";
    }
}

bool IsKnownFileVersion(int fileVersion) {
    switch (fileVersion) {
    case 140:
    case 110:
    case 100:
    case 90:
    case 80:
    case 70:
    case 61:
        return true;
    default:
        return false;
    }
}

int FileVersionOfFilterIndex(int filterIndex, bool* h02l) {
    *h02l = filterIndex == 6 || filterIndex == 8 || filterIndex == 10;
    switch (filterIndex) {
    case 2:
        return 110;
    case 3:
        return 100;
    case 4:
        return 90;
    case 5:
    case 6:
        return 80;
    case 7:
    case 8:
        return 70;
    case 9:
    case 10:
        return 61;
    default:
        *h02l = false;
        return 140;
    }
}

bool ConfirmOlderFormat(int fileVersion) {
    if (fileVersion == 140)
        return true;
    return platform::ShowMessage(IDS_SAVE_OLDER_FORMAT, platform::MB_YESNO) == platform::IDYES;
}

const platform::ArchiveClassRegistry* CTrackDoc::SnapshotClasses() const {
    return &PlanClassRegistry();
}

// Storing ------------------------------------------------------------------------------------

namespace {

// Puts bytes (at least four) over those written at `at`, four at a time.
void PatchBytes(platform::ArchiveWriter& ar, size_t at, std::span<const uint8_t> bytes) {
    auto dword = [&bytes](size_t i) {
        return static_cast<uint32_t>(bytes[i] | (bytes[i + 1] << 8) | (bytes[i + 2] << 16) |
                                     (bytes[i + 3] << 24));
    };
    size_t i = 0;
    for (; i + 4 <= bytes.size(); i += 4)
        ar.PatchDword(at + i, dword(i));
    if (i < bytes.size())
        ar.PatchDword(at + bytes.size() - 4, dword(bytes.size() - 4));
}

// The plan's bytes stored on their own, after the picture: the own-symbol block's offset in the
// trailer counts from the file's start.
void WriteBodyAfterPreview(platform::ArchiveWriter& ar, std::span<const uint8_t> b, size_t bodyStart) {
    const size_t trailer = ar.Tell() + b.size() - 4;
    const uint32_t offset = static_cast<uint32_t>(b[b.size() - 4] | (b[b.size() - 3] << 8) |
                                                  (b[b.size() - 2] << 16) | (b[b.size() - 1] << 24));
    ar.WriteBytes(b.data(), b.size());
    ar.PatchDword(trailer, static_cast<uint32_t>(bodyStart + offset));
}

} // namespace

void CTrackDoc::Serialize(platform::ArchiveWriter& ar) {
    WritePlanFile(ar, 140);
}

void CTrackDoc::WritePlanFile(platform::ArchiveWriter& ar, int fileVersion, bool h02l) {
    // An undo step is always the current format, whatever a save asked for.
    if (IsInSnapshot()) {
        WritePlanBody(ar, 140, false);
        return;
    }
    // A plan saved without a window carries the same picture, drawn with the default settings.
    static const ViewSettings kDefaultSettings;
    const ViewSettings& settings = m_pView ? m_pView->DrawingSettings() : kDefaultSettings;
    if (!m_previewCache)
        m_previewCache = std::make_unique<PreviewCache>();
    PreviewCache& cache = *m_previewCache;
    if (fileVersion >= 100) {
        // The plan is stored before its picture is drawn, which needs its elements numbered; what
        // drawing counts into the settings block is counted first.
        RecalcExtents();
        const PreviewMapping mapping = PreviewMappingOf(*this);
        if (mapping.Drawn())
            CountPreviewLayers(*this);
        cache.memory->Prepare(*this);
        // The picture's place is kept free and filled in when it is drawn.
        const size_t pictureStart = ar.Tell();
        ar.WriteZeros(kPreviewBlockBytes);
        WritePlanBody(ar, fileVersion, h02l);
        const std::vector<uint8_t>& bits =
            cache.memory->Draw(*this, settings, mapping, PreviewPlanKey(fileVersion));
        platform::ArchiveWriter block;
        WriteSmallPreviewBlock(block, bits, 200, mapping.vw, mapping.vh);
        PatchBytes(ar, pictureStart, block.Bytes());
        cache.valid = false;
        return;
    }
    if (m_previewCache->valid) {
        // Unchanged since the last save: the picture is the same, only its offset is fixed up.
        platform::ArchiveWriter body;
        WritePlanBody(body, fileVersion, h02l);
        if (m_previewCache->Matches(settings, body.Bytes())) {
            RecalcExtents();
            const size_t bodyStart = ar.Tell() + m_previewCache->block.size();
            ar.WriteBytes(m_previewCache->block.data(), m_previewCache->block.size());
            WriteBodyAfterPreview(ar, body.Bytes(), bodyStart);
            return;
        }
    }
    const size_t pictureStart = ar.Tell();
    WritePreviewBitmap(*this, settings, ar);
    const size_t bodyStart = ar.Tell();
    WritePlanBody(ar, fileVersion, h02l);
    const std::span<const uint8_t> all(ar.Bytes());
    m_previewCache->Remember(settings, all.subspan(pictureStart, bodyStart - pictureStart),
                             all.subspan(bodyStart));
}

uint64_t CTrackDoc::PreviewPlanKey(int fileVersion) {
    // The settings block as the picture may read it: without the layer counts (of the elements)
    // and the view's scroll position and zoom.
    platform::ArchiveWriter block;
    block.WriteByte(static_cast<uint8_t>(m_nGleisSystem));
    const std::array<int, kLayers> counters = m_layers.Column(&PlanLayer::count);
    CPlanViewLink* const view = m_pView;
    const platform::Point scroll = m_storedScroll;
    const int zoom = m_nStoredZoom;
    m_layers.Fill(&PlanLayer::count, 0);
    m_pView = nullptr;
    m_storedScroll = {};
    m_nStoredZoom = 0;
    WriteSettingsBlock(block, fileVersion);
    m_layers.SetColumn(&PlanLayer::count, counters);
    m_pView = view;
    m_storedScroll = scroll;
    m_nStoredZoom = zoom;
    const uint64_t library[2] = {PreviewLibraryStamp(), static_cast<uint64_t>(reinterpret_cast<uintptr_t>(
                                                            &TheTrackApp().GetGleisList()))};
    block.WriteBytes(library, sizeof library);
    return HashPreviewBytes(block.Bytes().data(), block.Bytes().size());
}

void CTrackDoc::WritePlanBody(platform::ArchiveWriter& ar, int fileVersion, bool h02l) {
    ar.WriteByte(static_cast<uint8_t>(h02l ? 3 : m_nGleisSystem));
    const bool ownNumbers = StoreGleisList(*this, ar, fileVersion);
    WriteSettingsBlock(ar, fileVersion);
    WriteOwnSymbolBlock(*this, ar, ownNumbers);
}

void CTrackDoc::WriteSettingsBlock(platform::ArchiveWriter& ar, int fileVersion) {
    const CTrackDocApp& app = TheTrackDocApp();
    const bool snapshot = IsInSnapshot();
    const int v = snapshot ? 140 : fileVersion;
    ar.WriteByte(kSettingsMarker);
    ar.WriteByte(kLayers);
    ar.WriteByte(static_cast<uint8_t>(m_nCurrentLayer));
    ar.WriteByte(m_nCurveDirectionByte);
    ar.WriteByte(static_cast<uint8_t>(m_nItemNumberMode));
    ar.WriteByte(m_bAutoTracking ? 1 : 0);
    ar.WriteByte(m_bAdditionalInfo ? 1 : 0);
    m_layers.WriteNames(ar, v);
    ar.WriteWord(0);
    platform::Point scroll = m_storedScroll;
    int zoomWord = m_nStoredZoom + 1;
    if (snapshot) {
        scroll = {};
        zoomWord = 21;
    } else if (m_pView != nullptr) {
        scroll = m_pView->GetScrollPosition();
        zoomWord = static_cast<int>(m_pView->GetZoom() * 100.0f + 1.4f);
    }
    ar.WriteInt(scroll.x);
    ar.WriteInt(scroll.y);
    ar.WriteString(VersionTagOf(v));
    ar.WriteWord(static_cast<uint16_t>(zoomWord));
    m_settings3d.WriteCameras(ar, v);
    m_settings3d.WriteTerrainAndView(ar);
    m_layers.WriteSwitches(ar, v, m_savedViews);
    m_savedViews.WriteSlots(ar);
    ar.WriteWord(m_wDisplayFilter);
    m_layers.WriteStandardLayers(ar);
    m_settings3d.WriteGroundAndRibs(ar);
    // Reserved in the file; an undo snapshot keeps the layers' elevations there.
    if (snapshot)
        WriteSnapshotElevations(m_layers, ar);
    else
        ar.WriteZeros(kElevationBytes);
    if (v > 61) {
        ar.WriteByte(m_settings3d.createBridges);
        m_layers.WriteOrderAndCounts(ar);
        ar.WriteByte(m_nItemNumberMode == 2 ? 1 : 0);
        ar.WriteByte(m_bPortrait ? 1 : 0);
    }
    if (v > 70) {
        ar.WriteWord(static_cast<uint16_t>(m_nAreaLimit));
        m_modules.Write(ar);
    }
    if (v > 80)
        ar.WriteString(m_strProfilePath);
    if (v > 90) {
        ar.WriteByte(app.m_bFwkDateiMelden ? 1 : 0);
        ar.WriteWord(static_cast<uint16_t>(m_nFrameThickness));
        m_savedViews.WriteDetails(ar);
    }
    if (!snapshot)
        m_strVersionTag = VersionTagOf(v);
}

// Loading ------------------------------------------------------------------------------------

int CTrackDoc::ReadPlanHeader(platform::ArchiveReader& ar) {
    uint8_t code = ar.ReadByte();
    if (code == kPreviewMarker) {
        ar.Skip(kSmallPreviewBytes);
        code = ar.ReadByte();
    }
    const int systemCode = NormalizePlanSystemCode(code);
    TheTrackDocApp().m_nPlanSystemCode = systemCode;
    return GaugeClassOfSystemCode(systemCode);
}

void CTrackDoc::Serialize(platform::ArchiveReader& ar) {
    CTrackDocApp& app = TheTrackDocApp();
    const std::size_t messages = platform::ShownMessageCount();
    m_bLoadRepeatable = false;
    const int gauge = ReadPlanHeader(ar);
    if (gauge != app.GetGaugeClass() && !app.ChangeLibraryToGaugeClass(gauge)) {
        platform::ShowMessage(IDS_OTHER_GAUGE_MISSING, platform::MB_OK | platform::MB_ICONERROR);
        throw PlanLoadReported("no library of the plan's gauge class");
    }
    m_nGleisSystem = gauge;
    CGleisList& library = app.GetGleisList();
    library.m_bOwnRange = 0;
    const bool ownBlock = ReadOwnSymbolBlock(ar);
    if (!ownBlock) {
        std::error_code ec;
        const bool exists = !m_companionPath.empty() && std::filesystem::exists(m_companionPath, ec);
        app.m_bCompanionFileRead = exists && library.ReadLibraryFile(m_companionPath, library.GetSize(),
                                                                     false, LibraryFileKind::Secondary);
    }
    // Into an empty plan the list reader repairs what it reads itself, while the records are at
    // hand.
    const bool wasEmpty = m_elements.empty();
    std::vector<POSITION> accessoryAnchors;
    const bool recordsAsRead = LoadGleisList(*this, ar, wasEmpty ? &accessoryAnchors : nullptr);
    ReadSettingsBlock(ar);
    if (wasEmpty)
        FinishRepairAfterLoad(accessoryAnchors);
    else
        RepairAfterLoad();
    app.SetPrintOrientation(m_bPortrait);
    // Reading the same bytes again (against the same library) repeats every step above: the
    // repairs, the own symbols added to the library, the settings. What depends on more than
    // the bytes (older formats and their questions, the companion file, numbers given anew)
    // or told the user something is not repeated.
    m_bLoadRepeatable = !IsInSnapshot() && ownBlock && recordsAsRead &&
                        m_strVersionTag == VersionTagOf(140) && platform::ShownMessageCount() == messages;
}

void CTrackDoc::ReadSettingsBlock(platform::ArchiveReader& ar) {
    const CTrackDocApp& app = TheTrackDocApp();
    const uint8_t first = ar.ReadByte();
    int layerCount = 0;
    if (first == kSettingsMarker) {
        layerCount = ar.ReadByte();
        m_nCurrentLayer = ar.ReadByte();
    } else {
        layerCount = first < 100 ? 8 : 12;
        m_nCurrentLayer = first % 100;
    }
    if (m_nCurrentLayer >= kLayers)
        m_nCurrentLayer = kLayers - 1;
    m_nCurveDirectionByte = ar.ReadByte();
    m_bCurveDirection = m_nCurveDirectionByte != 0;
    m_nItemNumberMode = ar.ReadByte();
    m_bAutoTracking = ar.ReadByte() != 0;
    m_bAdditionalInfo = ar.ReadByte() != 0;
    m_layers.ReadNames(ar, layerCount);
    // A snapshot carries neither zoom nor scroll position: stepping back keeps the ones the plan
    // was opened with, so that a plan saved without a window gives the same file again.
    const int keptZoom = m_nStoredZoom;
    const platform::Point keptScroll = m_storedScroll;
    m_nStoredZoom = ar.ReadWord() - 1;
    m_storedScroll.x = ar.ReadInt();
    m_storedScroll.y = ar.ReadInt();
    const std::string tag = ar.ReadString();
    // A later program's format is not guessed at.
    if (VersionTagBelow(VersionTagOf(140), tag))
        ar.Fail(platform::ArchiveError::Cause::BadFormat,
                "plan file version \"" + tag + "\" is newer than this program reads");
    auto atLeast = [&tag](std::string_view t) { return !VersionTagBelow(tag, t); };
    if (atLeast("5.1")) {
        m_nStoredZoom = ar.ReadWord() - 1;
        m_settings3d.ReadCameras(ar, VersionTagBelow(tag, "9.0"));
    }
    if (IsInSnapshot()) {
        m_nStoredZoom = keptZoom;
        m_storedScroll = keptScroll;
    }
    if (atLeast("6.1")) {
        m_settings3d.ReadTerrainAndView(ar);
        m_layers.ReadSwitches(ar, VersionTagBelow(tag, "9.0"), m_savedViews);
        m_savedViews.ReadSlots(ar);
        m_wDisplayFilter = ar.ReadWord();
        if (VersionTagBelow(tag, "7.0"))
            m_wDisplayFilter |= 0x80;
        m_layers.ReadStandardLayers(ar);
        m_settings3d.ReadGroundAndRibs(ar);
        if (IsInSnapshot())
            ReadSnapshotElevations(m_layers, ar);
        else
            ar.Skip(kElevationBytes);
    }
    m_nAreaLimit = 15000;
    if (atLeast("7.0")) {
        m_settings3d.createBridges = ar.ReadByte();
        m_layers.ReadOrderAndCounts(ar);
        ar.ReadByte();
        m_bPortrait = ar.ReadByte() != 0;
    }
    if (atLeast("7.1")) {
        m_nAreaLimit = ar.ReadWord();
        m_modules.Read(ar);
    }
    if (atLeast("9.0"))
        m_strProfilePath = ar.ReadString();
    if (atLeast("A.0")) {
        ar.ReadByte();
        m_nFrameThickness = ar.ReadWord();
        m_savedViews.ReadDetails(ar);
    }
    if (!app.IsWinNT4OrLater() && m_nAreaLimit != 15000) {
        platform::ShowMessage(IDS_PLAN_FROM_NEWER_WINDOWS, platform::MB_OK | platform::MB_ICONEXCLAMATION);
        m_nAreaLimit = 15000;
    }
    // A planning area of no size would put every element outside it.
    if (m_nAreaLimit <= 0)
        m_nAreaLimit = 15000;
    if (!IsInSnapshot())
        m_strVersionTag = tag;
}

// Opening and saving -------------------------------------------------------------------------

namespace {

bool HasPlanExtension(const std::filesystem::path& path) {
    return platform::MakeLower(path.string()).find(".tra") != std::string::npos;
}

} // namespace

bool CTrackDoc::OnOpenDocument(const std::filesystem::path& path) {
    if (!HasPlanExtension(path)) {
        platform::ShowMessage(IDS_NEED_TRA_EXTENSION, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    std::string companion = path.string();
    if (const size_t dot = companion.rfind('.'); dot != std::string::npos && dot + 3 < companion.size())
        companion[dot + 3] = 's';
    m_companionPath = companion;

    // The bounded reader refuses folders, pipes and devices (which would block) and oversized files.
    std::string readError;
    std::optional<platform::ByteBuffer> bytes =
        platform::ReadFileBytes(path, &readError, platform::ArchiveReader::kMaxFileSize);
    if (!bytes) {
        platform::ShowMessage(
            platform::ActiveStringTable().Format(
                IDS_PLAN_UNREADABLE, platform::PathForMessage(path.filename()).c_str(), readError.c_str()),
            platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    CGleisList& library = TheTrackApp().GetGleisList();
    const int librarySize = library.GetSize();
    DeleteContents();
    try {
        // A file that a crash left filled with zero bytes would read as an empty plan.
        if (!bytes->empty() && std::all_of(bytes->begin(), bytes->end(), [](uint8_t b) { return b == 0; }))
            throw platform::ArchiveError(platform::ArchiveError::Cause::BadFormat,
                                         "the file holds only zero bytes");
        platform::ArchiveReader ar(std::span<const uint8_t>(*bytes), &PlanClassRegistry());
        Serialize(ar);
    } catch (const PlanLoadReported&) {
        DeleteContents();
        while (library.GetSize() > librarySize)
            library.DeleteAt(library.GetSize() - 1);
        TheTrackApp().RebuildSymbolMaps();
        return false;
    } catch (const platform::ArchiveError& error) {
        DeleteContents();
        while (library.GetSize() > librarySize)
            library.DeleteAt(library.GetSize() - 1);
        TheTrackApp().RebuildSymbolMaps();
        platform::ShowMessage(
            platform::ActiveStringTable().Format(
                IDS_PLAN_DAMAGED, platform::PathForMessage(path.filename()).c_str(), error.what()),
            platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    // A plan just read has no end records yet: they are made when first asked for.
    RecordEndsOnDemand();
    m_path = path;
    m_strTitle = path.filename().string();
    SetModifiedFlag(false);
    // The first undo step: the file itself where reading it again gives this plan again, else a
    // snapshot, written into the file's memory.
    if (m_bLoadRepeatable) {
        CheckPointWith(std::move(*bytes), UndoAction::NewPlan);
    } else {
        OfferSnapshotMemory(std::move(*bytes));
        CheckPoint(UndoAction::NewPlan);
    }
    LoadPlanProfile();
    SetCircuitsDirty();
    RefreshCircuits();
    return true;
}

void CTrackDoc::LoadPlanProfile() {
    if (m_strProfilePath.empty())
        return;
    CTrackDocApp& app = TheTrackDocApp();
    std::filesystem::path profile = platform::FromFileName(m_strProfilePath);
    if (!platform::FileExists(profile)) {
        const std::filesystem::path inData =
            platform::JoinFileName(app.GetDataDir(), platform::FileNameOf(m_strProfilePath));
        if (!platform::FileExists(inData))
            return;
        profile = inData;
    }
    app.LoadProfileFile(profile);
}

std::string CTrackDoc::WritePlanFileTo(const std::filesystem::path& path, int fileVersion, bool h02l) {
    // The preview picture and its extents are those of a plan whose ends are recorded.
    EnsureEnds();
    try {
        // The buffer of the last save is written into again: a large plan's bytes are not
        // gathered into fresh memory each time.
        platform::ArchiveWriter ar(m_previewCache ? std::move(m_previewCache->buffer)
                                                  : platform::ByteBuffer());
        WritePlanFile(ar, fileVersion, h02l);
        ar.SaveToFile(path);
        if (m_previewCache)
            m_previewCache->buffer = ar.TakeBytes();
    } catch (const platform::ArchiveError& error) {
        return error.what();
    }
    return {};
}

bool CTrackDoc::OnSaveDocument(const std::filesystem::path& path, int fileVersion, bool h02l) {
    if (!HasPlanExtension(path)) {
        platform::ShowMessage(IDS_NEED_TRA_EXTENSION, platform::MB_OK);
        return false;
    }
    if (const std::string error = WritePlanFileTo(path, fileVersion, h02l); !error.empty()) {
        platform::ShowMessage(platform::ActiveStringTable().Format(IDS_PLAN_NOT_SAVED, error.c_str()),
                              platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    SetModifiedFlag(false);
    TheTrackDocApp().m_bSavedSinceStart = true;
    return true;
}

bool CTrackDoc::DoSave(const std::filesystem::path& path, int fileVersionCode, bool h02l) {
    if (!IsKnownFileVersion(fileVersionCode))
        fileVersionCode = 140;
    h02l = h02l && (fileVersionCode == 80 || fileVersionCode == 70 || fileVersionCode == 61);
    if (!OnSaveDocument(path, fileVersionCode, h02l))
        return false;
    m_path = path;
    m_strTitle = path.filename().string();
    return true;
}
