#pragma once

// Fixtures of the pack tests: a temporary folder and archives written by python3's zipfile.

#include "platform/base/test_folder.h"

#include <filesystem>
#include <string>

namespace hegewart::test {

using TempFolder = platform::TestFolder;

// Runs `body` as python3 with `z`, an open zipfile.ZipFile writing `archive` (deflated by default),
// and the modules zipfile, struct and io at hand. Returns false when python3 failed.
bool MakeZip(const std::filesystem::path& archive, const std::string& body);

std::string ReadAll(const std::filesystem::path& file);
void WriteAll(const std::filesystem::path& file, const std::string& bytes);

} // namespace hegewart::test
