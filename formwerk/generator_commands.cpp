#include "formwerk/generator_commands.h"

#include "formwerk/formwerk_app.h"
#include "formwerk/formwerk_commands.h"
#include "formwerk/formwerk_view.h"
#include "formwerk/language/statement_generators.h"
#include "formwerk/language/texture_set.h"
#include "platform/base/cp1252.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/base/text_file.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTextCursor>
#include <QVBoxLayout>

namespace formwerk {

namespace {

QDoubleSpinBox* FloatField(QWidget* parent, int id, double min, double max, double value) {
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::number(id));
    box->setDecimals(3);
    box->setRange(min, max);
    box->setValue(value);
    return box;
}

QSpinBox* IntField(QWidget* parent, int id, int min, int max, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::number(id));
    box->setRange(min, max);
    box->setValue(value);
    return box;
}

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

QColor ToQColor(uint32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
uint32_t ToColorref(const QColor& c) {
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

} // namespace

GeneratorCommands::GeneratorCommands(CFormwerkView& view, FormwerkSettings& settings,
                                     std::filesystem::path textureFolder)
    : m_view(view), m_settings(settings), m_textureFolder(std::move(textureFolder)) {
    platform::CommandTarget& commands = m_view.Commands();
    commands.On(kInsertColor, [this] { OnInsertColor(); });
    commands.On(kInsertTexture, [this] { OnInsertTexture(); });
    commands.On(kInsertRailing, [this] { OnInsertRailing(); });
    commands.On(kFileImport, [this] { OnFileImport(); });
}

int GeneratorCommands::Run(QDialog& dialog) {
    return runDialog ? runDialog(dialog) : dialog.exec();
}

void GeneratorCommands::InsertText(const std::string& cp1252) {
    QTextCursor cursor = m_view.textCursor();
    cursor.beginEditBlock();
    cursor.insertText(QString::fromStdString(platform::Cp1252ToUtf8(platform::FromTextMode(cp1252))));
    cursor.endEditBlock();
    m_view.setTextCursor(cursor);
}

bool GeneratorCommands::PickColor(uint32_t& colour) {
    for (int i = 0; i < 16; ++i)
        if (m_settings.customColours[i] != 0)
            QColorDialog::setCustomColor(i, ToQColor(m_settings.customColours[i]));
    QColorDialog dialog(ToQColor(colour), &m_view);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (Run(dialog) != QDialog::Accepted)
        return false;
    for (int i = 0; i < 16; ++i)
        m_settings.customColours[i] = ToColorref(QColorDialog::customColor(i));
    colour = ToColorref(dialog.currentColor());
    return true;
}

void GeneratorCommands::OnInsertColor() {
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
        auto* item = new QListWidgetItem(QIcon(picture), QString(), list);
        item->setSizeHint(QSize(128, 130));
    }
    auto* number = new QLabel(&dialog);
    number->setObjectName("1026");
    QObject::connect(list, &QListWidget::currentRowChanged, number,
                     [number](int row) { number->setText(QString::number(row + 1)); });
    list->setCurrentRow(std::clamp(m_settings.texture, 0, language::kBuiltInTextureCount - 1));
    number->setText(QString::number(list->currentRow() + 1));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(number);
    layout->addWidget(Buttons(dialog, {}));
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
    QDoubleSpinBox *s[3], *e[3];
    grid->addWidget(new QLabel("Start x, y, z", &dialog), 0, 0);
    grid->addWidget(new QLabel("End x, y, z", &dialog), 1, 0);
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(s[i] = FloatField(&dialog, 1001 + i, -1e6, 1e6, start[i]), 0, 1 + i);
        grid->addWidget(e[i] = FloatField(&dialog, 1004 + i, -1e6, 1e6, end[i]), 1, 1 + i);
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
    auto values = [&]() -> language::RailingValues {
        return {float(s[0]->value()), float(s[1]->value()),     float(s[2]->value()),   float(e[0]->value()),
                float(e[1]->value()), float(e[2]->value()),     float(height->value()), posts->value(),
                spindles->value(),    float(thickness->value())};
    };
    // Start and end in one point would give rails without a direction: OK keeps the dialog open.
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (language::RailingText(values()))
            dialog.accept();
        else
            platform::ShowMessage("Anfangs- und Endpunkt m\xfc"
                                  "ssen verschieden sein.",
                                  platform::MB_ICONEXCLAMATION);
    });
    if (Run(dialog) != QDialog::Accepted)
        return;
    const language::RailingValues v = values();
    const std::optional<std::string> text = language::RailingText(v);
    if (!text)
        return;
    m_settings.railing = language::FormatRailingSetting(v);
    InsertText(*text);
}

void GeneratorCommands::OnFileImport() {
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

} // namespace formwerk
