/*
 * Completes a file name for the chosen filter and writes a QImage through the platform's BMP or
 * JPEG writer. Filter index 2 means JPEG in both functions; any other index means BMP.
 */
#include "raumblick/viewer/picture_export.h"

#include "platform/image/dib.h"
#include "platform/image/picture_kit.h"

#include <span>

namespace raumblick {

std::string EnsurePictureExtension(const std::string& name, int filterIndex) {
    const std::string extension = filterIndex == 2 ? ".jpg" : ".bmp";
    // Case matters: "shot.JPG" becomes "shot.JPG.jpg".
    if (name.size() >= extension.size() &&
        name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
        return name;
    return name + extension;
}

std::string WritePicture(const QImage& picture, const std::filesystem::path& path, int filterIndex) {
    if (picture.isNull())
        return "there is no picture to write";
    // One known layout of 32 bits per pixel, so the rows can be read as uint32_t. The local image
    // has to outlive the span over its pixels.
    const QImage argb = picture.convertToFormat(QImage::Format_RGB32);
    const auto* pixels = reinterpret_cast<const uint32_t*>(argb.constBits());
    // The last argument is the row stride in pixels, not bytes.
    const platform::Dib dib = platform::DibFromArgb32(
        argb.width(), argb.height(), std::span<const uint32_t>(pixels, argb.sizeInBytes() / sizeof(uint32_t)),
        static_cast<std::size_t>(argb.bytesPerLine()) / sizeof(uint32_t));
    return filterIndex == 2 ? platform::PictureWriteJpg(path, dib) : platform::PictureWriteBmp(path, dib);
}

} // namespace raumblick
