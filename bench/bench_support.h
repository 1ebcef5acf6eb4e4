// Inputs that several benchmark programs share.
#pragma once

#include <filesystem>
#include <string>

namespace bench {

// The largest track system library in the data folder (its companion files left aside), or an
// empty path when there is none.
inline std::filesystem::path LargestShippedLibrary(const std::filesystem::path& data) {
    std::filesystem::path largest;
    if (!std::filesystem::is_directory(data))
        return largest;
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".trl" || name == "general.trl" || name == "basispl.trl" ||
            name == "digital.trl" || name == "oberleitung.trl")
            continue;
        if (largest.empty() || entry.file_size() > std::filesystem::file_size(largest))
            largest = entry.path();
    }
    return largest;
}

} // namespace bench
