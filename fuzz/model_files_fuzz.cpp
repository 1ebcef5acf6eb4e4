// Feeds arbitrary bytes to the 3D view's model-file build as the text of a placed model: built
// once, placed again from the cache, its attachment lines parsed and followed (the attached
// files are looked for only in a folder that does not exist). Nothing throws, the build path is
// empty again afterwards and every node reached can be meshed.

#include "platform/base/message_service.h"
#include "raumblick/scene/model_files.h"

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        platform::SetMessageHandler([](const platform::Message&) { return platform::IDNO; });
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    raumblick::CRaumblickDoc doc;
    doc.m_planPath = "/nonexistent-brambel-fuzz/plan.tra";
    doc.m_option2 = 1;
    doc.m_option3 = size % 2 == 0 ? 1 : 0;
    doc.m_fModellMassstab = size % 3 == 0 ? 0.0f : 87.0f;
    doc.m_modelFiles.texturesOn = false;
    raumblick::Segment3D track;
    track.x2 = 1000, track.length = 1000, track.width = 1, track.kind = 1;
    doc.m_segments.push_back(track);
    raumblick::BuildModelGroup(doc, "fuzz.fwk", text, {});
    for (int i = 0; i < 2; ++i)
        if (doc.ReadModelFile("fuzz.fwk", 10.0f * i, 0, 0, 0.1f, FLT_MAX) == 0)
            std::abort(); // cached: always placed
    if (!doc.m_modelFiles.attachPath.empty() || doc.m_modelFiles.builds != 1)
        std::abort();
    for (const auto& visit : doc.m_scene.Walk())
        (void)platform::scene::Tessellate(*visit.node);
    for (std::string_view rest = doc.m_modelFiles.cache.at("fuzz.fwk").includeText; !rest.empty();) {
        const std::size_t end = rest.find('\n');
        (void)raumblick::ParseAttachLine(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return 0;
}
