#include "platform/system/child_process.h"

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

ChildProcess::~ChildProcess() {
    // A process that already ended is reaped; one still running is left to run on.
    IsRunning();
}

int ChildProcess::Start(const std::filesystem::path& program, const std::vector<std::string>& args) {
    IsRunning();
    m_pid = 0;
    const std::string path = program.string();
    std::vector<char*> argv;
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The started program inherits no descriptors besides the standard three.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return error;
    m_pid = pid;
    return 0;
}

bool ChildProcess::IsRunning() {
    if (m_pid <= 0)
        return false;
    int status = 0;
    pid_t r;
    do
        r = ::waitpid(m_pid, &status, WNOHANG);
    while (r < 0 && errno == EINTR);
    if (r == 0)
        return true;
    // Ended (reaped now) or no child of ours any more: either way it no longer runs.
    m_pid = 0;
    return false;
}

} // namespace platform
