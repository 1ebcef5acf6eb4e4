#pragma once

// Picture files: reading BMP, JPEG, GIF and PNG by their signature, writing BMP, JPEG and PNG atomically.

#include "platform/image/dib.h"

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// nullopt when the file is missing, unreadable or of another format; *error then says why.
std::optional<Dib> DibRead(const std::filesystem::path& path, std::string* error = nullptr);
// "" on success, else the error text; a failed write leaves the old file as it was.
std::string DibWriteBmp(const std::filesystem::path& path, const Dib& dib);
// Quality 1 to 100; `options` takes 0 (baseline) and is there for the callers' argument lists.
std::string DibWriteJpg(const std::filesystem::path& path, const Dib& dib, int quality, int options = 0);
std::string DibWritePng(const std::filesystem::path& path, const Dib& dib);

} // namespace platform
