/*
 * Exports one track definition as a small plan file, has a separate viewer program open it, and
 * learns from a report file beside the export whether the view came up. Start ends any earlier
 * view, writes the plan and launches the program; the caller then repeats PollReport until an
 * answer stands, and Close ends the process and drops the report. The report path is the shared
 * state: while it is empty, nothing is polled.
 */
#include "track/document/preview3d.h"

#include "platform/system/child_process.h"
#include "track/document/track_doc.h"
#include "track/library/gleis_def.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uint16_t kLastNonTrackKey = 999;
constexpr uint16_t kSymbolKeysFirst = 40000, kSymbolKeysLast = 45999;
constexpr std::string_view kEmbedded = "embedded ", kFailed = "failed";
constexpr std::size_t kReportMax = 64;

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

std::string_view TrimLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

} // namespace

bool HasPreview3dData(const CGleisDef& def) {
    if (!def.m_strModelFile.empty())
        return true;
    // Without a model file the key decides: 999 gives false, 1000 and 39999 true, 40000 to 45999
    // false, 46000 true again.
    return def.m_nKey > kLastNonTrackKey && (def.m_nKey < kSymbolKeysFirst || def.m_nKey > kSymbolKeysLast);
}

std::string Preview3dSwitchArgument(bool textures, bool focusBack, uint32_t hostWindow) {
    char text[32];
    // Textures on, focusBack off and window 0x1A2B give "1119/00001A2B".
    std::snprintf(text, sizeof text, "%c11%c/%08X", textures ? '1' : '-', focusBack ? '8' : '9',
                  static_cast<unsigned>(hostWindow));
    return text;
}

std::filesystem::path Preview3dReportPath(const std::filesystem::path& exportPath, uint32_t hostWindow) {
    char name[32];
    // The window number is part of the name, so views in different hosts that share an export
    // folder do not read each other's answers.
    std::snprintf(name, sizeof name, "~embed3d_%08X.tmp", static_cast<unsigned>(hostWindow));
    return exportPath.parent_path() / name;
}

Preview3dReport ParsePreview3dReport(std::string_view text) {
    text = TrimLineEnd(text);
    Preview3dReport report;
    if (text == kFailed) {
        report.state = Preview3dReport::kFailed;
        return report;
    }
    // Exactly eight digits must follow the prefix, so the number below cannot overflow 32 bits.
    // Any other text returns the report in its default state.
    if (text.size() != kEmbedded.size() + 8 || text.substr(0, kEmbedded.size()) != kEmbedded)
        return report;
    uint32_t id = 0;
    for (char c : text.substr(kEmbedded.size())) {
        if (!IsHexDigit(c))
            return report;
        // Setting bit 0x20 folds capitals to small letters, so 'A' and 'a' both give 10; "1F"
        // becomes 1 * 16 + 15 = 31.
        id = id * 16 + static_cast<uint32_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    report.state = Preview3dReport::kEmbedded;
    report.window = id;
    return report;
}

std::string FormatPreview3dReport(const Preview3dReport& report) {
    if (report.state == Preview3dReport::kFailed)
        return std::string(kFailed) + "\n";
    char text[32];
    // The parser needs the zero padding to eight digits, and PollReport takes a line only once its
    // newline is there.
    std::snprintf(text, sizeof text, "embedded %08X\n", static_cast<unsigned>(report.window));
    return text;
}

CPreview3d::CPreview3d() : m_process(std::make_unique<platform::ChildProcess>()) {}

CPreview3d::~CPreview3d() {
    Close();
}

void CPreview3d::Close() {
    if (m_process->IsRunning()) {
        const pid_t pid = m_process->Id();
        ::kill(pid, SIGTERM);
        // Wait for it, so that the next view never meets the old one in the host; one that does
        // not end within a second is killed, so the planner never hangs on it.
        int status = 0;
        bool ended = false;
        for (int waited = 0; waited < 100 && !ended; ++waited) {
            const pid_t r = ::waitpid(pid, &status, WNOHANG);
            // A result of 0 means the child still runs. An error other than an interrupted call
            // also ends the wait, as there is then no child left to collect.
            ended = r == pid || (r < 0 && errno != EINTR);
            if (!ended)
                ::usleep(10000);
        }
        if (!ended) {
            ::kill(pid, SIGKILL);
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
        m_process->IsRunning();
    }
    if (!m_reportPath.empty()) {
        std::error_code ec;
        // The error_code form does not throw when the file is missing or locked, which matters
        // because the destructor comes through here.
        std::filesystem::remove(m_reportPath, ec);
        m_reportPath.clear();
    }
    m_report = {};
}

CPreview3d::Result CPreview3d::Start(const CGleisDef& def, bool catenaryVariant,
                                     const std::filesystem::path& program,
                                     const std::filesystem::path& exportPath, const std::string& switches,
                                     uint32_t hostWindow) {
    // The old view must be gone before its export file is overwritten and its report path
    // replaced.
    Close();
    bool written = false;
    {
        // The temporary plan holds the one definition; it goes before the view starts.
        CTrackDoc temporary(const_cast<CGleisDef*>(&def));
        // Mode 2 needs both the caller's wish and a catenary part; otherwise the plan is written
        // with mode 0.
        written = temporary.WriteTr3File(catenaryVariant && def.IsCatenaryPart() ? 2 : 0, exportPath, true);
        temporary.DeleteContents();
    }
    if (!written)
        return Result::kNoExport;
    m_reportPath = Preview3dReportPath(exportPath, hostWindow);
    std::error_code ec;
    std::filesystem::remove(m_reportPath, ec); // a stale answer of an earlier view
    if (m_process->Start(program, {exportPath.string(), switches}) != 0) {
        // With no process to answer, an empty path keeps PollReport from looking for a file.
        m_reportPath.clear();
        return Result::kNotStarted;
    }
    return Result::kStarted;
}

bool CPreview3d::Running() {
    return m_process->IsRunning();
}

int CPreview3d::ProcessId() const {
    return static_cast<int>(m_process->Id());
}

Preview3dReport CPreview3d::PollReport() {
    // The first final answer is kept, so later calls return it without touching the disk.
    if (m_reportPath.empty() || m_report.state != Preview3dReport::kNone)
        return m_report;
    std::ifstream in(m_reportPath, std::ios::binary);
    if (!in)
        return m_report;
    std::string text(kReportMax, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A short file sets the stream's fail state although its bytes have arrived, so the count
    // decides, not the stream.
    text.resize(static_cast<std::size_t>(in.gcount()));
    in.close();
    // A half-written line is read again on the next pass.
    if (text.empty() || text.back() != '\n')
        return m_report;
    m_report = ParsePreview3dReport(text);
    if (m_report.state == Preview3dReport::kNone)
        m_report.state = Preview3dReport::kFailed; // an answer we cannot use
    std::error_code ec;
    std::filesystem::remove(m_reportPath, ec);
    return m_report;
}
