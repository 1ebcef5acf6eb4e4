/*
 * Moves the model text between files and the view and keeps the file name and the modified flag in
 * step with it. The flag lives in the view's text document, so edits there count without any help
 * from this class. New, open and save each set m_path before SetModifiedFlag, because that call
 * runs the title hook, which would otherwise see the old name.
 */
#include "formwerk/formwerk_doc.h"

#include "formwerk/formwerk_commands.h"
#include "formwerk/formwerk_view.h"
#include "formwerk/model_file.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"

namespace formwerk {

CFormwerkDoc::CFormwerkDoc(CFormwerkView& view) : m_view(view) {
    m_commands.On(kFileSave, [this] { DoSave(false); });
    m_commands.OnUpdate(kFileSave, [this](platform::CommandUi& ui) { ui.Enable(IsModified()); });
    m_commands.On(kFileSaveAs, [this] { DoSave(true); });
}

std::string CFormwerkDoc::Title() const {
    return m_path.empty() ? std::string(kUntitled) : m_path.filename().string();
}

bool CFormwerkDoc::IsModified() const {
    return m_view.document()->isModified();
}

void CFormwerkDoc::SetModifiedFlag(bool modified) {
    m_view.document()->setModified(modified);
    TitleChanged();
}

void CFormwerkDoc::OnNewDocument() {
    // Runs while the old text and name are still in place.
    if (m_deleteContents)
        m_deleteContents();
    m_view.LoadFrom({}, {});
    m_path.clear();
    SetModifiedFlag(false);
}

bool CFormwerkDoc::OnOpenDocument(const std::filesystem::path& file) {
    std::string error;
    const std::optional<ModelFileText> text = LoadModelText(file, error);
    if (!text) {
        platform::ShowMessage(error, platform::MB_ICONEXCLAMATION);
        return false;
    }
    if (m_deleteContents)
        m_deleteContents();
    m_view.LoadFrom(text->generatedLine, text->editText);
    m_path = file;
    SetModifiedFlag(false);
    // Comes last, so the hook finds the new text, name and cleared flag.
    if (m_afterLoad)
        m_afterLoad();
    return true;
}

bool CFormwerkDoc::OnSaveDocument(const std::filesystem::path& file) {
    const std::string error = SaveCopyTo(file);
    if (!error.empty()) {
        platform::ShowMessage(error, platform::MB_ICONEXCLAMATION);
        return false;
    }
    m_path = file;
    SetModifiedFlag(false);
    return true;
}

std::string CFormwerkDoc::SaveCopyTo(const std::filesystem::path& file) const {
    return SaveModelText(file, m_view.GeneratedLine(), m_view.EditText());
}

// Returns false when no name query is set, the user cancels or the write fails.
bool CFormwerkDoc::DoSave(bool askName) {
    std::filesystem::path file = m_path;
    if (askName || file.empty()) {
        if (!m_askName)
            return false;
        file = m_askName(true, m_path.empty() ? std::filesystem::path("Formwk.fwk") : m_path);
        if (file.empty())
            return false;
        // "house" becomes "house.fwk", while "house.v2" stays as it is because ".v2" counts as an
        // extension.
        if (!file.has_extension())
            file += ".fwk";
    }
    return OnSaveDocument(file);
}

bool CFormwerkDoc::SaveModified() {
    if (!IsModified())
        return true;
    const std::string name = m_path.empty() ? std::string(kUntitled) : platform::PathForMessage(m_path);
    switch (platform::ShowMessage("Save changes to " + name + "?",
                                  platform::MB_YESNOCANCEL | platform::MB_ICONEXCLAMATION)) {
    case platform::IDYES:
        // An untitled document asks for a name here; cancelling that, or a failed write, also
        // returns false, so the caller keeps the text.
        return DoSave(false);
    case platform::IDNO:
        return true;
    default:
        return false;
    }
}

void CFormwerkDoc::TitleChanged() const {
    if (m_titleHook)
        m_titleHook();
}

} // namespace formwerk
