#include "track/dialogs/file_link.h"

#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"
#include "platform/base/string_table.h"
#include "track/library/string_ids.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <array>
#include <cctype>

namespace {

std::function<bool(const std::string&)> g_opener;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

QString LocalPath(const std::string& link) {
    const std::string lower = Lower(link);
    const QString text = QString::fromStdString(platform::Cp1252ToUtf8(link));
    if (lower.rfind("file:", 0) == 0)
        return QUrl(text).toLocalFile();
    return text;
}

} // namespace

FileLinkKind ClassifyFileLink(const std::string& link) {
    const std::string lower = Lower(link);
    if (link.empty())
        return FileLinkKind::Refused;
    if (lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0)
        return QUrl(QString::fromStdString(platform::Cp1252ToUtf8(link))).isValid() ? FileLinkKind::Web
                                                                                    : FileLinkKind::Refused;
    // Any other scheme ("javascript:", "ftp:", "smb:") is refused; a drive letter is no scheme.
    const size_t colon = lower.find(':');
    const bool scheme =
        colon != std::string::npos && colon > 1 &&
        std::all_of(lower.begin(), lower.begin() + long(colon), [](char c) { return std::isalpha(c); });
    if (scheme && lower.rfind("file:", 0) != 0)
        return FileLinkKind::Refused;
    const QFileInfo info(LocalPath(link));
    if (!info.exists() || info.isDir())
        return FileLinkKind::Refused;
    static const std::array<const char*, 16> kRunnable{"sh",  "bash",    "exe",      "bat", "cmd", "com",
                                                       "msi", "desktop", "py",       "pl",  "rb",  "jar",
                                                       "run", "bin",     "appimage", "js"};
    const std::string suffix = Lower(info.suffix().toStdString());
    const bool runnable =
        info.isExecutable() || std::find(kRunnable.begin(), kRunnable.end(), suffix) != kRunnable.end();
    return runnable ? FileLinkKind::Executable : FileLinkKind::File;
}

bool OpenFileLink(const std::string& link) {
    const FileLinkKind kind = ClassifyFileLink(link);
    if (kind == FileLinkKind::Refused) {
        platform::ShowMessage(IDS_LINK_NOT_FOUND, platform::MB_ICONWARNING);
        return false;
    }
    if (kind == FileLinkKind::Executable) {
        std::string text = platform::LoadString(IDS_LINK_MAY_RUN);
        if (const size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, link);
        if (platform::ShowMessage(text, platform::MB_YESNO | platform::MB_ICONWARNING |
                                            platform::MB_DEFBUTTON2) != platform::IDYES)
            return false;
    }
    const std::string url =
        kind == FileLinkKind::Web
            ? platform::Cp1252ToUtf8(link)
            : QUrl::fromLocalFile(QFileInfo(LocalPath(link)).absoluteFilePath()).toString().toStdString();
    if (g_opener)
        return g_opener(url);
    return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

ScopedLinkOpener::ScopedLinkOpener(std::function<bool(const std::string&)> opener)
    : m_previous(std::move(g_opener)) {
    g_opener = std::move(opener);
}
ScopedLinkOpener::~ScopedLinkOpener() {
    g_opener = std::move(m_previous);
}
