#pragma once
// Opening the file link of an element: only local files and http(s) addresses are opened, through
// the desktop; a file that could run as a program is opened only after the user agreed.

#include <functional>
#include <string>

enum class FileLinkKind {
    Refused,   // empty, another scheme (javascript:, ftp:, ...), or a file that does not exist
    Web,       // http:// or https://
    File,      // a local file (or a file:// address)
    Executable // a local file that could run as a program
};

FileLinkKind ClassifyFileLink(const std::string& link);

// Opens the link; asks first for executables. The opener (the desktop's, by default) gets the
// address: a URL for web links, a "file://" URL for files. False when nothing was opened.
bool OpenFileLink(const std::string& link);
// Replaces the desktop opener while it lives (tests).
class ScopedLinkOpener {
public:
    explicit ScopedLinkOpener(std::function<bool(const std::string& url)> opener);
    ~ScopedLinkOpener();
    ScopedLinkOpener(const ScopedLinkOpener&) = delete;
    ScopedLinkOpener& operator=(const ScopedLinkOpener&) = delete;

private:
    std::function<bool(const std::string&)> m_previous;
};
