// Macro files: the internal clipboard written as a plan file, and a plan file read into it.

#include "track/document/plan_macro.h"

#include "platform/base/archive.h"
#include "platform/base/atomic_file.h"
#include "platform/base/cp1252.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "track/document/edit_prompts.h"
#include "track/document/element_record.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/gleis_list.h"
#include "track/library/string_ids.h"

#include <optional>
#include <span>
#include <string_view>

namespace fs = std::filesystem;

namespace {

bool HasPlanExtension(const fs::path& path) {
    return platform::MakeLower(path.string()).find(".tra") != std::string::npos;
}

// The plan's companion symbol file: the third character of the extension becomes 's'.
fs::path CompanionPath(const fs::path& path) {
    std::string companion = path.string();
    const std::size_t dot = companion.rfind('.');
    if (dot == std::string::npos || dot + 3 >= companion.size())
        return {};
    companion[dot + 3] = 's';
    return companion;
}

void ShowOpenError() {
    platform::ShowMessage(IDS_MACRO_OPEN_ERROR, platform::MB_OK | platform::MB_ICONERROR);
}

} // namespace

bool LoadMacroFile(const fs::path& path) {
    std::optional<platform::ByteBuffer> bytes =
        platform::ReadFileBytes(path, nullptr, platform::ArchiveReader::kMaxFileSize);
    if (!bytes) {
        ShowOpenError();
        return false;
    }
    CTrackDocApp& app = TheTrackDocApp();
    // A macro of another gauge class is refused before anything is read into the library.
    try {
        platform::ArchiveReader header(std::span<const uint8_t>(*bytes), &PlanClassRegistry());
        if (CTrackDoc::ReadPlanHeader(header) != app.GetGaugeClass()) {
            platform::ShowMessage(IDS_MACRO_OTHER_SYSTEM, platform::MB_OK | platform::MB_ICONERROR);
            return false;
        }
    } catch (const platform::ArchiveError&) {
        ShowOpenError();
        return false;
    }
    CGleisList& library = app.GetGleisList();
    const int librarySize = library.GetSize();
    // The file is read into a plan of its own: a damaged file leaves the clipboard as it was.
    CTrackDoc scratch(nullptr, nullptr);
    scratch.m_companionPath = CompanionPath(path);
    bool read = false;
    try {
        platform::ArchiveReader ar(std::span<const uint8_t>(*bytes), &PlanClassRegistry());
        scratch.Serialize(ar);
        read = true;
    } catch (const PlanLoadReported&) {
    } catch (const platform::ArchiveError&) {
        ShowOpenError();
    }
    if (!read || scratch.Elements().empty()) {
        if (read)
            ShowOpenError();
        scratch.DeleteContents();
        while (library.GetSize() > librarySize)
            library.DeleteAt(library.GetSize() - 1);
        app.RebuildSymbolMaps();
        return false;
    }
    // Reading a plan file hands the printer its orientation: the active plan's is the one wanted.
    if (app.m_pCurrentDoc != nullptr)
        app.SetPrintOrientation(app.m_pCurrentDoc->IsPortrait());
    scratch.RecordEndsOnDemand();
    for (const auto& e : scratch.Elements())
        e->m_bMarked = true;
    scratch.CountMarked();
    return scratch.OnEditCopy();
}

std::string ChooseAndLoadMacro(CTrackDoc* doc) {
    CEditPrompts* prompts = CurrentEditPrompts();
    if (prompts == nullptr)
        return {};
    const std::string chosen = prompts->AskMacroFile(doc, false, "Load section/macro", kMacroFileFilter);
    if (chosen.empty())
        return {};
    const fs::path path(chosen);
    if (!HasPlanExtension(path)) {
        platform::ShowMessage(IDS_NEED_TRA_EXTENSION, platform::MB_OK);
        return {};
    }
    if (!LoadMacroFile(path))
        return {};
    return path.stem().string() + "\n" + path.string();
}

bool WriteMacroFile(CTrackDoc& doc, const fs::path& path) {
    // The clipboard's elements are stored from a plan of their own; they share the clipboard's
    // definitions, which stay when that plan goes.
    CTrackDoc scratch(nullptr, nullptr);
    scratch.AppendClipboardCopies();
    platform::ArchiveWriter ar;
    ar.WriteByte(static_cast<uint8_t>(doc.m_nGleisSystem));
    const bool ownNumbers = StoreGleisList(scratch, ar, 140);
    const std::string versionTag = doc.m_strVersionTag;
    doc.WriteSettingsBlock(ar, 140);
    doc.m_strVersionTag = versionTag;
    WriteOwnSymbolBlock(scratch, ar, ownNumbers);
    const platform::ByteBuffer& bytes = ar.Bytes();
    const std::string error = platform::WriteFileAtomic(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!error.empty()) {
        platform::ShowMessage(IDS_MACRO_SAVE_ERROR, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    return true;
}

bool SaveMacro(CTrackDoc& doc) {
    CEditPrompts* prompts = CurrentEditPrompts();
    if (prompts == nullptr || TheTrackDocApp().m_listClipboard.empty())
        return false;
    const std::string chosen = prompts->AskMacroFile(&doc, true, "Save macro", kMacroFileFilter);
    if (chosen.empty())
        return false;
    const fs::path path(chosen);
    if (!HasPlanExtension(path)) {
        platform::ShowMessage(IDS_NEED_TRA_EXTENSION, platform::MB_OK);
        return false;
    }
    return WriteMacroFile(doc, path);
}
