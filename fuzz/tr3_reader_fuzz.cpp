// Feeds arbitrary bytes to the 3D export readers, with and without the preview picture. The walk
// lets only Tr3Error out and a file that reads has its four section ends; the document reader
// throws nothing, keeps its tables within their slots and is empty again after a failure.

#include "platform/base/message_service.h"
#include "raumblick/scene/raumblick_doc.h"
#include "raumblick/scene/tr3_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct CancelSometimes : raumblick::LoadProgress {
    void SetRange(int lower, int upper) override {
        if (upper < lower)
            std::abort();
        upperPos = upper;
    }
    void SetPos(int pos) override {
        if (pos < 0 || raumblick::ProgressPercent(pos, 0, upperPos) > 100)
            std::abort();
    }
    void SetStatusText(const std::string&) override {}
    bool CheckCancel() override { return --pollsLeft == 0; }
    int upperPos = 0;
    int pollsLeft = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::SetMessageHandler([](const platform::Message&) { return platform::IDOK; });
        return true;
    }();
    (void)quiet;
    const std::span<const uint8_t> bytes(data, size);
    for (bool withPreview : {true, false}) {
        try {
            if (raumblick::ReadTr3(bytes, withPreview).sectionEnds != 4)
                std::abort();
        } catch (const raumblick::Tr3Error&) {
        }
        CancelSometimes progress;
        progress.pollsLeft = size > 0 ? 1 + data[size - 1] % 64 : 1;
        raumblick::LoadOptions options;
        options.embedded = !withPreview;
        options.progress = &progress;
        raumblick::CRaumblickDoc doc;
        const bool read = doc.ReadExport(bytes, "fuzz.tr3", options);
        if (doc.m_ribCount > raumblick::kRibSlots ||
            doc.m_placedCameraCount > raumblick::kPlacedCameraSlots ||
            doc.m_startPointCount > raumblick::kStartPointSlots)
            std::abort();
        if (!read && (!doc.m_planPath.empty() || !doc.m_joints.empty() || doc.m_ribCount != 0))
            std::abort();
    }
    return 0;
}
