// Feeds arbitrary bytes to the 3D export reader, with and without the preview picture. Only
// Tr3Error may come out; a file that reads has its four section ends.

#include "raumblick/scene/tr3_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    for (bool withPreview : {true, false}) {
        try {
            if (raumblick::ReadTr3(std::span<const uint8_t>(data, size), withPreview).sectionEnds != 4)
                std::abort();
        } catch (const raumblick::Tr3Error&) {
        }
    }
    return 0;
}
