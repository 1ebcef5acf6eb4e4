/*
 * Edits the model text and keeps what depends on the caret in step with it. Qt holds the text as
 * Unicode while the statement helpers and the file side work in cp1252, so text is converted on
 * each crossing. Input events go to the base editor first and refresh the syntax window
 * afterwards, because the refresh reads the new caret position. The settings are shared by
 * reference, so a switch thrown here changes the caller's copy. The document pointer and the hooks
 * may be unset and are tested before use. Timer ticks are counted here until an autosave is due.
 */
#include "formwerk/formwerk_view.h"

#include "formwerk/formwerk_commands.h"
#include "formwerk/formwerk_doc.h"
#include "formwerk/model_file.h"
#include "formwerk/statement_transform.h"
#include "formwerk/syntax_help.h"
#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"
#include "platform/base/text_file.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFont>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace formwerk {

namespace {

constexpr int kSyntaxWindowOffset = 20; // pixels below the caret
constexpr const char* kTextNotFound = "Text not found!";

QString FromCp1252(std::string_view text) {
    return QString::fromStdString(platform::Cp1252ToUtf8(text));
}

std::string ToCp1252(const QString& text) {
    return platform::Utf8ToCp1252(text.toStdString());
}

// Find and Replace: one modeless dialog for both, as the edit view's own.
class FindDialog : public QDialog {
public:
    // m_with exists just for Replace and m_up just for Find, which is why the Find Next handler
    // tests m_up before using it. The buttons call the view directly; the view's own caret carries
    // the search position from one click to the next.
    FindDialog(CFormwerkView& view, bool replace) : QDialog(&view), m_view(view) {
        setWindowTitle(replace ? "Replace" : "Find");
        setObjectName("findDialog");
        auto* layout = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        m_what = new QLineEdit(this);
        m_what->setObjectName("findWhat");
        form->addRow("Fi&nd what:", m_what);
        if (replace) {
            m_with = new QLineEdit(this);
            m_with->setObjectName("replaceWith");
            form->addRow("Re&place with:", m_with);
        }
        layout->addLayout(form);
        m_case = new QCheckBox("Match &case", this);
        layout->addWidget(m_case);
        if (!replace) {
            m_up = new QRadioButton("&Up", this);
            auto* down = new QRadioButton("&Down", this);
            down->setChecked(true);
            layout->addWidget(m_up);
            layout->addWidget(down);
        }
        auto* buttons = new QDialogButtonBox(this);
        QPushButton* next = buttons->addButton("&Find Next", QDialogButtonBox::ActionRole);
        next->setDefault(true);
        connect(next, &QPushButton::clicked, this,
                [this] { m_view.FindText(m_what->text(), m_case->isChecked(), m_up && m_up->isChecked()); });
        if (replace) {
            connect(buttons->addButton("&Replace", QDialogButtonBox::ActionRole), &QPushButton::clicked, this,
                    [this] { m_view.ReplaceText(m_what->text(), m_with->text(), m_case->isChecked()); });
            connect(buttons->addButton("Replace &All", QDialogButtonBox::ActionRole), &QPushButton::clicked,
                    this, [this] {
                        // ReplaceAll reports nothing itself, so the zero is told here; the other
                        // two buttons end in FindText, which shows the message on its own.
                        if (m_view.ReplaceAll(m_what->text(), m_with->text(), m_case->isChecked()) == 0)
                            platform::ShowMessage(kTextNotFound);
                    });
        }
        connect(buttons->addButton(QDialogButtonBox::Cancel), &QPushButton::clicked, this, &QDialog::close);
        layout->addWidget(buttons);
        // Closing deletes the dialog; OpenFindDialog watches for that to clear its pointer.
        setAttribute(Qt::WA_DeleteOnClose);
        // Qt marks line breaks in selectedText with the paragraph separator. A selection across
        // lines is not taken over, as the one-line edit is meant for text within a line.
        const QString selected = m_view.textCursor().selectedText();
        if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
            m_what->setText(selected);
    }

private:
    CFormwerkView& m_view;
    QLineEdit* m_what = nullptr;
    QLineEdit* m_with = nullptr;
    QCheckBox* m_case = nullptr;
    QRadioButton* m_up = nullptr;
};

} // namespace

// Keeps a reference to the settings, so they must outlive the view.
CFormwerkView::CFormwerkView(FormwerkSettings& settings, QWidget* parent)
    : QPlainTextEdit(parent), m_settings(settings) {
    setObjectName("formwerkView");
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setWordWrapMode(QTextOption::NoWrap);
    // Files dropped on the window are not opened, nor is their name typed in.
    setAcceptDrops(false);
    // The syntax window: shown below the caret without taking the focus.
    m_syntaxWindow = new QLabel(this, Qt::ToolTip | Qt::FramelessWindowHint);
    m_syntaxWindow->setObjectName("syntaxWindow");
    m_syntaxWindow->setAttribute(Qt::WA_ShowWithoutActivating);
    m_syntaxWindow->setStyleSheet("QLabel { background: #ffffe1; border: 1px solid #767676; padding: 2px; }");
    m_syntaxWindow->hide();
    // Catches changes that come without a key press in the view, such as undo or paste from the
    // menu. LoadFrom mutes it through m_loading.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_loading)
            UpdateSyntaxWindow();
    });
    ApplyFont();
    RegisterCommands();
}

CFormwerkView::~CFormwerkView() = default;

// On binds what a command does, OnUpdate how its menu entry looks. The update handlers work out
// the state when asked, so nothing has to be kept in step when the selection or the undo stack
// changes.
void CFormwerkView::RegisterCommands() {
    using platform::CommandUi;
    m_commands.On(kEditUndo, [this] { undo(); });
    m_commands.OnUpdate(kEditUndo, [this](CommandUi& ui) { ui.Enable(document()->isUndoAvailable()); });
    m_commands.On(kEditCut, [this] { cut(); });
    m_commands.OnUpdate(kEditCut, [this](CommandUi& ui) { ui.Enable(textCursor().hasSelection()); });
    m_commands.On(kEditCopy, [this] { copy(); });
    m_commands.OnUpdate(kEditCopy, [this](CommandUi& ui) { ui.Enable(textCursor().hasSelection()); });
    m_commands.On(kEditPaste, [this] { paste(); });
    m_commands.OnUpdate(kEditPaste, [this](CommandUi& ui) { ui.Enable(canPaste()); });
    m_commands.On(kEditSelectAll, [this] { selectAll(); });
    m_commands.On(kCommentLines, [this] { ToggleComment(); });
    m_commands.On(kTurn180, [this] { TransformCaretLine(static_cast<int>(TransformKind::Turn180)); });
    m_commands.On(kMirrorX, [this] { TransformCaretLine(static_cast<int>(TransformKind::MirrorX)); });
    m_commands.On(kMirrorY, [this] { TransformCaretLine(static_cast<int>(TransformKind::MirrorY)); });
    m_commands.On(kFilePrint, [this] { Print(); });
    m_commands.On(kEditFind, [this] { OpenFindDialog(false); });
    m_commands.On(kEditReplace, [this] { OpenFindDialog(true); });
    m_commands.On(kViewSyntaxWindow, [this] {
        m_settings.syntaxWindow = !m_settings.syntaxWindow;
        UpdateSyntaxWindow();
    });
    m_commands.OnUpdate(kViewSyntaxWindow,
                        [this](CommandUi& ui) { ui.SetCheck(m_settings.syntaxWindow ? 1 : 0); });
    m_commands.On(kViewSnow, [this] { ToggleSnow(); });
    m_commands.OnUpdate(kViewSnow, [this](CommandUi& ui) { ui.SetCheck(m_snow ? 1 : 0); });
    // The caret does not move here, so the hook is called by hand to let the preview's highlight
    // take up the new colour.
    m_commands.On(kSelectionColour, [this] {
        m_redSelection = !m_redSelection;
        if (m_caretLineHook)
            m_caretLineHook();
    });
    // The mark is inverted: it is set while m_redSelection is off, which is the initial state.
    m_commands.OnUpdate(kSelectionColour, [this](CommandUi& ui) { ui.SetCheck(m_redSelection ? 0 : 1); });
}

std::string CFormwerkView::EditText() const {
    return platform::ToTextMode(ToCp1252(toPlainText()));
}

void CFormwerkView::SetEditText(std::string_view cp1252) {
    setPlainText(FromCp1252(platform::FromTextMode(cp1252)));
}

void CFormwerkView::LoadFrom(const std::string& generatedLine, const std::string& editText) {
    // No syntax window while the text pours in.
    m_loading = true;
    m_generatedLine = generatedLine;
    // setPlainText also clears the undo history, so undo cannot lead back into the text that was
    // loaded before.
    SetEditText(editText);
    QTextCursor start(document());
    setTextCursor(start);
    ensureCursorVisible();
    m_loading = false;
}

// A line number outside the text gives an empty string, the same answer as for an empty line.
std::string CFormwerkView::LineText(int line) const {
    const QTextBlock block = document()->findBlockByNumber(line);
    return block.isValid() ? ToCp1252(block.text()) : std::string();
}

int CFormwerkView::CaretLine() const {
    return textCursor().blockNumber();
}

std::string CFormwerkView::CaretKeyword() const {
    return GetCaretKeyword(ToCp1252(textCursor().block().text()));
}

// The text goes to m_syntaxText and the status sink whatever the setting says; the setting governs
// just the popup label.
void CFormwerkView::UpdateSyntaxWindow() {
    m_syntaxText = SyntaxTextForLine(ToCp1252(textCursor().block().text()));
    const QString text = FromCp1252(m_syntaxText);
    if (m_statusSink)
        m_statusSink(text);
    m_syntaxWindow->setText(text);
    m_syntaxWindow->adjustSize();
    const QPoint at = viewport()->mapToGlobal(cursorRect().topLeft()) + QPoint(0, kSyntaxWindowOffset);
    m_syntaxWindow->move(at);
    // at is in screen coordinates. A caret top at 300 puts the label at 320; one at -30 gives -10,
    // above the screen's edge, and hides it. A line without syntax text or a hidden view hides it
    // as well.
    if (m_settings.syntaxWindow && at.y() >= 0 && !text.isEmpty() && isVisible())
        m_syntaxWindow->show();
    else
        m_syntaxWindow->hide();
}

// Works on whole lines: the selection is widened to the blocks it touches, ToggleCommentLines
// decides what becomes of them, and the result goes back in a single insert.
void CFormwerkView::ToggleComment() {
    QTextCursor cursor = textCursor();
    int start = cursor.selectionStart();
    int end = cursor.selectionEnd();
    if (end > start)
        --end; // a selection that ends at the start of a line leaves that line alone
    QTextDocument* doc = document();
    const QTextBlock first = doc->findBlock(start);
    // If the first line has nine characters, the second begins at position 10. A selection from 0
    // to 10 has been cut to 9, the first line's break, so first and last are the same block.
    const QTextBlock last = doc->findBlock(end);
    std::vector<std::string> lines;
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        lines.push_back(ToCp1252(b.text()));
        if (b == last)
            break;
    }
    const std::vector<std::string> toggled = ToggleCommentLines(lines);
    const QTextBlock after = last.next();
    QString replacement;
    for (const std::string& line : toggled)
        replacement += FromCp1252(line) + '\n';
    QTextCursor edit(doc);
    edit.setPosition(first.position());
    // With a line below, the replaced range runs up to that line's start and takes in the last
    // break, which matches the break after each line in replacement.
    if (after.isValid()) {
        edit.setPosition(after.position(), QTextCursor::KeepAnchor);
    } else {
        // The last line of the text has no break: none is added.
        edit.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        replacement.chop(1);
    }
    edit.beginEditBlock();
    edit.insertText(replacement);
    edit.endEditBlock();
    // The toggled lines stay selected, so the next toggle takes them back.
    QTextCursor selection(doc);
    selection.setPosition(first.position());
    // characterCount includes the final paragraph separator, so the last caret position is one
    // less: "ab" counts 3 and ends at 2. With a line below, the selection ends at that line's
    // start, and the step back at the top leaves that line out of the next toggle.
    selection.setPosition(after.isValid() ? edit.position() : doc->characterCount() - 1,
                          QTextCursor::KeepAnchor);
    setTextCursor(selection);
}

// A line that TransformStatementLine gives no result for stays as it is, but the caret still moves
// on.
void CFormwerkView::TransformCaretLine(int kind) {
    const QTextBlock block = textCursor().block();
    if (const std::optional<std::string> line =
            TransformStatementLine(ToCp1252(block.text()), static_cast<TransformKind>(kind))) {
        // The range stops before the line break, so the number of lines does not change. Inserting
        // over the selection is one undo step.
        QTextCursor edit(block);
        edit.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        edit.insertText(FromCp1252(*line));
    }
    // Repeated presses walk down the text.
    const QTextBlock next = textCursor().block().next();
    if (next.isValid())
        setTextCursor(QTextCursor(next));
    // Moving the caret from code raises no key press or click, so the refresh and the hook, which
    // those handlers would run, are called here. On the last line the caret stays where the edit
    // left it.
    UpdateSyntaxWindow();
    if (m_caretLineHook)
        m_caretLineHook();
}

// The search does not wrap round at the end of the text. An empty search text counts as not found.
bool CFormwerkView::FindText(const QString& what, bool matchCase, bool up) {
    QTextDocument::FindFlags flags;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (up)
        flags |= QTextDocument::FindBackward;
    if (!what.isEmpty() && find(what, flags))
        return true;
    platform::ShowMessage(kTextNotFound);
    return false;
}

// The first press usually just selects a match, and the next one replaces it and moves on. The
// selection is compared under the same case rule as the search, so text selected by hand is
// replaced when it matches too.
bool CFormwerkView::ReplaceText(const QString& what, const QString& with, bool matchCase) {
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection() &&
        cursor.selectedText().compare(what, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
        cursor.insertText(with);
    return FindText(what, matchCase, false);
}

int CFormwerkView::ReplaceAll(const QString& what, const QString& with, bool matchCase) {
    if (what.isEmpty())
        return 0;
    QTextDocument::FindFlags flags;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    // This cursor changes nothing itself. Edit blocks belong to the document, so the inserts made
    // through found between begin and end join into one undo step.
    QTextCursor edit(document());
    edit.beginEditBlock();
    int count = 0;
    QTextCursor found = document()->find(what, 0, flags);
    while (!found.isNull()) {
        found.insertText(with);
        ++count;
        // Goes on behind the inserted text, so a replacement that contains the search text is not
        // matched again: "a" to "aa" turns "aba" into "aabaa" with a count of 2.
        found = document()->find(what, found.position(), flags);
    }
    edit.endEditBlock();
    return count;
}

void CFormwerkView::Print() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        print(&printer);
}

bool CFormwerkView::PrintToPdf(const QString& file) {
    QPrinter printer(QPrinter::HighResolution);
    // Set outright, so a file name without the .pdf ending gives a PDF too.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    print(&printer);
    return QFileInfo::exists(file);
}

void CFormwerkView::ToggleSnow() {
    m_snow = !m_snow;
    // The second colour must equal the initial value of m_terrainColour, or switching snow on and
    // off would not lead back to the starting colour.
    m_terrainColour =
        m_snow ? std::array<float, 3>{1.0f, 1.0f, 1.0f} : std::array<float, 3>{0.66f, 0.77f, 0.0f};
}

// Reads the settings anew and is not told of changes, so it must be called again after the font
// there is altered.
void CFormwerkView::ApplyFont() {
    QFont font(FromCp1252(m_settings.font.face));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(m_settings.font.height);
    // Weight 0 stands for no choice and leaves the font's normal weight.
    if (m_settings.font.weight > 0)
        font.setWeight(static_cast<QFont::Weight>(m_settings.font.weight));
    font.setItalic(m_settings.font.italic != 0);
    setFont(font);
    viewport()->update();
}

// The tick hook runs on each call, the autosave part on the 300th. The counter goes back to 0 even
// when there is nothing to save, so the next attempt is a full interval away.
void CFormwerkView::OnTimerTick() {
    if (m_tickHook)
        m_tickHook();
    if (++m_seconds < kAutosaveInterval)
        return;
    m_seconds = 0;
    if (m_doc == nullptr || !m_doc->IsModified())
        return;
    const std::string error = Autosave();
    // A success arms the message again, so a failure after it is told anew.
    if (error.empty()) {
        m_autosaveFailureTold = false;
    } else if (!m_autosaveFailureTold) {
        // Told once: every five minutes the same box would stop the work.
        m_autosaveFailureTold = true;
        platform::ShowMessage("The autosave failed.\n" + error, platform::MB_ICONEXCLAMATION);
    }
}

// Without a document the result is the empty string, which callers read as success.
std::string CFormwerkView::Autosave() {
    if (m_doc == nullptr)
        return {};
    const std::filesystem::path& path = m_doc->PathName();
    const std::filesystem::path folder = path.empty() ? m_dataFolder : path.parent_path();
    return m_doc->SaveCopyTo(folder / kAutosaveName);
}

void CFormwerkView::keyPressEvent(QKeyEvent* event) {
    QPlainTextEdit::keyPressEvent(event);
    UpdateSyntaxWindow();
    if (m_caretLineHook)
        m_caretLineHook();
}

void CFormwerkView::mousePressEvent(QMouseEvent* event) {
    QPlainTextEdit::mousePressEvent(event);
    UpdateSyntaxWindow();
    if (m_caretLineHook)
        m_caretLineHook();
}

// The wheel moves the text but not the caret, so the label has to follow while the caret-line hook
// is not needed.
void CFormwerkView::wheelEvent(QWheelEvent* event) {
    QPlainTextEdit::wheelEvent(event);
    UpdateSyntaxWindow();
}

void CFormwerkView::scrollContentsBy(int dx, int dy) {
    QPlainTextEdit::scrollContentsBy(dx, dy);
    if (!m_loading)
        UpdateSyntaxWindow();
}

void CFormwerkView::OpenFindDialog(bool replace) {
    if (m_findDialog != nullptr)
        m_findDialog->close();
    auto* dialog = new FindDialog(*this, replace);
    m_findDialog = dialog;
    // The closed dialog is deleted later, from the event loop, when m_findDialog may already point
    // to its successor. The comparison keeps the old dialog's end from clearing the new pointer.
    connect(dialog, &QObject::destroyed, this, [this, dialog] {
        if (m_findDialog == dialog)
            m_findDialog = nullptr;
    });
    dialog->show();
}

} // namespace formwerk
