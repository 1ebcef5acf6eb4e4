/*
 * Carries out the insert and import commands: each asks through a dialog and puts the generated
 * model text at the caret, replacing a selection. The railing, window and stairs dialogs start
 * from a settings string parsed into a values struct, and write it back on OK, so the next run
 * opens with the last entries. Their handlers capture locals of the command method by reference;
 * the dialogs therefore run to their end inside that method, and HandlersOff cuts the handlers
 * before the locals go. Controls carry their numeric ids as object names.
 */
#include "formwerk/generator_commands.h"

#include "formwerk/formwerk_app.h"
#include "formwerk/formwerk_commands.h"
#include "formwerk/formwerk_view.h"
#include "formwerk/language/statement_generators.h"
#include "formwerk/language/texture_set.h"
#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/base/text_file.h"
#include "platform/ui/dialog_helpers.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace formwerk {

namespace {

// A number edit with the range checks of the dialogs: on OK its text must be a number (an integer
// for counts) within its limits, else the dialog says so and stays open.
class NumberField : public QLineEdit {
public:
    // Neither the start value nor typed text is held to the limits here; Problem checks them when
    // OK is pressed.
    NumberField(QWidget* parent, int id, bool integer, double min, double max, double value)
        : QLineEdit(parent), m_integer(integer), m_min(min), m_max(max) {
        setObjectName(QString::number(id));
        setValue(value);
    }
    double value() const {
        float f = 0;
        platform::ParseWholeFloat(text().toStdString(), f);
        // Read while the user is still editing, before Problem has had its say: 2.6 in an integer
        // field counts as 3 here, though OK will refuse it.
        return m_integer ? std::round(f) : f;
    }
    // Clamped first, since converting a double that does not fit into an int is undefined; 1e9
    // fits in 32 bits.
    int intValue() const { return static_cast<int>(std::clamp(value(), -1e9, 1e9)); }
    void setValue(double v) {
        setText(m_integer ? QString::number(static_cast<int>(v))
                          : QString::fromStdString(platform::FormatFloatG(static_cast<float>(v))));
    }
    // The range message for the text, or "" when it passes.
    std::string Problem() const {
        // Whole numbers are judged by value, so "3.0" passes in an integer field and "3.5" does
        // not. The comparison is in float: 0.1 typed against a limit of 0.1 passes, because the
        // float lies just above the double.
        float f = 0;
        const bool number =
            platform::ParseWholeFloat(text().toStdString(), f) && (!m_integer || f == std::round(f));
        // A field made without limits has -kUnbounded as its minimum, which turns the range check
        // off and leaves the number check.
        const bool bounded = m_min > -kUnbounded;
        const std::string what = m_integer ? "ganze Zahl" : "Zahl";
        if (!number)
            return "Geben Sie bitte eine " + what + " ein.";
        if (bounded && (f < m_min || f > m_max))
            return "Geben Sie bitte eine " + what + " zwischen " + Limit(m_min) + " und " + Limit(m_max) +
                   " ein.";
        return {};
    }
    static constexpr double kUnbounded = 1e30;

private:
    std::string Limit(double v) const {
        return m_integer ? std::to_string(static_cast<int>(v))
                         : platform::FormatFloatG(static_cast<float>(v));
    }
    bool m_integer;
    double m_min, m_max;
};

NumberField* FloatField(QWidget* parent, int id, double min, double max, double value) {
    return new NumberField(parent, id, false, min, max, value);
}
// Without limits of its own: sizes that make no sense are left to the dialog's check on OK.
NumberField* FloatField(QWidget* parent, int id, double value) {
    return new NumberField(parent, id, false, -NumberField::kUnbounded, NumberField::kUnbounded, value);
}
NumberField* IntField(QWidget* parent, int id, int min, int max, int value) {
    return new NumberField(parent, id, true, min, max, value);
}

// The four direction radios of the window and stairs dialogs (-X, +X, -Y, +Y), by control id.
struct DirectionRadios {
    // The index is the direction as stored in the settings: 0 and 1 face along X, 2 and 3 along Y.
    // The window dialog's tests for dir < 2 rest on this order.
    QRadioButton* buttons[4] = {};
    QHBoxLayout* layout = nullptr;
    // The buttons belong to parent, but the layout is created without an owner, so the caller must
    // add it to the dialog's layout. Radios with the same parent exclude one another, so a dialog
    // can hold one such group.
    DirectionRadios(QWidget* parent, const std::array<int, 4>& ids, int checked) : layout(new QHBoxLayout) {
        const char* texts[4] = {"- X", "+ X", "- Y", "+ Y"};
        for (int i = 0; i < 4; ++i) {
            buttons[i] = new QRadioButton(texts[i], parent);
            buttons[i]->setObjectName(QString::number(ids[static_cast<std::size_t>(i)]));
            layout->addWidget(buttons[i]);
        }
        // The stored direction may be out of range; 7 selects + Y and -1 selects - X.
        buttons[std::clamp(checked, 0, 3)]->setChecked(true);
    }
    int Checked() const {
        for (int i = 0; i < 4; ++i)
            if (buttons[i]->isChecked())
                return i;
        return 0;
    }
};

// The range checks of all number edits, in their order; the first failure is told and focused.
bool FieldsPass(QDialog& dialog) {
    // No meta object of its own: found as a line edit, told apart by its C++ type.
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
        // The cast passes over plain line edits, such as the read-only pitch of the stairs dialog.
        // Disabled number fields are checked like the others, so they too must hold a number.
        auto* field = dynamic_cast<NumberField*>(edit);
        if (!field)
            continue;
        if (const std::string problem = field->Problem(); !problem.empty()) {
            platform::ShowMessage(problem, platform::MB_ICONEXCLAMATION);
            field->setFocus();
            field->selectAll();
            return false;
        }
    }
    return true;
}

// OK is wired straight to accept. Dialogs with checks of their own disconnect that and put their
// handler in its place. An empty help gives no Help button.
QDialogButtonBox* Buttons(QDialog& dialog, std::function<void()> help) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
    if (help) {
        QPushButton* h = buttons->addButton(QDialogButtonBox::Help);
        QObject::connect(h, &QPushButton::clicked, &dialog, [help] { help(); });
    }
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

// Red sits in the lowest byte: 0xFF8040 is red 0x40, green 0x80, blue 0xFF. ToColorref packs the
// same way, and the two must stay inverse.
QColor ToQColor(uint32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
uint32_t ToColorref(const QColor& c) {
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

// The dialogs' handlers capture locals declared after the dialog; this cuts them off before those
// locals go, so nothing that the dialog's own destruction emits can reach them.
class HandlersOff {
public:
    // Must be declared after the locals that the handlers capture: locals are destroyed in reverse
    // order, so this one then goes first.
    explicit HandlersOff(QDialog& dialog) : m_dialog(dialog) {}
    ~HandlersOff() {
        // Cuts just the connections that have the dialog as receiver. A handler that captures
        // locals must therefore be connected with &dialog as its context, or it stays active.
        for (QObject* child : m_dialog.findChildren<QObject*>())
            QObject::disconnect(child, nullptr, &m_dialog, nullptr);
    }
    HandlersOff(const HandlersOff&) = delete;
    HandlersOff& operator=(const HandlersOff&) = delete;

private:
    QDialog& m_dialog;
};

// A sketch drawn by its owner on every paint.
class Sketch : public QWidget {
public:
    // draw is called anew for each paint and reads the values of that moment, so update() is
    // enough after a change. What it captures by reference must live as long as the widget can be
    // painted.
    Sketch(QWidget* parent, std::function<void(QPainter&, const QRect&)> draw)
        : QWidget(parent), m_draw(std::move(draw)) {
        setMinimumSize(180, 120);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        m_draw(p, rect());
    }

private:
    std::function<void(QPainter&, const QRect&)> m_draw;
};

// Maps a model rectangle into the control with one scale for both axes, centred, y upwards.
QTransform Isotropic(const QRectF& model, const QRect& area) {
    // The smaller of the two ratios lets the whole model fit: 10 by 5 units in 100 by 100 pixels
    // give 10 and 20, so 10 is used. The lower bound of 1e-6 avoids a division by zero for a flat
    // model.
    const double scale = std::min(area.width() / std::max(model.width(), 1e-6),
                                  area.height() / std::max(model.height(), 1e-6));
    QTransform t;
    // Points pass through these steps from the last to the first: the model's centre goes to the
    // origin, is scaled with y turned over, and then lands in the middle of the area.
    t.translate(area.center().x(), area.center().y());
    t.scale(scale, -scale);
    t.translate(-model.center().x(), -model.center().y());
    return t;
}

} // namespace

// The handlers stored in the view's command target capture this object, so it must live for as
// long as the view can run commands. The view and the settings are held by reference and must
// outlive it as well.
GeneratorCommands::GeneratorCommands(CFormwerkView& view, FormwerkSettings& settings,
                                     std::filesystem::path textureFolder)
    : m_view(view), m_settings(settings), m_textureFolder(std::move(textureFolder)) {
    platform::CommandTarget& commands = m_view.Commands();
    commands.On(kInsertColor, [this] { OnInsertColor(); });
    commands.On(kInsertTexture, [this] { OnInsertTexture(); });
    commands.On(kInsertRailing, [this] { OnInsertRailing(); });
    commands.On(kFileImport, [this] { OnFileImport(); });
    commands.On(kInsertWindow, [this] { OnInsertWindow(); });
    commands.On(kInsertStairs, [this] { OnInsertStairs(); });
}

// runDialog, when set, stands in for exec and must return a QDialog result code, as the callers
// compare it with Accepted. It can accept without the OK button having been pressed.
int GeneratorCommands::Run(QDialog& dialog) {
    return runDialog ? runDialog(dialog) : dialog.exec();
}

void GeneratorCommands::InsertText(const std::string& cp1252) {
    QTextCursor cursor = m_view.textCursor();
    cursor.beginEditBlock();
    // Inserting replaces a selection; OnInsertWindow relies on this to put its text in the place
    // of the wall line.
    cursor.insertText(QString::fromStdString(platform::Cp1252ToUtf8(platform::FromTextMode(cp1252))));
    cursor.endEditBlock();
    m_view.setTextCursor(cursor);
}

bool GeneratorCommands::PickColor(uint32_t& colour) {
    // Qt keeps the custom colours for the whole program, so they are set before the dialog is
    // built and read back after OK. A stored 0 counts as an unused slot and leaves Qt's colour
    // there.
    for (int i = 0; i < 16; ++i)
        if (m_settings.customColours[i] != 0)
            QColorDialog::setCustomColor(i, ToQColor(m_settings.customColours[i]));
    QColorDialog dialog(ToQColor(colour), &m_view);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // On Cancel neither colour nor the stored custom colours change, and the callers act on true
    // alone.
    if (Run(dialog) != QDialog::Accepted)
        return false;
    for (int i = 0; i < 16; ++i)
        m_settings.customColours[i] = ToColorref(QColorDialog::customColor(i));
    colour = ToColorref(dialog.currentColor());
    return true;
}

void GeneratorCommands::OnInsertColor() {
    // m_insertColour keeps the choice, so the next call opens with the last colour used.
    if (PickColor(m_insertColour))
        InsertText(language::FormatColorStatement(m_insertColour));
}

void GeneratorCommands::OnInsertTexture() {
    QDialog dialog(&m_view);
    dialog.setObjectName(QString::number(kTextureDialog));
    dialog.setWindowTitle("Select texture");
    auto* list = new QListWidget(&dialog);
    list->setObjectName("1024");
    list->setViewMode(QListView::IconMode);
    list->setIconSize(QSize(128, 128));
    list->setGridSize(QSize(136, 130));
    list->setMovement(QListView::Static);
    // Room for five columns and two rows of the grid, with a little to spare: 710 by 270 pixels.
    list->setMinimumSize(5 * 136 + 30, 2 * 130 + 10);
    for (int i = 0; i < language::kBuiltInTextureCount; ++i) {
        QPixmap picture(128, 128);
        picture.fill(Qt::white);
        // A picture that cannot be read stays empty; the command still works.
        if (const auto path = platform::ResolveNoCase(m_textureFolder, language::kBuiltInTextures[i].file)) {
            const QImage image(QString::fromStdString(path->string()));
            if (!image.isNull())
                picture = QPixmap::fromImage(image.scaled(128, 128));
        }
        // Giving the list as parent appends the item. The row serves as the texture index, so a
        // texture without a readable picture must get its item too, or the ones after it would
        // shift.
        auto* item = new QListWidgetItem(QIcon(picture), QString(), list);
        item->setSizeHint(QSize(128, 130));
    }
    auto* number = new QLabel(&dialog);
    number->setObjectName("1026");
    // The label counts from 1, while the row and the setting count from 0.
    QObject::connect(list, &QListWidget::currentRowChanged, number,
                     [number](int row) { number->setText(QString::number(row + 1)); });
    // The stored index is held to the rows that exist, so a stale setting still selects a texture.
    list->setCurrentRow(std::clamp(m_settings.texture, 0, language::kBuiltInTextureCount - 1));
    // The signal comes with a change of row; setting the text here does not depend on one.
    number->setText(QString::number(list->currentRow() + 1));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(number);
    layout->addWidget(Buttons(dialog, {}));
    // The row is -1 when nothing is selected, and then there is no texture to insert.
    if (Run(dialog) != QDialog::Accepted || list->currentRow() < 0)
        return;
    m_settings.texture = list->currentRow();
    InsertText(language::TextureStatement(m_settings.texture));
}

void GeneratorCommands::OnInsertRailing() {
    const language::RailingValues old = language::ParseRailingSetting(m_settings.railing);
    QDialog dialog(&m_view);
    dialog.setObjectName(QString::number(kRailingDialog));
    dialog.setWindowTitle("Insert hand rail");
    auto* grid = new QGridLayout(&dialog);
    const float start[3] = {old.sx, old.sy, old.sz}, end[3] = {old.ex, old.ey, old.ez};
    NumberField *s[3], *e[3];
    grid->addWidget(new QLabel("Start x, y, z", &dialog), 0, 0);
    grid->addWidget(new QLabel("End x, y, z", &dialog), 1, 0);
    // Start takes the ids 1001 to 1003, end 1004 to 1006.
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(s[i] = FloatField(&dialog, 1001 + i, start[i]), 0, 1 + i);
        grid->addWidget(e[i] = FloatField(&dialog, 1004 + i, end[i]), 1, 1 + i);
    }
    auto* height = FloatField(&dialog, 1010, 0.1, 1000, old.height);
    auto* posts = IntField(&dialog, 1007, 2, 100, old.posts);
    auto* spindles = IntField(&dialog, 1008, 0, 30, old.spindles);
    auto* thickness = FloatField(&dialog, 1009, 0.1, 1000, old.thickness);
    const std::pair<const char*, QWidget*> rows[] = {{"Height of posts", height},
                                                     {"Number of posts", posts},
                                                     {"Number of spindles", spindles},
                                                     {"Thickness", thickness}};
    int row = 2;
    for (const auto& [label, field] : rows) {
        grid->addWidget(new QLabel(label, &dialog), row, 0);
        grid->addWidget(field, row++, 1);
    }
    auto* buttons = Buttons(dialog, [this] {
        if (help)
            help(kRailingHelpContext);
    });
    grid->addWidget(buttons, row, 0, 1, 4);
    // Filled by position, so the order must follow the members of RailingValues: start, end,
    // height, posts, spindles, thickness.
    auto values = [&]() -> language::RailingValues {
        return {float(s[0]->value()), float(s[1]->value()),     float(s[2]->value()),   float(e[0]->value()),
                float(e[1]->value()), float(e[2]->value()),     float(height->value()), posts->intValue(),
                spindles->intValue(), float(thickness->value())};
    };
    // Start and end in one point would give rails without a direction: OK keeps the dialog open.
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // The fields come first, so that RailingText is asked about values that have passed their
        // limits.
        if (!FieldsPass(dialog))
            return;
        if (language::RailingText(values()))
            dialog.accept();
        else
            platform::ShowMessage("Anfangs- und Endpunkt m\xfc"
                                  "ssen verschieden sein.",
                                  platform::MB_ICONEXCLAMATION);
    });
    const HandlersOff handlersOff(dialog);
    if (Run(dialog) != QDialog::Accepted)
        return;
    const language::RailingValues v = values();
    // Worked out again after the dialog, since Run can report Accepted without the OK handler.
    // Without a text neither the setting nor the document is touched.
    const std::optional<std::string> text = language::RailingText(v);
    if (!text)
        return;
    m_settings.railing = language::FormatRailingSetting(v);
    InsertText(*text);
}

void GeneratorCommands::OnFileImport() {
    // askObjFile, when set, stands in for the file dialog; an empty name means cancelled in both
    // cases.
    const QString file =
        askObjFile
            ? askObjFile()
            : QFileDialog::getOpenFileName(&m_view, {}, {}, "OBJ Dateien (*.obj *.OBJ);;Alle Dateien (*)");
    if (file.isEmpty())
        return;
    const language::ObjImport result = language::ImportObjFile(std::filesystem::path(file.toStdString()));
    // A stop is told before the text goes in, the summary after it.
    for (std::size_t i = 0; i + 1 < result.messages.size(); ++i)
        platform::ShowMessage(result.messages[i].text, result.messages[i].flags);
    if (!result.text.empty())
        InsertText(result.text);
    if (!result.messages.empty())
        platform::ShowMessage(result.messages.back().text, result.messages.back().flags);
}

void GeneratorCommands::OnInsertWindow() {
    // A working copy that the fields, sketches and checks share; the stored string is replaced
    // after OK.
    language::WindowValues v = language::ParseWindowSetting(m_settings.window);
    // A wall line left selected by a cancelled run is still the wall: its line is the selection's.
    const QTextCursor caret = m_view.textCursor();
    const int caretLine = caret.hasSelection()
                              ? m_view.document()->findBlock(caret.selectionStart()).blockNumber()
                              : m_view.CaretLine();
    const std::optional<language::WallBox> wall = language::ParseWallBox(m_view.LineText(caretLine));
    if (wall) {
        // The generated text takes the wall line's place, its break included.
        QTextCursor line(m_view.document()->findBlockByNumber(caretLine));
        line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        // The last line of the text has no break to take along. The selection made here is what
        // InsertText later overwrites.
        if (line.block().next().isValid())
            line.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        m_view.setTextCursor(line);
        m_view.ensureCursorVisible();
        // Done before the fields are made, so they open with the position on the wall.
        language::PlaceOnWall(v, *wall);
    }

    QDialog dialog(&m_view);
    dialog.setObjectName(QString::number(kWindowDialog));
    dialog.setWindowTitle("Insert window");
    auto* grid = new QGridLayout(&dialog);
    // Ties a control to its label and to a member of v, so that building the rows and reading them
    // back use the same table. A new number needs one more entry there.
    struct FloatRow {
        int id;
        const char* label;
        float* value;
    };
    const FloatRow floats[] = {{1013, "x", &v.x},
                               {1017, "y", &v.y},
                               {1018, "z", &v.z},
                               {1026, "Wall thickness", &v.wallT},
                               {1005, "Width", &v.w},
                               {1010, "Height", &v.h},
                               {1007, "Frame width", &v.fw},
                               {1008, "Frame thickness", &v.ft},
                               {1009, "Rung width", &v.rw},
                               {1019, "Rung thickness", &v.rt},
                               {1022, "Sill depth", &v.sillD},
                               {1023, "Sill height", &v.sillH}};
    std::map<int, NumberField*> fields;
    int row = 0;
    for (const FloatRow& f : floats) {
        grid->addWidget(new QLabel(f.label, &dialog), row, 0);
        grid->addWidget(fields[f.id] = FloatField(&dialog, f.id, *f.value), row++, 1);
    }
    grid->addWidget(new QLabel("Horizontal rungs", &dialog), row, 0);
    auto* nh = IntField(&dialog, 1011, 0, 100, v.nh);
    grid->addWidget(nh, row++, 1);
    grid->addWidget(new QLabel("Vertical rungs", &dialog), row, 0);
    auto* nv = IntField(&dialog, 1012, 0, 100, v.nv);
    grid->addWidget(nv, row++, 1);
    // The position in the list gives the direction, not the size of the id: 1016 is - Y and 1015
    // is + Y.
    const DirectionRadios dir(&dialog, {1006, 1014, 1016, 1015}, v.dir);
    grid->addLayout(dir.layout, row++, 0, 1, 2);
    // Without a wall there is nothing to fit the thickness to, so the field is locked; its value
    // is still read.
    fields[1026]->setEnabled(wall.has_value());

    // Copies the fields into v. The sketches and checks look at v, so this must run before them
    // after an edit.
    auto read = [&] {
        for (const FloatRow& f : floats)
            *f.value = float(fields[f.id]->value());
        v.nh = nh->intValue();
        v.nv = nv->intValue();
        v.dir = dir.Checked();
    };
    // Without a wall just the sizes can be judged.
    auto valid = [&] {
        return language::WindowSizesValid(v) && (!wall || language::WindowPositionValid(v, *wall));
    };

    // Uses *wall without a test. That holds because the sketch is hidden when there is no wall,
    // and a hidden widget is not painted. A red background shows that the present values would be
    // refused.
    auto* side = new Sketch(&dialog, [&](QPainter& p, const QRect& area) {
        p.fillRect(area, valid() ? Qt::white : Qt::red);
        // A window facing along X sits in a wall that runs along Y, so its length is measured in
        // y; otherwise in x.
        const bool across = v.dir < 2;
        const float length = across ? wall->y2 - wall->y1 : wall->x2 - wall->x1;
        const float height = wall->z2 - wall->z1;
        // The position is the window's middle along the wall, hence the half width. In a wall from
        // y 0 to 10, a window 2 wide at y 4 begins at 3 and ends at 5.
        const float offset = (across ? v.y - wall->y1 : v.x - wall->x1) - v.w / 2;
        // Leaves one unit of margin on each side of the wall.
        p.setTransform(Isotropic(QRectF(-1, -1, length + 2, height + 2), area));
        p.fillRect(QRectF(0, 0, length, height), QColor(200, 200, 200));
        const QRectF window(offset, v.z - wall->z1, v.w, v.h);
        p.fillRect(window, ToQColor(m_settings.frameColour));
        // The glass is inset by a fifth of the shorter side: a window of 2 by 1 gets an inset of
        // 0.2 and a glass area of 1.6 by 0.6.
        const double inset = 0.2 * std::min(v.w, v.h);
        p.fillRect(window.adjusted(inset, inset, -inset, -inset), ToQColor(m_settings.glassColour));
    });
    side->setObjectName("239");
    side->setVisible(wall.has_value());
    auto* above = new Sketch(&dialog, [&](QPainter& p, const QRect& area) {
        p.fillRect(area, Qt::white);
        QRectF extent;
        if (wall) {
            extent = QRectF(QPointF(wall->x1, wall->y1), QPointF(wall->x2, wall->y2));
        } else {
            // One row per direction: x from, x to, y from, y to, relative to the window. For - X
            // the drawn block runs from x to x + 50, so the window lies on its - X face.
            static constexpr float kReach[4][4] = {
                {0, 50, -25, 25}, {-50, 0, -25, 25}, {-25, 25, 0, 50}, {-25, 25, -50, 0}};
            const float* r = kReach[v.dir];
            extent = QRectF(QPointF(v.x + r[0], v.y + r[2]), QPointF(v.x + r[1], v.y + r[3]));
        }
        // At least one unit each way, so a very thin wall still gives a usable picture. The view
        // is a third larger than that: 12 units are shown within 16, two spare on each side.
        const double w = std::max(extent.width(), 1.0), h = std::max(extent.height(), 1.0);
        p.setTransform(Isotropic(
            QRectF(extent.center().x() - w * 2 / 3, extent.center().y() - h * 2 / 3, w * 4 / 3, h * 4 / 3),
            area));
        p.fillRect(extent, QColor(200, 200, 200));
        const double arm = std::max(w, h) / 10;
        // Pen width 0 is cosmetic in Qt: one pixel wide whatever the scale of the transform.
        p.setPen(QPen(Qt::red, 0));
        p.drawLine(QPointF(v.x - arm, v.y), QPointF(v.x + arm, v.y));
        p.drawLine(QPointF(v.x, v.y - arm), QPointF(v.x, v.y + arm));
    });
    above->setObjectName("240");
    auto* sketches = new QVBoxLayout;
    auto* sideLabel = new QLabel("Of the page:", &dialog);
    sideLabel->setObjectName("1027");
    sideLabel->setVisible(wall.has_value());
    sketches->addWidget(new QLabel("From above:", &dialog));
    sketches->addWidget(above);
    sketches->addWidget(sideLabel);
    sketches->addWidget(side);
    // row is the number of rows filled so far, so the sketches stand beside them; rows added later
    // lie below.
    grid->addLayout(sketches, 0, 2, row, 1);

    // Reads first, because both paint functions take their numbers from v.
    auto redraw = [&] {
        read();
        side->update();
        above->update();
    };
    // A new direction (or wall thickness) puts the window onto that face of the wall.
    auto placed = [&](bool thicknessFromBox) {
        read();
        if (wall) {
            // The flag is true after a change of direction and false after an edit of the
            // thickness field itself.
            language::PlaceOnWall(v, *wall, thicknessFromBox);
            // The results must go back into the fields before redraw, which reads the fields again
            // and would otherwise overwrite v with the old position.
            fields[1013]->setValue(v.x);
            fields[1017]->setValue(v.y);
            fields[1026]->setValue(v.wallT);
            // The face fixes one coordinate, so just the one along the wall stays open: y for the
            // X directions, x for the Y directions.
            fields[1017]->setEnabled(v.dir < 2);
            fields[1013]->setEnabled(v.dir >= 2);
        }
        redraw();
    };
    for (QRadioButton* b : dir.buttons)
        QObject::connect(b, &QRadioButton::toggled, &dialog, [&, b](bool on) {
            // A change of direction toggles two buttons, the old one off and the new one on;
            // acting on the latter places the window once.
            if (on)
                placed(true);
        });
    QObject::connect(fields[1026], &NumberField::editingFinished, &dialog, [&] { placed(false); });
    // Width, height and position are what the sketches draw; the other numbers are picked up by
    // the read on OK.
    for (int id : {1005, 1010, 1013, 1017, 1018})
        QObject::connect(fields[id], &NumberField::editingFinished, &dialog, redraw);
    // Brings the fields, their locks and the sketches in line with the starting direction before
    // the dialog appears.
    if (wall)
        placed(true);

    auto* colours = new QHBoxLayout;
    auto* frameButton = new QPushButton("&Frame", &dialog);
    frameButton->setObjectName("57671");
    auto* glassButton = new QPushButton("&Glass", &dialog);
    glassButton->setObjectName("57672");
    // The chosen colour goes straight into the settings, so it stays even if the window dialog is
    // cancelled afterwards.
    QObject::connect(frameButton, &QPushButton::clicked, &dialog, [&] {
        if (PickColor(m_settings.frameColour))
            redraw();
    });
    QObject::connect(glassButton, &QPushButton::clicked, &dialog, [&] {
        if (PickColor(m_settings.glassColour))
            redraw();
    });
    colours->addWidget(frameButton);
    colours->addWidget(glassButton);
    grid->addLayout(colours, row++, 0, 1, 2);
    auto* buttons = Buttons(dialog, [this] {
        if (help)
            help(kWindowHelpContext);
    });
    grid->addWidget(buttons, row, 0, 1, 3);
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // Three stages: the fields must hold numbers, the sizes must fit together, and with a wall
        // the window must lie on it. The first failure is told and the dialog stays open.
        if (!FieldsPass(dialog))
            return;
        read();
        if (!language::WindowSizesValid(v))
            platform::ShowMessage("Window size invalid. Please correct it!", platform::MB_ICONWARNING);
        else if (wall && !language::WindowPositionValid(v, *wall))
            platform::ShowMessage(kWindowPositionInvalid, platform::MB_ICONWARNING);
        else
            dialog.accept();
    });
    const HandlersOff handlersOff(dialog);
    if (Run(dialog) != QDialog::Accepted)
        return;
    // Read once more, so v matches the fields however Run came to be accepted.
    read();
    m_settings.window = language::FormatWindowSetting(v);
    // With a wall its line is still selected, and this text takes its place; without one the text
    // goes in at the caret.
    InsertText(language::WindowText(v, wall, m_settings.frameColour, m_settings.glassColour));
}

void GeneratorCommands::OnInsertStairs() {
    language::StairsValues v = language::ParseStairsSetting(m_settings.stairs);
    QDialog dialog(&m_view);
    dialog.setObjectName(QString::number(kStairsDialog));
    dialog.setWindowTitle("Insert Stairs/ ladder");
    auto* grid = new QGridLayout(&dialog);
    NumberField* start[3];
    grid->addWidget(new QLabel("Start x, y, z", &dialog), 0, 0);
    const float from[3] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i)
        grid->addWidget(start[i] = FloatField(&dialog, 1001 + i, from[i]), 0, 1 + i);
    auto* length = FloatField(&dialog, 1004, 0, 1000, v.length);
    // These lower limits are refused by FieldsPass; the sizes further down have none and go to
    // StairsRefusal.
    auto* height = FloatField(&dialog, 1006, 2, 1000, v.height);
    auto* steps = IntField(&dialog, 1007, 2, 1000, v.steps);
    auto* pitch = new QLineEdit(&dialog);
    pitch->setObjectName("1029");
    pitch->setReadOnly(true);
    // Sizes that cannot be negative still reach the check on OK, which says why it refuses them.
    auto* tread = FloatField(&dialog, 1010, v.tread);
    auto* depth = FloatField(&dialog, 1019, v.depth);
    auto* below = FloatField(&dialog, 1011, v.widthBelow);
    auto* top = FloatField(&dialog, 1013, v.widthTop);
    auto* cheek = FloatField(&dialog, 1014, v.cheek);
    const std::pair<const char*, QWidget*> rows[] = {
        {"Length", length},     {"Overall height", height}, {"Number of steps", steps},
        {"Pitch", pitch},       {"Tread thickness", tread}, {"Depth", depth},
        {"Width below", below}, {"Width at top", top},      {"Cheek width", cheek}};
    int row = 1;
    for (const auto& [label, field] : rows) {
        grid->addWidget(new QLabel(label, &dialog), row, 0);
        grid->addWidget(field, row++, 1);
    }
    // As in the window dialog, the place in the list gives the direction: - X, + X, - Y, + Y.
    const DirectionRadios dir(&dialog, {1008, 1015, 1016, 1017}, v.dir);
    grid->addLayout(dir.layout, row++, 0, 1, 4);
    auto read = [&] {
        // Filled by position, in the order of the StairsValues members, where the two widths come
        // before depth although the dialog shows depth first. The 0 holds the place of dir, which
        // is set below.
        v = {float(start[0]->value()), float(start[1]->value()), float(start[2]->value()),
             float(length->value()),   float(height->value()),   0,
             steps->intValue(),        float(tread->value()),    float(below->value()),
             float(top->value()),      float(depth->value()),    float(cheek->value())};
        v.dir = dir.Checked();
    };
    auto showPitch = [&] {
        read();
        // The rise of one step: a height of 3 with 12 steps gives 0.25. The division is in
        // floating point, so a steps field that reads as 0 during editing is not an integer
        // division by zero.
        pitch->setText(QString::fromStdString(platform::FormatC("%g", double(v.height) / v.steps)));
    };
    // Fills the read-only field for the starting values; later it follows edits of the steps and
    // the height.
    showPitch();
    QObject::connect(steps, &NumberField::editingFinished, &dialog, showPitch);
    QObject::connect(height, &NumberField::editingFinished, &dialog, showPitch);
    // Leaving the lower width copies it to the top, so a different top width has to be entered
    // after the lower one.
    QObject::connect(below, &NumberField::editingFinished, &dialog, [&] { top->setValue(below->value()); });
    auto* buttons = Buttons(dialog, [this] {
        if (help)
            help(kStairsHelpContext);
    });
    grid->addWidget(buttons, row, 0, 1, 4);
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (!FieldsPass(dialog))
            return;
        // StairsRefusal judges v, so the fields are read first. It returns the reason as text, and
        // an empty string lets the dialog close.
        read();
        if (const std::string refusal = language::StairsRefusal(v); !refusal.empty())
            platform::ShowMessage(refusal, platform::MB_OK);
        else
            dialog.accept();
    });
    const HandlersOff handlersOff(dialog);
    if (Run(dialog) != QDialog::Accepted)
        return;
    // Storing the setting after OK makes these values the start of the next run; a cancelled
    // dialog has returned above without touching it.
    read();
    m_settings.stairs = language::FormatStairsSetting(v);
    InsertText(language::StairsText(v));
}

} // namespace formwerk
