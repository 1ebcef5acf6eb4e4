// Own symbols made and kept from the planner: Extras/Import 3D model, and the commands of the
// symbol bar's own-symbol popup (properties, new 2D data from the model file).

#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/ui/dialog_helpers.h"
#include "track/dialogs/my_symbol_dlg.h"
#include "track/document/track_doc.h"
#include "track/library/command_ids.h"
#include "track/library/gleis_def.h"
#include "track/library/model_file_symbols.h"
#include "track/library/string_ids.h"
#include "track/shell/gleis_bar.h"
#include "track/shell/symbol_grid.h"
#include "track/shell/track_app.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kModelFileFilter = "Formwerk files (*.fwk)|*.fwk|All files (*.*)|*.*||";

// The properties page alone; the fields come back only on OK.
bool RunSymbolPropertiesPage(CTrackApp& app, ModelSymbolFields& fields, int endCount) {
    MySymbolValues values;
    values.fields = fields;
    values.shape = fields.shape;
    values.endCount = endCount;
    CMySymbolDlg dlg(values);
    app.ToggleGleisBarForDialog();
    const int result = dlg.Run();
    app.ToggleGleisBarForDialog();
    // the page reads and shows numbers in the user's notation
    platform::UseCNumericLocale();
    if (result != platform::IDOK)
        return false;
    const std::string shape = fields.shape;
    fields = dlg.Values().fields;
    fields.shape = shape;
    return true;
}

} // namespace

void CTrackApp::RegisterOwnSymbolCommands() {
    Commands().On(ID_EXTRAS_IMPORT_3D, [this] { OnImportModel(); });
}

CGleisDef* CTrackApp::OnImportModel() {
    const auto choose = [this]() -> fs::path {
        fs::path chosen = AskFile({false, platform::LoadString(IDS_IMPORT_MODEL_TITLE),
                                   platform::FromFileName(m_settings.PfadFwk), kModelFileFilter, "", false});
        // a name typed without extension means a model file
        if (!chosen.empty() && !chosen.has_extension() && !platform::FileExists(chosen))
            chosen += ".fwk";
        return chosen;
    };
    const auto page = [this](ModelSymbolFields& fields) { return RunSymbolPropertiesPage(*this, fields, 0); };
    CGleisDef* def = ImportModel(*this, choose, page, OwnSymbolInsertIndex());
    if (def != nullptr && m_pSymbolBar != nullptr)
        m_pSymbolBar->ShowDefinition(def); // the bar's remembered selection, the list relaid
    return def;
}

void CGleisBar::OnOwnSymbolCommand(unsigned id, int item) {
    CGleisDef* def = DefinitionOfItem(item);
    if (def == nullptr || !CGleisDef::IsOwnNumber(def->m_nKey))
        return;
    m_grid->SetSelection(item);
    if (id == kCmdDeleteSymbol)
        DeleteOwnSymbol(item);
    else if (id == kCmdSymbolProperties)
        EditSymbolProperties();
    else if (id == kCmdRenewFromModel)
        RenewFromModel();
    else if (id == kCmdCreateSimilar)
        m_app.RunCreateTrackWizard(def);
}

bool CGleisBar::EditSymbolProperties(const std::string* description) {
    CGleisDef* def = GetSelectedGleisDef();
    if (def == nullptr || !CGleisDef::IsOwnNumber(def->m_nKey))
        return false;
    ModelSymbolFields fields = SymbolPropertiesOf(*def);
    if (description != nullptr)
        fields.shape = *description;
    if (!RunSymbolPropertiesPage(m_app, fields, def->m_nEndCount))
        return false;
    ApplySymbolProperties(m_app, *def, fields, description);
    if (CTrackDoc* doc = m_app.m_pActiveDoc)
        doc->CountItems(false, false, nullptr, nullptr);
    m_grid->update();
    return true;
}

bool CGleisBar::RenewFromModel() {
    const CGleisDef* def = GetSelectedGleisDef();
    if (def == nullptr || !CGleisDef::IsOwnNumber(def->m_nKey))
        return false;
    const std::string description =
        RenewedModelDescription(platform::FromFileName(m_app.m_settings.PfadFwk), *def);
    if (description.empty())
        return false;
    if (description == def->m_strDescription) {
        platform::ShowMessage(IDS_MODEL_DATA_UNCHANGED, platform::MB_OK | platform::MB_ICONERROR);
        return false;
    }
    return EditSymbolProperties(&description);
}
