// Reads arbitrary bytes as a model text and builds it, as the editor's preview and as the 3D
// view, with texts drawn from outlines made of the text's own bytes.

#include "formwerk/language/model_interpreter.h"
#include "formwerk/language/text_outline.h"
#include "platform/scene/scene_graph.h"

#include <cstdint>
#include <string_view>

namespace {

class ByteOutlines final : public formwerk::language::TextOutlineSource {
public:
    std::vector<formwerk::language::Contour> Outlines(std::string_view text, float width,
                                                      float height) const override {
        formwerk::language::Contour contour;
        for (std::size_t i = 0; i + 1 < text.size() && contour.size() < 64; i += 2)
            contour.push_back({static_cast<unsigned char>(text[i]) / 255.0f * width,
                               static_cast<unsigned char>(text[i + 1]) / 255.0f * height});
        return {contour};
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const ByteOutlines outlines;
    for (const bool editor : {true, false}) {
        platform::scene::Scene scene;
        formwerk::language::BuildOptions options;
        options.editor = editor;
        options.normalView = size % 2 == 0;
        options.snow = size % 3 == 0;
        options.textOutlines = &outlines;
        const auto result = formwerk::language::BuildModel(text, scene, options);
        // Every node reached can be meshed.
        for (const auto& visit : scene.Walk())
            (void)platform::scene::Tessellate(*visit.node);
        if (result.lineNodes.size() != static_cast<std::size_t>(result.lineCount))
            __builtin_trap();
    }
    return 0;
}
