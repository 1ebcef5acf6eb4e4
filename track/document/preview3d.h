#pragma once
// The embedded 3D previews of one symbol (the symbol bar's panel and the catenary dialog): the
// one-symbol 3D export and the 3D view started on it inside a host window.
//
// How the view and the planner talk: the view gets the export path and the switches "XYZd/%08X"
// (d 8 or 9: embedded, the host's X11 window id). Once it has placed itself in the host, or
// found that it cannot (no X11 display), it writes one line into "~embed3d_%08X.tmp" (the host
// id) beside the export: "embedded %08X" with its own window id, or "failed". The planner reads
// and deletes that file, sizes the view's window with the id, and ends the view with SIGTERM,
// which an embedded view takes as its close.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

class CGleisDef;

namespace platform {
class ChildProcess;
}

// Whether the definition shows something in 3D: it names a model, or it is a track piece (key
// above 999 outside 40000-45999), whose bed the export builds.
bool HasPreview3dData(const CGleisDef& def);

// The switches and host part of the preview's command line: textures '1' or '-', "11", the
// digit 8 (the view hands the focus back to the host) or 9, "/%08X" with the host window.
std::string Preview3dSwitchArgument(bool textures, bool focusBack, uint32_t hostWindow);

// The view's answer file for a host window, beside the export.
std::filesystem::path Preview3dReportPath(const std::filesystem::path& exportPath, uint32_t hostWindow);

struct Preview3dReport {
    enum State { kNone, kEmbedded, kFailed };
    State state = kNone;
    uint32_t window = 0;
};
// Reads the answer: "embedded" with eight hexadecimal digits, or "failed" (a line end may
// follow); anything else is no answer.
Preview3dReport ParsePreview3dReport(std::string_view text);
// The view's side: the answer's text.
std::string FormatPreview3dReport(const Preview3dReport& report);

// One running preview: at most one view at a time.
class CPreview3d {
public:
    enum class Result { kStarted, kNoExport, kNotStarted };

    CPreview3d();
    ~CPreview3d();
    CPreview3d(const CPreview3d&) = delete;
    CPreview3d& operator=(const CPreview3d&) = delete;

    // Ends the running view (the earlier one is never left behind) and forgets its answer.
    void Close();
    // Close, then writes the definition's one-symbol export to exportPath (variant 2 for
    // catenary parts when catenaryVariant, else 0) and starts program on it with the switches.
    // kNoExport when the export could not be written (the writer told why), kNotStarted when the
    // program could not be started.
    Result Start(const CGleisDef& def, bool catenaryVariant, const std::filesystem::path& program,
                 const std::filesystem::path& exportPath, const std::string& switches, uint32_t hostWindow);
    bool Running();
    // The running view's process id, 0 none.
    int ProcessId() const;
    // The view's answer once it is there (the file is then deleted); kNone before.
    Preview3dReport PollReport();
    // The answer read last (kNone while none came).
    const Preview3dReport& Report() const { return m_report; }

private:
    std::unique_ptr<platform::ChildProcess> m_process;
    std::filesystem::path m_reportPath;
    Preview3dReport m_report;
};
