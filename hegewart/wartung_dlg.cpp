/*
 * Builds the maintenance window and runs its one task, downloading a pack and unpacking it into
 * the program folder. DownloadAndUnpack starts the request and returns; the reply's signals then
 * write the arriving bytes to a save file, and OnFinished commits or drops it, unpacks and
 * reports. A set m_reply marks the window as busy, and while it is set m_file exists too.
 * Unpacking runs inside OnFinished without returning to the event loop.
 */
#include "hegewart/wartung_dlg.h"

#include "hegewart/pack/backdrops.h"
#include "hegewart/pack/zip_reader.h"
#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QSaveFile>
#include <QStyle>
#include <QUrl>
#include <unistd.h>

namespace fs = std::filesystem;

namespace hegewart {

// Replaces the first "%i" alone; a text without one comes back unchanged.
std::string WithCount(std::string_view text, std::int64_t count) {
    std::string result(text);
    if (const std::size_t at = result.find("%i"); at != std::string::npos)
        result.replace(at, 2, std::to_string(count));
    return result;
}

namespace {

void Say(const std::string& utf8, unsigned icon) {
    platform::ShowMessage(platform::Utf8ToCp1252(utf8), platform::MB_OK | icon);
}

} // namespace

CWartungDlg::CWartungDlg(WartungSetup setup, QWidget* parent)
    : QDialog(parent), m_setup(std::move(setup)), m_countLabel(new QLabel("0 Kulissen")),
      m_status(new QLabel), m_download(new QPushButton("Download Kulissen")) {
    setWindowTitle("Wartung");
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_BrowserReload));
    m_countLabel->setObjectName("893");
    m_status->setObjectName("1003");
    m_download->setObjectName("3");
    auto* ok = new QPushButton("OK");
    ok->setObjectName("1");
    ok->setDefault(true);
    // The literal is split because e is a hex digit and would be read as part of the escape \x9f.
    auto* close = new QPushButton("Schlie\xc3\x9f"
                                  "en");
    close->setObjectName("2");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_download, &QPushButton::clicked, this,
            [this] { DownloadAndUnpack(kBackdropPack, kCannotUnpack, kUnpacked); });
    // The widgets were made without a parent; adding them to the dialog's layouts makes them its
    // children, so it deletes them.
    auto* all = new QVBoxLayout(this);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(m_countLabel, 1);
    countRow->addWidget(m_download);
    all->addLayout(countRow);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(new QLabel("Status:"));
    statusRow->addWidget(m_status, 1);
    all->addLayout(statusRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    all->addLayout(buttons);
    m_status->setMinimumWidth(320);
    CountBackdrops();
}

// Disconnecting comes first because abort emits finished, which would run OnFinished on a dialog
// being destroyed. The override cursor belongs to the whole application and must be taken back
// here. A save file that was not committed discards its data.
CWartungDlg::~CWartungDlg() {
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        QApplication::restoreOverrideCursor();
    }
}

void CWartungDlg::CountBackdrops() {
    // The qualification is needed: inside the class the plain name means this method.
    m_count = hegewart::CountBackdrops(m_setup.programFolder);
    m_countLabel->setText(QString::fromStdString(WithCount(kInstalled, m_count)));
    m_download->setEnabled(m_count < kBackdropsComplete && !IsBusy());
}

// Repaints at once because Unpack calls this in a loop during which the event loop cannot paint.
void CWartungDlg::Status(const QString& text) {
    m_status->setText(text);
    m_status->repaint();
}

void CWartungDlg::OnProgress(std::int64_t received, std::int64_t total) {
    Status(QString::fromStdString(ProgressText(received, total)));
}

void CWartungDlg::DownloadAndUnpack(const std::string& file, std::string cannotUnpack,
                                    std::string installed) {
    // A second call would replace the file and reply still in use, so it is ignored.
    if (IsBusy())
        return;
    const QDate today = m_setup.today ? m_setup.today() : QDate::currentDate();
    const std::string url = PackUrl(m_setup.serverBase, file, today.month(), today.day());
    m_target = m_setup.programFolder / file;
    // The texts are kept in members because they are needed in OnFinished, long after this call
    // has returned.
    m_cannotUnpack = std::move(cannotUnpack);
    m_installed = std::move(installed);
    // The pack goes into the program folder; without the right to write there nothing can be done.
    if (::access(m_setup.programFolder.c_str(), W_OK) != 0) {
        Say("Keine Schreibrechte im Programmordner " + m_setup.programFolder.string() + ".",
            platform::MB_ICONERROR);
        return;
    }
    // Only a complete download replaces the target: the file is written beside it and renamed.
    m_file = std::make_unique<QSaveFile>(QString::fromStdString(m_target.string()));
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_file.reset();
        Say(kOtherError, platform::MB_ICONERROR);
        return;
    }
    m_writeFailed = false;
    m_received = 0;
    m_download->setEnabled(false);
    // Every override must be matched by one restore, in OnFinished or in the destructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Status(QString::fromStdString(ProgressText(0, 0)));
    QNetworkRequest request{QUrl(QString::fromStdString(url))};
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &CWartungDlg::OnReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this,
            [this](qint64 received, qint64 total) { OnProgress(received, total); });
    connect(m_reply, &QNetworkReply::finished, this, &CWartungDlg::OnFinished);
}

// Bytes are read and counted even after a failed write, so OnFinished can still tell a full disk
// from a broken connection.
void CWartungDlg::OnReadyRead() {
    const QByteArray bytes = m_reply->readAll();
    m_received += bytes.size();
    if (!m_writeFailed && m_file->write(bytes) != bytes.size())
        m_writeFailed = true;
}

void CWartungDlg::OnFinished() {
    QNetworkReply* reply = m_reply;
    // Fetches what is left in the reply before the sizes are compared; m_reply and m_file must
    // still be set here.
    OnReadyRead();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // Without a Content-Length the download counts as complete. With one of 5000, 4999 received
    // bytes are a failed connection.
    const bool complete = !length.isValid() || length.toLongLong() == m_received;
    const bool received = reply->error() == QNetworkReply::NoError && status == 200 && complete;
    // The reply is the sender of the running signal, so it must not be deleted directly.
    reply->deleteLater();
    m_reply = nullptr;
    QApplication::restoreOverrideCursor();
    if (!received || m_writeFailed) {
        // A partial or refused download leaves nothing behind.
        m_file->cancelWriting();
        m_file.reset();
        // If everything arrived, the fault lay in writing the file, which gets the general
        // message.
        Say(received ? kOtherError : kConnectionFailed, platform::MB_ICONERROR);
    } else if (!m_file->commit()) {
        m_file.reset();
        Say(kOtherError, platform::MB_ICONERROR);
    } else {
        m_file.reset();
        std::int64_t installed = 0;
        // This fails when the archive cannot be opened; single entries that fail merely lower the
        // number reported.
        if (Unpack(m_target, installed))
            Say(WithCount(m_installed, installed), platform::MB_ICONINFORMATION);
        else
            Say(m_cannotUnpack, platform::MB_ICONERROR);
        // The error code overload keeps a failed deletion from throwing out of the slot.
        std::error_code ec;
        fs::remove(m_target, ec);
    }
    Status({});
    // Has to follow the reset of m_reply, since the button stays disabled while the window is
    // busy.
    CountBackdrops();
}

bool CWartungDlg::Unpack(const fs::path& archive, std::int64_t& installed) {
    // The program folder is the base, so the reader refuses entries that would land outside it.
    ZipArchive* zip = ZipArchiveOpen(ZipInput::File(archive), {m_setup.programFolder, {}});
    if (!zip)
        return false;
    ZipEntry entry;
    // The index after the last entry is refused, which ends the loop. A pack of four entries can
    // therefore count at most three as installed.
    for (int i = 0; ZipEntryInfo(zip, i, entry) == ZR_OK; ++i) {
        Status(QString::fromStdString("Unpacking " + entry.name));
        // The first entry is the pack's folder itself: shown, not extracted.
        if (i > 0 && ZipEntryExtract(zip, i, entry.name) == ZR_OK)
            ++installed;
    }
    ZipArchiveClose(zip);
    return true;
}

} // namespace hegewart
