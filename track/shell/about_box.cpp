/*
 * Builds the About dialog and loads the splash picture. The constructor makes the widgets and
 * connects each button to its handler; OnInfo shows the text SystemInfo builds, and OnMaintenance
 * starts the tool found in the tool folder, through the given launcher or, without one, through
 * QProcess. Both handlers only read the folders stored at construction. SplashPicture stands apart
 * from the dialog: it turns a bitmap file into a pixmap, and a null pixmap means there is nothing
 * to show.
 */
#include "track/shell/about_box.h"

#include "platform/base/c_number.h"
#include "platform/base/cp1252.h"
#include "platform/base/folders.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "platform/image/dib_file.h"
#include "track/library/string_ids.h"
#include "track/shell/main_frame.h"

#include <QBoxLayout>
#include <QDesktopServices>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QUrl>
#include <cstring>
#include <ctime>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

CAboutDlg::CAboutDlg(fs::path programDir, fs::path toolDir, Launcher launch, QWidget* parent)
    : QDialog(parent), m_programDir(std::move(programDir)), m_toolDir(std::move(toolDir)),
      m_launch(std::move(launch)), m_link(new QLabel), m_info(new QPushButton("?")),
      m_maintenance(new QPushButton("&Maintenance")) {
    setWindowTitle("About Brambel");
    auto* picture = new QLabel;
    picture->setPixmap(CMainFrame::ProgramIcon().pixmap(64, 64));
    auto* name = new QLabel("<b>Brambel</b><br>Planning model-railway layouts<br>Version 0.1");
    // Control 889: the maker's web site; the pointer turns into a hand over it.
    m_link->setObjectName("889");
    m_link->setText(QString("<a href=\"%1\">%1</a>").arg(kWebSite));
    m_link->setCursor(Qt::PointingHandCursor);
    // With external links on, QLabel would open the address itself and not emit linkActivated, so
    // the handler below would never run.
    m_link->setOpenExternalLinks(false);
    connect(m_link, &QLabel::linkActivated, this,
            [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
    m_info->setObjectName("286");
    m_maintenance->setObjectName("894");
    auto* ok = new QPushButton("OK");
    ok->setObjectName("1");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_info, &QPushButton::clicked, this, &CAboutDlg::OnInfo);
    connect(m_maintenance, &QPushButton::clicked, this, &CAboutDlg::OnMaintenance);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->addWidget(name);
    text->addWidget(m_link);
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_info);
    buttons->addWidget(m_maintenance);
    buttons->addStretch();
    buttons->addWidget(ok);
    // Installing this layout on the dialog gives the labels and buttons their parent. They were
    // created without one, and from here on the dialog deletes them.
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);
}

std::string CAboutDlg::SystemInfo(const fs::path& programDir) {
    std::string text = "AppPath: " + platform::Utf8ToCp1252(programDir.string());
    const fs::path general = programDir / "general.trl";
    struct stat info {};
    // A folder of that name does not count as the file. Without a regular file the text stays at
    // the AppPath line alone.
    if (::stat(general.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        std::tm local{};
        localtime_r(&info.st_mtime, &local);
        char stamp[80] = {};
        std::strftime(stamp, sizeof stamp, "\ngeneral.trl: %d.%m.%Y, %X", &local);
        // The path and stamp go in as an argument, not as the format, so a percent sign in a
        // folder name is printed as it is. A file of 1234 bytes adds ", 1234 Bytes" after the
        // time.
        text = platform::FormatC("%s, %i Bytes", (text + stamp).c_str(), int(info.st_size));
    }
    return text;
}

void CAboutDlg::OnInfo() {
    platform::ShowMessage(SystemInfo(m_programDir), platform::MB_OK | platform::MB_ICONINFORMATION, "Info");
}

void CAboutDlg::OnMaintenance() {
    const fs::path tool = m_toolDir / kMaintenanceTool;
    std::error_code ec;
    // With the error code the check does not throw: a missing or unreadable path simply gives
    // false.
    const bool there = fs::is_regular_file(tool, ec);
    // The planner does not wait for the tool and uses no result of it.
    const bool started =
        there &&
        (m_launch ? m_launch(tool) : QProcess::startDetached(QString::fromStdString(tool.string()), {}));
    // Covers both cases with one message: the tool is not there, or it is there and could not be
    // started.
    if (!started)
        platform::ShowMessage(platform::ActiveStringTable().Format(IDS_MAINTENANCE_MISSING,
                                                                   platform::PathForMessage(tool).c_str()),
                              platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

QPixmap SplashPicture(const fs::path& file) {
    // Read as a ready picture: drawing its text at start would set up two more fonts first.
    const std::optional<platform::Dib> dib = platform::DibRead(file);
    if (!dib || dib->IsEmpty())
        return {};
    QImage image;
    if (dib->BitCount() == 8) {
        // The shipped picture: its rows and palette as they are.
        image = QImage(dib->Width(), dib->Height(), QImage::Format_Indexed8);
        QList<QRgb> colours;
        for (const platform::RgbQuad& c : dib->Palette())
            colours.push_back(qRgb(c.red, c.green, c.blue));
        colours.resize(256, qRgb(0, 0, 0)); // an index beyond the palette is black
        image.setColorTable(colours);
        // Copied row by row because QImage pads each row to a multiple of four bytes: a picture 5
        // pixels wide has rows of 8 bytes, of which 5 are filled here.
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(image.scanLine(y), dib->Row(y), std::size_t(image.width()));
    } else {
        const std::vector<uint32_t> pixels = platform::DibToArgb32(*dib);
        // Format_RGB32 ignores the top byte of each pixel, so the splash is opaque whatever alpha
        // the conversion delivers.
        image = QImage(dib->Width(), dib->Height(), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(image.scanLine(y), pixels.data() + std::size_t(y) * std::size_t(image.width()),
                        std::size_t(image.width()) * sizeof(uint32_t));
    }
    return QPixmap::fromImage(std::move(image));
}
