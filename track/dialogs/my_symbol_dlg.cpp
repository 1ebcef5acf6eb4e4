/*
 * Serves the properties of an own symbol as an exchange between stored fields and controls, and as
 * the Qt widgets that show them. One function builds the controls, DoDataExchange fills them and
 * reads them back, and a refresh step sets what is visible and enabled. While the user types, a
 * handler writes the description, brief description and size straight into the dialog's values, so
 * the preview follows before OK. The caller passes a mapping of control ids, which lets the same
 * controls stand in a window of their own or inside a larger one.
 */
#include "track/dialogs/my_symbol_dlg.h"

#include "platform/ui/qt_modal_runner.h"
#include "track/dialogs/form_helpers.h"
#include "track/dialogs/symbol_cell.h"
#include "track/document/create_track.h"
#include "track/document/track_doc_app.h"
#include "track/library/gleis_def.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Each comma becomes exactly one blank, so replacing never changes the length that is cut
// afterwards. With a limit of 12, "one,two,three,four" ends as "one two thre".
std::string Stored(std::string text, std::size_t longest, bool noCommas) {
    if (noCommas)
        std::replace(text.begin(), text.end(), ',', ' ');
    if (text.size() > longest)
        text.resize(longest);
    return text;
}

// Draws the symbol as the page's values describe it, scaled into the box.
class SymbolPreview : public QWidget {
public:
    // Only a reference is kept, so the dialog object must outlive this widget.
    SymbolPreview(CMySymbolDlg& dlg, QWidget* parent) : QWidget(parent), m_dlg(dlg) {
        setMinimumSize(160, 120);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().base());
        // The definition is built afresh for every paint, so after a change of the values a call
        // of update() is enough.
        const std::unique_ptr<CGleisDef> def = m_dlg.PreviewDefinition();
        SymbolCellOptions options;
        // A widget 120 pixels high gives an image of 112; the floor of 10 keeps the height
        // positive when the widget is squeezed.
        options.imageHeight = std::max(10, height() - 8);
        DrawSymbolCell(painter, *def, rect(), options, palette());
    }

private:
    CMySymbolDlg& m_dlg;
};

} // namespace

CMySymbolDlg::CMySymbolDlg(const MySymbolValues& values) : Dialog(kId), m_values(values) {}

// Switching off leaves frameElement as it is, so both flags may be off; only switching on clears
// the other one.
void CMySymbolDlg::SetAlign(bool on) {
    m_values.fields.alignToGrade = on;
    if (on)
        m_values.fields.frameElement = false;
}

void CMySymbolDlg::SetFrame(bool on) {
    m_values.fields.frameElement = on;
    if (on)
        m_values.fields.alignToGrade = false;
}

bool CMySymbolDlg::ModelFileEditable() const {
    return !IsWizardAppearanceCode(m_values.fields.modelFile);
}

// The size counts tenths: 10 becomes a factor of 1.0. It is clamped here because SetValues and
// Edited accept any number, so a size of 0 is drawn like 1, with 0.1.
std::unique_ptr<CGleisDef> CMySymbolDlg::PreviewDefinition() const {
    const ModelSymbolFields& f = m_values.fields;
    return std::make_unique<CGleisDef>(55000, f.designation, f.secondName, f.modelFile, "A",
                                       static_cast<float>(std::clamp(f.size, 1, 20)) * 0.1f, 0.0f, 0.0f,
                                       f.text, m_values.shape, m_values.endCount, 0, 0, 0, 0);
}

void CMySymbolDlg::DoDataExchange(platform::DataExchange& dx) {
    // The exchange works on a copy, and m_values changes only once everything has passed. The copy
    // matters when loading too: filling one edit can fire the preview handler, which writes the
    // other controls' old contents into m_values, while f still holds the right values for them.
    ModelSymbolFields f = m_values.fields;
    dx.Text(kItemNumber, f.secondName);
    dx.Text(kText, f.text);
    dx.Text(kBrief, f.designation);
    dx.Int(kSize, f.size);
    // The range is tested only if nothing failed before, so an earlier failure keeps its own
    // control and message.
    if (dx.Saving() && !dx.Failed() && (f.size < 1 || f.size > 20))
        dx.Fail(kSize, "Please enter an integer between 1 and 20.");
    dx.Text(kModelFile, f.modelFile);
    if (ChoicesShown()) {
        int align = f.alignToGrade ? 1 : 0, frame = f.frameElement ? 1 : 0;
        dx.Check(kAlign, align);
        dx.Check(kFrame, frame);
        f.alignToGrade = align == 1;
        // With both boxes ticked the grade wins. When the choices are hidden this block is skipped
        // and both flags keep their stored values.
        f.frameElement = frame == 1 && !f.alignToGrade;
    }
    if (!dx.Saving() || dx.Failed())
        return;
    f.secondName = Stored(f.secondName, kItemNumberMax, true);
    f.text = Stored(f.text, kTextMax, false);
    f.designation = Stored(f.designation, kBriefMax, true);
    f.modelFile = Stored(f.modelFile, kModelFileMax, true);
    m_values.fields = f;
}

// The controls keep references to dlg through their handlers, so it must live as long as the page.
// The page must not have a layout yet, because the grid is installed on it.
void BuildMySymbolControls(QWidget& page, CMySymbolDlg& dlg, const std::function<int(int)>& idOf) {
    using D = CMySymbolDlg;
    using dialog_forms::Named;
    auto* grid = new QGridLayout(&page);
    int row = 0;
    auto addEdit = [&](int id, const char* label, int longest) {
        auto* edit = Named(new QLineEdit(&page), idOf(id));
        edit->setMaxLength(longest);
        auto* text = new QLabel(label, &page);
        text->setBuddy(edit);
        grid->addWidget(text, row, 0);
        grid->addWidget(edit, row, 1, 1, 2);
        ++row;
        return edit;
    };
    addEdit(D::kItemNumber, "&Item No. (for track plan):", D::kItemNumberMax);
    QLineEdit* text = addEdit(D::kText, "&Description:", D::kTextMax);
    QLineEdit* brief = addEdit(D::kBrief, "&Brief description", D::kBriefMax);
    auto* size = Named(new QSpinBox(&page), idOf(D::kSize));
    size->setRange(1, 20);
    auto* sizeLabel = new QLabel("&Size in Track selection window:", &page);
    sizeLabel->setBuddy(size);
    grid->addWidget(sizeLabel, row, 0);
    grid->addWidget(size, row++, 1);
    auto* model = Named(new QLineEdit(&page), idOf(D::kModelFile));
    model->setMaxLength(D::kModelFileMax);
    auto* modelLabel = new QLabel("&3D-data from fwk file:", &page);
    modelLabel->setBuddy(model);
    auto* browse = Named(new QPushButton("...", &page), idOf(D::kBrowse));
    // A push button in a dialog is auto-default in Qt, so without this Enter could open the file
    // dialog.
    browse->setAutoDefault(false);
    browse->setProperty(platform::kKeepsDialogOpen, true);
    grid->addWidget(modelLabel, row, 0);
    grid->addWidget(model, row, 1);
    grid->addWidget(browse, row++, 2);
    auto* align = Named(new QCheckBox("Align to &grade/slope of track", &page), idOf(D::kAlign));
    auto* frame = Named(new QCheckBox("&Frame element", &page), idOf(D::kFrame));
    grid->addWidget(align, row++, 0, 1, 3);
    grid->addWidget(frame, row++, 0, 1, 3);
    auto* preview = Named(new SymbolPreview(dlg, &page), idOf(D::kPreview));
    grid->addWidget(preview, row++, 0, 1, 3);

    // The preview follows the brief description, the description and the size as they change.
    auto follow = [&dlg, text, brief, size, preview] {
        // This writes past DoDataExchange: commas stay in the brief description until saving
        // replaces them.
        ModelSymbolFields& f = dlg.Edited().fields;
        f.text = platform::Utf8ToCp1252(text->text().toStdString());
        f.designation = platform::Utf8ToCp1252(brief->text().toStdString());
        f.size = size->value();
        preview->update();
    };
    QObject::connect(text, &QLineEdit::textChanged, preview, follow);
    QObject::connect(brief, &QLineEdit::textChanged, preview, follow);
    QObject::connect(size, &QSpinBox::valueChanged, preview, follow);
    // Unticking the other box fires its toggled signal with false, which does nothing, so the two
    // handlers cannot call each other endlessly.
    QObject::connect(align, &QCheckBox::toggled, frame, [frame](bool on) {
        if (on)
            frame->setChecked(false);
    });
    QObject::connect(frame, &QCheckBox::toggled, align, [align](bool on) {
        if (on)
            align->setChecked(false);
    });
    QObject::connect(browse, &QPushButton::clicked, model, [&page, model] {
        const QString folder = QString::fromStdString(TheTrackDocApp().Tr3ExportSettings().modelFolder);
        const QString file = QFileDialog::getOpenFileName(&page, "Import 3D modell", folder,
                                                          "Formwerk files (*.fwk);;All files (*.*)");
        if (file.isEmpty())
            return;
        // Only the file name is kept, without its folder. A name that fails the check leaves the
        // field as it was.
        const std::string name = platform::Utf8ToCp1252(QFileInfo(file).fileName().toStdString());
        if (CheckModelFileName(name))
            model->setText(QFileInfo(file).fileName());
    });
}

// Sets visibility and enabling only; the texts come from DoDataExchange. A control that is not
// found is passed over.
void RefreshMySymbolControls(QWidget& page, CMySymbolDlg& dlg, const std::function<int(int)>& idOf) {
    using D = CMySymbolDlg;
    auto find = [&page, &idOf](int id) { return page.findChild<QWidget*>(QString::number(idOf(id))); };
    const bool choices = dlg.ChoicesShown();
    for (int id : {D::kAlign, D::kFrame})
        if (QWidget* w = find(id))
            w->setVisible(choices);
    for (int id : {D::kModelFile, D::kBrowse})
        if (QWidget* w = find(id))
            w->setEnabled(dlg.ModelFileEditable());
    // without a description there is nothing to draw
    if (QWidget* w = find(D::kPreview)) {
        // Visibility depends on the shape that is drawn, not on the description text the user
        // types.
        w->setVisible(!dlg.Values().shape.empty());
        w->update();
    }
}

void RegisterMySymbolForm(platform::QtModalRunner& runner) {
    runner.RegisterForm(CMySymbolDlg::kId, [](QDialog& form, platform::Dialog& dialog) {
        // The cast relies on this form being registered under the id that CMySymbolDlg passes to
        // its base.
        auto& dlg = static_cast<CMySymbolDlg&>(dialog);
        form.setWindowTitle(dialog_forms::Qt8(dlg.Values().caption));
        auto* top = new QVBoxLayout(&form);
        // The controls need a widget of their own, since the form already has a layout and a
        // widget can hold only one.
        auto* page = new QWidget(&form);
        top->addWidget(page);
        const auto same = [](int id) { return id; };
        BuildMySymbolControls(*page, dlg, same);
        RefreshMySymbolControls(*page, dlg, same);
        dialog_forms::AddOkCancel(form, *top);
    });
}
