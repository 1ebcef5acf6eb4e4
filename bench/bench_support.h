// Inputs that several benchmark programs share.
#pragma once

#include "track/library/gleis_def.h"
#include "track/library/gleis_list.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace bench {

// The library header definition and a 100 long two-end straight under `straightKey`, which the
// plans of the document benchmarks are built from.
inline void AddHeaderAndStraight(CGleisList& list, std::uint16_t straightKey) {
    list.Add(
        std::make_unique<CGleisDef>(999, "Header", "", "", "G", 0.0f, 0.0f, 0.0f, "", "", 0, 0, 0, 0, -1));
    list.Add(std::make_unique<CGleisDef>(straightKey, "Gerade", "G100", "", "G", 1.0f, 100.0f, 0.0f,
                                         "Straight\n", "B28,Dp+,14,BL50,AL50,BDp-,14,E*", 2, 0, 0, 0, -1));
}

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
