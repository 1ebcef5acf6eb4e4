// Reads arbitrary text as the embedded 3D view's answer; checks that a read answer written
// again reads the same.

#include "track/document/preview3d.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Preview3dReport report = ParsePreview3dReport(text);
    if (report.state == Preview3dReport::kNone)
        return 0;
    const Preview3dReport again = ParsePreview3dReport(FormatPreview3dReport(report));
    if (again.state != report.state || again.window != report.window)
        std::abort();
    return 0;
}
