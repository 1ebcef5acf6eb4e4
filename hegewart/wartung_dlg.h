#pragma once

// The maintenance tool's one window "Wartung": how many backdrops are installed, and the button
// that downloads the backdrop pack and unpacks it into the program folder. The download runs in
// the dialog's event loop; only a complete download with status 200 is kept and unpacked.

#include <QDate>
#include <QDialog>
#include <QNetworkAccessManager>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QNetworkReply;
class QSaveFile;

namespace hegewart {

struct WartungSetup {
    // Where "kulissen" lies and the pack is downloaded to and unpacked.
    std::filesystem::path programFolder;
    // The server's base address; "/download/<pack>?v=<day>" follows.
    std::string serverBase;
    // Today's date (the address changes daily); empty: the local date.
    std::function<QDate()> today;
};

class CWartungDlg : public QDialog {
public:
    // The texts of the messages.
    static constexpr const char* kInstalled = "%i Kulissen installiert.";
    static constexpr const char* kCannotUnpack = "Entpacken Kulissen nicht m\xc3\xb6glich.";
    static constexpr const char* kUnpacked = "%i Kulisse(n) erfolgreich installiert.";
    static constexpr const char* kConnectionFailed =
        "Verbindung zum Server fehlgeschlagen (INET_E_DOWNLOAD_FAILURE).";
    static constexpr const char* kOtherError = "Anderer Fehler";

    explicit CWartungDlg(WartungSetup setup, QWidget* parent = nullptr);
    ~CWartungDlg() override;

    // Counts the backdrops, shows the count and offers the download below 250.
    void CountBackdrops();
    // Downloads <server>/download/<file>?v=<day> into the program folder and, when that worked,
    // unpacks it (entry 0 is shown, not extracted), reports the number installed and deletes it.
    // The messages are UTF-8. Returns at once; IsBusy() until it has finished.
    void DownloadAndUnpack(const std::string& file, std::string cannotUnpack, std::string installed);
    bool IsBusy() const { return m_reply != nullptr; }
    // The download's progress on the status line.
    void OnProgress(std::int64_t received, std::int64_t total);

    std::int64_t BackdropCount() const { return m_count; }
    QPushButton* DownloadButton() const { return m_download; }
    QLabel* CountLabel() const { return m_countLabel; }
    QLabel* StatusLabel() const { return m_status; }

private:
    void OnReadyRead();
    void OnFinished();
    // Unpacks the downloaded archive; false when it cannot be opened.
    bool Unpack(const std::filesystem::path& archive, std::int64_t& installed);
    void Status(const QString& text);

    WartungSetup m_setup;
    std::int64_t m_count = 0;
    QLabel* m_countLabel;
    QLabel* m_status;
    QPushButton* m_download;
    QNetworkAccessManager m_network;
    QNetworkReply* m_reply = nullptr;
    std::unique_ptr<QSaveFile> m_file;
    bool m_writeFailed = false;
    std::int64_t m_received = 0;
    std::filesystem::path m_target;
    std::string m_cannotUnpack;
    std::string m_installed;
};

// "%i" of a message text replaced by a 64-bit count.
std::string WithCount(std::string_view text, std::int64_t count);

} // namespace hegewart
