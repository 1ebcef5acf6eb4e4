/*
 * Reads the one-bit picture at the head of a plan file, turns it into an image and shows it inside
 * a Qt file dialog. A change of selection reaches ShowPreview, which asks PlanPreviewImage for the
 * image; that calls ReadPlanFilePreview and falls back to a crossed square when there is no usable
 * picture. The two Run functions open their dialogs modally and return the chosen path, empty on
 * cancel. Titles, filters and labels arrive in cp1252 and are converted before Qt sees them.
 */
#include "track/shell/plan_file_dialog.h"

#include "platform/base/cp1252.h"
#include "platform/ui/folder_browser.h"
#include "track/shell/shell_helpers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr int kSide = 200;
// 200 divides evenly by 8, so a row is exactly 25 bytes without padding and the whole picture is
// 5000 bytes. Pixel relies on this when it counts bits straight across row ends.
constexpr std::size_t kRowBytes = kSide / 8;
constexpr std::size_t kPictureBytes = kRowBytes * kSide;

QString Utf8(const std::string& cp1252) {
    return QString::fromStdString(platform::Cp1252ToUtf8(cp1252));
}

// "Brambel files (*.tra)|*.tra|All files (*.*)|*.*||" as Qt's name filters.
QStringList NameFilters(const std::string& filter) {
    const QStringList parts = Utf8(filter).split('|');
    QStringList filters;
    // Takes the label of each pair and drops the pattern, which Qt reads from the label's
    // parentheses. The closing "||" leaves two empty parts at the end, skipped by the empty check.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].isEmpty())
            filters << parts[i];
    return filters;
}

} // namespace

bool PlanFilePreview::Pixel(int x, int y) const {
    // For x = 10, y = 3 the bit is 610: byte 76, remainder 2, mask 0x20. Nothing is range-checked,
    // so both coordinates must be 0 to 199 and bits must be filled.
    const std::size_t bit = std::size_t(y) * kSide + std::size_t(x);
    return (bits[bit / 8] & (0x80 >> (bit % 8))) != 0;
}

std::optional<PlanFilePreview> ReadPlanFilePreview(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    uint8_t head[3] = {};
    if (!in.read(reinterpret_cast<char*>(head), 3) || head[0] != 0xC8)
        return std::nullopt;
    PlanFilePreview preview;
    preview.width = std::min<int>(head[1], kSide);
    preview.height = std::min<int>(head[2], kSide);
    // The buffer needs its full size before the read, which writes straight into it. All 200 rows
    // are stored whatever the drawn width and height are.
    preview.bits.resize(kPictureBytes);
    if (!in.read(reinterpret_cast<char*>(preview.bits.data()), std::streamsize(kPictureBytes)))
        return std::nullopt; // a file that ends inside the picture has no preview
    return preview;
}

QImage PlanPreviewImage(const fs::path& file, const std::string& text, const std::function<int(int)>& scale) {
    // The lower bound of 1 keeps a scale function that rounds down to 0 from producing an empty
    // image, which the dialog would take for an unreadable file.
    const auto scaled = [&scale](int v) { return std::max(1, scale ? scale(v) : v); };
    // Separates a file that cannot be opened (null image) from one that opens but has no preview
    // (crossed square); ReadPlanFilePreview returns nothing for both.
    if (std::ifstream probe(file, std::ios::binary); !probe)
        return {};
    if (const std::optional<PlanFilePreview> preview = ReadPlanFilePreview(file);
        preview && preview->width > 0 && preview->height > 0) {
        // The drawn area lies in the top left corner of the square.
        QImage area(preview->width, preview->height, QImage::Format_RGB32);
        for (int y = 0; y < preview->height; ++y)
            for (int x = 0; x < preview->width; ++x)
                area.setPixel(x, y, preview->Pixel(x, y) ? 0xFF000000u : 0xFFFFFFFFu);
        return area.scaled(scaled(preview->width), scaled(preview->height));
    }
    const int side = scaled(kSide);
    QImage crossed(side, side, QImage::Format_RGB32);
    crossed.fill(Qt::white);
    QPainter p(&crossed);
    p.setPen(Qt::black);
    p.drawLine(0, 0, side - 1, side - 1);
    p.drawLine(0, side - 1, side - 1, 0);
    p.drawText(QRect(0, 0, side, side), Qt::AlignCenter | Qt::TextSingleLine, Utf8(text));
    return crossed;
}

CPlanFileDialog::CPlanFileDialog(QWidget* parent, const QString& title)
    : QFileDialog(parent, title), m_area(new QLabel) {
    // The pane goes into the dialog's own layout, which only the widget-based dialog has.
    setOption(QFileDialog::DontUseNativeDialog, true);
    auto* box = new QGroupBox;
    auto* column = new QVBoxLayout(box);
    column->addWidget(new QLabel("Preview:"));
    m_area->setObjectName("349");
    m_area->setFixedSize(ScaleForDpi(kSide), ScaleForDpi(kSide));
    m_area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(m_area);
    auto* button = new QPushButton("&Preview");
    button->setObjectName("348");
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press this
    // one instead of accepting the file.
    button->setAutoDefault(false);
    column->addWidget(button);
    column->addStretch();
    // columnCount() is one past the last column, so the pane lands to the right of everything and
    // spans all rows.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(box, 0, grid->columnCount(), grid->rowCount(), 1);
    connect(this, &QFileDialog::currentChanged, this, &CPlanFileDialog::ShowPreview);
    // Reads the remembered file from disk again, so a plan rewritten since it was selected shows
    // its new picture.
    connect(button, &QPushButton::clicked, this, [this] { ShowPreview(m_file); });
}

void CPlanFileDialog::ShowPreview(const QString& file) {
    m_file = file;
    const fs::path path = file.toStdString();
    std::error_code ec;
    const QImage image =
        file.isEmpty() || !fs::is_regular_file(path, ec)
            ? QImage()
            : PlanPreviewImage(path, platform::Utf8ToCp1252(path.filename().string()), ScaleForDpi);
    if (image.isNull()) {
        m_area->clear();
        return;
    }
    // The label takes the size of each image, so a small plan shrinks the pane and a larger one
    // widens it again.
    m_area->setFixedSize(image.size());
    m_area->setPixmap(QPixmap::fromImage(image));
}

fs::path RunPlanFileDialog(QWidget* parent, bool save, const std::string& title, const fs::path& start,
                           const std::string& filter, const std::string& acceptText, bool preview) {
    std::unique_ptr<QFileDialog> dialog = preview ? std::make_unique<CPlanFileDialog>(parent, Utf8(title))
                                                  : std::make_unique<QFileDialog>(parent, Utf8(title));
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog->setNameFilters(NameFilters(filter));
    if (!acceptText.empty())
        dialog->setLabelText(QFileDialog::Accept, Utf8(acceptText));
    std::error_code ec;
    // An existing folder, an empty path or one ending in a separator only sets the folder.
    // Anything else, such as plans/new.tra, is preselected by name even if it does not exist yet.
    if (fs::is_directory(start, ec) || !start.has_filename())
        dialog->setDirectory(QString::fromStdString(start.string()));
    else
        dialog->selectFile(QString::fromStdString(start.string()));
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().front().toStdString();
}

fs::path RunFolderDialog(QWidget* parent, const std::string& title, const fs::path& start) {
    platform::CFolderBrowser browser;
    browser.title = title;
    // The folder browser works in cp1252 while paths here are UTF-8, hence the conversion on the
    // way in and back again on the result.
    browser.startFolder = platform::Utf8ToCp1252(start.string());
    if (!browser.Browse(parent))
        return {};
    return platform::Cp1252ToUtf8(browser.chosenPath);
}
