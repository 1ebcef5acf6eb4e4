#pragma once
// The editor's side of the 3D preview: builds the preview from the view's text (F5, and Ctrl+F5
// with every polygon on its own), reports a faulty line, keeps the generated 2D line, the
// preview window's rectangle and the last viewpoint, and ties the preview to the text: the
// caret's line is highlighted in the preview, a click in the preview selects its line, and in
// the move-polygons mode the clicked polygons move to the end of the text.

#include "formwerk/formwerk_settings.h"
#include "formwerk/language/model_interpreter.h"
#include "formwerk/preview_window.h"
#include "formwerk/text_outlines.h"

#include <QPointer>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace formwerk {

class CFormwerkDoc;
class CFormwerkView;

inline constexpr const char* kMovePolygonsQuestion = "Move %i polygons to the end?";

class PreviewController {
public:
    PreviewController(CFormwerkView& view, CFormwerkDoc& doc, FormwerkSettings& settings,
                      std::filesystem::path textureFolder);
    ~PreviewController();

    // `BuildPreviewScene`: a new preview window from the text; normal view false gives every
    // polygon its own node (moving polygons).
    void BuildPreviewScene(bool normalView);
    bool IsOpen() const;
    PreviewWindow* Window() const { return m_window.data(); }
    bool NormalView() const { return m_normalView; }
    const language::BuildResult& LastBuild() const { return m_build; }

    // `HighlightCaretLine`: the caret line's node drawn green (red with the red selection).
    void HighlightCaretLine();
    platform::scene::NodeHandle HighlightNode() const { return m_highlight; }
    // `OnNodePicked`: a click in the preview, 0 when it hit nothing.
    void OnNodePicked(platform::scene::NodeHandle node);
    // `MovePolygonsToEnd`: the number of marked lines; with `move` they go to the end of the
    // text in their order, as one undo step (the clipboard is left alone).
    int MovePolygonsToEnd(bool move);
    const std::vector<uint8_t>& MarkedLines() const { return m_marked; }

    // The one-second timer: the window's rectangle is kept for "Rect3d".
    void TrackRectangle();
    // A new or newly loaded document forgets the last viewpoint.
    void ForgetViewpoint() { m_captured.reset(); }
    const std::optional<Viewpoint>& CapturedViewpoint() const { return m_captured; }
    // Whether Ctrl is held during a build (which remembers the viewpoint as the setting does).
    void SetControlHeldQuery(std::function<bool()> query) { m_controlHeld = std::move(query); }
    void Close();

private:
    void RemoveHighlight();
    void ReportError(const language::BuildResult& result);

    CFormwerkView& m_view;
    CFormwerkDoc& m_doc;
    FormwerkSettings& m_settings;
    std::filesystem::path m_textureFolder;
    QtTextOutlines m_outlines;
    QPointer<PreviewWindow> m_window;
    language::BuildResult m_build;
    std::vector<uint8_t> m_marked;
    platform::scene::NodeHandle m_highlight = 0;
    platform::scene::NodeHandle m_restore = 0;
    // The line the highlight shows, and in which colour; while it stays, nothing is redrawn.
    bool m_highlightShown = false;
    int m_highlightedLine = -1;
    bool m_highlightedRed = false;
    bool m_normalView = true;
    std::optional<Viewpoint> m_captured;
    std::function<bool()> m_controlHeld;
};

} // namespace formwerk
