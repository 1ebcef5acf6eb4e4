// The document's module commands: the selected module, deleting and refreshing it from its
// file, and the list of module names.

#include "platform/base/archive.h"
#include "platform/base/cp1252.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/document/edit_prompts.h"
#include "track/document/element_record.h"
#include "track/document/module_profile.h"
#include "track/document/plan_edit.h"
#include "track/document/plan_macro.h"
#include "track/document/track_doc.h"
#include "track/document/track_doc_app.h"
#include "track/library/gleis_list.h"
#include "track/library/string_ids.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <langinfo.h>
#include <locale.h>
#include <optional>
#include <span>
#include <sys/stat.h>

namespace {

// A date and time as the user writes them (the time settings of the user's locale). A locale of
// its own leaves the program's "C" locale untouched; a user locale that cannot be loaded gives
// the "C" form.
std::string FormatTime(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    // The user's time locale by the usual order of the environment; its character set comes
    // with it, so that the month names can be converted.
    const char* name = "";
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"})
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') {
            name = value;
            break;
        }
    locale_t user = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, name, locale_t(nullptr));
    if (user == locale_t(nullptr))
        user = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "C", locale_t(nullptr));
    char text[256] = {};
    std::string out;
    if (user != locale_t(nullptr)) {
        strftime_l(text, sizeof text, "%c", &local, user);
        out = text;
        // Message texts are kept in Windows-1252.
        if (std::string_view(nl_langinfo_l(CODESET, user)) == "UTF-8")
            out = platform::Utf8ToCp1252(out);
        freelocale(user);
    } else {
        std::strftime(text, sizeof text, "%c", &local);
        out = text;
    }
    return out;
}

// A module dialog framed by the two calls that hide the floating symbol bar and show it again.
class SymbolBarAside {
public:
    SymbolBarAside() { TheTrackDocApp().ToggleSymbolBarForDialog(); }
    ~SymbolBarAside() { TheTrackDocApp().ToggleSymbolBarForDialog(); }
    SymbolBarAside(const SymbolBarAside&) = delete;
    SymbolBarAside& operator=(const SymbolBarAside&) = delete;
};

} // namespace

uint8_t CTrackDoc::GetSelectedModule() const {
    if (const CGleis* current = Current().element)
        return current->m_extraByte;
    uint8_t found = 0;
    for (const auto& e : m_elements) {
        if (!e->m_bMarked || e->m_extraByte == 0)
            continue;
        if (found != 0 && found != e->m_extraByte)
            return 0;
        found = e->m_extraByte;
    }
    return found;
}

std::string CTrackDoc::ModuleFilePath(int module) const {
    if (module < 1 || module > kModules)
        return {};
    const std::string& name = m_modules[std::size_t(module - 1)].name;
    const std::size_t newline = name.find('\n');
    return newline == std::string::npos ? std::string() : name.substr(newline + 1);
}

std::string CTrackDoc::GetModuleName(int index) const {
    if (index < 0 || index >= kModules)
        return {};
    const std::string& name = m_modules[std::size_t(index)].name;
    return name.substr(0, name.find('\n'));
}

void CTrackDoc::RemoveModuleElements(int module) {
    SelectModule(module);
    platform::Rect r;
    DeleteMarkedAndDocked(&r, nullptr);
    m_nMarkedCount = 0;
    SetCurrentPos(nullptr);
    ClearEndPositions();
}

bool CTrackDoc::OnDeleteModule() {
    const uint8_t module = GetSelectedModule();
    if (module == 0)
        return false;
    PlanEdit edit(*this, UndoAction::DeleteModule);
    RemoveModuleElements(module);
    edit.Changed();
    return edit.Commit(0);
}

bool CTrackDoc::OnRefreshModule(const PlanPointF* dropAt) {
    const uint8_t module = GetSelectedModule();
    if (module == 0)
        return false;
    const std::filesystem::path path = platform::FromFileName(ModuleFilePath(module));
    if (path.empty() || !platform::FileExists(path)) {
        platform::ShowMessage(IDS_MODULE_FILE_MISSING, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    struct stat status {};
    const std::time_t fileTime = ::stat(path.c_str(), &status) == 0 ? status.st_mtime : 0;
    const std::string question = platform::ActiveStringTable().Format(
        IDS_MODULE_REFRESH_ASK, FormatTime(std::time_t(m_modules[module - 1u].time)).c_str(),
        FormatTime(fileTime).c_str());
    if (platform::ShowMessage(question, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
        return false;
    // The file is read before anything is removed: a file that no longer loads leaves the plan.
    if (!LoadMacroFile(path))
        return false;
    PlanEdit edit(*this, UndoAction::UpdateModule);
    // The fresh module is joined where the old one was: at the end of the neighbour it hung at.
    std::optional<CVerbindPos> joint;
    if (const CVerbindPos* j = FindModuleJoint(module))
        joint = *j;
    RemoveModuleElements(module);
    edit.Changed();
    if (joint) {
        RecordEndsOnDemand();
        SetCurrentEnd(LookupEndPosition(joint->m_pElement, joint->m_nEnd));
    }
    const PlanPointF asInFile = ClipboardOrigin();
    const bool pasted = Paste(true, module);
    TheTrackDocApp().ClearClipboardList();
    if (!pasted)
        return false; // the uncommitted edit puts the module back
    if (IsPasteHanging())
        PutDownPastedItems(dropAt != nullptr ? dropAt : &asInFile);
    SelectModule(module);
    m_modules[module - 1u].time = uint32_t(std::time(nullptr));
    return edit.Commit(0);
}

std::string CTrackDoc::ModuleListText() {
    std::string text;
    for (int slot : ModulesByName())
        text += GetModuleName(slot) + "\n";
    return text;
}

bool CTrackDoc::OnModuleTransitionCommand(std::string* placeByClicks) {
    CTrackDocApp& app = TheTrackDocApp();
    CEditPrompts* prompts = CurrentEditPrompts();
    if (prompts == nullptr)
        return false;
    ModuleTransitionValues values;
    values.profiles = app.ModuleProfiles();
    for (;;) {
        bool ended = false;
        {
            const SymbolBarAside aside;
            ended = prompts->RunModuleTransitionDialog(*this, values);
        }
        app.SetModuleProfiles(values.profiles);
        const int count = static_cast<int>(values.profiles.size());
        if (!ended || values.chosen < 0 || values.chosen >= count)
            return false;
        const std::string& profile = values.profiles[std::size_t(values.chosen)];
        if (values.result == ModuleTransitionValues::Result::CreateModule)
            return OnCreateModuleCommand(values.chosen);
        if (app.FindFreeOwnNumber() == 0) {
            platform::ShowMessage(IDS_RIB_MEMORY_FULL);
            continue;
        }
        if (HasCurrentEnd() && IsEndFree(&Current().end))
            return InsertModuleTransition(profile);
        if (placeByClicks != nullptr)
            *placeByClicks = profile;
        return placeByClicks != nullptr;
    }
}

bool CTrackDoc::OnCreateModuleCommand(int preset) {
    CreateModuleValues values;
    values.profiles = TheTrackDocApp().ModuleProfiles();
    values.left = values.right = preset;
    CEditPrompts* prompts = CurrentEditPrompts();
    if (values.profiles.empty() || prompts == nullptr) {
        Beep();
        return false;
    }
    bool ok = false;
    {
        // Also covers the transition dialogs its Modify buttons open.
        const SymbolBarAside aside;
        ok = prompts->RunCreateModuleDialog(*this, values);
    }
    TheTrackDocApp().SetModuleProfiles(values.profiles);
    if (!ok)
        return false;
    const int count = static_cast<int>(values.profiles.size());
    if (values.left < 0 || values.left >= count || values.right < 0 || values.right >= count)
        return false;
    return CreateModule(values.profiles[std::size_t(values.left)], values.profiles[std::size_t(values.right)],
                        float(values.length), values.bendDeg, values.shape);
}
