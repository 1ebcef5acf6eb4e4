#pragma once
// The editor's text view: the model text in an unwrapped plain text editor (so a block number is
// a line number), with the generated 2D line kept apart. Around the editing it gives the syntax
// window below the caret, the comment toggle, find and replace, the snow and selection-colour
// switches of the preview, and the one-second timer of the autosave.

#include "formwerk/formwerk_settings.h"
#include "platform/ui/command_target.h"

#include <QPlainTextEdit>
#include <array>
#include <filesystem>
#include <functional>
#include <string>

class QLabel;

namespace formwerk {

class CFormwerkDoc;

class CFormwerkView : public QPlainTextEdit {
public:
    CFormwerkView(FormwerkSettings& settings, QWidget* parent = nullptr);
    ~CFormwerkView() override;

    platform::CommandTarget& Commands() { return m_commands; }
    void SetDocument(CFormwerkDoc* doc) { m_doc = doc; }
    // Where the syntax text goes besides the syntax window: the status bar's first pane.
    void SetStatusSink(std::function<void(const QString&)> sink) { m_statusSink = std::move(sink); }
    // Called after key presses and clicks, to keep the preview's caret-line highlight in step.
    void SetCaretLineHook(std::function<void()> hook) { m_caretLineHook = std::move(hook); }
    // Runs after each tick of the one-second timer (the preview's rectangle is kept there).
    void SetTickHook(std::function<void()> hook) { m_tickHook = std::move(hook); }
    // The folder of an untitled document's autosave.
    void SetDataFolder(std::filesystem::path folder) { m_dataFolder = std::move(folder); }

    // The text in the file's terms: cp1252 with CR LF after every line.
    std::string EditText() const;
    void SetEditText(std::string_view cp1252);
    const std::string& GeneratedLine() const { return m_generatedLine; }
    void SetGeneratedLine(std::string line) { m_generatedLine = std::move(line); }

    // The file's content in and out; the caret goes to the start after loading.
    void LoadFrom(const std::string& generatedLine, const std::string& editText);
    // The cp1252 text of one line (block), without its break.
    std::string LineText(int line) const;
    int CaretLine() const;

    std::string CaretKeyword() const;
    const std::string& SyntaxText() const { return m_syntaxText; }
    void UpdateSyntaxWindow();
    QLabel* SyntaxWindow() const { return m_syntaxWindow; }

    // F10, F11, F12: rewrites the caret's statement (kind as TransformKind) as one undoable step
    // and puts the caret at the start of the next line.
    void TransformCaretLine(int kind);
    // Edit, Comment/uncomment line(s): one undoable step.
    void ToggleComment();
    // Searches from the caret (backwards when `up`); selects the match, or says "Text not found!".
    bool FindText(const QString& what, bool matchCase, bool up);
    // Replaces the selection when it matches, then finds the next match.
    bool ReplaceText(const QString& what, const QString& with, bool matchCase);
    // Replaces every match as one undoable step; returns how many.
    int ReplaceAll(const QString& what, const QString& with, bool matchCase);

    // File, Print: the model text on the chosen printer; PrintToPdf writes it into a PDF file.
    void Print();
    bool PrintToPdf(const QString& file);

    bool Snow() const { return m_snow; }
    const std::array<float, 3>& TerrainColour() const { return m_terrainColour; }
    void ToggleSnow();
    bool RedSelection() const { return m_redSelection; }

    void ApplyFont();

    // One tick of the one-second timer: counts towards the autosave.
    void OnTimerTick();
    int SecondsCounter() const { return m_seconds; }
    // Writes "autosave.fwk" beside the document's file, or in the data folder for an untitled
    // one; the document keeps its name and stays modified. "" on success, else the message.
    std::string Autosave();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void RegisterCommands();
    void OpenFindDialog(bool replace);

    FormwerkSettings& m_settings;
    CFormwerkDoc* m_doc = nullptr;
    platform::CommandTarget m_commands;
    std::function<void(const QString&)> m_statusSink;
    std::function<void()> m_caretLineHook;
    std::function<void()> m_tickHook;
    std::filesystem::path m_dataFolder;
    std::string m_generatedLine;
    std::string m_syntaxText;
    QLabel* m_syntaxWindow = nullptr;
    bool m_loading = false;
    bool m_snow = false;
    bool m_redSelection = false;
    std::array<float, 3> m_terrainColour = {0.66f, 0.77f, 0.0f};
    int m_seconds = 0;
    bool m_autosaveFailureTold = false;
    QWidget* m_findDialog = nullptr;
};

} // namespace formwerk
