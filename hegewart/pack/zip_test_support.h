#pragma once

// Fixtures of the pack tests: a temporary folder and archives written by python3's zipfile.

#include <filesystem>
#include <string>

namespace hegewart::test {

// A fresh folder below the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Runs `body` as python3 with `z`, an open zipfile.ZipFile writing `archive` (deflated by default),
// and the modules zipfile, struct and io at hand. Returns false when python3 failed.
bool MakeZip(const std::filesystem::path& archive, const std::string& body);

std::string ReadAll(const std::filesystem::path& file);
void WriteAll(const std::filesystem::path& file, const std::string& bytes);

} // namespace hegewart::test
