#pragma once
// A program started as a process of its own: by path with an argument list, never through a
// shell or a joined command line, so every argument arrives as it was given, whatever it holds.
// The object remembers the process until it is seen to have ended; it never stops it.

#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts program with args as its arguments after the program name; forgets the process
    // remembered before (which keeps running). Returns 0, or the errno of the failure (ENOENT
    // for a missing program, EACCES for one that may not be run); a failed start leaves no
    // process remembered.
    int Start(const std::filesystem::path& program, const std::vector<std::string>& args);

    // Whether the remembered process still runs; one that ended is reaped and forgotten here.
    bool IsRunning();

    // The process id, 0 when none is remembered.
    pid_t Id() const { return m_pid; }

private:
    pid_t m_pid = 0;
};

} // namespace platform
