#pragma once

// The picture operations of the 3D view and the model editor: textures, backdrops, cab pictures,
// previews and the picture export. A picture that cannot be had is null, never an exception: the
// callers test for it (a null texture is no texture). Pictures of the 3D view are capped at
// kMaxPictureSide on each side, looked at in the file's header before any pixel is decoded.
// The 24-bit copy of a screen image is DibFromArgb32, of any picture DibTo24Bit (dib.h).

#include "platform/image/dib.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Larger than any texture size a graphics card takes and any backdrop a plan needs.
inline constexpr int kMaxPictureSide = 16384;
// The picture export writes JPEG files at this quality.
inline constexpr int kExportJpegQuality = 80;

// What a picture file's header says: its size and its bits per pixel as stored (an 8-bit grey
// JPEG is 8 even though it reads as a 24-bit picture).
struct PictureFileInfo {
    int width = 0;
    int height = 0;
    int bitCount = 0;
    bool operator==(const PictureFileInfo&) const = default;
};

// The header of a BMP, JPEG, PNG or GIF file; nullopt for a missing file or one whose header is
// not readable, *error then says why.
std::optional<PictureFileInfo> ReadPictureInfo(const std::filesystem::path& path,
                                               std::string* error = nullptr);

// The picture of a BMP or JPEG file (PNG and GIF read too); null when the file is missing, bad,
// or larger than maxSide on a side; *error then says why and names the file.
std::unique_ptr<Dib> PictureRead(const std::filesystem::path& path, std::string* error = nullptr,
                                 int maxSide = kMaxPictureSide);

// The part from (x0, y0) up to but not including (x1, y1), y from the top, clipped to the picture;
// null when nothing is left.
std::unique_ptr<Dib> PictureCrop(const Dib& picture, int x0, int y0, int x1, int y1);

// Draws the picture stretched into the rectangle (x, y, width, height) of `target` (24 or 32 bits),
// clipped to the target; a negative width or height mirrors. False, with the target untouched,
// for a target of another depth, an empty picture, or a rectangle beyond the largest picture.
bool PictureStretch(Dib& target, const Dib& picture, int x, int y, int width, int height);

// The colours a picture is drawn with: its palette, or none for a picture of 24 or 32 bits.
std::vector<RgbQuad> PicturePalette(const Dib& picture);

// Write a picture; "" on success, else why (the old file is then kept).
std::string PictureWriteBmp(const std::filesystem::path& path, const Dib& picture);
std::string PictureWriteJpg(const std::filesystem::path& path, const Dib& picture,
                            int quality = kExportJpegQuality, int options = 0);

} // namespace platform
