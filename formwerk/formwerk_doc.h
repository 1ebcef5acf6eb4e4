#pragma once
// The editor's document: the name of the model file and its modified flag (the view's text is
// the content). Loads and saves through the model file format; a failed save keeps the old file.

#include "platform/ui/command_target.h"

#include <filesystem>
#include <functional>
#include <string>

namespace formwerk {

class CFormwerkView;

inline constexpr const char* kUntitled = "Untitled";
inline constexpr const char* kAutosaveName = "autosave.fwk";

class CFormwerkDoc {
public:
    explicit CFormwerkDoc(CFormwerkView& view);

    platform::CommandTarget& Commands() { return m_commands; }
    const std::filesystem::path& PathName() const { return m_path; }
    // The file name, or "Untitled" (UTF-8).
    std::string Title() const;
    bool IsModified() const;
    void SetModifiedFlag(bool modified = true);

    // Empties the text and the generated line and forgets the file name.
    void OnNewDocument();
    // False (after the message) when the file cannot be read; the document is then unchanged.
    bool OnOpenDocument(const std::filesystem::path& file);
    // False (after the message) when the file cannot be written; the old file stays.
    bool OnSaveDocument(const std::filesystem::path& file);
    // Writes the document under another name without taking it; "" or the message.
    std::string SaveCopyTo(const std::filesystem::path& file) const;
    // File Save and File Save As: asks for a name when there is none (or for Save As).
    bool DoSave(bool askName);
    // Before the text is dropped: "Save changes to ...?" when modified; false when cancelled.
    bool SaveModified();

    // Asks for a file name (save: true for a name to write); empty when cancelled. The frame sets
    // the file dialog; tests set their own.
    using FileNameQuery =
        std::function<std::filesystem::path(bool save, const std::filesystem::path& proposal)>;
    void SetFileNameQuery(FileNameQuery query) { m_askName = std::move(query); }
    // Runs after every load from a file ("/3" builds the preview there).
    void SetAfterLoad(std::function<void()> hook) { m_afterLoad = std::move(hook); }
    // Runs before new contents replace the old ones (the preview forgets its viewpoint).
    void SetDeleteContentsHook(std::function<void()> hook) { m_deleteContents = std::move(hook); }
    // Runs when the name or the modified flag may have changed (the frame's title).
    void SetTitleHook(std::function<void()> hook) { m_titleHook = std::move(hook); }

private:
    void TitleChanged() const;

    CFormwerkView& m_view;
    std::filesystem::path m_path;
    platform::CommandTarget m_commands;
    FileNameQuery m_askName;
    std::function<void()> m_afterLoad;
    std::function<void()> m_titleHook;
    std::function<void()> m_deleteContents;
};

} // namespace formwerk
