#pragma once
// Picture backdrops (record 0x0C): a picture cut to the stretch it shows, scaled to a texture,
// standing flat on the last segment line or bent round a plate's curved edge; their untextured
// backs are tagged kBackdropBackTag and gathered at the end of the scene, where one colour node
// makes them see-through.

#include "platform/image/dib.h"
#include "raumblick/scene/export_records.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform {
class ArchiveReader;
}

namespace raumblick {

inline constexpr int32_t kBackdropBackTag = 1099;
// The texture size limit a backdrop works with is clamped to this range.
inline constexpr int kBackdropMinTextureLimit = 256;
inline constexpr int kBackdropMaxTextureLimit = 4096;

// The picture file of a backdrop: the name as given; else its file name beside the plan; else in
// the program folder's "kulissen" subfolder (names matched without regard to case). Empty when it
// is in none of them. Names and the plan path are cp1252 as the export holds them.
std::filesystem::path FindBackdropPicture(const std::string& cp1252Name, const std::string& cp1252PlanPath,
                                          const std::filesystem::path& programFolder);

// The largest power of two not above side nor limit (1 for a side below 1).
int PowerOfTwoAtMost(int side, int limit);

// The part of the picture a backdrop shows, scaled to power-of-two sides within the limit: of a
// picture standing for pictureLength plan units, backdropLength from cropStart on, over its full
// height. Null when nothing of the picture is left or a length is not positive.
std::unique_ptr<platform::Dib> BackdropTexturePicture(const platform::Dib& picture, long long cropStart,
                                                      long long pictureLength, long long backdropLength,
                                                      int limit);

// Record 0x0C, from after its kind byte.
void ReadBackdrop(RecordContext& context, platform::ArchiveReader& ar);

// After the records: the backdrops' backs move behind one colour node at the end of the scene
// (alpha 0.7 when translucent, else 0, kept in doc.m_backdropColour, 0 when there are no backs),
// and an opaque white follows.
void GatherBackdropBacks(CRaumblickDoc& doc, bool translucent);

} // namespace raumblick
