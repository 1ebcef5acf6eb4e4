#pragma once
// Model-language files in the 3D view: each file is interpreted once per document into a group,
// every further placement is a use of it; the files a model attaches (PLUSFWK) follow, bogies
// turning with the track under them. Also the record that places a model file (0xFB) and the
// catenary masts built from model files.

#include "raumblick/scene/export_records.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class ArchiveReader;
}

namespace raumblick {

inline constexpr unsigned kIdsModelFileMissing = 132;
inline constexpr const char* kTextModelFileMissing =
    "The Formwerk-file '%s' couldn't be opened or doesn't exsist.\n\nReason. It looks like that "
    "you've put into your plan a 3D model, whose 3D-file isn't on the additional CD you've "
    "installed.\n\nShould Brambel remember you for the next missing Formwerk-file ?\n(This Hint "
    "could be turned off in the menu Options | Screen | 3D-view)";

// Whether a missing model file is still told (on at program start; "No" turns it off until the
// program ends).
bool& MissingModelFilesReported();

// Takes what the model build needs from the read's options.
void TakeModelFileOptions(CRaumblickDoc& doc, const LoadOptions& options);

// Where a model file is looked for, in order: beside the plan, in the export's model folder, in
// the data folder's "models" and "models2".
std::vector<std::filesystem::path> ModelFileCandidates(const CRaumblickDoc& doc,
                                                       const std::string& cp1252Name);

// A PLUSFWK line: offset along x, flags (bit 1 follows the track, bit 2 turns it round) and the
// attached file; nothing when the line does not give all three.
struct AttachLine {
    float offset = 0;
    int flags = 0;
    std::string file;
};
std::optional<AttachLine> ParseAttachLine(std::string_view line);

// Interprets a model text into a new group at the scene's insertion point and enters it into
// the cache under `name`; own textures are looked up in `folder`.
platform::scene::NodeHandle BuildModelGroup(CRaumblickDoc& doc, const std::string& name,
                                            std::string_view text, const std::filesystem::path& folder);

// The model file of a catenary mast kind (2, 5, 6); nullptr for the kinds without one.
const char* MastModelFile(uint8_t kind);

// Record 0xFB, from after its kind byte.
void ReadPlacedModelFile(RecordContext& context, platform::ArchiveReader& ar);

} // namespace raumblick
