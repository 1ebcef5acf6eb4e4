/*
 * Builds the 3D preview from the editor's text and keeps window and text in step through the table
 * of nodes per text line that each build returns. The caret's line is highlighted by colour nodes
 * put around its node, and a click on a node selects its line. Clicks also mark polygon lines; a
 * click on nothing then offers, outside the normal view, to move the marked lines to the end of
 * the text and builds again. Line numbers and node handles belong to the last build, so each build
 * starts by closing the old window and resets the marks.
 */
#include "formwerk/preview_controller.h"

#include "formwerk/formwerk_doc.h"
#include "formwerk/formwerk_view.h"
#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>

namespace formwerk {

namespace {

using platform::scene::NodeHandle;
using platform::scene::NodeKind;

// Looks at the first 50 characters in lower case, up to a comment, and wants a blank after the
// word: "POLYGON 4" counts, "// polygon 4" and a bare "polygon" do not.
bool IsPolygonLine(std::string_view line) {
    std::string text = platform::MakeLower(line.substr(0, 50));
    if (const std::size_t comment = text.find("//"); comment != std::string::npos)
        text.resize(comment);
    return text.find("polygon ") != std::string::npos;
}

} // namespace

// The control key is asked for when a preview is built, from the keyboard's present state and not
// from the last event handled.
PreviewController::PreviewController(CFormwerkView& view, CFormwerkDoc& doc, FormwerkSettings& settings,
                                     std::filesystem::path textureFolder)
    : m_view(view), m_doc(doc), m_settings(settings), m_textureFolder(std::move(textureFolder)),
      m_controlHeld([] { return (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) != 0; }) {}

// The window's handlers capture this object, so the window must go first. Closing also writes the
// rectangle to the settings and so needs them alive.
PreviewController::~PreviewController() {
    Close();
}

bool PreviewController::IsOpen() const {
    return !m_window.isNull() && m_window->isVisible();
}

// The rectangle has to be read before the window is deleted. The highlight handles are cleared
// even without a window, since they mean nothing in the next scene.
void PreviewController::Close() {
    if (m_window) {
        TrackRectangle();
        delete m_window.data();
    }
    m_highlight = m_restore = 0;
    m_highlightShown = false;
}

void PreviewController::BuildPreviewScene(bool normalView) {
    m_normalView = normalView;
    // Closing first also stores the old window's rectangle, which is read further down, so a
    // rebuilt preview comes up in the same place.
    Close();
    auto scene = std::make_unique<platform::scene::Scene>();
    const NodeHandle root = language::SetUpPreviewScene(*scene);
    (void)root;
    language::BuildOptions options;
    options.editor = true;
    options.normalView = normalView;
    options.snow = m_view.Snow();
    options.terrainColour = m_view.TerrainColour();
    if (!m_doc.PathName().empty())
        options.modelFolder = m_doc.PathName().parent_path();
    options.builtInTextures = language::LoadTextureSet(*scene, m_textureFolder, m_view.Snow());
    options.textOutlines = &m_outlines;
    // The interpreter reads the text as the file holds it, line by line.
    m_build = language::BuildModel(m_view.EditText(), *scene, options);
    // One mark per text line of this build; earlier marks are dropped because their line numbers
    // may no longer fit.
    m_marked.assign(m_build.lineNodes.size(), 0);

    // Holding the control key brings the last viewpoint back even when the setting is off. Without
    // a captured one the default is used.
    const bool remember = m_settings.rememberViewpoint || m_controlHeld();
    const Viewpoint start = remember && m_captured ? *m_captured : Viewpoint{};
    m_window = new PreviewWindow(std::move(scene), start);
    // Qt deletes the window when the user closes it, and m_window then turns null by itself; hence
    // the null checks before each use in the other methods.
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    m_window->setWindowTitle(
        QString::fromStdString(platform::Cp1252ToUtf8(language::PreviewTitle(m_build, normalView))));
    m_window->SetPickHandler([this](NodeHandle node) { OnNodePicked(node); });
    m_window->SetViewpointHandler([this](const Viewpoint& v) { m_captured = v; });
    const auto& r = m_settings.rect3d;
    // The rectangle is left, top, right, bottom: {40, 0, 840, 600} gives 800 x 600 at (40, 0). All
    // zeros, a negative left edge or an empty size fall back to the screen.
    if ((r[0] != 0 || r[1] != 0 || r[2] != 0 || r[3] != 0) && r[0] >= 0 && r[2] > r[0] && r[3] > r[1]) {
        m_window->setGeometry(r[0], r[1], r[2] - r[0], r[3] - r[1]);
    } else {
        // A 1024 x 768 area gives a window of 964 x 758; small screens still get at least 200 x
        // 150.
        const QRect screen = QGuiApplication::primaryScreen()
                                 ? QGuiApplication::primaryScreen()->availableGeometry()
                                 : QRect(0, 0, 1024, 768);
        m_window->setGeometry(40, 0, std::max(screen.width() - 60, 200), std::max(screen.height() - 10, 150));
    }

    for (const language::BuildNotice& notice : m_build.notices)
        platform::ShowMessage(notice.text, platform::MB_ICONEXCLAMATION);
    bool cancelled = false;
    if (m_build.stopped) {
        // The scene built up to the faulty line stays; Cancel closes the preview.
        m_window->show();
        ReportError(m_build);
        cancelled =
            platform::ShowMessage(m_build.errorText, platform::MB_OKCANCEL | platform::MB_ICONWARNING) ==
            platform::IDCANCEL;
    } else if (m_build.generatedLine != m_view.GeneratedLine()) {
        // Reached only when the build ran to its end, so a faulty text never replaces the
        // generated line. An unchanged line leaves the document's modified flag alone.
        m_view.SetGeneratedLine(m_build.generatedLine);
        m_doc.SetModifiedFlag(true);
    }
    if (cancelled) {
        Close();
        return;
    }
    m_window->show();
    m_window->raise();
}

// errorLine counts from 0, as the block numbers do. A line that the text does not have leaves
// selection and scroll position as they are.
void PreviewController::ReportError(const language::BuildResult& result) {
    QTextDocument* doc = m_view.document();
    const QTextBlock block = doc->findBlockByNumber(result.errorLine);
    if (!block.isValid())
        return;
    // The selection runs to the start of the next line and so takes in the line break; the last
    // line has none and ends at its own end.
    QTextCursor cursor(block);
    const QTextBlock next = block.next();
    if (next.isValid())
        cursor.setPosition(next.position(), QTextCursor::KeepAnchor);
    else
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    m_view.setTextCursor(cursor);
    // The faulty line stands two lines below the top.
    m_view.verticalScrollBar()->setValue(std::max(result.errorLine - 2, 0));
}

void PreviewController::TrackRectangle() {
    if (m_window.isNull())
        return;
    const QRect g = m_window->geometry();
    // Right and bottom are sums because QRect::right() is left + width - 1; with it the window
    // would shrink by a pixel at each reopening.
    m_settings.rect3d = {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

// Clears the shown flag even when no nodes were inserted, so the next highlight call does its work
// again. Repainting is left to the caller.
void PreviewController::RemoveHighlight() {
    m_highlightShown = false;
    if (m_window.isNull() || m_highlight == 0)
        return;
    m_window->Scene().DelNode(m_restore);
    m_window->Scene().DelNode(m_highlight);
    m_highlight = m_restore = 0;
}

void PreviewController::HighlightCaretLine() {
    if (m_window.isNull())
        return;
    const int line = m_view.CaretLine();
    const bool red = m_view.RedSelection();
    // A key or click within the highlighted line changes nothing to draw.
    if (m_highlightShown && line == m_highlightedLine && red == m_highlightedRed)
        return;
    // The old colour nodes must be gone before the search below, or it could take one of them for
    // the model's own colour.
    RemoveHighlight();
    platform::scene::Scene& scene = m_window->Scene();
    // The text may have gained lines since the build, and lines without a node hold 0; both just
    // lose the old highlight.
    if (line >= 0 && static_cast<std::size_t>(line) < m_build.lineNodes.size() &&
        m_build.lineNodes[line] != 0) {
        const NodeHandle node = m_build.lineNodes[line];
        const platform::scene::Node* n = scene.Find(node);
        const platform::scene::Node* parent = n ? scene.Find(n->parent) : nullptr;
        if (parent) {
            const auto& siblings = parent->children;
            const auto at = std::find(siblings.begin(), siblings.end(), node);
            // The colour in force at the node, restored after it: the last colour node before it
            // (the model's nodes follow one another in one group), white when there is none.
            std::array<float, 4> colour{1, 1, 1, 1};
            for (auto it = at; it != siblings.begin();) {
                const platform::scene::Node* before = scene.Find(*--it);
                if (before && before->kind == NodeKind::Color) {
                    colour = before->values;
                    break;
                }
            }
            // With siblings colour A, box 1, box 2 and the caret on box 2, the result is A, box 1,
            // highlight, box 2, A again. A node that comes first in its group has nothing to
            // insert after and stays as it is.
            if (at != siblings.begin() && at != siblings.end()) {
                scene.InsertAfter(*(at - 1));
                // The three values after the first argument are red, green and blue: red when the
                // view asks for it, else green.
                m_highlight = red ? scene.ColorRGB(0, 1, 0, 0) : scene.ColorRGB(0, 0, 1, 0);
                scene.InsertAfter(node);
                m_restore = scene.ColorRGB(0, colour[0], colour[1], colour[2], colour[3]);
            }
        }
    }
    // Recorded even when nothing was drawn, so moving within a line without a node returns early
    // too.
    m_highlightShown = true;
    m_highlightedLine = line;
    m_highlightedRed = red;
    m_window->update();
}

void PreviewController::OnNodePicked(NodeHandle node) {
    if (m_window.isNull())
        return;
    // 0 means that nothing was hit. It must not reach the search, where it would match the first
    // line without a node.
    if (node != 0) {
        const auto it = std::find(m_build.lineNodes.begin(), m_build.lineNodes.end(), node);
        if (it == m_build.lineNodes.end())
            return;
        const int line = static_cast<int>(it - m_build.lineNodes.begin());
        const QTextBlock block = m_view.document()->findBlockByNumber(line);
        QTextCursor cursor(block);
        // The caret is set without a selection first, because the highlight goes by the caret's
        // line; the full selection made afterwards ends at the start of the next line.
        m_view.setTextCursor(cursor);
        HighlightCaretLine();
        const QTextBlock next = block.next();
        if (next.isValid())
            cursor.setPosition(next.position(), QTextCursor::KeepAnchor);
        else
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        m_view.setTextCursor(cursor);
        m_view.ensureCursorVisible();
        // A mark is set, not counted, so clicking the same polygon twice still moves one line.
        if (IsPolygonLine(m_view.LineText(line)))
            m_marked[static_cast<std::size_t>(line)] = 1;
        return;
    }
    RemoveHighlight();
    m_window->update();
    if (m_normalView)
        return;
    const int count = MovePolygonsToEnd(false);
    if (count <= 0)
        return;
    if (platform::ShowMessage(platform::FormatC(kMovePolygonsQuestion, count),
                              platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES)
        MovePolygonsToEnd(true);
    // Runs after Yes and No alike: it brings the scene in line with the text and clears the marks,
    // so the question starts afresh.
    BuildPreviewScene(false);
}

// With false it only counts the marked lines; with true it moves them as well. The marks stay set,
// so the caller has to build again before the next move.
int PreviewController::MovePolygonsToEnd(bool move) {
    int count = 0;
    for (uint8_t m : m_marked)
        count += m != 0;
    if (!move || count == 0)
        return count;
    QTextDocument* doc = m_view.document();
    QString moved;
    QTextCursor edit(doc);
    // The edit block covers the document, so the cuts and the insertion by the other cursors
    // become one undo step.
    edit.beginEditBlock();
    // From the last marked line up, so the line numbers above stay valid.
    for (int line = static_cast<int>(m_marked.size()) - 1; line >= 0; --line) {
        if (!m_marked[static_cast<std::size_t>(line)])
            continue;
        const QTextBlock block = doc->findBlockByNumber(line);
        if (!block.isValid())
            continue;
        moved.prepend(block.text() + '\n');
        QTextCursor cut(block);
        if (block.next().isValid())
            cut.setPosition(block.next().position(), QTextCursor::KeepAnchor);
        else
            cut.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cut.removeSelectedText();
    }
    QTextCursor end(doc);
    end.movePosition(QTextCursor::End);
    // If the last line holds text, the break moves from the end to the front: "a\nb\n" becomes
    // "\na\nb", so the first moved line does not run into it. After an empty last line the text
    // goes in as it is.
    if (!doc->lastBlock().text().isEmpty())
        moved.prepend('\n'), moved.chop(1);
    end.insertText(moved);
    edit.endEditBlock();
    m_view.setTextCursor(end);
    m_view.ensureCursorVisible();
    return count;
}

} // namespace formwerk
