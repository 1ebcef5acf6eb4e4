// Feeds arbitrary text to the built-in model reader. It throws nothing, keeps every face set
// within its limits, and every face it keeps names only vertices it holds and ends with -1.

#include "raumblick/scene/built_in_models.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> messages;
    const std::vector<raumblick::ModelFaceSet> sets = raumblick::ReadModelText(in, "fuzz.wrl", messages);
    for (const raumblick::ModelFaceSet& s : sets) {
        if (s.points.size() > static_cast<std::size_t>(raumblick::kMaxModelVertices) ||
            s.indices.size() > static_cast<std::size_t>(raumblick::kMaxModelIndices))
            std::abort();
        if (!s.indices.empty() && s.indices.back() != -1)
            std::abort();
        for (int32_t i : s.indices)
            if (i < -1 || (i >= 0 && static_cast<std::size_t>(i) >= s.points.size()))
                std::abort();
        const std::vector<float> uv = raumblick::ModelTexCoords(s.points, 0.5f, static_cast<int>(size % 2));
        if (uv.size() != s.points.size() * 2)
            std::abort();
    }
    return 0;
}
