#pragma once
// The Insert menu's generators and File, Import: each asks its dialog, builds its text with the
// model language's text builders and puts it in place of the view's selection as one undo step.
// Cancel leaves text and settings alone.

#include "formwerk/formwerk_settings.h"

#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

class QColorDialog;
class QDialog;

namespace formwerk {

class CFormwerkView;

inline constexpr int kRailingDialog = 131;
inline constexpr int kTextureDialog = 140;
inline constexpr int kWindowDialog = 133;
inline constexpr int kStairsDialog = 137;
inline constexpr const char* kWindowPositionInvalid = "Window positon invalid. Please correct it!";

class GeneratorCommands {
public:
    // Registers the commands on the view; the texture pictures lie below `textureFolder`.
    GeneratorCommands(CFormwerkView& view, FormwerkSettings& settings, std::filesystem::path textureFolder);

    // How a dialog runs: exec() in the program; tests fill the controls (object names are the
    // control ids) and answer. The colour dialog and the file query go the same way.
    std::function<int(QDialog&)> runDialog;
    std::function<QString()> askObjFile;
    // The dialogs' Help buttons ask for their help context here.
    std::function<void(unsigned)> help;

    // Replaces the selection with cp1252 text (CR LF lines) in one undoable step.
    void InsertText(const std::string& cp1252);
    // The colour dialog on `colour` with the 16 custom colours; true and both updated on OK.
    bool PickColor(uint32_t& colour);

    void OnInsertColor();
    void OnInsertTexture();
    void OnInsertRailing();
    void OnFileImport();
    void OnInsertWindow();
    void OnInsertStairs();

    uint32_t InsertColour() const { return m_insertColour; }

private:
    int Run(QDialog& dialog);

    CFormwerkView& m_view;
    FormwerkSettings& m_settings;
    std::filesystem::path m_textureFolder;
    uint32_t m_insertColour = 0; // for the program's run, not saved
};

} // namespace formwerk
