/*
 * Tests the maintenance dialog against a small web server that runs inside the test process, and
 * starts the finished program once. A test prepares the server's reply, clicks the download button
 * and then runs the event loop, since server and dialog make progress through that loop. The
 * outcome is read from three places: the dialog's labels and buttons, the recorded messages, and
 * the files left in a temporary program folder. The server's fields are read when a request
 * arrives, so they must be set before the click.
 */
#include "hegewart/pack/backdrops.h"
#include "hegewart/pack/zip_test_support.h"
#include "hegewart/wartung_dlg.h"
#include "platform/base/cp1252.h"
#include "platform/base/message_service.h"
#include "platform/ui/app_base.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace hegewart;
using hegewart::test::MakeZip;
using hegewart::test::ReadAll;
using hegewart::test::TempFolder;
using hegewart::test::WriteAll;

namespace {

// A web server on 127.0.0.1 that answers every GET with one prepared reply and notes the paths.
class TinyServer {
public:
    int status = 200;
    QByteArray body;
    qint64 declared = -1; // Content-Length; -1: the body's size
    bool silent = false;  // reads the request and never answers
    QStringList paths;

    // Port 0 lets the system pick a free port, so test runs side by side do not collide; Base()
    // reports the port that was picked.
    TinyServer() {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                Serve(socket);
        });
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_server.serverPort()); }

private:
    // Collects one request and answers it once the blank line after its headers has arrived. The
    // bytes may come in several pieces, so they gather in a heap buffer that lives until the
    // socket disconnects.
    void Serve(QTcpSocket* socket) {
        auto* request = new QByteArray;
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            *request += socket->readAll();
            if (!request->contains("\r\n\r\n"))
                return;
            // The second word of the request line is the path: "GET /a HTTP/1.1" gives "/a". It is
            // noted before the silent check, so a test can wait for a request that gets no answer.
            paths.push_back(QString::fromLatin1(request->split(' ').value(1)));
            if (silent)
                return;
            // A declared length above the body's size makes the closing connection look like a
            // transfer that broke off.
            const qint64 length = declared < 0 ? body.size() : declared;
            QByteArray head = "HTTP/1.1 " + QByteArray::number(status) +
                              " X\r\nContent-Length: " + QByteArray::number(length) +
                              "\r\nConnection: close\r\n\r\n";
            socket->write(head + body);
            // Qt sends the bytes still waiting to be written before it closes the connection.
            socket->disconnectFromHost();
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, request] {
            delete request;
            socket->deleteLater();
        });
    }
    QTcpServer m_server;
};

// Waits at least 20 seconds (2000 rounds of 10 ms) before giving up. qWait runs the event loop; a
// plain sleep would stall the server in this same thread.
bool WaitUntilDone(const CWartungDlg& dialog) {
    for (int i = 0; i < 2000 && dialog.IsBusy(); ++i)
        QTest::qWait(10);
    return !dialog.IsBusy();
}

// Lists files and folders at any depth as relative paths. The sort is needed because directory
// iteration has no fixed order.
std::vector<std::string> Below(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        found.push_back(e.path().lexically_relative(folder).string());
    std::sort(found.begin(), found.end());
    return found;
}

class Wartung : public ::testing::Test {
protected:
    // Must stay declared before m_program, whose initializer asks it for the path.
    TempFolder m_temp;
    fs::path m_program = m_temp.Path() / "program";
    TinyServer m_server;
    platform::MessageRecorder m_messages;
    void SetUp() override { fs::create_directory(m_program); }
    WartungSetup Setup() const {
        // A fixed date in place of today's keeps the tests independent of the day they run.
        return {m_program, m_server.Base(), [] { return QDate(2027, 3, 1); }};
    }
    // Returns the bytes of an archive built by the given Python lines, where z is the open zip
    // file. The file is removed again because a later check expects nothing but "program" in the
    // temporary folder.
    std::string Zip(const std::string& body) {
        const fs::path file = m_temp.Path() / "pack.zip";
        EXPECT_TRUE(MakeZip(file, body));
        const std::string bytes = ReadAll(file);
        fs::remove(file);
        return bytes;
    }
};

TEST_F(Wartung, ShowsTheCountAndOffersTheDownloadBelow250) {
    fs::create_directory(m_program / "kulissen");
    const struct {
        int pictures;
        const char* text;
        bool offered;
    } cases[] = {{0, "0 Kulissen installiert.", true},
                 {249, "249 Kulissen installiert.", true},
                 {250, "250 Kulissen installiert.", false}};
    // Counts across the cases, so files are only added: none, then 249, then one more. The cases
    // must therefore stay in rising order.
    int made = 0;
    for (const auto& c : cases) {
        for (; made < c.pictures; ++made)
            WriteAll(m_program / "kulissen" / ("k" + std::to_string(made) + ".jpg"), "");
        CWartungDlg dialog(Setup());
        EXPECT_EQ(dialog.windowTitle(), "Wartung");
        EXPECT_EQ(dialog.findChild<QLabel*>("893")->text().toStdString(), c.text);
        EXPECT_EQ(dialog.findChild<QPushButton*>("3")->isEnabled(), c.offered) << c.pictures;
        EXPECT_EQ(dialog.findChild<QPushButton*>("3")->text(), "Download Kulissen");
    }
}

TEST_F(Wartung, DownloadInstallsThePackAndDeletesIt) {
    m_server.body =
        QByteArray::fromStdString(Zip("z.writestr('kulissen/', '')\n"
                                      "for n in ['a.jpg', 'b.JPG', 'c.jpg']:\n"
                                      "    z.writestr('kulissen/' + n, b'\\xff\\xd8' + n.encode() * 500)\n"));
    CWartungDlg dialog(Setup());
    dialog.DownloadButton()->click();
    // The click returns while the transfer is still running, so the busy state can be checked
    // before the event loop runs again.
    EXPECT_TRUE(dialog.IsBusy());
    EXPECT_FALSE(dialog.DownloadButton()->isEnabled());
    ASSERT_TRUE(WaitUntilDone(dialog));
    EXPECT_EQ(m_server.paths, QStringList{"/download/kulissen.zip?v=63"});
    ASSERT_EQ(m_messages.Count(), 1u);
    EXPECT_EQ(m_messages.Last().text, "3 Kulisse(n) erfolgreich installiert.");
    EXPECT_EQ(m_messages.Last().flags & platform::MB_ICONMASK, platform::MB_ICONINFORMATION);
    EXPECT_EQ(dialog.CountLabel()->text(), "3 Kulissen installiert.");
    EXPECT_EQ(dialog.StatusLabel()->text(), "");
    EXPECT_TRUE(dialog.DownloadButton()->isEnabled());
    // The exact list also proves that the downloaded archive is gone from the program folder.
    EXPECT_EQ(Below(m_program),
              (std::vector<std::string>{"kulissen", "kulissen/a.jpg", "kulissen/b.JPG", "kulissen/c.jpg"}));
    // The literal is split because 'a' is a hex digit: written in one piece, "\xd8a" would be read
    // as one longer escape.
    EXPECT_EQ(ReadAll(m_program / "kulissen/a.jpg").substr(0, 7), "\xff\xd8"
                                                                  "a.jpg");
}

TEST_F(Wartung, FailedDownloadsAndBadPacksLeaveNothingBehind) {
    const std::string one = Zip("z.writestr('kulissen/', '')\n");
    // One name climbs out of the target folder and one is absolute. Neither may be written or
    // counted as a picture.
    const std::string evil = Zip("z.writestr('kulissen/', '')\nz.writestr('../evil.txt', 'evil')\n"
                                 "z.writestr('/tmp/hegewart-evil.txt', 'evil')\n");
    const struct {
        const char* what;
        int status;
        std::string body;
        qint64 declared;
        std::string message;
    } cases[] = {
        {"not found", 404, "no such pack", -1, CWartungDlg::kConnectionFailed},
        {"not the whole pack", 206, one, -1, CWartungDlg::kConnectionFailed},
        {"cut short", 200, std::string(100, 'x'), 1000, CWartungDlg::kConnectionFailed},
        {"no archive", 200, std::string(300, 'x'), -1, CWartungDlg::kCannotUnpack},
        {"only the folder entry", 200, one, -1, "0 Kulisse(n) erfolgreich installiert."},
        {"names leaving the folder", 200, evil, -1, "0 Kulisse(n) erfolgreich installiert."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_server.status = c.status;
        m_server.body = QByteArray::fromStdString(c.body);
        m_server.declared = c.declared;
        // The recorder keeps the messages of earlier cases, so each case checks for exactly one
        // more.
        const std::size_t before = m_messages.Count();
        CWartungDlg dialog(Setup());
        dialog.DownloadButton()->click();
        ASSERT_TRUE(WaitUntilDone(dialog));
        ASSERT_EQ(m_messages.Count(), before + 1);
        EXPECT_EQ(m_messages.Last().text, platform::Utf8ToCp1252(c.message));
        // Not even the picture folder may remain, including the case whose archive unpacks without
        // error but holds no picture.
        EXPECT_TRUE(Below(m_program).empty());
        // Catches a file written one level above the program folder.
        EXPECT_EQ(Below(m_temp.Path()), std::vector<std::string>{"program"});
        EXPECT_FALSE(fs::exists("/tmp/hegewart-evil.txt"));
        EXPECT_TRUE(dialog.DownloadButton()->isEnabled());
    }
}

TEST_F(Wartung, UnreachableServerSaysSo) {
    int port = 0;
    {
        // Borrows a free port and closes it at the end of the block, which leaves a port number
        // where nobody is expected to listen.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    WartungSetup setup = Setup();
    setup.serverBase = "http://127.0.0.1:" + std::to_string(port);
    CWartungDlg dialog(setup);
    dialog.DownloadButton()->click();
    ASSERT_TRUE(WaitUntilDone(dialog));
    ASSERT_EQ(m_messages.Count(), 1u);
    EXPECT_EQ(m_messages.Last().text, CWartungDlg::kConnectionFailed);
    EXPECT_EQ(m_messages.Last().flags & platform::MB_ICONMASK, platform::MB_ICONERROR);
    EXPECT_TRUE(Below(m_program).empty());
}

TEST_F(Wartung, ClosingDuringTheDownloadLeavesNothing) {
    m_server.silent = true;
    {
        CWartungDlg dialog(Setup());
        dialog.DownloadButton()->click();
        // Waits up to about 5 seconds until the request has reached the server, so that the dialog
        // is destroyed in the middle of a transfer and not before it began.
        for (int i = 0; i < 500 && m_server.paths.isEmpty(); ++i)
            QTest::qWait(10);
        ASSERT_EQ(m_server.paths.size(), 1);
        EXPECT_TRUE(dialog.IsBusy());
        EXPECT_NE(QApplication::overrideCursor(), nullptr);
    }
    // Gives events still queued after the dialog's destruction a chance to run, so a late message
    // or file would be noticed.
    QTest::qWait(50);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Below(m_program).empty());
    EXPECT_EQ(m_messages.Count(), 0u);
}

TEST_F(Wartung, AProgramFolderThatCannotBeWrittenIsSaidBeforeAnyDownload) {
    WartungSetup setup = Setup();
    // The folder does not exist, so the dialog must refuse at the click, without becoming busy or
    // sending a request.
    setup.programFolder = m_program / "missing";
    CWartungDlg dialog(setup);
    dialog.DownloadButton()->click();
    EXPECT_FALSE(dialog.IsBusy());
    ASSERT_EQ(m_messages.Count(), 1u);
    EXPECT_EQ(m_messages.Last().text,
              "Keine Schreibrechte im Programmordner " + setup.programFolder.string() + ".");
    EXPECT_TRUE(m_server.paths.isEmpty());
    EXPECT_TRUE(dialog.DownloadButton()->isEnabled());
}

TEST_F(Wartung, ProgressOnTheStatusLine) {
    CWartungDlg dialog(Setup());
    // A total of 0 means the size is not known yet, so no percentage can be shown.
    dialog.OnProgress(0, 0);
    EXPECT_EQ(dialog.StatusLabel()->text(), "Starte Download...");
    // 512 KB of 2048 KB is 25%, with a megabyte counted as 1024 * 1024 bytes.
    dialog.OnProgress(512 * 1024, 2 * 1024 * 1024);
    EXPECT_EQ(dialog.StatusLabel()->text(), "25% von 2.00MB");
}

TEST(WartungProgram, LiesBesideThePlannerAndStarts) {
    const fs::path program = HEGEWART_PROGRAM;
    EXPECT_EQ(program.parent_path(), fs::path(TRACK_PROGRAM_FOLDER));
    EXPECT_EQ(program.filename(), "hegewart");
    // Gives the started program an empty settings folder of its own for this run.
    TempFolder settings;
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("BRAMBEL_QUIT_AFTER_FIRST_PAINT", "1");
    env.insert("BRAMBEL_SETTINGS_DIR", QString::fromStdString(settings.Path().string()));
    run.setProcessEnvironment(env);
    run.start(QString::fromStdString(program.string()), {});
    // The program has to end by itself; after 60 seconds without an exit the wait returns false
    // and the test stops here.
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0);
    // The number before the text is left open, as it depends on the pictures installed beside the
    // program.
    EXPECT_TRUE(run.readAllStandardOutput().trimmed().endsWith(" Kulissen installiert."))
        << run.readAllStandardError().toStdString();
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Must come before QApplication, which chooses its platform plugin when constructed. The last
    // argument 0 keeps a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Has to follow QApplication, which on Unix takes over the environment's locale and with it
    // possibly a decimal comma.
    platform::RestoreNumericLocale();
    return RUN_ALL_TESTS();
}
