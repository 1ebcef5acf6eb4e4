// File/Load macro and File/Save macro.

#include "platform/ui/command_target.h"
#include "track/document/plan_macro.h"
#include "track/document/track_doc.h"
#include "track/library/command_ids.h"
#include "track/shell/track_app.h"

void CTrackApp::RegisterMacroCommands() {
    platform::CommandTarget& app = Commands();
    // The title the loader returns is for the module commands; here the clipboard is what counts.
    app.On(ID_FILE_LOAD_MACRO, [this] { ChooseAndLoadMacro(m_pActiveDoc); });
    app.OnUpdate(ID_FILE_LOAD_MACRO, [](platform::CommandUi& ui) { ui.Enable(true); });
    app.On(ID_FILE_SAVE_MACRO, [this] {
        if (m_pActiveDoc != nullptr)
            SaveMacro(*m_pActiveDoc);
    });
    app.OnUpdate(ID_FILE_SAVE_MACRO, [this](platform::CommandUi& ui) {
        ui.Enable(m_pActiveDoc != nullptr && !m_listClipboard.empty());
    });
}
