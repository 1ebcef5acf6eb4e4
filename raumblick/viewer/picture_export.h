#pragma once
// File/Save picture as: the scene drawn at one to four times the view's size, written as BMP or
// as JPEG of quality 80.

#include "platform/scene/scene_graph.h"

#include <QImage>
#include <filesystem>
#include <string>

namespace raumblick {

inline constexpr const char* kPictureFilter = "Windows Bitmap (*.bmp);;JEPG (*.jpg)";

// The name with ".bmp" (filter index 1) or ".jpg" (2) added unless it already ends so, exactly.
std::string EnsurePictureExtension(const std::string& name, int filterIndex);

// Writes the picture to `path` as the filter index says; "" on success, else why.
std::string WritePicture(const QImage& picture, const std::filesystem::path& path, int filterIndex);

} // namespace raumblick
