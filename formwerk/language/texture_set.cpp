/*
 * Turns bitmap files into scene textures, both for the numbered built-in set and for files that
 * belong to a model. Both loaders find the file whatever its case, read it as a DIB and hand it to
 * the scene, but they treat failure differently. The built-in set skips what it cannot load and
 * leaves a 0 in that place, while a model's own file reports a string id that names the reason.
 */
#include "formwerk/language/texture_set.h"

#include "formwerk/language/model_strings.h"
#include "platform/base/folders.h"
#include "platform/image/dib_file.h"

namespace formwerk::language {

// Mipmapped textures of the original set are filtered here: the scene kit knows only filtered
// and nearest.
const std::array<BuiltInTexture, kBuiltInTextureCount> kBuiltInTextures = {{
    {"models\\mauer.bmp", "models\\mauer.bmp", false, 1},
    {"models\\mauer2.bmp", "models\\mauer2.bmp", true, 0},
    {"models\\ziegel.bmp", "models\\ziegel.bmp", true, 0},
    {"models\\sandstei.bmp", "models\\sandstei.bmp", true, 1},
    {"models\\stein.bmp", "models\\stein.bmp", true, 1},
    {"models\\tunnel.bmp", "models\\tunnel.bmp", false, 0},
    {"models\\putz.bmp", "models\\putz.bmp", true, 1},
    {"models\\kohle.bmp", "models\\kohles.bmp", true, 0},
    {"models\\schotter.bmp", nullptr, true, 0},
    {"models\\fels0.bmp", "models\\fels0s.bmp", true, 0},
    {"models\\wasser.bmp", "models\\wasser.bmp", true, 0},
    {"models\\wildwas.bmp", "models\\wildwas.bmp", true, 0},
    {"models\\strasse1.bmp", "models\\strasse1.bmp", true, 0},
    {"models\\strasse2.bmp", "models\\strasse2.bmp", true, 0},
    {"models\\holzlat0.bmp", "models\\holzlat0.bmp", true, 1},
    {"models\\holzlatt.bmp", "models\\holzlatt.bmp", true, 0},
    {"models\\wood.bmp", "models\\wood.bmp", false, 1},
    {"models\\blechda.bmp", nullptr, true, 0},
    {"models\\dach1.bmp", nullptr, true, 0},
    {"models\\dach2.bmp", nullptr, true, 0},
    {"models\\zweig2.bmp", nullptr, false, 0},
    {"models\\schiefer.bmp", nullptr, true, 1},
    {"models\\bruchste.bmp", nullptr, true, 1},
}};

// The position in the table decides the texture number, so a skipped entry must keep its place.
// `set` starts as zeros, and the three ways out of an iteration (no file for this weather, not
// found, not readable) leave that 0 standing. With snow, texture 9 at index 8 has no snow file and
// stays 0.
TextureSet LoadTextureSet(platform::scene::Scene& scene, const std::filesystem::path& dataFolder, bool snow) {
    TextureSet set{};
    for (int i = 0; i < kBuiltInTextureCount; ++i) {
        const BuiltInTexture& t = kBuiltInTextures[i];
        const char* file = snow ? t.snowFile : t.file;
        if (!file)
            continue;
        const auto path = platform::ResolveNoCase(dataFolder, file);
        if (!path)
            continue;
        if (auto dib = platform::DibRead(*path))
            set[i] = scene.CreateTexture(*dib, true, t.linear);
    }
    return set;
}

// The checks run from the general to the particular, and the first one that fails sets the reason.
// A returned failure leaves `texture` at 0 and `ratio` at 1, so callers can tell success by either
// `failure` or `texture`.
OwnTexture LoadOwnTexture(platform::scene::Scene& scene, const std::filesystem::path& modelFolder,
                          const std::string& cp1252Name) {
    OwnTexture result;
    // Own textures are looked up beside the model, so a model without a folder gets its own
    // message instead of "missing".
    if (modelFolder.empty()) {
        result.failure = kIdsModelNotSaved;
        return result;
    }
    const auto path = platform::ResolveNoCase(modelFolder, cp1252Name);
    // The order matters: `path` must be known to hold a value before it is dereferenced for the
    // file check.
    if (cp1252Name.empty() || !path || !platform::FileExists(*path)) {
        result.failure = kIdsTextureMissing;
        return result;
    }
    const auto dib = platform::DibRead(*path);
    if (!dib || dib->IsEmpty()) {
        result.failure = kIdsTextureFormat;
        return result;
    }
    // Width and height are checked separately, so the picture need not be square: 256 x 64 passes,
    // 256 x 100 and 1024 x 1024 do not.
    auto sideOk = [](int side) {
        return side == 32 || side == 64 || side == 128 || side == 256 || side == 512;
    };
    if (!sideOk(dib->Width()) || !sideOk(dib->Height()) || dib->BitCount() != 24) {
        result.failure = kIdsTextureSize;
        return result;
    }
    // The last argument is the filter switch that the built-in set takes from its `linear` column;
    // own textures are therefore drawn unfiltered.
    result.texture = scene.CreateTexture(*dib, true, false);
    if (!result.texture) {
        result.failure = kIdsTextureFormat;
        return result;
    }
    // The casts come before the division because integers would lose the fraction: 64 x 128 gives
    // 0.5, not 0. The height cannot be zero here, as the side check has passed.
    result.ratio = static_cast<float>(dib->Width()) / static_cast<float>(dib->Height());
    return result;
}

} // namespace formwerk::language
